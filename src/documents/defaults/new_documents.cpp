#include "documents/defaults/new_documents.h"

#include "core/accounts/payment_days.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/documents/root_record.h"
#include "core/edocuments/checks.h"
#include "core/numbers/currency.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/slips/document_type.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "stock/prices/line_price.h"

namespace kavrel {
namespace {

enum Payment { OnAccount = 5000, AtOnce = 5001 };

/// Unlike the record's own operator, which adds the column that it lacks.
const Value& valueOf(const Record& record, const char* column) { return record[column]; }

bool lacks(const Record& record, const QString& column) { return record[column].isNull(); }

void giveWhereLacking(Record& record, const QString& column, const Value& value) {
    if (lacks(record, column))
        record.set(column, value);
}

/// The columns of `values` that the record lacks.
void giveWhereLacking(Record& record, const Record& values) {
    for (const auto& [column, value] : values.columns())
        giveWhereLacking(record, column, value);
}

DocumentType documentTypeOf(int id) {
    if (id == 0)
        return {};
    const TupQuery row("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID", id);
    return row.IsEmpty() ? DocumentType{} : DocumentType::of(row);
}

bool entersGoods(int kind) {
    const DataSet& definition = IslemlerQuery(kind);
    return !definition.IsEmpty() && definition["GIRISMI"].AsBoolean();
}

bool carriesCurrency(int kind) {
    const DataSet& definition = IslemlerQuery(kind);
    return !definition.IsEmpty() && definition["ISLEMDOVIZ"].AsBoolean();
}

/// The rate of the currency on the day; 1 for local money.
double rateOf(const QString& currency, const Value& day) {
    return currency.isEmpty() || currency == session().SystemDoviz ? 1 : DovizKur(day, currency);
}

void takeDocumentType(int kind, Record& header) {
    giveWhereLacking(header, "RECEIPTTYPE", GetDefaultReceiptType(kind));
    const DocumentType type = documentTypeOf(valueOf(header, "RECEIPTTYPE").toInt());
    giveWhereLacking(header, placesOfType(type));
    if (type.id != 0) {
        giveWhereLacking(header, termsOfType(type));
        giveWhereLacking(header, "MANUELVAT", type.manualVat);
        if (!type.defaultDescription.isEmpty())
            giveWhereLacking(header, "DESCRIPTION", type.defaultDescription);
    }
    giveWhereLacking(header, "DEPOTID", depotOfKind(kind));
    giveWhereLacking(header, "PAYMENTTYPE", paymentTypeOf(kind, type));
    if (valueOf(header, "PAYMENTTYPE").toInt() == AtOnce && type.cashId > 0)
        giveWhereLacking(header, "CASHID", type.cashId);
}

void takeAccount(int kind, Record& header) {
    const int account = valueOf(header, "ACTID").toInt();
    if (account <= 0)
        return;
    const TupQuery row(R"(
        SELECT EMPLOYEEID, CURRCODE, TAXNO, TCNO, TAXOFFICE, EFATURATYPE, EIRSALIYETYPE
        FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID)",
                       session().CompanyId, account);
    if (row.IsEmpty())
        return;
    if (const int employee = row["EMPLOYEEID"].AsInteger(); employee > 0)
        giveWhereLacking(header, "EMPLOYEEID", employee);
    if (const QString currency = row["CURRCODE"].AsString(); carriesCurrency(kind) && !currency.isEmpty())
        giveWhereLacking(header, "CURRCODE", currency);
    giveWhereLacking(header, "TAXNO", taxNumberOf(row));
    giveWhereLacking(header, "TAXOFFICE", row["TAXOFFICE"].value());
    giveWhereLacking(header, addressesOf(account));
    if (session().iseDocCompany) {
        if (hasTrait(kind, KindTrait::IssuesEDispatch))
            giveWhereLacking(header, "EDESTYPE", row["EIRSALIYETYPE"].value());
        else if (hasTrait(kind, KindTrait::IssuesEInvoice))
            giveWhereLacking(header, "EINVTYPE", row["EFATURATYPE"].value());
    }
}

void takeCurrency(Record& header) {
    giveWhereLacking(header, "CURRCODE", session().SystemDoviz);
    giveWhereLacking(header, "CURRDATE", valueOf(header, "TRANSDATE"));
    giveWhereLacking(header, "CURREXC", rateOf(valueOf(header, "CURRCODE").toString(), valueOf(header, "CURRDATE")));
}

/// The price that the line's stock is agreed at for the account, as the screens look it up: the account's own price
/// or discount list, the discounts of its group and card, its contract, the price list of the price type; else the
/// last price of the stock with the company's margin.
void takeAgreedPrice(int kind, const Record& header, Record& line) {
    static const QStringList discounts{"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"};
    std::vector<FieldDef> fields{{"STOCKID", ftInteger},    {"STOCKPRICETYPEID", ftInteger}, {"PRICEACT", ftBoolean},
                                 {"CURRCODE", ftString, 6}, {"CURRPRICE", ftFloat},          {"PRICE", ftFloat},
                                 {"TOTAL", ftFloat}};
    for (const QString& discount : discounts)
        fields.push_back({discount, ftFloat});
    TupMemoryData priced(fields);
    priced.Open();
    priced.Append();
    for (Field* field : priced.Fields())
        if (const Value& given = std::as_const(line)[field->FieldName()]; !given.isNull())
            *field = given;
    const QString currency = valueOf(line, "CURRCODE").toString();

    int priceType = priceTypeOf(kind, documentTypeOf(valueOf(header, "RECEIPTTYPE").toInt()));
    FiyatBul(valueOf(header, "TRANSDATE").toDateTime(), priced, valueOf(header, "ACTID").toInt(),
             valueOf(line, "STOCKID").toInt(), valueOf(line, "GRADEID").toInt(), priceType, kind);
    if (priced["CURRPRICE"].AsFloat() == 0 && !isSwitchOn("YESNO_FIYATTIPKULLAN")) {
        TupMemoryData ofKind({{"TRANSTYPE", ftInteger}});
        ofKind.Open();
        ofKind.Append();
        ofKind["TRANSTYPE"] = kind;
        FiyatBulII(ofKind, priced);
    }

    line.set("CURRPRICE", priced["CURRPRICE"].value());
    giveWhereLacking(line, "PRICETYPEID", priceType);
    for (const QString& column : QStringList{"STOCKPRICETYPEID", "PRICEACT"} + discounts)
        giveWhereLacking(line, column, priced[column].value());
    if (const QString agreedIn = priced["CURRCODE"].AsString(); !agreedIn.isEmpty() && agreedIn != currency) {
        line.set("CURRCODE", agreedIn);
        line.set("CURREXC", rateOf(agreedIn, valueOf(line, "CURRDATE")));
    }
}

/// A line that names its stock by its code alone takes the stock's key, as the screen's line does from the code typed
/// in; one whose code names no stock is left to the save, which refuses it.
void takeStock(int kind, const Record& header, Record& line) {
    const int stock = valueOf(line, "STOCKID").toInt();
    const QString code = stockCodeOf(line);
    const TupQuery row(stock > 0 ? "SELECT * FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID"
                                 : QString("SELECT * FROM STOCK WHERE COMPANYID = :CI AND STOCKNO = :NO AND ") +
                                       stocksNamedByCode,
                       session().CompanyId, stock > 0 ? Value(stock) : Value(code));
    if (row.IsEmpty())
        return;
    if (stock <= 0)
        line.set("STOCKID", row["STOCKID"].value());
    giveWhereLacking(line, "UNITID", row["UNITID"].value());
    giveWhereLacking(line, "QTYSELECT", row["QTYSELECT"].value());
    giveWhereLacking(line, "VAT", vatOfStock(kind, row, valueOf(header, "EXPORTENTRY").toBool()));
    giveWhereLacking(line, "TAXPRIVATE", row["TAXPRIVATE"].value());
    if (row["DEPOTID"].AsInteger() > 0)
        giveWhereLacking(line, "DEPOTID", row["DEPOTID"].value());
    // A line that gives no quantity counts one, as a new line of the screen does; one that gives 0 keeps it, and is
    // refused as on the screen.
    giveWhereLacking(line, "QUANTITY", 1);
    if (lacks(line, "PRICE") && lacks(line, "CURRPRICE"))
        takeAgreedPrice(kind, header, line);
}

/// A price in one money gives the other at the line's rate.
void takePrices(Record& line) {
    const double rate = valueOf(line, "CURREXC").toDouble() > 0 ? valueOf(line, "CURREXC").toDouble() : 1;
    if (lacks(line, "PRICE") && !lacks(line, "CURRPRICE"))
        line.set("PRICE", valueOf(line, "CURRPRICE").toDouble() * rate);
    else if (lacks(line, "CURRPRICE") && !lacks(line, "PRICE"))
        line.set("CURRPRICE", valueOf(line, "PRICE").toDouble() / rate);
}

} // namespace

