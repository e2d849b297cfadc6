#include "posting/engine/movement_writer.h"

#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/rounding.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/movement_types.h"
#include "posting/record_values.h"

namespace kavrel {
namespace {

/// To the kuruş, ties to even; 0 without a rate.
double inCurrency(double amount, const DataSet& row) {
    const double rate = row["CURREXC"].AsFloat();
    return rate > 0 ? RoundTo(amount / rate, -2) : 0;
}

bool isSettled(const TRootRecord& document) {
    const DataSet& header = *document.TableMaster;
    return header.has("PAYMENTTYPE") ? header["PAYMENTTYPE"].AsInteger() == SettledAtOnce
                                     : document.Root == kind::CashWages;
}

void defaultDueDate(DataSet& row, const DataSet& header) {
    Field* due = row.FindField("DUEDATE");
    if (!due || due->AsFloat() != 0)
        return;
    *due = optionalAmount(header, "DUEDATE") != 0 ? header["DUEDATE"].value() : row["TRANSDATE"].value();
}

void markAsPaid(DataSet& row) {
    row["PAYMENTTOTAL"] = row["CREDIT"].AsFloat() + row["DEBIT"].AsFloat();
    row["PAYMENTCURRTOTAL"] = row["CURRCREDIT"].AsFloat() + row["CURRDEBIT"].AsFloat();
    row["PAYMENTCURRCODE"] = row["CURRCODE"];
}

} // namespace

QString amountColumn(LedgerSide side) { return side == LedgerSide::Debit ? "DEBIT" : "CREDIT"; }

MovementWriter::MovementWriter(const RuledDocument& document)
    : document(document), header(*document.TableMaster), line(*document.TableDetail), DetayCard(document.DetayCard),
      paidByCard(GetPosRoot(document.Root) ? GetKrediOdemeTutar(header) : 0), settled(isSettled(document)),
      DefKaynakAdi(documentKindName(document.Root)) {}

DataSet* MovementWriter::EntTrans(const Movement& movement, std::optional<double> amount, int cardId) {
    if (cardId <= 0 && cardOf(movement.card, movement) <= 0)
        return nullptr;
    DataSet& row = *ledgers.try_emplace(movement.card, movement.card).first->second;
    row.Append();
    StandartlariYaz(row, sourceOf(movement), movement.type);
    CardIdAdd(row, movement);
    if (cardId > 0)
        row[movement.card + "ID"] = cardId;
    fillMoney(row, movement, amount ? *amount : amountOf(movement));
    return &row;
}

void MovementWriter::rewrite(DataSet& row, const Movement& movement, double from, double to) {
    CardIdAdd(row, movement);
    const double whole = amountOf(movement);
    fillMoney(row, movement, SimpleRoundTo(whole * to) - SimpleRoundTo(whole * from));
}

const DataSet* MovementWriter::rowsOf(const QString& card) const {
    const auto rows = ledgers.find(card);
    return rows == ledgers.end() || rows->second->IsEmpty() ? nullptr : &*rows->second;
}

std::vector<MovementSet> MovementWriter::take() {
    std::vector<MovementSet> movements;
    for (auto& [card, rows] : ledgers)
        movements.push_back(rows->take());
    return movements;
}

void MovementWriter::fillMoney(DataSet& row, const Movement& movement, double amount) {
    ParaYaz(row, movement, isFree(movement) ? 0 : amount);
    if (isExportRegistered() && !isFree(movement) &&
        (movement.card == "ACT" || movement.card == "WORKER" || movement.card == "CASH"))
        leaveOutExportTaxes(row, movement.side);
    describe(row, movement);
    defaultDueDate(row, header);
    if (movement.card == "ACT" && settled)
        markAsPaid(row);
}

double MovementWriter::amountOf(const Movement& movement) const {
    const DataSet& source = sourceOf(movement);
    const double total = source["TOTAL"].AsFloat();
    if (movement.card == "CASH" && movement.source == Movement::Header)
        return total - paidByCard;

    // The income or expense card takes the amount without VAT; whoever pays it, the amount with VAT.
    const double discounted = total - optionalAmount(source, "DISCOUNTTOTAL");
    const bool vatIncluded = optionalFlag(source, "VATINOUT");
    if (movement.card == "EXPREV")
        return vatIncluded ? discounted - source["VATTOTAL"].AsFloat() : discounted;
    if (DetayCard == "EXPREV" && movement.card != "WORKER")
        return source.has("VATINOUT") && !vatIncluded ? discounted + source["VATTOTAL"].AsFloat() : discounted;
    return movement.card == "CASH" ? discounted : total;
}

MovementWriter::Columns& MovementWriter::columnsOf(const DataSet& row) const {
    for (Columns& known : columns)
        if (known.rows == &row && known.rowsStamp == row.fieldsStamp() && known.headerStamp == header.fieldsStamp())
            return known;
    const auto both = [&](const char* column) { return std::pair(row.FindField(column), header.FindField(column)); };
    Columns found{&row,
                  row.fieldsStamp(),
                  header.fieldsStamp(),
                  row.FindField("EMPLOYEEID"),
                  row.FindField("ROOT"),
                  row.FindField("ROOTID"),
                  row.FindField("ROOTRECEIPTNO"),
                  row.FindField("ROOTRECEIPTITEMNO"),
                  row.FindField("TRANSDATE"),
                  row.FindField("TRANSTYPE"),
                  row.FindField("STOCKID"),
                  row.FindField("SPECCODE2"),
                  row.FindField("DESCRIPTION"),
                  row.FindField("CURRCODE"),
                  row.FindField("CURREXC"),
                  row.FindField("CURRCODETRANS"),
                  row.FindField("CURREXCTRANS"),
                  header.FindField("EMPLOYEEID"),
                  {both("GROUPCODE"), both("SPECCODE1"), both("SPECCODE2")},
                  {both("RECEIPTTYPE"), both("SID")},
                  {both("INSERTUSERID"), both("INSERTDATE"), both("EDITUSERID"), both("EDITDATE")}};
    // Another posting's rows may have had this place: those found for them are of no use now.
    std::erase_if(columns, [&](const Columns& known) { return known.rows == &row; });
    return columns.emplace_back(found);
}

namespace {

/// A column that the row must have: one that it lacks raises as a lookup by name does.
Field& required(DataSet& row, Field* column, const char* name) { return column ? *column : row[name]; }

/// Gives the row the system currency at rate 1 in the two columns, unless it has a currency.
void defaultCurrency(DataSet& row, Field* code, Field* rate, const char* codeName, const char* rateName,
                     const QString& systemCurrency) {
    Field& currency = required(row, code, codeName);
    if (!currency.AsString().trimmed().isEmpty())
        return;
    currency = systemCurrency;
    required(row, rate, rateName) = 1;
}

} // namespace

void MovementWriter::StandartlariYaz(DataSet& row, DataSet& source, int type) const {
    KarsilikliAlanYaz(source, row);
    const Columns& column = columnsOf(row);
    if (Field& employee = required(row, column.EMPLOYEEID, "EMPLOYEEID"); employee.AsInteger() == 0)
        employee = column.headerEmployee ? column.headerEmployee->value().toInt() : 0;
    required(row, column.ROOT, "ROOT") = document.Root;
    required(row, column.ROOTID, "ROOTID") = document.RootId;
    required(row, column.ROOTRECEIPTNO, "ROOTRECEIPTNO") = document.RootNo;
    const Field* itemNo = source.FindField("ITEMNO");
    required(row, column.ROOTRECEIPTITEMNO, "ROOTRECEIPTITEMNO") = itemNo ? itemNo->AsInteger() : 1;
    required(row, column.TRANSDATE, "TRANSDATE") = document.TransDate;
    for (const auto& [to, from] : column.codes)
        if (to && from && to->AsString().isEmpty())
            *to = *from;
    for (const auto& [to, from] : column.kindAndSession)
        if (to && from)
            *to = *from;
    defaultCurrency(row, column.CURRCODE, column.CURREXC, "CURRCODE", "CURREXC", document.SystemCurrCode);
    defaultCurrency(row, column.CURRCODETRANS, column.CURREXCTRANS, "CURRCODETRANS", "CURREXCTRANS",
                    document.SystemCurrCode);
    const bool subcontracted =
        type > 0 && column.STOCKID && required(row, column.SPECCODE2, "SPECCODE2").AsString() == "Fason İşlem";
    required(row, column.TRANSTYPE, "TRANSTYPE") = type <= 0       ? document.TransType
                                                   : subcontracted ? int(movement::Subcontracting)
                                                                   : type;
}

int MovementWriter::cardOf(const QString& card, const Movement& movement) const {
    const QString column = card + "ID";
    const int ofHeader = optionalId(header, column), ofLine = optionalId(line, column);
    const bool headerFirst = (movement.source != Movement::LineCard && card == document.BaslikCard) ||
                             (movement.source == Movement::Header && card == movement.card);
    return (headerFirst && ofHeader > 0) || ofLine <= 0 ? ofHeader : ofLine;
}

void MovementWriter::CardIdAdd(DataSet& row, const Movement& movement) const {
    static const QStringList cards{"CASH", "ACT", "WORKER", "BANK", "ACC", "EXPREV", "STOCK"};
    for (const QString& card : cards)
        if (Field* column = row.FindField(card + "ID"))
            if (const int id = cardOf(card, movement); id > 0)
                *column = id;
}

void MovementWriter::ParaYaz(DataSet& row, const Movement& movement, double amount) const {
    const QString cardColumn = movement.card + "ID";
    if (optionalId(header, cardColumn) == row[cardColumn].AsInteger()) {
        copyWhereBothHave(header, row, {"CURRCODE", "CURREXC", "CURRDATE"});
        KurDuzelt(document.SystemCurrCode, "", row);
    }
    const bool foreign = row["CURRCODE"].AsString() != document.SystemCurrCode;
    const QString own = amountColumn(movement.side), other = amountColumn(opposite(movement.side));
    row[own] = amount;
    row["CURR" + own] = foreign ? inCurrency(amount, row) : amount;
    row[other] = 0;
    row["CURR" + other] = 0;
}

bool MovementWriter::isExportSale() const {
    return document.Root == kind::SalesInvoice && optionalFlag(header, "EXPORTENTRY");
}

bool MovementWriter::isExportRegistered() const {
    return kind::among(document.Root, {kind::SalesInvoice, kind::PurchaseInvoice}) &&
           optionalFlag(header, "EXPORTENTRY");
}

/// The buyer neither owes nor pays the taxes of an export-registered invoice, so what he pays in cash is less by
/// them too (a card takes what was charged to it).
void MovementWriter::leaveOutExportTaxes(DataSet& row, LedgerSide side) const {
    const double vat = header["VATSUM"].AsFloat(), specialTax = header["TAXPRIVATESUM"].AsFloat();
    if (vat <= 0 && specialTax <= 0)
        return;
    const QString column = amountColumn(side);
    row[column] = RoundTo(row[column].AsFloat() - vat - specialTax, -2);
    row["CURR" + column] = inCurrency(row[column].AsFloat(), row);
}

bool MovementWriter::isFree(const Movement& movement) const {
    return movement.card == "ACT" && optionalFlag(header, "ISFREEINVOICE");
}

void MovementWriter::describe(DataSet& row, const Movement& movement) {
    auto formula = formulas.find(movement.card);
    if (formula == formulas.end())
        formula = formulas.try_emplace(movement.card, document, movement.card + "TRANS").first;
    QString text = formula->second.text();
    if (text.isEmpty())
        text = defaultDescription(sourceOf(movement));
    const Columns& column = columnsOf(row);
    Field& description = required(row, column.DESCRIPTION, "DESCRIPTION");
    const QString freeMark = QStringLiteral("-Bedelsiz");
    description =
        isFree(movement) ? text.left(description.Size - freeMark.size()) + freeMark : text.left(description.Size - 1);
    // The header's name is the same for every movement of a posting.
    if (header.Name != headerName) {
        headerName = header.Name;
        headerIsMaster = sameName(headerName, "qryMaster");
    }
    if (headerIsMaster)
        for (const auto& [to, from] : column.audit)
            if (to && from)
                *to = *from;
}

QString MovementWriter::defaultDescription(const DataSet& source) const {
    if (document.SettledMovements)
        return optionalText(line, "DESCRIPTION");
    QString number = optionalText(header, "DOCUMENTNO");
    if (number.isEmpty() && header.has("DOCUMENTNO"))
        number = optionalText(header, "RECEIPTNO");
    // A part left empty leaves out its dash too, so that a text never starts with one.
    const auto joined = [](const QString& first, const QString& second) {
        return first.trimmed().isEmpty() ? second : second.isEmpty() ? first : first + u'-' + second;
    };
    const QString numberAndKind = joined(number, DefKaynakAdi);

    using namespace kind;
    if (!among(document.Root,
               {SalesInvoice, SalesDispatch, SalesOrder, PurchaseInvoice, PurchaseDispatch, PurchaseOrder}))
        return line.has("DESCRIPTION") ? joined(line["DESCRIPTION"].AsString(), numberAndKind) : number;
    const QString own = optionalText(source, "DESCRIPTION");
    if (!source.has("STOCKNAME"))
        return own.left(20) + numberAndKind;
    return own.left(50) != source["STOCKNAME"].AsString().left(50) ? own : numberAndKind;
}

} // namespace kavrel
