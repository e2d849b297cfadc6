#include "core/mail/mail_form.h"

#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "core/text/text.h"
#include "platform/os/files.h"
#include "platform/os/mail.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int startTlsPort = 587;
constexpr int implicitTlsPort = 465;
constexpr auto partSeparator = ";;";

constexpr struct Provider {
    const char* senderType; ///< also the column of AUTUSERS that holds the user's account
    const char* host;
    int port;
    const char* caption;
} providers[] = {
    {"pmHOTMAIL", "smtp-mail.outlook.com", startTlsPort, "Hotmail eposta ayarları"},
    {"pmGMAIL", "smtp.gmail.com", startTlsPort, "GMail eposta ayarları"},
    {"pmYAHOO", "smtp.mail.yahoo.com", startTlsPort, "Yahoo eposta ayarları"},
    {"pmYANDEX", "smtp.yandex.com", implicitTlsPort, "Yandex eposta ayarları"},
};

class TfrmMailAccount final : public Form {
public:
    TupTextEdit& edtDisplayName = add<TupTextEdit>("edtDisplayName");
    TupTextEdit& edtUserName = add<TupTextEdit>("edtUserName");
    TupTextEdit& edtPassword = add<TupTextEdit>("edtPassword");

private:
    void define() override {
        StayOnTop = true;
        layout({
            Edit{edtDisplayName, "Görünen Ad"}.width(32),
            Edit{edtUserName, "Kullanıcı Adı/Eposta"}.width(32),
            Edit{edtPassword, "Parola"}.password().width(32),
            Buttons{OkButton{{}, "Kaydet"}, CancelButton{"Kapat"}},
        });
    }
};

void storeForUser(const QString& column, const QString& value) {
    db().execute(QString("UPDATE AUTUSERS SET %1 = :VALUE WHERE USERCODE = :CODE").arg(column), value,
                 session().UserCode);
}

/// An account that was enciphered with another key counts as none, so that the user is asked for it again.
TSMTPSettings storedAccount(const Provider& provider) {
    const QString stored = SqlLookupField("AUTUSERS", provider.senderType, "USERCODE", {session().UserCode}).toString();
    TSMTPSettings account;
    try {
        const QString plain = LibDecryptString(stored);
        account.DisplayName = plain.section(partSeparator, 0, 0);
        account.UserName = plain.section(partSeparator, 1, 1);
        account.Password = plain.section(partSeparator, 2);
    } catch (const Error&) {
        return {};
    }
    return account;
}

void askForAccount(const Provider& provider, TSMTPSettings& account) {
    const auto dialog = makeForm<TfrmMailAccount>();
    dialog->Caption = provider.caption;
    dialog->edtDisplayName.setText(account.DisplayName);
    dialog->edtUserName.setText(account.UserName);
    dialog->edtPassword.setText(account.Password);
    if (dialog->ShowModal() != mrOk)
        return;
    account.DisplayName = dialog->edtDisplayName.Text().remove(';');
    account.UserName = dialog->edtUserName.Text().remove(';').trimmed();
    account.Password = dialog->edtPassword.EditValue().toString();
    storeForUser(
        provider.senderType,
        LibEncryptString(QStringList{account.DisplayName, account.UserName, account.Password}.join(partSeparator)));
    storeForUser("pmLastUSE", provider.senderType);
}

TSMTPSettings accountFor(const Provider& provider, bool alwaysAsk) {
    TSMTPSettings account = storedAccount(provider);
    if (alwaysAsk || account.UserName.isEmpty())
        askForAccount(provider, account);
    const QString type = provider.senderType;
    account.Host = IniReadString("Mail", type + "Host", provider.host);
    account.Port = IniReadInteger("Mail", type + "Port", provider.port);
    return account;
}

Mail mailOf(const TMailForm& form) {
    Mail mail{.from = {},
              .to = parseMailAddresses(form.Receiver),
              .subject = form.Subject,
              .body = form.Body,
              .isHtml = form.isHTML};
    for (const TAttachments& attachment : form.Attachments) {
        const QString& name = attachment.DisplayName.isEmpty() ? attachment.FileName : attachment.DisplayName;
        if (fileExists(attachment.FileName))
            mail.attachments.push_back({fileNameOf(name), readFile(attachment.FileName)});
    }
    return mail;
}

void openDraft(const TMailForm& form) {
    const QString draft = scratchFolder() + NewGuidStr() + ".eml";
    writePrivateFile(draft, composeMailDraft(mailOf(form)));
    if (!openWithDesktop(draft))
        throw Error("Eposta programı açılamadı. İleti şu dosyaya kaydedildi: " + draft);
}

bool sendOverSmtp(const TMailForm& form, const TSMTPSettings& account) {
    using Security = MailServer::Security;
    const int port = account.Port > 0 ? account.Port : startTlsPort;
    try {
        const BusyCursor busy;
        Mail mail = mailOf(form);
        mail.from = {account.UserName, account.DisplayName};
        sendMail(mail, {account.Host, port, port == implicitTlsPort ? Security::Tls : Security::StartTls,
                        account.UserName, account.Password, IniReadString("Mail", "TrustedCertificates")});
        return true;
    } catch (const Error& error) {
        MsgUyar("Sunucudan gelen yanıt " + error.message());
        return false;
    }
}

} // namespace

bool SendMailForm(const TMailForm& form, bool AskSettings) {
    if (form.SenderType == DesktopMailSender) {
        storeForUser("pmLastUSE", form.SenderType);
        openDraft(form);
        return true;
    }
    const auto provider = std::ranges::find_if(
        providers, [&](const Provider& known) { return sameName(form.SenderType, known.senderType); });
    const bool isKnown = provider != std::end(providers);
    const TSMTPSettings account = isKnown ? accountFor(*provider, AskSettings) : form.SMTPSettings;
    if (!MsgSor("Eposta gönderilsin mi?"))
        return false;
    if (isKnown)
        storeForUser("pmLastUSE", provider->senderType);
    const bool sent = sendOverSmtp(form, account);
    if (!form.NoSendedAlert)
        MsgUyar(sent ? "Epostanız gönderildi." : "Bir hata meydana geldi, epostanız gönderilemedi.");
    return sent;
}

} // namespace kavrel
