#include "documents/saving/document_marks.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {

namespace {

const QRegularExpression& programName() {
    static const QRegularExpression name("^[A-Z][A-Z0-9_]*$");
    return name;
}

void checkTable(const QString& table, const ColumnValues& columns) {
    if (!programName().match(table).hasMatch() || columns.empty())
        throw Error(QString("%1 evrakına işlenecek sütun yok.").arg(table));
}

/// `column = :value` for each of `pairs`, their values added to `values`; in a condition, a null asks for none.
QStringList named(const QString& table, const ColumnValues& pairs, bool condition, Values& values) {
    QStringList parts;
    for (const auto& [column, value] : pairs) {
        if (!programName().match(column).hasMatch())
            throw Error(QString("%1 tablosunun sütunu değil: %2").arg(table, column));
        if (condition && value.isNull()) {
            parts << column + " IS NULL";
            continue;
        }
        parts << QString("%1 = :%2%3").arg(column, condition ? "W" : "V").arg(values.size());
        values.push_back(value);
    }
    return parts;
}

/// The rows of the log-on's company, in its period alone unless `anyPeriod`.
int update(const QString& table, const QStringList& set, const QStringList& where, const Values& values,
           bool anyPeriod = false) {
    const DocumentWriting writing;
    return db()
        .run("UPDATE " + table + " SET " + set.join(", ") + " WHERE" +
                 (anyPeriod ? CompanyCond() : CompanyPeriodCond()) + " AND " + where.join(" AND "),
             values)
        .rowsAffected;
}

int markById(const QString& table, int id, const ColumnValues& columns, const ColumnValues& when, bool anyPeriod) {
    checkTable(table, columns);
    Values values;
    const QStringList set = named(table, columns, false, values);
    QStringList where = named(table, when, true, values);
    where << "RECEIPTID = :ID";
    values.push_back(id);
    return update(table, set, where, values, anyPeriod);
}

int markSelected(const QString& table, const QString& condition, const Values& parameters, const ColumnValues& columns,
                 bool anyPeriod) {
    checkTable(table, columns);
    Values values;
    const QStringList set = named(table, columns, false, values);
    values.insert(values.end(), parameters.begin(), parameters.end());
    return update(table, set, {'(' + condition + ')'}, values, anyPeriod);
}

} // namespace

int markDocument(const QString& table, int id, const ColumnValues& columns, const ColumnValues& when) {
    return markById(table, id, columns, when, false);
}

int markDocumentOfCompany(const QString& table, int id, const ColumnValues& columns, const ColumnValues& when) {
    return markById(table, id, columns, when, true);
}

int markDocuments(const QString& table, const QString& condition, const Values& parameters,
                  const ColumnValues& columns) {
    return markSelected(table, condition, parameters, columns, false);
}

int markCompanyDocuments(const QString& table, const QString& condition, const Values& parameters,
                         const ColumnValues& columns) {
    return markSelected(table, condition, parameters, columns, true);
}

int markDocumentsFrom(const QString& table, const QString& select, const Values& parameters,
                      const QStringList& columns) {
    ColumnValues named;
    for (const QString& column : columns)
        named.emplace_back(column, Value());
    checkTable(table, named);
    QStringList set;
    for (const QString& column : columns) {
        if (!programName().match(column).hasMatch())
            throw Error(QString("%1 tablosunun sütunu değil: %2").arg(table, column));
        set << QString("%1 = M.%1").arg(column);
    }
    const DocumentWriting writing;
    return db()
        .run("UPDATE D SET " + set.join(", ") + " FROM " + table + " D JOIN (" + select +
                 ") M ON M.RECEIPTID = D.RECEIPTID" + (table.endsWith("ITEM") ? " AND M.ITEMNO = D.ITEMNO" : "") +
                 " WHERE" + AliasCompanyPeriodCond("D"),
             parameters)
        .rowsAffected;
}

void markEditedRow(TupQuery& row, const QString& table) {
    if (row.State() != dsEdit)
        return;
    ColumnValues changed;
    for (const Field* field : row.Fields())
        if (field->FieldKind == fkData && field->changed() && tableHasColumn(table, field->FieldName()))
            changed.emplace_back(field->FieldName(), field->value());
    if (!changed.empty())
        markDocument(table, row["RECEIPTID"].AsInteger(), changed);
    row.keepAsStored();
}

} // namespace kavrel
