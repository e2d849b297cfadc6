#include "documents/invoices/fixed_asset_cards.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// `trade` is the date, the number, the price and the account.
void writeCard(int root, int fixtureId, const Values& trade, const Value& status) {
    const QString side = kind::among(root, {kind::SalesInvoice, kind::SalesReturn}) ? "SAL" : "PUR";
    db().execute(QString("UPDATE FIXTURE SET %1DATE = :DATE, %1NO = :NO, %1PRICE = :PRICE, %1ACTID = :ACTID,"
                         " STATUS = ISNULL(:STATUS, STATUS) WHERE %2 AND FIXTUREID = :ID")
                     .arg(side, CompanyCond()),
                 trade[0], trade[1], trade[2], trade[3], status, fixtureId);
}

void forEachAsset(const DataSet& lines, const std::function<void(int fixtureId, int row)>& visit) {
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (const int id = lines.valueAt(row, lines["FIXTUREID"]).toInt(); id > 0)
            visit(id, row);
    }
}

} // namespace

void DemirbasKaydet(int root, const DataSet& header, const DataSet& lines) {
    // A purchase leaves the status alone: the asset may have been sold since.
    const bool leaves = kind::among(root, {kind::SalesInvoice, kind::PurchaseReturn});
    const Value status = root == kind::PurchaseInvoice ? Null : Value(leaves ? StatusClosed : StatusOpen);
    forEachAsset(lines, [&](int id, int row) {
        writeCard(root, id,
                  {header["TRANSDATE"], header["DOCUMENTNO"], lines.valueAt(row, lines["NETTOTAL"]), header["ACTID"]},
                  status);
    });
}

void DemirbasSil(int root, const DataSet& lines) {
    const Value status = root == kind::PurchaseInvoice ? Null : Value(StatusOpen);
    forEachAsset(lines, [&](int id, int) { writeCard(root, id, Values(4), status); });
}

} // namespace kavrel
