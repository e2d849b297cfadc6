// Retail invoices from the sales that a workstation's register handed over.
#include "pos/makes/register_invoices.h"

#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "platform/os/error.h"

#include <optional>

namespace kavrel::pos {
namespace {

constexpr int SalesInvoice = 101, PaidAtOnce = 5001;

/// Where the invoices of a list begin: at its first row and at each row whose count is a multiple of the size.
bool beginsInvoice(int count, int linesPerInvoice) {
    if (count == 1)
        return true;
    if (linesPerInvoice <= 0)
        return false;
    return count % linesPerInvoice == 0;
}

/// The invoices of the lists, each saved through the documents' save once its lines are in.
class InvoiceWriter {
public:
    explicit InvoiceWriter(const RegisterInvoicing& how) : how_(how) {}

    void begin() {
        finish();
        const QDate today = ServerDate();
        draft_.emplace(DocumentDraft{.kind = SalesInvoice, .origin = DraftOrigin::RegisterInvoices});
        // Without a number the save gives the next of the sales invoices' series.
        draft_->header = {{"ACTID", how_.actId},
                          {"CASHID", how_.cashId},
                          {"TRANSTYPE", SalesInvoice},
                          {"PAYMENTTYPE", PaidAtOnce},
                          {"TRANSDATE", today},
                          {"DUEDATE", today},
                          {"CURRDATE", today},
                          {"CURRCODE", session().SystemDoviz},
                          {"CURREXC", 1}};
        if (!how_.amountsAsSold)
            draft_->header.set("EMPLOYEEID", how_.employeeId);
    }

    void line(const RegisterSale& sale) {
        Record& line = draft_->lines.emplace_back();
        line.set("ITEMNO", int(draft_->lines.size()));
        line.set("STOCKID", sale.stockId);
        line.set("UNITID", sale.unitId);
        line.set("QUANTITY", sale.quantity);
        line.set("DEPOTID", how_.depotId);
        line.set("PRICE", sale.price);
        line.set("POSKASA", "SRP" + how_.registerCode);
        if (!how_.amountsAsSold)
            line.set("POSDEPARTMAN", sale.department.trimmed().toInt());
        line.set("VAT", sale.vat);
        line.set("VATINOUT", true);
        line.set("CURRDATE", how_.amountsAsSold ? ServerDate() : QDate::currentDate());
        line.set("CURRCODE", session().SystemDoviz);
        line.set("CURREXC", 1);
        line.set("TOTAL", how_.amountsAsSold ? sale.amount : sale.quantity * sale.price);
        line.set("NETPRICE", sale.price / (1 + sale.vat / 100.0));
    }

    /// Saves, totals and posts the invoice that is open.
    void finish() {
        if (!draft_)
            return;
        saved_.push_back(saveDocument(*draft_));
        draft_.reset();
    }

    std::vector<SavedDocument>& saved() { return saved_; }

private:
    const RegisterInvoicing& how_;
    std::optional<DocumentDraft> draft_;
    std::vector<SavedDocument> saved_;
};

} // namespace

std::vector<int> createRegisterInvoices(const std::vector<const std::vector<RegisterSale>*>& lists,
                                        const RegisterInvoicing& how) {
    for (const auto* list : lists)
        if (how.linesPerInvoice <= 0 && !how.amountsAsSold && list->size() > 1)
            throw Error("Ayarlarda Fatura Satır Sayısı girilmemiş.");
    InvoiceWriter writer(how);
    const bool ownsTransaction = !InTransaction();
    inTransaction([&] {
        for (const auto* list : lists) {
            int count = 0;
            for (const RegisterSale& sale : *list) {
                if (beginsInvoice(++count, how.amountsAsSold ? 0 : how.linesPerInvoice))
                    writer.begin();
                writer.line(sale);
            }
        }
        writer.finish();
    });
    std::vector<int> ids;
    for (SavedDocument& saved : writer.saved()) {
        if (ownsTransaction)
            afterDocumentCommit(saved);
        ids.push_back(saved.id);
    }
    return ids;
}

} // namespace kavrel::pos
