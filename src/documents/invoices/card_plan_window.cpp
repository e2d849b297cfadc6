#include "documents/invoices/card_plan_window.h"

#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/unattended.h"
#include "core/session/session.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const QString amountFormat = "###,##0.00";

class TfrmKrediOdemePlani final : public Form {
public:
    TfrmKrediOdemePlani(double total, const CardPaymentPlan& plan) : VToplamTutar(total), DUEAVG(plan.DUEAVG) {
        tmpPlan.Open();
        for (const CardInstalment& row : plan.instalments)
            tmpPlan.append({{"TRANSDATE", row.TRANSDATE}, {"TOTAL", row.TOTAL}, {"CUTTOTAL", row.CUTTOTAL}});
        tmpPlan.First();
    }

    TupMemoryData& tmpPlan = add<TupMemoryData>("tmpPlan").with(
        {{"TRANSDATE", ftDate, 0, "Tarih"}, {"TOTAL", ftFloat, 0, "Tutar"}, {"CUTTOTAL", ftFloat, 0, "Kesinti"}});

private:
    void define() override {
        Caption = "Kredi Kartı Hareketleri";
        WindowSize = {460, 360};
        layout({
            Grid{tmpPlan,
                 {Column{"TRANSDATE"}.required(), Column{"TOTAL", {}, Footer::Sum}.format(amountFormat),
                  Column{"CUTTOTAL", {}, Footer::Sum}.format(amountFormat)}}
                .fixedRows()
                .fitColumns()
                .named("dbgPlan"),
            Inline{DateEdit{add<TupDateEdit>("edtOrtVade"), "Ort. Vade"}.value(DUEAVG).readOnly().noTabStop().width(12),
                   Stretch{}, OkButton{[this] { checkTotal(); }, "Kaydet [F6]"}.shortcut("F6")},
        });
    }

    void checkTotal() {
        tmpPlan.CheckBrowseMode();
        if (SameFloat(tmpPlan.sum("TOTAL"), VToplamTutar))
            return;
        // Without a rollback, and past the collected warnings: a save may be waiting for this window.
        ShowCustomMessageDlg("Toplam Tutar Yanlış. " + formatNumber(VToplamTutar, amountFormat) + " " +
                                 session().SystemDoviz + " Olması gerekiyor",
                             mtWarning, {mrOk});
        throw Abort();
    }

    double VToplamTutar;
    QDateTime DUEAVG;
};

[[maybe_unused]] const auto& connected = cardPlanReview.connect<CardPlanWindow>();

} // namespace

// Changes that were not confirmed need not add up, so they do not count.
void CardPlanWindow::review(const CardPayment& payment, CardPaymentPlan& plan) {
    if (session().pastingFromExcel || OtomatikAktarim)
        return;
    const auto window = makeForm<TfrmKrediOdemePlani>(nullptr, payment.total, plan);
    if (window->ShowModal() != mrOk)
        return;
    auto instalment = plan.instalments.begin();
    for (DataRow row : window->tmpPlan.rows()) {
        instalment->TRANSDATE = row["TRANSDATE"].AsDateTime();
        instalment->TOTAL = row["TOTAL"].AsFloat();
        instalment->CUTTOTAL = row["CUTTOTAL"].AsFloat();
        ++instalment;
    }
}

} // namespace kavrel
