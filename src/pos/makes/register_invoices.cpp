// Retail invoices from the sales that a workstation's register handed over.
#include "pos/makes/register_invoices.h"

#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/server_posting.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/totals/document_totals.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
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

class InvoiceWriter {
public:
    explicit InvoiceWriter(const RegisterInvoicing& how) : how_(how) {}

    void begin() {
        finish();
        const auto& s = session();
        header_.emplace("SELECT * FROM INVOICE WHERE 0 = 1");
        lines_.emplace("SELECT * FROM INVOICEITEM WHERE 0 = 1");
        TupQuery& header = *header_;
        header.Append();
        header["COMPANYID"] = s.CompanyId;
        header["CPERIODID"] = s.CPeriodId;
        // Each invoice draws its own key, so that no other workstation's draw can meet it.
        header["RECEIPTID"] = GetMaxId("INVOICE", "RECEIPTID");
        header["RECEIPTNO"] = KartNoDuzenle("RECEIPTNO_" + QString::number(SalesInvoice));
        header["ACTID"] = how_.actId;
        header["CASHID"] = how_.cashId;
        header["TRANSTYPE"] = SalesInvoice;
        header["PAYMENTTYPE"] = PaidAtOnce;
        const QDate today = ServerDate();
        header["TRANSDATE"] = today;
        header["DUEDATE"] = today;
        header["CURRDATE"] = today;
        header["CURRCODE"] = s.SystemDoviz;
        header["CURREXC"] = 1;
        if (!how_.amountsAsSold)
            header["EMPLOYEEID"] = how_.employeeId;
        DNTableBeforePostEvent(header);
        header.Post();
        ids_.push_back(header["RECEIPTID"].AsInteger());
        itemNo_ = 0;
    }

    void line(const RegisterSale& sale) {
        const auto& s = session();
        TupQuery& lines = *lines_;
        lines.Append();
        lines["COMPANYID"] = s.CompanyId;
        lines["CPERIODID"] = s.CPeriodId;
        lines["RECEIPTID"] = ids_.back();
        lines["ITEMNO"] = ++itemNo_;
        lines["STOCKID"] = sale.stockId;
        lines["UNITID"] = sale.unitId;
        lines["QUANTITY"] = sale.quantity;
        lines["DEPOTID"] = how_.depotId;
        lines["PRICE"] = sale.price;
        lines["POSKASA"] = "SRP" + how_.registerCode;
        if (!how_.amountsAsSold)
            lines["POSDEPARTMAN"] = sale.department.trimmed().toInt();
        lines["VAT"] = sale.vat;
        lines["VATINOUT"] = true;
        lines["CURRDATE"] = how_.amountsAsSold ? ServerDate() : QDate::currentDate();
        lines["CURRCODE"] = s.SystemDoviz;
        lines["CURREXC"] = 1;
        lines["TOTAL"] = how_.amountsAsSold ? sale.amount : sale.quantity * sale.price;
        lines["NETPRICE"] = sale.price / (1 + sale.vat / 100.0);
        DNTableBeforePostEvent(lines);
        lines.Post();
    }

    /// Totals and posts the invoice that is open.
    void finish() {
        if (!header_)
            return;
        TupQuery& header = *header_;
        TupQuery& lines = *lines_;
        header.Edit();
        ToplamlariHesapla(header, lines);
        header.Post();
        SqlEvrakEntegrasyonu(ids_.back());
        header_.reset();
        lines_.reset();
    }

    const std::vector<int>& ids() const { return ids_; }

private:
    const RegisterInvoicing& how_;
    std::optional<TupQuery> header_, lines_;
    std::vector<int> ids_;
    int itemNo_ = 0;
};

} // namespace

std::vector<int> createRegisterInvoices(const std::vector<const std::vector<RegisterSale>*>& lists,
                                        const RegisterInvoicing& how) {
    for (const auto* list : lists)
        if (how.linesPerInvoice <= 0 && !how.amountsAsSold && list->size() > 1)
            throw Error("Ayarlarda Fatura Satır Sayısı girilmemiş.");
    InvoiceWriter writer(how);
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
    return writer.ids();
}

} // namespace kavrel::pos
