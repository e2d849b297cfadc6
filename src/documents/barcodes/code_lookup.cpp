#include "documents/barcodes/code_lookup.h"

#include "core/barcodes/weighed_barcodes.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// A weighed barcode: the stock's barcode, the quantity, and a check digit.
constexpr int StockDigits = 7, QuantityDigits = 5;

constexpr auto byBarcode = R"(
    SELECT B.STOCKID, B.GRADEID, B.QUANTITY, S.BARCODEDIV
    FROM STOCKBARCODES B JOIN STOCK S ON S.COMPANYID = B.COMPANYID AND S.STOCKID = B.STOCKID
    WHERE B.COMPANYID = :CI AND B.BARCODE = :CODE AND S.STATUS = 2)";
constexpr auto byStockNumber = "SELECT TOP 1 STOCKID, BARCODEDIV FROM STOCK WHERE COMPANYID = :CI AND STOCKNO = :CODE";
constexpr auto byLot = R"(
    SELECT TOP 1 L.STOCKID, L.GRADEID, L.STOCKLOTSID, S.BARCODEDIV
    FROM STOCKLOTS L JOIN STOCK S ON S.COMPANYID = L.COMPANYID AND S.STOCKID = L.STOCKID
    WHERE L.COMPANYID = :CI AND L.%1 = :CODE ORDER BY L.STOCKLOTSID)";
constexpr auto bySerialNumber =
    "SELECT TOP 1 STOCKID, STOCKSERIESID FROM STOCKSERIES WHERE COMPANYID = :CI AND SERIESNO = :CODE AND STATUS = 2";
constexpr auto byAccountCode = "SELECT TOP 1 STOCKID FROM ACTSTOCKCONT WHERE COMPANYID = :CI AND STOCKCODEACT = :CODE";

/// Takes whichever of the known columns the statement selects.
bool lookUp(ResolvedCode& found, const QString& select, const Value& code) {
    const TupQuery row(select, session().CompanyId, code);
    if (row.IsEmpty())
        return false;
    const auto column = [&](const char* name) { return row.has(name) ? row[name].value() : Null; };
    found.stockId = column("STOCKID").toInt();
    found.gradeId = column("GRADEID").toInt();
    found.lotId = column("STOCKLOTSID").toInt();
    found.serialId = column("STOCKSERIESID").toInt();
    found.divisor = column("BARCODEDIV").toDouble();
    if (column("QUANTITY").toDouble() > 0)
        found.quantity = column("QUANTITY").toDouble();
    return true;
}

bool lookUpLot(ResolvedCode& found) {
    const int id = found.code.toInt();
    const bool mayBeId = QString::number(id) == found.code;
    if (!(mayBeId && lookUp(found, QString(byLot).arg("STOCKLOTSID"), id)) &&
        !lookUp(found, QString(byLot).arg("LOTNO"), found.code))
        return false;
    found.code = QString::number(found.lotId);
    return true;
}

bool lookUpSerial(ResolvedCode& found) {
    if (!lookUp(found, bySerialNumber, found.code))
        return false;
    found.serialNo = std::exchange(found.code, "");
    return true;
}

} // namespace

std::optional<ResolvedCode> resolveCode(const QString& entered) {
    ResolvedCode found{.code = entered};
    if (MiktarliBarkodmu(entered) && entered.size() > StockDigits) {
        found.quantity = entered.mid(StockDigits, QuantityDigits).toInt();
        found.code.truncate(StockDigits);
    }
    found.isBarcode = lookUp(found, byBarcode, found.code);
    if (found.isBarcode || lookUp(found, byStockNumber, found.code) || lookUpLot(found) || lookUpSerial(found) ||
        lookUp(found, byAccountCode, found.code))
        return found;
    return {};
}

} // namespace kavrel
