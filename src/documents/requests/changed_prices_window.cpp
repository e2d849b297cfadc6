#include "documents/requests/changed_prices_window.h"

#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "forms/base/root_form.h"
#include "forms/library/office_mail.h"
#include "platform/data/dataset.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The lines as an HTML table, with the captions of their fields.
QString asHtml(const DataSet& lines) {
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>";
    for (const Field* field : lines.Fields())
        html += "<th>" + field->DisplayLabel.toHtmlEscaped() + "</th>";
    html += "</tr>";
    for (const auto& row : lines.rows()) {
        html += "<tr>";
        for (const Field* field : lines.Fields())
            html += "<td>" + field->textOf(row[*field].value()).toHtmlEscaped() + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

class TfrmChangedTransPrice final : public TfrmUpForm {
public:
    explicit TfrmChangedTransPrice(DataSet& shown) : lines(&shown) {}

    DataSet* lines;
    TupTextEdit& edtKonu = add<TupTextEdit>("edtKonu");
    TupTextEdit& edtKime = add<TupTextEdit>("edtKime");
    TupLabel& lblNot = add<TupLabel>("lblNot");

    void define() override {
        Caption = "Değişen Fiyat ve Miktarlar";
        WindowSize = {1200, 560};
        Icon = "mail";
        layout({
            Grid{*lines}.readOnly().named("grdSatirlar"),
            Label{lblNot},
            Fields{Edit{edtKime, "Kime"}.width(60), Edit{edtKonu, "Konu"}.width(60)}.named("pnlMail"),
            Buttons{Button{"btnGonder", "Gönder", [this] { send(); }}.icon("mail").primary(), CancelButton{"Kapat"}},
        });
        lblNot.Caption = "Görünen Fiyat ve Tutarlar " + GetCompanyCurrencyCode() + " Olarak Hesaplanmıştır.";
    }

    void send() {
        const QString recipients = edtKime.EditValue().toString().trimmed();
        if (recipients.isEmpty())
            throw Error("Alıcı Giriniz.");
        SendMail(asHtml(*lines), recipients, edtKonu.EditValue().toString());
        ModalResult = mrOk;
    }
};

} // namespace

void ShowChangedTransPrice(DataSet& lines, const QString& caption, const QStringList& recipients,
                           const QString& subject) {
    const Owned<TfrmChangedTransPrice> form = makeForm<TfrmChangedTransPrice>(nullptr, lines);
    TfrmChangedTransPrice& window = *form;
    window.Caption = caption;
    QString joined;
    for (const QString& address : recipients)
        joined = address + ";" + joined;
    window.edtKime.setEditValue(joined);
    window.edtKonu.setEditValue(subject);
    window.get<Control>("pnlMail").Visible = !recipients.isEmpty();
    window.ShowModal();
}

} // namespace kavrel