int paymentTypeOf(int kind, const DocumentType& type) {
    if (type.id != 0)
        return type.paymentType == AtOnce ? AtOnce : OnAccount;
    const int ofKind = static_cast<int>(GetSysParamInt(QString("PAYMENTTYPE_%1").arg(kind)));
    return ofKind != 0 ? ofKind : OnAccount;
}

bool includesVatOf(int kind, const DocumentType& type, bool otherwise) {
    if (type.id != 0)
        return type.vatIncluded;
    const QString setting = GetSysParam(QString("VATINOUT_%1").arg(kind));
    return setting == "100" || setting == "101" ? setting == "100" : otherwise;
}

int priceTypeOf(int kind, const DocumentType& type) {
    return type.stockPriceType != 0 ? type.stockPriceType
                                    : static_cast<int>(GetSysParamInt(QString("STOCKPRICETYPE_%1").arg(kind)));
}

int depotOfKind(int kind) { return static_cast<int>(GetSysParamInt(QString("DEPOTID_%1").arg(kind))); }

int depotOfNewDocument(int kind, int documentType) {
    const int ofType = documentTypeOf(documentType).depotId;
    return ofType > 0 ? ofType : depotOfKind(kind);
}

Record placesOfType(const DocumentType& type) {
    Record places;
    for (const auto& [column, id] : {std::pair{"SID", type.branchId},
                                     {"DEPOTID", type.depotId},
                                     {"DEPOTIDEXIT", type.depotId},
                                     {"DEPOTIDENTRY", type.entryDepotId}})
        if (id > 0)
            places.set(column, id);
    return places;
}

