// The hand terminals and tills that take their data from the company's folder of exchange files.
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

const ChoiceItems terminalStates = {{"1001", "Kasanın Veri Alması Bekleniyor"}, {"1002", "Kasa Veriyi Aldı"}};

/// A terminal's address, barcode conventions and numbering, and whether fresh data waits for it.
class TfrmElTerminali final : public TfrmUpKartForm {
    void define() override {
        Caption = "Terminal Tanımları";
        master({.table = "VE_ELTERMINALI", .key = "ELTERMINALIID", .order = "ELTERMINALIID"});
        list({{"ELTERMINALIID", "Terminal Ref."},
              {"ELTERMINALINO", "Terminal No"},
              Column{"DESCRIPTION", "Açıklama"}.width(30),
              {"IPADDRESS", "IP"},
              {"ALERTSERVER", "Alert Server"},
              {"MIKTARLIBARKOD", "Miktarlı Barkod"},
              Column{"POSMESSAGE", "Kasa Durum"}.choice(terminalStates).width(28)});
        group("Terminal", Edit{"ELTERMINALINO", "Terminal No"}.required(), Edit{"DESCRIPTION", "Açıklama"});
        TsTabAyrinti1.Caption = "El Terminali";
        TsTabAyrinti1.append(Columns{
            Fields{Edit{"IPADDRESS", "IP Adresi"}, Edit{"ALERTSERVER", "Alert Server"},
                   Edit{"MIKTARLIBARKOD", "Miktarlı Barkod"}, Edit{"BARCODEACTCH", "Barkod Başlangıç Karakteri"},
                   Edit{"TERMAUTPASS", "Terminal yetki Şifresi"}.password().maxLength(10)},
            Fields{Check{"LOTLUISLEM", "Lotlu İşlem"}, Check{"BARCODEACTSEL", "Cari Seçimi Barkoddan"},
                   Choice{"POSMESSAGE", "Kasa Durum", terminalStates}.readOnly(),
                   DateEdit{"SONVERIALMAZAMANI", "Son Veri Alma Zamanı"}.kind(EditKind::DateTime).readOnly()}});
        page("Evrak Numaraları",
             Columns{
                 Group{"e-İşlemler Numaralandırma",
                       Fields{Edit{"GROUPCODE", "e-Fatura Grup Kodu"}, Edit{"LASTRECEIPTNO", "e-Fatura Son Seri No"},
                              Edit{"GROUPCODEEAR", "e-Arşiv Grup Kodu"}, Edit{"LASTRECEIPTNOEAR", "eArşiv Son Seri No"},
                              Edit{"GROUPCODEEIRS", "e-İrsaliye Grup Kodu"},
                              Edit{"LASTRECEIPTNOEIRS", "e-İrsaliye Son Seri No"}}},
                 Group{"Fatura Numaralandırma",
                       Columns{Fields{Label{"SATIŞ"}, Edit{"SATFAT", "Fatura"}, Edit{"SATIRS", "İrsaliye"},
                                      Edit{"SATSIP", "Sipariş"}, Edit{"SATTEK", "Teklif"}},
                               Fields{Label{"SATIN ALMA"}, Edit{"SALMAFAT", "Fatura"}, Edit{"SALMAIRS", "İrsaliye"},
                                      Edit{"SALMASIP", "Sipariş"}, Edit{"SALMATEK", "Teklif"}}}}});
        toolbar(Button{"upButton1", "Kasa Veri Gönder", [this] { upButton1Click(); }}.icon("send"));
    }

    // The terminal's password has to be read back for the terminal, so it is stored enciphered, never in the clear.
    void qryMasterBeforePost() override {
        TfrmUpKartForm::qryMasterBeforePost();
        Field& password = qryMaster["TERMAUTPASS"];
        if (!password.AsString().isEmpty() && !isEnciphered(password.AsString()))
            password = LibEncryptString(password.AsString());
    }

    static bool isEnciphered(const QString& text) {
        try {
            LibDecryptString(text);
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    /// Tells the selected terminals that fresh data waits for them.
    void upButton1Click() {
        Values keys;
        for (const int record : dbgSorgulaTv.selectedRecords())
            keys.push_back(dbgSorgulaTv.value(record, "ELTERMINALIID"));
        if (keys.empty())
            return;
        for (const Value& key : keys)
            db().execute("UPDATE ELTERMINALI SET POSMESSAGE = '1001' WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                         "ELTERMINALIID = :ID",
                         session().CompanyId, session().CPeriodId, key);
        qryMasterListReOpen(keys.back());
    }
};

const RegisterForm<TfrmElTerminali> handTerminals{"TfrmElTerminali"};

} // namespace
} // namespace kavrel
