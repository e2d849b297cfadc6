// The account at the SMS gateway, with its credit and a test message.

#include "core/messages/dialogs.h"
#include "core/settings/cipher.h"
#include "core/sms/sms_gateway.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

class TfrmSMSAyar final : public TfrmupDBForm {
    TupQuery& qrySMS = add<TupQuery>("qrySMS").sql("SELECT * FROM SMSSETTING");
    TupTextEdit &edtPass = add<TupTextEdit>("edtPASS"), &edtGSM = add<TupTextEdit>("edtGSM");
    TupDBMemo& memMesaj = add<TupDBMemo>("memMesaj");
    TupLabel& lblKarakter = add<TupLabel>("lblKarakter");

    void define() override {
        Caption = "SMS Ayarları";
        Icon = "settings";
        MasterTblName = "SMSSETTING";
        qrySMS["PASS"].Secret = true;
        // The sender names that the gateway registered for the account are kept as special codes.
        qrySMS["ORIGINATOR"].LookupKeyFields = "SPECCODE";
        qrySMS.BeforePost += [this] { beforePost(); };
        WindowSize = {560, 440};
        layout({
            Toolbar{Button{"btnKaydet", "Kaydet", [this] { save(); }}.icon("save").shortcut("F2"),
                    Button{"btnCikis", "Çıkış", [this] { Close(); }}.icon("exit")},
            Fields{Choice{"ORIGINATOR", "Originator"}.width(20), Edit{"USERCODE", "Kullanıcı Adı"}.width(30),
                   Edit{"CANALCODE", "Kanal Kodu"}.width(20),
                   Edit{edtPass, "Şifre"}.password().maxLength(20).width(20).onChange([this] { qrySMS.Edit(); })}
                .on(qrySMS),
            Button{"btnKredi", "Kalan SMS Sayısı", [] { MsgUyar(GetSmsCredit()); }}.icon("message"),
            Group{"Test", Fields{Edit{edtGSM, "GSM"}.width(20), Memo{memMesaj, "Mesaj"}.height(4).onChange([this] {
                                     countLetters();
                                 })},
                  Label{lblKarakter}, Button{"btnTest", "Test SMS Gönder", [this] { sendTest(); }}.icon("message")},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        if (qrySMS.IsEmpty())
            qrySMS.Append();
        else
            edtPass.setEditValue(deciphered(qrySMS["PASS"].AsString()));
    }

    static QString deciphered(const QString& stored) {
        try {
            return LibDecryptString(stored);
        } catch (const Error&) {
            return {};
        }
    }

    void beforePost() {
        const QString endpoint = smsGatewayEndpoint();
        if (!endpoint.isEmpty())
            qrySMS["XMLPOSTURL"] = endpoint;
        qrySMS["PASS"] = LibEncryptString(edtPass.EditValue().toString());
    }

    void save() {
        if (qrySMS.State() != dsBrowse)
            qrySMS.Post();
        Close();
    }

    void countLetters() {
        const QString text = memMesaj.Text();
        lblKarakter.Caption = text.isEmpty() ? QString() : "Mesaj Karakter Sayısı : " + QString::number(text.size());
    }

    void sendTest() {
        if (qrySMS.State() != dsBrowse)
            qrySMS.Post();
        const QString reply = SendSms(edtGSM.Text(), memMesaj.Text());
        if (smsAccepted(reply))
            MsgUyar("İşlem başarı ile tamamlandı. " + reply);
        else
            MsgUyar("Mesaj Gönderilemedi. Sonuc : " + reply + " > " + GetSmsErrorText(reply));
    }
};

const RegisterForm<TfrmSMSAyar> registration{"TfrmSMSAyar"};

} // namespace
} // namespace kavrel