Record termsOfType(const DocumentType& type) {
    return {{"EXPORTENTRY", type.exportEntry},
            {"TAKEUPDIV", type.takeUpDiv},
            {"TAKEUPMULT", type.takeUpMult},
            {"BUDGETID", type.budgetId}};
}

int dueDaysOf(int kind, int accountId, QDate date) {
    return accountId > 0 && date.isValid() && !hasTrait(kind, KindTrait::NoPaymentDays)
               ? GetActPaymentDays(accountId, date)
               : 0;
}

QDate dueBaseOf(int kind, QDate date, QDate delivery) {
    return hasTrait(kind, KindTrait::FallsDueFromDelivery) && delivery.isValid() ? delivery : date;
}

Record addressesOf(int accountId, int cardType) {
    const auto flagged = [&](const QString& flag) {
        return db()
            .scalar("SELECT GLBADDRESSID FROM GLBADDRESS WHERE " + CompanyCond() +
                        " AND CARDTYPE = :TYPE AND CARDID = :ID AND " + flag + " = 1",
                    cardType, accountId)
            .toInt();
    };
    const int invoice = flagged("INVOICE"), delivery = flagged("DELIVERY");
    const int address =
        invoice > 0 ? invoice : SqlLookupInt("ACT", "ADDRESSID", "COMPANYID;ACTID", {session().CompanyId, accountId});
    return {{"ADDRESSID", address}, {"DELIVERYADDRESSID", delivery > 0 ? delivery : address}};
}

Value taxNumberOf(const DataSet& account) {
    return account[account["TAXNO"].AsString().isEmpty() ? "TCNO" : "TAXNO"].value();
}

const QStringList& lineColumnsOfHeader() {
    static const QStringList columns{"DEPOTID", "BUDGETID", "DUEDATE"};
    return columns;
}

double vatOfStock(int kind, const DataSet& stock, bool withoutVat) {
    if (withoutVat)
        return 0;
    const bool atPurchaseRate = (entersGoods(kind) && !hasTrait(kind, KindTrait::TakesVatOfSale)) ||
                                hasTrait(kind, KindTrait::TakesVatOfPurchase);
    return stock[atPurchaseRate ? "VATPURCHASE" : "VATSALES"].AsFloat();
}

QString vatColumnOfAsset(int formCode) {
    return kind::among(formCode, {kind::SalesInvoice, kind::SalesReturn}) ? "VATSALES" : "VATPURCHASE";
}

bool numberedAsEDocument(int kind) {
    return IsEDocCompany() &&
           (hasTrait(kind, KindTrait::NumberedAsEInvoice) || hasTrait(kind, KindTrait::IssuesEDispatch));
}

bool documentNoFromNumber(int formCode) {
    return !(session().edefterSirketi && hasRule(formCode, FormRule::RedrawsNumberForELedger));
}

void completeDueDate(int kind, Record& header) {
    const QDate date = valueOf(header, "TRANSDATE").toDate();
    const QDate base = dueBaseOf(kind, date, valueOf(header, "DELIVERYDATE").toDate());
    // A due date given counts its days from the base, as a due date typed on the screen does.
    if (const QDate due = valueOf(header, "DUEDATE").toDate();
        lacks(header, "DUEDAY") && due.isValid() && base.isValid())
        header.set("DUEDAY", base.daysTo(due));
    giveWhereLacking(header, "DUEDAY", dueDaysOf(kind, valueOf(header, "ACTID").toInt(), date));
    giveWhereLacking(header, "DUEDATE", QDateTime(base.addDays(valueOf(header, "DUEDAY").toInt()), {}));
    giveWhereLacking(header, "DUEOPSDATE", valueOf(header, "DUEDATE"));
}

void completeNewHeader(int kind, Record& header) {
    giveWhereLacking(header, "TRANSTYPE", kind);
    giveWhereLacking(header, "TRANSDATE", QDateTime(ServerDate(), {}));
    takeDocumentType(kind, header);
    takeAccount(kind, header);
    completeDueDate(kind, header);
    takeCurrency(header);
}

void completeNewLine(int kind, const Record& header, Record& line) {
    for (const QString& column : lineColumnsOfHeader())
        if (header[column].toDouble() != 0)
            giveWhereLacking(line, column, header[column]);
    for (const char* column : {"CURRCODE", "CURRDATE", "CURREXC"})
        giveWhereLacking(line, column, header[column]);
    giveWhereLacking(line, "VATINOUT", includesVatOf(kind, documentTypeOf(header["RECEIPTTYPE"].toInt())));
    if (valueOf(line, "STOCKID").toInt() > 0 || !stockCodeOf(line).isEmpty())
        takeStock(kind, header, line);
    takePrices(line);
}

} // namespace kavrel
