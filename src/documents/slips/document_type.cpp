#include "documents/slips/document_type.h"

#include "core/data/field_copy.h"
#include "platform/data/dataset.h"

namespace kavrel {

DocumentType DocumentType::of(const DataSet& row) {
    const auto value = [&](const char* column) { return FieldValueOrDefault(row, column, Null); };
    const auto text = [&](const char* column) { return value(column).toString(); };
    const auto number = [&](const char* column) { return value(column).toInt(); };
    const auto yes = [&](const char* column) { return value(column).toBool(); };
    return {
        .id = number("DOCUMENTTYPEID"),
        .code = text("DOCUMENTTYPE"),
        .eDocumentSeries = text("ESERI"),
        .notes = text("NOTES"),
        .defaultDescription = text("DEFAULTDESC"),
        .accountGroup = text("GROUPCODEACT"),
        .branchId = number("SUBEID"),
        .depotId = number("DEPOTID"),
        .entryDepotId = number("DEPOTIDENTRY"),
        .cashId = number("CASHID"),
        .accountId = number("ACTID"),
        .bankId = number("BANKID"),
        .foreignCashId = number("CURRCASHID"),
        .reportName = text("REPORTNAME").trimmed(),
        .printerName = text("PRINTERNAME").trimmed(),
        .reportName2 = text("REPORTNAME2").trimmed(),
        .printerName2 = text("PRINTERNAME2").trimmed(),
        .stockPriceType = number("STOCKPRICETYPE"),
        .paymentType = number("PAYMENTTYPE"),
        .vat = number("VAT"),
        .vatIncluded = yes("VATINOUT"),
        .manualVat = yes("NOTCALCVAT"),
        .mergesOrderLines = yes("MERGESAMESTOCKORD"),
        .mergesDispatchLines = yes("MERGESAMESTOCKDEL"),
        .subcontracting = yes("CUTINGTYPE"),
        .mergesLots = yes("LOTMERGE"),
        .stockLinesNeedSource = yes("NOTRANSRECORD"),
        .linesNeedSource = yes("NOTRANSNORECORD"),
        .priceDifference = yes("PRICEDIFF"),
        .exportInvoice = yes("INVEXPORT"),
        .governmentInvoice = yes("ISGOVINVOICE"),
        .wholesale = yes("WHOLESALE"),
        .postsToAccount = yes("ACTENT"),
        .automaticVoucher = yes("AUTOACC"),
        .reverses = yes("REVERSETRANS"),
        .eInvoice = yes("EFAT"),
        .eArchive = yes("EARS"),
        .eDispatch = yes("EDESPATCH"),
        .reservesStock = yes("STOCKAUTOREZERVE"),
        .mailsRequesters = yes("SENDMAILREQ"),
        .mailReport = text("SENDMAILREPORT").trimmed(),
        .exportEntry = value("EXPORTENTRY"),
        .takeUpDiv = value("TAKEUPDIV"),
        .takeUpMult = value("TAKEUPMULT"),
        .budgetId = value("BUDGETID"),
        .toleranceRate = value("TOLERANSRATE").toDouble(),
        .toleranceQuantity = value("TOLERANSQTY").toDouble(),
        .toleranceRateUnder = value("TOLERANSRATEMIN").toDouble(),
        .toleranceQuantityUnder = value("TOLERANSQTYMIN").toDouble(),
    };
}

} // namespace kavrel
