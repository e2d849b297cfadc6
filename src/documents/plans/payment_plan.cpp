#include "documents/plans/payment_plan.h"

#include "core/data/field_copy.h"
#include "core/data/held_writes.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

enum PaymentType { OnAccount = 5000, PaidAtOnce = 5001 };

const QString planTotalDiffers = "Ödeme/Tahsilat Planı Toplamı ile Fiş Toplamına Eşit Değil.";

/// "A" for what is to be collected, "B" for what is to be paid; empty for a kind without a plan.
QString sideOf(int root) {
    if (kind::among(root, {101, 104, 112, 113, 503, 511, 802, 804}))
        return "A";
    return kind::among(root, {201, 204, 507, 515, 803, 806}) ? "B" : "";
}

/// How the plan's own descriptions name the document: by its key, which a new document has not drawn yet while its
/// screen builds the plan ("Fatura : 0-").
QString titleOf(int id) { return "Fatura : " + QString::number(id); }

/// A row without a due date, or dated the day that counts as zero ("30.12.1899"), falls due today.
void dateIfUndated(Record& row) {
    if (const Value& date = std::as_const(row)["TRANSDATE"]; date.isNull() || date.toDouble() == 0)
        row.set("TRANSDATE", ServerDate());
}

void deletePayments(int planId) { db().execute("DELETE FROM DCPLANITEM WHERE DCPLANID = :ID", planId); }

class PlanBuilder {
public:
    PlanBuilder(DataSet& header, DataSet& plan) : header(header), plan(plan) {}

    /// Whether the plan adds up to the document's total; the caller tells the user when it does not.
    bool build() {
        if (plan.State() == dsInsert && plan["TOTAL"].AsFloat() == 0)
            plan.Cancel();
        plan.CheckBrowseMode();

        const int paymentType = header["PAYMENTTYPE"].AsInteger();
        if (paymentType == PaidAtOnce) {
            startAgain();
            startedAgain = true;
        } else if (paymentType == OnAccount && plan.IsEmpty())
            followPaymentTerms();

        if (plan.IsEmpty()) {
            addRow(total, header["DUEDATE"]);
        } else if (plan.RecordCount() == 1) {
            plan.Edit();
            fillRow(total);
        }
        std::vector<double> planned;
        for (int row = 0; row < plan.rowCount(); ++row)
            planned.push_back(plan.valueAt(row, plan["TOTAL"]).toDouble());
        const bool complete = planAddsUpTo(planned, total);
        plan.forEach([this] { sumPayments(); });
        return complete;
    }

    bool startedAgain = false; ///< of a document paid at once: the plan given was dropped for one of its total

private:
    void startAgain() {
        plan.forEach([this] { deletePayments(plan["DCPLANID"].AsInteger()); });
        plan.CloseOpen();
    }

    /// The rows are rounded as running sums, so that terms of 100 percent give the total to the kuruş.
    void followPaymentTerms() {
        const int termsId = FieldValueOrDefault(header, "GLBPAYMENTID", 0).toInt();
        if (termsId < 1)
            return;
        TupQuery terms(
            "SELECT RATE, DAY FROM GLBPAYMENTITEM WHERE COMPANYID = :CI AND GLBPAYMENTID = :ID ORDER BY ITEMNO",
            session().CompanyId, termsId);
        double rates = 0, planned = 0;
        for (DataSet& term : terms) {
            rates += term["RATE"].AsFloat();
            const double earlier = std::exchange(planned, SimpleRoundTo(total * rates / 100));
            addRow(SimpleRoundTo(planned - earlier), header["TRANSDATE"].AsDateTime().addDays(term["DAY"].AsInteger()));
        }
    }

    void addRow(double amount, const Value& date, const QString& description = {}) {
        plan.Append();
        plan["TRANSDATE"] = date;
        plan["DESCRIPTION"] = description;
        fillRow(amount);
    }

