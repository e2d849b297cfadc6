#include "documents/invoices/invoice_payments.h"

#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "documents/invoices/invoice_form.h"
#include "documents/invoices/invoice_rules.h"
#include "documents/plans/payment_plan.h"
#include "documents/prices/line_amounts.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

void numberNewRows(DataSet& rows) {
    rows.BeforePost += [&rows] {
        if (rows["ITEMNO"].AsInteger() == 0)
            rows["ITEMNO"] = TfrmUpKartForm::DetailMaxNoFromGrid(rows, "ITEMNO");
    };
}

} // namespace

InvoicePayments::InvoicePayments(TfrmFaturalar& invoice, TabSheet& planPage, TabSheet& cardsPage) : invoice(invoice) {
    definePlan(planPage);
    defineCards(cardsPage);
}

void InvoicePayments::definePlan(TabSheet& page) {
    DataSet& plan = invoice.tmpDCPlan;
    page.append({
        Grid{plan,
             {Column{"TRANSDATE", "Tarih"}.required(),
              {"CODE", "Kod"},
              Column{"DESCRIPTION", "Açıklama"}.width(30),
              Column{"CURRCODE", "Döviz"}.choice(),
              {"CURRDATE", "Döviz Tarih"},
              {"CURREXC", "Döviz Kuru"},
              {"CURRTOTAL", "Döviz Tutar"},
              {"TOTAL", "Tutar", Footer::Sum},
              Column{"PAYMENTTOTAL", "Ödenen Tutar", Footer::Sum}.readOnly(),
              Column{"DCPLANID", "Plan Ref."}.readOnly().hidden(),
              Column{"ITEMNO", "Sıra No"}.readOnly().hidden(),
              Column{"STATUS", "Kapalı"}.readOnly().hidden()}}
            .fitColumns()
            .named("dbgDCPlan"),
        Inline{Button{"btnortVadeHesapla", "Faturanın Ortalama Vadesini Hesapla", [this] { takeAverageDueDate(); }}
                   .icon("calculator"),
               Stretch{}},
    });

    numberNewRows(plan);
    plan.AfterInsert += [this, &plan] {
        if (invoice.OnLoadTmp)
            return;
        const Override copying(plan.Tag, TagFilledByCode);
        for (const char* name : {"CURRCODE", "CURRDATE", "CURREXC"})
            plan[name] = invoice.qryMaster[name];
    };
    for (const char* name : {"CURREXC", "CURRTOTAL", "TOTAL"}) {
        plan[name].OnChange += [this, &plan](Field& changed) {
            if (invoice.OnLoadTmp || !invoice.CanChange || plan.Tag == TagFilledByCode)
                return;
            const Override once(invoice.CanChange, false);
            RecalcLineAmounts(changed);
        };
    }
    invoice.qryDCPlan.BeforePost +=
        [this] { PrepareDCPlanRecord(invoice.qryDCPlan, invoice.qryMaster, invoice.Root.Root); };
}

void InvoicePayments::defineCards(TabSheet& page) {
    DataSet& cards = invoice.tmpInvPayBanka;
    cards.describe();
    declareLookup(cards, "BANKID", {"BANKNO", "BANKNAME"}, "BANKIDPOS");
    cards["BANKID"].Required = true;
    page.append(Grid{cards,
                     {Column{"BANKNO", "Banka No"}.lookup(),
                      Column{"BANKNAME", "Banka Adı"}.lookup().width(30),
                      Column{"DESCRIPTION", "Açıklama"}.width(30),
                      {"PARTCOUNT", "Taksit"},
                      Column{"TOTAL", "Tutar", Footer::Sum}.required(),
                      Column{"ITEMNO", "Sıra No"}.readOnly().hidden()}}
                    .fitColumns()
                    .named("dbgInvPayBanka"));
    numberNewRows(cards);

    // What is left for the cash box follows from the header's fields, so one of them has to change.
    const auto showCashPart = [this] {
        if (DataSet& header = invoice.qryMaster; header.editing() && !invoice.OnLoadTmp)
            header["BANKTOTAL"] = header["BANKTOTAL"].AsFloat();
    };
    cards.AfterPost += showCashPart;
    cards.AfterDelete += showCashPart;
}

void InvoicePayments::prepareSave() {
    const DataSet& header = invoice.qryMaster;
    if (const QString refusal =
            cardPaymentsRefusal(invoice.Root.Root, header["SALESTYPE"].AsInteger(), header["BANKID"].AsInteger(),
                                invoice.tmpInvPayBanka.RecordCount() > 0);
        !refusal.isEmpty())
        invoice.refuseAt(invoice.tmpInvPayBanka["BANKNO"], refusal);
    const Override asComputed(invoice.CanChange, false);
    if (!BuildPaymentPlan(invoice.qryMaster, invoice.tmpDCPlan))
        throw Abort();
}

void InvoicePayments::takeAverageDueDate() {
    DataSet& header = invoice.qryMaster;
    invoice.tmpDCPlan.CheckBrowseMode();
    if (header.editing() && !invoice.tmpDCPlan.IsEmpty())
        header["DUEDAY"] = averageDueDays(invoice.tmpDCPlan, header["TRANSDATE"].AsDate());
}

int averageDueDays(const DataSet& plan, QDate start) {
    double weighted = 0;
    for (int row = 0; row < plan.rowCount(); ++row) {
        weighted += static_cast<double>(start.daysTo(plan.valueAt(row, plan["TRANSDATE"]).toDate())) *
                    plan.valueAt(row, plan["TOTAL"]).toDouble();
    }
    return static_cast<int>(RoundTo(SafeDivide(weighted, plan.sum("TOTAL")), 0));
}

} // namespace kavrel
