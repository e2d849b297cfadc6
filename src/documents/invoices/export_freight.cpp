// Whoever writes an export sale, its lines carry their shares of its freight and insurance.

#include "documents/invoices/export_freight.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/document_type.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

bool isExportSale(const DataSet& header) {
    const Field* type = header.FindField("RECEIPTTYPE");
    if (!type || type->AsInteger() == 0)
        return false;
    const TupQuery row("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                       type->AsInteger());
    return !row.IsEmpty() && DocumentType::of(row).exportInvoice;
}

/// An export sale that code writes with freight or insurance and no line's share of them gets the shares that its
/// screen gives its lines as it is saved; shares that the writer gives are kept.
void shareTheFreight(const DocumentInSave& sale) {
    DataSet &header = sale.header, &lines = sale.lines;
    if (sale.draft.origin == DraftOrigin::Screen || !lines.has("FOBTOTAL") || !header.has("TRANSPORTAMOUNT") ||
        header["TRANSPORTAMOUNT"].AsFloat() + header["INSURANCEAMOUNT"].AsFloat() == 0)
        return;
    bool given = false;
    lines.forEach([&] { given = given || !lines["FOBTOTAL"].IsNull(); });
    if (given || !isExportSale(header))
        return;
    const double goods = lines.sum("TOTAL");
    lines.forEach([&] {
        lines.Edit();
        lines["FOBTOTAL"] = freightShareOf(header, lines["TOTAL"].AsFloat(), goods);
        lines.Post();
    });
}

const KindRulesRegistration exportFreight{{.kinds = {kind::SalesInvoice}, .complete = shareTheFreight}};

} // namespace

double freightShareOf(const DataSet& header, double lineTotal, double goods) {
    const double charges = header["TRANSPORTAMOUNT"].AsFloat() + header["INSURANCEAMOUNT"].AsFloat();
    return charges * SafeDivide(lineTotal, goods);
}

} // namespace kavrel
