// The touch search of a delivery order's customer.
#include "restaurant/screens/customer_search.h"

#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/screens/touch_dialogs.h"

namespace kavrel::restaurant {
namespace {

class TfrmRestMusteriAra final : public Form {
public:
    TupTextEdit& edtAra = add<TupTextEdit>("edtAra");
    TupQuery& qryAra = add<TupQuery>("qryAra");

    void FormShow() override {
        search();
        edtAra.SetFocus();
    }

private:
    void define() override {
        Caption = "Müşteri Ara";
        WindowState = wsMaximized;
        layout({
            Inline{Edit{edtAra, "Ara"}.onChange([this] { search(); }).weight(1),
                   Button{"btnSil", "X", [this] { edtAra.setText({}); }},
                   Button{"btnKlavye", "KLAVYE", [this] { btnKlavyeClick(); }}},
            Grid{qryAra,
                 {Column{"ACTNAME", "Müşteri"}.width(24), Column{"GSM", "Gsm"}.width(20), Column{"ADDRESS1", "Adres 1"},
                  Column{"ADDRESS2", "Adres 2"}, Column{"ADDRESS3", "Adres 3"}, Column{"POSTALCODE", "Posta Kodu"},
                  Column{"CITY", "İl"}, Column{"TOWN", "İlçe"}, Column{"COUNTRY", "Ülke"}, Column{"REGION", "Bölge"}}}
                .named("grdAra")
                .readOnly()
                .fitColumns(),
            Buttons{Button{"btnYeniMusteri", "Yeni Müşteri", [this] { btnYeniMusteriClick(); }},
                    OkButton{[this] { mustHaveCustomer(); }, "Seç"}.named("BTNOK"), CancelButton{"Vazgeç"}},
        });
        edtAra.FontSize = 16;
        for (const char* name : {"btnSil", "btnKlavye", "btnYeniMusteri", "BTNOK", "btnCancel"}) {
            get<TupFlatButton>(name).Height = 3;
            get<TupFlatButton>(name).Width = 16;
        }
    }

    void btnKlavyeClick() {
        if (const auto typed = typeOnKeyboard(edtAra.Text(), "Müşteri Ara"))
            edtAra.setText(*typed);
    }

    /// Accounts that stand for tables never appear; the text may be anywhere in the name or a number.
    void search() {
        qryAra
            .sql(R"(SELECT * FROM VE_ACT WHERE COMPANYID = :CI AND ISNULL(SPECCODE4, '') <> 'MASA'
                AND (ACTNAME LIKE :Q OR GSM LIKE :Q OR PHONE1 LIKE :Q OR PHONE2 LIKE :Q OR FAX LIKE :Q)
                ORDER BY ACTNAME)")
            .open(session().CompanyId, "%" + edtAra.Text().trimmed() + "%");
    }

    void mustHaveCustomer() {
        if (qryAra.IsEmpty())
            ModalResult = mrNone;
    }

    /// A new account card; once saved, the new customer is the one found.
    void btnYeniMusteriClick() {
        const int actId = newCustomerCard();
        if (actId <= 0)
            return;
        qryAra.sql("SELECT * FROM VE_ACT WHERE COMPANYID = :CI AND ACTID = :ID").open(session().CompanyId, actId);
    }
};

} // namespace

int newCustomerCard(const QString& gsm) {
    dispatcher().RefId = 0;
    TDefaultValues defaults;
    if (!gsm.isEmpty())
        defaults.push_back({.FieldName = "GSM", .DefaultValues = {gsm}});
    // Through its name the dispatcher notes the id of the card that was saved, however the window closed.
    ExecuteFormNewRecord("frmCariKart", "ACTNAME", {}, defaults);
    return dispatcher().RefId;
}

std::optional<int> findCustomer() {
    auto search = makeForm<TfrmRestMusteriAra>();
    if (search->ShowModal() != mrOk || search->qryAra.IsEmpty())
        return std::nullopt;
    return search->qryAra["ACTID"].AsInteger();
}

} // namespace kavrel::restaurant
