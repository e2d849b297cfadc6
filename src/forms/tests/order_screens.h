#pragma once

#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "forms/cards/card_form.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

/// Two small screens, written as any screen is, on which the lookups and the lists are tried.
namespace kavrel {

class TfrmTrialAccount final : public TfrmUpKartForm {
    void define() override {
        Caption = "Cari Kartlar";
        master({.table = "VE_ACT", .key = "ACTID"});
        list({"ACTNO", "ACTNAME", "CREDITLIMIT"});
        group("Cari", Edit{"ACTNO", "Cari No"}.required(), Edit{"ACTNAME", "Cari Adı"},
              Edit{"CREDITLIMIT", "Risk Limiti"});
    }
};

class TfrmTrialOrder final : public TfrmupDBForm {
public:
    TupMemoryData& header = add<TupMemoryData>("qryMaster")
                                .with({
                                    {"ACTID", ftInteger},
                                    {"ACTNO", ftWideString, 30},
                                    {"ACTNAME", ftWideString, 100},
                                    {"ACCID", ftInteger},
                                    {"ACCNO", ftWideString, 30},
                                    {"STATUS", ftSmallint},
                                });
    TupMemoryData& lines = add<TupMemoryData>("tmpDetail")
                               .with({
                                   {"ACTIONCODE", ftWideString, 10},
                                   {"CARDID", ftInteger},
                                   {"CARDNO", ftWideString, 30},
                                   {"CARDNAME", ftWideString, 100},
                                   {"STOCKID", ftInteger},
                                   {"STOCKNO", ftWideString, 30},
                                   {"STOCKNAME", ftWideString, 100},
                                   {"QUANTITY", ftFloat},
                                   {"DESCRIPTION", ftWideString, 100},
                               });
    QString accountSeenByHandler;

    DataSet* masterRecord() const override { return &header; }
    DataSet* lineRecords() const override { return &lines; }

private:
    void define() override {
        Caption = "Sipariş";
        lines.OnNewRecord += [this] { lines["ACTIONCODE"] = "STOCK"; };
        layout({
            Fields{
                Lookup{"ACTNO", "Cari No"}.onChange([this] { accountSeenByHandler = header["ACTNAME"].AsString(); }),
                Lookup{"ACTNAME", "Cari Adı"},
                Lookup{"ACCNO", "Hesap No"},
                Choice{"STATUS", "Durum"},
            }
                .on(header),
            Grid{lines,
                 {Column{"CARDNO", "Kart No"}.lookup().width(18),
                  Column{"CARDNAME", "Kart Adı"}.lookup().width(28),
                  {"QUANTITY", "Miktar"},
                  Column{"DESCRIPTION", "Açıklama"}.width(36)}}
                .view("DBGDetailBand")
                .named("dbgDetail"),
        });
    }
};

/// A company with three accounts and two stocks, whose menu has both screens.
class OrderScreens : public CompanyTest {
protected:
    static constexpr int AccountCode = 401;
    static constexpr int OrderCode = 7001;

    OrderScreens() {
        registerForm("TfrmCARIKART", [] { return std::make_unique<TfrmTrialAccount>(); });
        registerForm("TfrmTrialOrder", [] { return std::make_unique<TfrmTrialOrder>(); });
        mnuMenu().item("actfrmCARIKART", "Cari Kartlar").tag(AccountCode);
        mnuMenu().item("actfrmStokKart", "Stok Kartları").tag(301);
        mnuMenu().item("actfrmTrialOrder", "Sipariş").tag(OrderCode);
        int id = 0;
        for (const auto& [number, name] :
             {std::pair{"C1", "Öz'lem Gıda"}, {"C2", "Işık %100 Yapı"}, {"D1", "Demir Çelik"}}) {
            ++id;
            insert("ACT",
                   {{"ACTID", id}, {"ACTNO", number}, {"ACTNAME", name}, {"STATUS", 2}, {"CREDITLIMIT", id * 1000}});
        }
        insert("ACT", {{"COMPANYID", 99}, {"ACTID", 9}, {"ACTNO", "C9"}, {"ACTNAME", "Başka şirket"}, {"STATUS", 2}});
        insert("STOCK", {{"STOCKID", 1}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Kurşun Kalem"}, {"STATUS", 2}});
        insert("STOCK", {{"STOCKID", 2}, {"STOCKNO", "KAGIT"}, {"STOCKNAME", "A4 Kağıt"}, {"STATUS", 2}});
    }
    ~OrderScreens() override { mnuMenu().Clear(); }

    static Screen fromMenu(const QString& name) {
        ExecuteForm(nullptr, name);
        return *dispatcher().lastOpened;
    }

    /// An order that is being entered.
    Screen newOrder() {
        Screen screen = fromMenu("frmTrialOrder");
        order = &screen.as<TfrmTrialOrder>();
        order->TablesAutoEdit(true);
        order->header.Append();
        return screen;
    }

    QString orderAccount() const {
        return order->header["ACTID"].AsString() + ' ' + order->header["ACTNAME"].AsString();
    }

    TfrmTrialOrder* order = nullptr;
};

} // namespace kavrel
