#include "forms/library/table_import.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The company's own columns: what the file says of them would write into another company or period.
const QStringList ownedColumns{"COMPANYID", "CPERIODID"};

QStringList columnsOf(const QString& table) {
    static const QRegularExpression name("^[A-Za-z_][A-Za-z0-9_]*$");
    const auto info = name.match(table).hasMatch() ? db().tableInfo(table) : nullptr;
    if (!info)
        throw Error("'" + table + "' tablosu bulunamadı.");
    QStringList columns;
    for (const auto& column : info->columns)
        columns << column.name.toUpper();
    return columns;
}

} // namespace

void ImportDataDorv(DataSet& rows, const QString& table, const QString& uniqField) {
    const QStringList columns = columnsOf(table);
    QStringList key;
    for (Field* field : rows.Fields())
        if (field->Required && columns.contains(field->FieldName().toUpper()) &&
            !ownedColumns.contains(field->FieldName().toUpper()))
            key << field->FieldName().toUpper();
    // Built once, and run again with each row's values.
    QString lookup = "SELECT * FROM " + table + " WHERE 1 = 1 ";
    if (columns.contains("COMPANYID"))
        lookup += " AND COMPANYID = :COMPANYID";
    for (const QString& name : key)
        lookup += " AND " + name + " = :" + name;
    if (key.isEmpty())
        lookup += " AND 0 = 1 ";
    TupQuery target;
    target.sql(lookup);
    rows.forEach([&] {
        if (target.hasParam("COMPANYID"))
            target.ParamByName("COMPANYID") = session().CompanyId;
        for (const QString& name : key)
            target.ParamByName(name) = rows[name].value();
        target.Requery();
        const bool appended = target.IsEmpty();
        appended ? target.Append() : target.Edit();
        for (Field* field : rows.Fields()) {
            const QString name = field->FieldName().toUpper();
            // A stored row keeps its key.
            if (!appended && name == uniqField.toUpper())
                continue;
            if (Field* into = target.FindField(name); into && !ownedColumns.contains(name))
                *into = field->value();
        }
        if (appended && columns.contains(uniqField.toUpper()))
            TableMaxValue(target, table, uniqField);
        DNTableBeforePostEvent(target);
        if (Field* status = target.FindField("STATUS"); status && status->IsNull())
            *status = 2;
        if (Field* currency = target.FindField("CURRCODE"); currency && currency->AsString().trimmed().isEmpty())
            *currency = session().SystemDoviz;
        target.Post();
    });
}

} // namespace kavrel
