#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "finance/ledger/card_transfer.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

const ChoiceItems cardKinds{{"DEPOT", "Depo Kartları"}, {"STOCK", "Stok Kartları"},   {"ACT", "Cari Kartlar"},
                            {"BANK", "Banka Kartları"}, {"CASH", "Kasa Kartları"},    {"WORKER", "Personel Hesapları"},
                            {"EXPREV", "Gelir Gider"},  {"ACC", "Muhasebe Hesapları"}};

/// Moves everything that names one card over to another of the same kind, and may delete the emptied card.
class TfrmMuhHesapAktar final : public TfrmupDBForm {
    TupMemoryData& tmpHesaplar = add<TupMemoryData>("tmpHesaplar")
                                     .with({{"CARDIDTARGET", ftInteger},
                                            {"CARDNOTARGET", ftWideString, 50},
                                            {"CARDNAMETARGET", ftWideString, 100},
                                            {"CARDID", ftInteger},
                                            {"CARDNO", ftWideString, 50},
                                            {"CARDNAME", ftWideString, 100},
                                            {"STARTDATE", ftDateTime},
                                            {"FINISHDATE", ftDateTime}});
    TupImageComboBox& cbHesap = add<TupImageComboBox>("cbHesap");

    void define() override {
        Caption = "Hesaplar Arası Aktarım";
        WindowSize = {640, 340};
        declareLookups("ACC");
        layout({
            Choice{cbHesap, "Aktarım Yapılacak Hesap", cardKinds}.value("ACC").onChange(
                [this] { cbHesapPropertiesEditValueChanged(); }),
            Group{"Bu hesaptaki kayıtları", Inline{Lookup{"CARDNOTARGET", "Hesap"}.width(16), Lookup{"CARDNAMETARGET"}}}
                .on(tmpHesaplar),
            Group{"Bu hesaba aktar", Inline{Lookup{"CARDNO", "Hesap"}.width(16), Lookup{"CARDNAME"}}}.on(tmpHesaplar),
            Inline{DateEdit{"STARTDATE", "Başlangıç Tarihi"}, DateEdit{"FINISHDATE", "Bitiş Tarihi"}, Stretch{}}.on(
                tmpHesaplar),
            Stretch{},
            Buttons{Button{"BtnTamam", "Aktar", [this] { BtnTamamClick(); }}.icon("transfer"), CancelButton{}},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        cbHesapPropertiesEditValueChanged();
    }

    QString kind() { return cbHesap.EditValue().toString(); }

    void declareLookups(const QString& card) {
        declareLookup(tmpHesaplar, "CARDIDTARGET", {{"CARDNOTARGET", card + "NO"}, {"CARDNAMETARGET", card + "NAME"}},
                      card + "ID");
        declareLookup(tmpHesaplar, "CARDID", {{"CARDNO", card + "NO"}, {"CARDNAME", card + "NAME"}}, card + "ID");
    }

    void cbHesapPropertiesEditValueChanged() {
        tmpHesaplar.CloseOpen();
        const QString card = kind();
        declareLookups(card);
        tmpHesaplar.Append();
        TablesAutoEdit(true);
        for (const char* edit : {"edtSTARTDATE", "edtFINISHDATE"})
            get<Control>(edit).Enabled = card == "ACC";
    }

    static QString described(const DataSet& record, const QString& suffix) {
        return "'" + record["CARDNO" + suffix].AsString() + " - " + record["CARDNAME" + suffix].AsString() + "'";
    }

    void BtnTamamClick() {
        commit();
        tmpHesaplar.CheckBrowseMode();
        const bool ranged = kind() == "ACC" && !tmpHesaplar["STARTDATE"].IsNull();
        const CardTransfer transfer{kind(), tmpHesaplar["CARDIDTARGET"].AsInteger(), tmpHesaplar["CARDID"].AsInteger(),
                                    ranged ? tmpHesaplar["STARTDATE"].AsDate() : QDate(),
                                    ranged ? (tmpHesaplar["FINISHDATE"].IsNull() ? tmpHesaplar["STARTDATE"].AsDate()
                                                                                 : tmpHesaplar["FINISHDATE"].AsDate())
                                           : QDate()};
        if (const QString refusal = transferRefusal(transfer); !refusal.isEmpty())
            MessageAbort(refusal);
        if (!MsgSor(QString("%1  Nolu Hesap Aşağıdaki hesapla değiştirilecek \r\r %2 \r\r")
                        .arg(described(tmpHesaplar, "TARGET"), described(tmpHesaplar, "")) +
                    " Eminmisiniz?"))
            return;
        try {
            const BusyCursor busy;
            transferCard(transfer);
        } catch (const Error& error) {
            MessageAbort("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        }
        const bool withoutRange = tmpHesaplar["STARTDATE"].IsNull() && tmpHesaplar["FINISHDATE"].IsNull();
        if (withoutRange && MsgSor("Bu Kart Hesabı Silinsinmi?"))
            deleteSource(transfer);
        MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
    }

    void deleteSource(const CardTransfer& transfer) {
        const QString key = transfer.kind + "ID";
        TupQuery card("SELECT * FROM " + transfer.kind + " WHERE" + CompanyCond() + " AND " + key + " = :ID",
                      transfer.sourceId);
        if (card.RecordCount() == 1)
            card.Delete();
    }
};

const RegisterForm<TfrmMuhHesapAktar> cardTransfer{"TfrmMuhHesapAktar"};

} // namespace
} // namespace kavrel
