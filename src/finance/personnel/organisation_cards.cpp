// The tasks, departments and shops that employees belong to.

#include "core/data/conditions.h"
#include "core/screens/user_properties.h"
#include "finance/cards/card_pieces.h"
#include "platform/ui/screen.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

class TfrmGorev final : public TfrmCardClass {
    void define() override {
        Caption = "Görev Tanımları";
        card({.table = "VE_GLBTASKS", .key = "GLBTASKSID", .noun = "Görev"});
        qryMaster["DEPARTMANID2"].LookupKeyFields = "DEPARTMANID";
        group(cardGroup, Choice{"DEPARTMANID", "Departman"});
        group(codesGroup, Choice{"DEPARTMANID2", "Vekalet Departman"});
        list({{"DEPARTMANNAME", "Departman"}});
        page("Ayrıntılar", Columns{text("TDESCRIPTION", "Görev Tanımı"), text("TAUTHORITY", "Yetkileri"),
                                   text("TRESPONSIBILITY", "Sorumlulukları")});
    }

    Item text(const QString& field, const QString& caption) {
        qryMaster[field].DisplayLabel = caption;
        return Group{caption, Memo{field}};
    }

    /// The user's layout may have renamed or hidden the texts.
    void SetMasterFieldCaption() override {
        TfrmCardClass::SetMasterFieldCaption();
        for (const char* field : {"TDESCRIPTION", "TAUTHORITY", "TRESPONSIBILITY"}) {
            const auto& memo = get<CustomEdit>(QString("edt") + field);
            memo.parent()->Caption = qryMaster[field].DisplayLabel;
            memo.parent()->Visible = memo.Visible();
        }
    }
};

class TfrmDepartman final : public TfrmCardClass {
    TupQuery& qryBudget = ownQuery("qryBudget", "SELECT * FROM BUDGET WHERE " + CompanyCond() +
                                                    " AND DEPARTMANID = :DEPARTMANID ORDER BY STARTDATE");

    void define() override {
        Caption = "Departman Tanımları";
        card({.table = "VE_DEPARTMAN", .key = "DEPARTMANID", .noun = "Departman"});
        auto& type = get<CustomEdit>("EDTTYPE");
        type.Visible = type.Required = qryMasterTYPE().Required = false;
        list({Column{"DEPARTMANTYPE"}.hidden(), "ACCCOSTCENTERNAME", "APPROVESTEP"});
        group(cardGroup, Choice{"USERID", "Kullanıcı"}, Number{"APPROVESTEP", "Onay Mekanizması"});
        header(Inline{Lookup{"ACCCOSTCENTERNO", "Masraf Mrk. No"}, Lookup{"ACCCOSTCENTERNAME", "Masraf Mrk. Adı"}});

        const auto amount = [](const char* field, const char* caption) {
            return Column{field, caption}.format("#,##0.00");
        };
        page("Bütçeleri", Grid{qryBudget,
                               {Column{"BUDGETID", "Bütçe"}.hidden(),
                                {"BUDGETNO", "Bütçe No"},
                                {"BUDGETNAME", "Bütçe Adı"},
                                {"BUDGETNAME2", "Bütçe Adı 2"},
                                {"STARTDATE", "Baş.Tarih"},
                                {"ENDDATE", "Bit.Tarih"},
                                amount("TOTAL", "Tutar"),
                                amount("TOTALACTUAL", "Grç.Tutar"),
                                amount("REMTOTAL", "Kalan Tutar"),
                                {"CURRCODE", "Döviz "},
                                amount("CURRTOTAL", "Döviz Tutar"),
                                amount("CURRTOTALACTUAL", "Grç.Döviz Tutar"),
                                amount("REMCURRTOTAL", "Kalan Döviz Tutar")}}
                              .readOnly()
                              .named("grdBudget"));
    }

    void TableLoadAllTemp() override {
        TfrmCardClass::TableLoadAllTemp();
        qryBudget.open(masterKey().value());
    }

    void afterSave() override {
        TfrmCardClass::afterSave();
        reloadUserEmployee();
    }
};

/// A user who works for a shop draws invoice and account numbers from the shop's own series.
class TfrmCompShop final : public TfrmUpKartForm {
    TupMemoryData& tmpCompShopEmp = detail("CompShopEmp", R"(
        SELECT * FROM COMPSHOPEMP WHERE COMPANYID = :COMPANYID AND COMPSHOPID = :COMPSHOPID)");

    void define() override {
        Caption = "Mağaza Tanımları";
        master({.table = "VE_COMPSHOP", .key = "COMPSHOPID"});
        list({"COMPSHOPNO", Column{"COMPSHOPNAME"}.width(32), "CITY", "CONTACTNAME", "PHONE1",
              Column{"STATUS"}.choice()});
        group("Mağaza", Edit{"COMPSHOPNO", "Mağaza No"}.required(), Edit{"COMPSHOPNAME", "Mağaza Adı"}.required(),
              Choice{"STATUS", "Durum"});
        group("Kart ve Fiş No'lar", Edit{"PRMRECEIPTNO_101", "Sat.Fatura No"}.hint("Son kullanılan numara"),
              Edit{"PRMACTNO", "Cari No"}.hint("Son kullanılan numara"));
        numberRows(tmpCompShopEmp);
        page("Ayrıntılar",
             Columns{Group{" Adres Bilgisi", addressFields()}, contactGroup(*this, "İletişim", "Yetkili"),
                     Group{"Personeller", Grid{tmpCompShopEmp,
                                               {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                                Column{"EMPLOYEEID", "Personel"}.choice().required().width(26)}}
                                              .named("grdPersonel")}});
    }
};

const RegisterForm<TfrmGorev> taskCard{"TfrmGorev"};
const RegisterForm<TfrmDepartman> departmentCard{"TfrmDepartman"};
const RegisterForm<TfrmCompShop> shopCard{"TfrmCompShop"};

} // namespace
} // namespace kavrel
