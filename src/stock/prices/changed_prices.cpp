#include "stock/prices/changed_prices.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "forms/base/root_form.h"
#include "forms/library/office_mail.h"
#include "platform/data/memory_data.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmChangedTransPrice final : public TfrmUpForm {
public:
    TupMemoryData& tmpLines = add<TupMemoryData>("tmpLines");
    TupTextEdit& edtKime = add<TupTextEdit>("edtKime");
    TupTextEdit& edtKonu = add<TupTextEdit>("edtKonu");
    bool mailing = false;

    /// The list as the file that goes with the mail; a second sending writes it again.
    QString ExportGrid() {
        const QString file = withTrailingSlash(GetAppDir()) + "TempSendMail.html";
        ExportGridToHTML(file, get<TupAdvGrid>("grdLines").view());
        return file;
    }

private:
    void define() override {
        Caption = "Fiyat Değişikliği";
        layout({
            Label{"Görünen Fiyat ve Tutarlar " + session().CompanyCurrCode + " Olarak Hesaplanmıştır."}.named(
                "lblDoviz"),
            Grid{tmpLines}.readOnly().named("grdLines").withView([](GridView& view) { view.ColumnFiltering = false; }),
            Group{"Mail", Edit{edtKime, "Kime"}.width(60), Edit{edtKonu, "Konu"}.width(60),
                  Inline{Button{"btnOutlook", "Mail Gönder (Outlook)", [this] { sendThroughClient(); }}.icon("mail"),
                         Button{"btnDorv", "Mail Gönder (Dorv)", [this] { sendThroughServer(); }}.icon("send"),
                         Stretch{}}}
                .named("pnlMail"),
            Buttons{CancelButton{"&Kapat"}.icon("close")},
        });
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        get<Control>("pnlMail").Visible = mailing;
        get<TupAdvGrid>("grdLines").view().ApplyBestFit();
    }

    void sendThroughClient() {
        const QString file = ExportGrid();
        const QString user = IniReadString("AlertService", "SmtpServerUser");
        const QString to = edtKime.Text();
        if (SendMapiMessage(edtKonu.Text(), {}, user, user, true, {file}, to, to) != 0)
            MsgUyar("Mail programı bulunamadı.");
    }

    void sendThroughServer() {
        const QString file = ExportGrid();
        SendMail({}, edtKime.Text(), edtKonu.Text(), file);
        MsgUyar("Mail Başarı İle Gönderildi...", mtInformation);
    }
};

} // namespace

void ShowChangedPricesForm(DataSet& lines, const QString& caption, const QStringList& addresses,
                           const QString& subject) {
    const auto window = makeForm<TfrmChangedTransPrice>();
    window->Tag = 0;
    window->Caption = caption;
    window->tmpLines.LoadFromDataSet(lines);
    window->edtKonu.setEditValue(subject.isEmpty() ? caption : subject);
    QString to;
    for (auto address = addresses.rbegin(); address != addresses.rend(); ++address)
        to += *address + ";";
    window->edtKime.setEditValue(to);
    window->mailing = !addresses.isEmpty();
    window->ShowModal();
}

// The clients of this platform take neither a sender, which is the user's own account there, nor a way to send
// without showing the mail; the recipients' addresses are their names.
int SendMapiMessage(const QString& subject, const QString& note, const QString&, const QString&, bool,
                    const QStringList& attachments, const QString&, const QString& toAddress) {
    const QString client = IniReadString("AlertService", "MailClient", "xdg-email");
    if (findProgram(client).isEmpty())
        return 1;
    QStringList arguments{"--subject", subject};
    if (!note.isEmpty())
        arguments << "--body" << note;
    for (const QString& file : attachments)
        arguments << "--attach" << file;
    for (const QString& address : toAddress.split(';', Qt::SkipEmptyParts))
        arguments << address.trimmed();
    startProgram({client, arguments});
    return 0;
}

} // namespace kavrel
