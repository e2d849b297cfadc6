// The reflection templates, their picker, and the voucher's command that applies them.

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "finance/ledger/ledger_ports.h"
#include "finance/ledger/reflection.h"
#include "forms/base/data_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

const ChoiceItems whenItems{{0, "Alacak Bakiye İse"}, {1, "Borç Bakiye İse"}, {2, "Her Zaman"}};

/// The templates: a source account, a counter account, and when and how much of its balance moves.
class TfrmMuhYansitTanim final : public TfrmupFisForm {
    void define() override {
        Caption = "Muhasebe Yansıtma Fişi Tanımları";
        master({.table = "VE_MYANSTANIM", .key = "RECEIPTID", .lines = "VE_MYANSTANIMITEM"});
        list({{"RECEIPTNO", "Fiş No"}, Column{"DESCRIPTION"}.width(40), "GROUPCODE"});
        group("Şablon", Edit{"RECEIPTNO", "Fiş No"}.required(), Edit{"DESCRIPTION", "Açıklama"},
              DateEdit{"TRANSDATE", "Tarih"});
        group("Özel Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel 1"},
              Choice{"SPECCODE2", "Özel 2"});
        declareLookup(tmpDetail, "FACCID", {{"FACCNO", "ACCNO"}, {"FACCNAME", "ACCNAME"}}, "ACCIDA");
        declareLookup(tmpDetail, "TACCID", {{"TACCNO", "ACCNO"}, {"TACCNAME", "ACCNAME"}}, "ACCIDA");
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"FACCNO", "Hesap"}.lookup().required().width(11),
               Column{"FACCNAME", "Hesap Adı"}.lookup().width(15),
               Column{"TACCNO", "Karşı Hesap"}.lookup().required().width(11),
               Column{"TACCNAME", "Karşı Hesap Adı"}.lookup().width(15), Column{"DESCRIPTION", "Açıklama"}.width(10),
               Column{"YANSOLUSTUR", "Oluştur"}.choice(whenItems).width(13), Column{"YUZDE", "Yüzde"}.width(6),
               Column{"TUTARIHESABAEKLE", "Fişteki Tutarı Hesaba Ekle"}.width(24),
               Column{"TUTARTIP", "Tutar Tipi"}.choice({{4, "Ters Bakiye"}}).width(10),
               Column{"ACCCOSTCENTERNO", "Masraf Merkezi"}.lookup().width(13)});
        tmpDetail.OnNewRecord += [](DataSet& line) {
            line["YUZDE"] = 100;
            line["YANSOLUSTUR"] = int(ReflectWhen::Always);
            line["TUTARTIP"] = 4;
        };
    }
};

/// Which templates the voucher applies.
class TfrmMuhYansSecim final : public TfrmupDBForm {
public:
    TupMemoryData& tmpMaster = add<TupMemoryData>("tmpMaster")
                                   .with({{"SELECT", ftBoolean, 0, "Seç"},
                                          {"RECEIPTID", ftInteger},
                                          {"RECEIPTNO", ftWideString, 30, "Fiş No"},
                                          {"TRANSDATE", ftDateTime, 0, "Tarih"},
                                          {"DESCRIPTION", ftWideString, 50, "Açıklama"}});
    TupQuery& qryDetay =
        add<TupQuery>("qryDetay")
            .sql(
                "SELECT * FROM VE_MYANSTANIMITEM WHERE RECEIPTID=:RECEIPTID AND COMPANYID = :COMPANYID ORDER BY ITEMNO");

private:
    void define() override {
        Caption = "Muhasebe Yansıtma Seçim";
        WindowSize = {900, 560};
        layout({
            Grid{tmpMaster,
                 {Column{"SELECT"}.editable().width(5), Column{"RECEIPTNO"}.width(12), Column{"TRANSDATE"},
                  Column{"DESCRIPTION"}.width(40)}}
                .readOnly()
                .named("grdSablonlar"),
            Grid{qryDetay,
                 {Column{"FACCNO", "Hesap"}.width(14), Column{"FACCNAME", "Hesap Adı"}.width(24),
                  Column{"TACCNO", "Karşı Hesap"}.width(14), Column{"TACCNAME", "Karşı Hesap Adı"}.width(24),
                  Column{"YANSOLUSTUR", "Oluştur"}.choice(whenItems).width(14), Column{"YUZDE", "Yüzde"}.width(7)}}
                .readOnly()
                .named("grdSatirlar"),
            Buttons{OkButton{}, CancelButton{}},
        });
        tmpMaster.AfterScroll += [this] { showLines(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        const TupQuery templates("SELECT RECEIPTID, RECEIPTNO, TRANSDATE, DESCRIPTION FROM VE_MYANSTANIM WHERE" +
                                 CompanyPeriodCond() + " ORDER BY RECEIPTNO, RECEIPTID");
        for (DataRow found : templates.rows()) {
            tmpMaster.Append();
            for (const char* column : {"RECEIPTID", "RECEIPTNO", "TRANSDATE", "DESCRIPTION"})
                tmpMaster[column] = found[column].value();
            tmpMaster["SELECT"] = false;
            tmpMaster.Post();
        }
        tmpMaster.First();
        showLines();
        TablesAutoEdit(true);
    }

    void showLines() { qryDetay.open(tmpMaster["RECEIPTID"].AsInteger(), session().CompanyId); }
};

class Reflection final : public ReflectionTemplates {
    void reflectInto(DataSet& header, DataSet& lines) override {
        if (!header.editing())
            return;
        if (lines.State() == dsInsert && lines["ACCNO"].AsString().isEmpty())
            lines.Cancel();
        Owned<TfrmMuhYansSecim> picker = makeForm<TfrmMuhYansSecim>(nullptr);
        if (picker->ShowModal() != mrOk)
            return;
        picker->tmpMaster.CheckBrowseMode();
        header["DESCRIPTION"] = picker->tmpMaster["DESCRIPTION"].value();
        std::vector<int> ticked;
        for (DataRow row : picker->tmpMaster.rows())
            if (row["SELECT"].AsBoolean())
                ticked.push_back(row["RECEIPTID"].AsInteger());
        reflect(header, lines, reflectionLines(ticked));
    }
};

const RegisterForm<TfrmMuhYansitTanim> reflectionTemplatesForm{"TfrmMuhYansitTanim"};
const RegisterForm<TfrmMuhYansSecim> reflectionPicker{"TfrmMuhYansSecim"};
[[maybe_unused]] const auto& reflectionConnected = reflectionTemplates.connect<Reflection>();

} // namespace
} // namespace kavrel
