#include "tests/support/books/stored_document.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "tests/support/database/document_seeding.h"

namespace kavrel {
namespace {

void assign(DataSet& record, const firm::Row& values) {
    for (const auto& [column, value] : values)
        record[column] = value;
}

void fillGaps(DataSet& record, const firm::Row& values) {
    for (const auto& [column, value] : values)
        if (Field* field = record.FindField(column); field && field->IsNull())
            *field = value;
}

double numberOf(const DataSet& record, const char* column) { return record.has(column) ? record[column].AsFloat() : 0; }

double sumOf(const DataSet& lines, const char* column) { return lines.has(column) ? lines.sum(column) : 0; }

const Value* valueIn(const firm::Row& row, const char* column) {
    const auto found = std::ranges::find_if(row, [&](const auto& cell) { return cell.first == column; });
    return found == row.end() ? nullptr : &found->second;
}

double numberIn(const firm::Row& row, const char* column) {
    const Value* value = valueIn(row, column);
    return value ? value->toDouble() : 0;
}

void price(DataSet& line) {
    firm::Row given;
    for (const char* column : {"QUANTITY", "PRICE", "VAT", "VATINOUT", "DISCOUNTTOTAL", "TAXPRIVATETOTAL", "TOTAL",
                               "NETTOTAL", "NETPRICE", "VATTOTAL", "DEPOTID"}) {
        if (const Field* field = line.FindField(column); field && !field->IsNull())
            given.emplace_back(column, field->value());
    }
    fillGaps(line, pricedLine(given));
}

} // namespace

firm::Row pricedLine(const firm::Row& values) {
    firm::Row line = values;
    const auto fill = [&](const char* column, const Value& value) {
        if (!valueIn(line, column))
            line.emplace_back(column, value);
    };
    const double quantity = numberIn(line, "QUANTITY"), vat = numberIn(line, "VAT") / 100;
    fill("TOTAL", quantity * numberIn(line, "PRICE"));
    fill("DEPOTID", firm::MainDepot);
    const double discounted = numberIn(line, "TOTAL") - numberIn(line, "DISCOUNTTOTAL");
    const double net = MyRound(numberIn(line, "VATINOUT") ? discounted / (1 + vat) : discounted, RoundToKurus);
    fill("NETTOTAL", net);
    fill("NETPRICE", net / quantity);
    fill("VATTOTAL", MyRound((net + numberIn(line, "TAXPRIVATETOTAL")) * vat, RoundToKurus));
    return line;
}

StoredDocument::StoredDocument(int kind, const firm::Row& headerValues, const std::vector<firm::Row>& lineValues) {
    const QString table = db().scalar("SELECT MASTERTABLE FROM TRANSROOT WHERE ROOT = :ROOT", kind).toString();
    const int key = GetMaxId(table, "RECEIPTID");
    const QString ofDocument = " WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID";
    const DocumentSeeding seeding;
    for (auto [query, suffix] : {std::pair{&header, ""}, std::pair{&lines, "ITEM"}}) {
        query->NoLogs = true;
        query->sql("SELECT * FROM VE_" + table + suffix + ofDocument)
            .open(session().CompanyId, session().CPeriodId, key);
    }

    header.Append();
    assign(header, headerValues);
    fillGaps(header, {{"RECEIPTID", key},
                      {"TRANSTYPE", kind},
                      {"RECEIPTNO", QString("E%1").arg(key)},
                      {"TRANSDATE", ServerDate()},
                      {"RECEIPTTYPE", firm::typeOf(kind)},
                      {"STATUS", 2},
                      {"PAYMENTTYPE", 5000},
                      {"CURRCODE", session().SystemDoviz},
                      {"CURREXC", 1}});
    lines.BatchUpdates = true;
    for (const firm::Row& values : lineValues)
        addLine(values);
    lines.UpdateBatch();
    lines.BatchUpdates = false;
    sumLines();
    DNTableBeforePostEvent(header);
    header.Post();
    header.Requery();
    lines.Requery();

    root = {.Root = kind, .RootId = key, .RootNo = header["RECEIPTNO"].AsString()};
    root.TransDate = header["TRANSDATE"].AsDateTime();
    root.TransType = kind;
    root.TableMaster = &header;
    root.TableDetail = &lines;
    root.SystemCurrCode = session().SystemDoviz;
    root.ACTCHECK = root.WORKERENT = true;
}

void StoredDocument::addLine(const firm::Row& values) {
    lines.Append();
    assign(lines, values);
    fillGaps(lines, {{"RECEIPTID", header["RECEIPTID"].value()}, {"ITEMNO", lines.rowCount()}});
    if (header.has("CURRCODE"))
        fillGaps(lines, {{"CURRCODE", header["CURRCODE"].value()}, {"CURREXC", header["CURREXC"].value()}});
    if (numberOf(lines, "PRICE") != 0)
        price(lines);
    DNTableBeforePostEvent(lines);
    lines.Post();
}

void StoredDocument::sumLines() {
    if (!header.has("PRODUCTSUM"))
        return fillGaps(header, {{"TOTAL", sumOf(lines, "TOTAL")}});
    fillGaps(header, {{"PRODUCTSUM", sumOf(lines, "TOTAL")},
                      {"DISCOUNTSUM", sumOf(lines, "DISCOUNTTOTAL")},
                      {"VATSUM", sumOf(lines, "VATTOTAL")},
                      {"TAXPRIVATESUM", sumOf(lines, "TAXPRIVATETOTAL")}});
    double total = sumOf(lines, "NETTOTAL") - numberOf(header, "TAKEUPTAXSUM") - numberOf(header, "STOPAJ");
    for (const char* added : {"VATSUM", "TAXPRIVATESUM", "SHIPPING", "ROTATETOTAL"})
        total += numberOf(header, added);
    fillGaps(header, {{"TOTAL", total}});
}

void change(DataSet& record, const firm::Row& values) {
    const DocumentSeeding seeding;
    record.Edit();
    assign(record, values);
    record.Post();
}

} // namespace kavrel
