#include "forms/dialogs/sql_text_window.h"

#include "core/messages/dialogs.h"
#include "forms/base/root_form.h"

namespace kavrel {
namespace {

class TfrmReportSQL final : public TfrmUpForm {
public:
    TupMemo& CSQL = add<TupMemo>("CSQL");

private:
    void define() override {
        Caption = "SQL Cümlesi: ";
        CSQL.Monospace = true;
        layout({
            Memo{CSQL}.readOnly(),
            Buttons{Button{"btnKopyala", "Kopyala", [this] { copy(); }}.icon("copy"), CancelButton{"Kapat"}},
        });
    }

    void copy() {
        setClipboardText(CSQL.Text());
        MsgUyar("SQL Cümlesi panoya kopyalandı.", mtInformation);
    }
};

} // namespace

void showSqlText(const QString& statement) {
    const auto window = makeForm<TfrmReportSQL>();
    window->CSQL.setEditValue(statement);
    window->ShowModal();
}

} // namespace kavrel