    /// Completes and posts the row being edited. The only row of a plan leaves the VAT to a second one, when that has a
    /// due date of its own.
    void fillRow(double amount) {
        const QString title = titleOf(header["RECEIPTID"].AsInteger());
        const Value vatDate = FieldValueOrDefault(header, "DUEDATEVAT", Null);
        const bool splitsVat = plan.rowCount() == 1 && vatDate.toDouble() != 0;
        const double vat = splitsVat ? header["VATSUM"].AsFloat() : 0;

        if (plan["DESCRIPTION"].AsString().isEmpty())
            plan["DESCRIPTION"] = title + '-' + header["DESCRIPTION"].AsString();
        for (const char* name : {"CURRCODE", "CURRDATE", "CURREXC"})
            plan[name] = header[name];
        plan["TOTAL"] = SimpleRoundTo(amount - vat);
        plan["CURRTOTAL"] = SafeDivide(plan["TOTAL"].AsFloat(), header["CURREXC"].AsFloat());
        plan.Post();
        if (splitsVat)
            addRow(vat, vatDate, title + "- KDV Tutarı");
    }

    /// What was paid of the row so far; a row that is not stored yet has no payments, and nothing is asked of it.
    void sumPayments() {
        double paid = 0, paidInCurrency = 0;
        if (const int id = plan["DCPLANID"].AsInteger(); id > 0) {
            const TupQuery payments("SELECT SUM(PAYMENTTOTAL) AS TOTAL, SUM(PAYMENTCURRTOTAL) AS CURRTOTAL "
                                    "FROM DCPLANITEM WHERE DCPLANID = :ID",
                                    id);
            paid = payments["TOTAL"].AsFloat();
            paidInCurrency = payments["CURRTOTAL"].AsFloat();
        }
        plan.Edit();
        plan["PAYMENTTOTAL"] = paid;
        plan["PAYMENTCURRTOTAL"] = paidInCurrency;
        plan.Post();
    }

    DataSet& header;
    DataSet& plan;
    const double total = header["TOTAL"].AsFloat();
};

/// A save writes the plan anew; the payments of a row follow it to its new key. Those of a row that is still stored
/// belong to the document that this one is a copy of.
void handPaymentsOn(const DataSet& row, int formerId) {
    const QString unlessStillStored =
        row.State() == dsInsert ? " AND NOT EXISTS (SELECT 1 FROM DCPLAN WHERE DCPLANID = :FORMER)" : "";
    db().execute("UPDATE DCPLANITEM SET DCPLANID = :ID WHERE DCPLANID = :FORMER" + unlessStillStored,
                 row["DCPLANID"].value(), formerId);
}

} // namespace

bool planAddsUpTo(const std::vector<double>& rows, double total) {
    double planned = 0;
    for (const double row : rows)
        planned += SimpleRoundTo(row);
    return rows.empty() || SimpleRoundTo(planned) == CutRound(total, 2);
}

bool orderPlanAddsUpTo(double planned, double total) { return planned <= 0 || SameFloat(planned, total); }

bool BuildPaymentPlan(DataSet& header, DataSet& plan) {
    const bool complete = PlanBuilder(header, plan).build();
    if (!complete)
        MsgUyar(planTotalDiffers);
    // Each save writes the plan anew under new keys, which a save that writes its rows before the books draws ahead.
    if (complete)
        drawKeysAhead("DCPLAN", "DCPLANID", plan.RecordCount());
    return complete;
}

bool keepsPaymentPlan(int root) { return !sideOf(root).isEmpty(); }

bool screenBuildsPlan(int root, const DataSet& header) {
    // SALESTYPE of the sales that the retail slip, the instalment sale and the restaurant make on screens of their own
    enum { RetailSlip = 1, InstalmentSale = 2, RestaurantBill = 3 };
    if (root == kind::SalesInvoice) {
        const Field* type = header.FindField("SALESTYPE");
        return !type || !kind::among(type->AsInteger(), {RetailSlip, InstalmentSale, RestaurantBill});
    }
    return root == kind::PurchaseInvoice || kind::isIncomeOrExpenseSlip(root);
}

