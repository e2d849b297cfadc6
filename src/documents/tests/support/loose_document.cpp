#include "documents/tests/support/loose_document.h"

#include "core/numbers/rounding.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

QString valuesAt(const DataSet& data, int row, const QString& fieldNames) {
    QStringList texts;
    for (const QString& name : splitNames(fieldNames)) {
        const Value& value = data.valueAt(row, data[name]);
        texts += data[name].isDate()       ? value.toDate().toString("dd.MM")
                 : data[name].isFraction() ? QString::number(SimpleRoundTo(value.toDouble(), -5), 'g', 15)
                                           : value.toString();
    }
    return texts.join('|');
}

} // namespace

LooseDocument::LooseDocument(const Row& headerValues) {
    TupQuery invoice("SELECT * FROM VE_INVOICE WHERE 1 = 0"), items("SELECT * FROM VE_INVOICEITEM WHERE 1 = 0");
    header.LoadFromDataSet(invoice);
    lines.LoadFromDataSet(items);
    header.Open();
    lines.Open();
    header.Append();
    set(header, {{"TRANSDATE", QDate(2026, 3, 1)}, {"CURRCODE", "TL"}, {"CURREXC", 1}, {"MANUELVAT", false}});
    set(header, headerValues);
}

void LooseDocument::set(DataSet& record, const Row& values) {
    for (const auto& [name, value] : values)
        record[name] = value;
}

DataSet& LooseDocument::startLine(const Row& values) {
    lines.Append();
    set(lines, {{"ITEMNO", lines.rowCount()}, {"STOCKID", 1}, {"CURRCODE", "TL"}, {"CURREXC", 1}, {"OTVRATE", true}});
    set(lines, values);
    return lines;
}

QString valuesOf(const DataSet& record, const QString& fieldNames) {
    return valuesAt(record, record.currentRow(), fieldNames);
}

QStringList rowsOf(const DataSet& data, const QString& fieldNames) {
    QStringList rows;
    for (int row = 0; row < data.rowCount(); ++row)
        rows += valuesAt(data, row, fieldNames);
    return rows;
}

} // namespace kavrel