std::vector<Record> paymentPlanFor(DataSet& header, int root, const std::vector<Record>& given) {
    TupMemoryData plan({{"DCPLANID", ftInteger},
                        {"TRANSDATE", ftDateTime},
                        {"DESCRIPTION", ftWideString, 250},
                        {"CURRCODE", ftWideString, 6},
                        {"CURRDATE", ftDateTime},
                        {"CURREXC", ftFloat},
                        {"TOTAL", ftFloat},
                        {"CURRTOTAL", ftFloat},
                        {"PAYMENTTOTAL", ftFloat},
                        {"PAYMENTCURRTOTAL", ftFloat}});
    plan.Open();
    for (const Record& row : given) {
        plan.Append();
        for (Field* field : plan.Fields())
            if (const Value& value = row[field->FieldName()]; !value.isNull())
                *field = value;
        plan.Post();
    }
    PlanBuilder builder(header, plan);
    if (!builder.build())
        throw SaveRefused(planTotalDiffers);
    // A row keeps what the draft gave it beside the plan's own columns.
    std::vector<Record> rows;
    for (Record& built : Record::allOf(plan)) {
        Record row = builder.startedAgain || rows.size() >= given.size() ? Record() : given[rows.size()];
        for (const auto& [column, value] : built.columns())
            row.set(column, value);
        if (row["DCPLANID"].toInt() == 0)
            row.remove("DCPLANID");
        dateIfUndated(row); // as `PrepareDCPlanRecord` dates a row
        row.set("DCTYPE", sideOf(root));
        row.set("ACTID", header["ACTID"].value());
        rows.push_back(std::move(row));
    }
    return rows;
}

void checkPlanTotal(int root, const DataSet& header, const std::vector<Record>& plan) {
    if (!keepsPaymentPlan(root) || !header.has("TOTAL"))
        return;
    std::vector<double> planned;
    for (const Record& row : plan)
        planned.push_back(row["TOTAL"].toDouble());
    if (!planAddsUpTo(planned, header["TOTAL"].AsFloat()))
        throw SaveRefused(planTotalDiffers);
}

void namePlanRowsByKey(std::vector<Record>& plan, int id) {
    const QString withoutKey = titleOf(0) + '-';
    for (Record& row : plan)
        if (const QString description = std::as_const(row)["DESCRIPTION"].toString();
            description.startsWith(withoutKey))
            row.set("DESCRIPTION", titleOf(id) + description.mid(withoutKey.size() - 1));
}

void completePlanRows(const Record& header, int root, std::vector<Record>& plan) {
    const QString side = sideOf(root);
    if (side.isEmpty())
        return;
    for (Record& row : plan) {
        row.set("DCTYPE", side);
        row.set("ACTID", header["ACTID"]);
        dateIfUndated(row);
    }
}

void PrepareDCPlanRecord(DataSet& row, DataSet& header, int root) {
    const QString side = sideOf(root);
    if (side.isEmpty())
        return;
    row["DCTYPE"] = side;
    DNTableBeforePostEvent(row);
    if (row["TRANSDATE"].AsFloat() == 0)
        row["TRANSDATE"] = ServerDate();
    const int formerId = row["DCPLANID"].AsInteger();
    row["ACTID"] = header["ACTID"];
    row["DCPLANID"] = GetMaxId("DCPLAN", "DCPLANID");
    row["ROOT"] = root;
    row["ROOTID"] = header["RECEIPTID"];

    // Its old payments go with the statement after them, mostly the row's own INSERT, which a failure stops.
    writeWithNextStatement("DELETE FROM DCPLANITEM WHERE DCPLANID = :ID", {Value(row["DCPLANID"].AsInteger())});
    if (formerId != 0)
        handPaymentsOn(row, formerId);
}

} // namespace kavrel
