#include "documents/saving/document_marks.h"

#include "core/data/conditions.h"
#include "platform/data/database.h"
#include "platform/data/document_writes.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {

int markDocument(const QString& table, int id, const ColumnValues& columns, const ColumnValues& when) {
    static const QRegularExpression name("^[A-Z][A-Z0-9_]*$");
    if (!name.match(table).hasMatch() || columns.empty())
        throw Error(QString("%1 evrakına işlenecek sütun yok.").arg(table));
    Values values;
    const auto named = [&](const ColumnValues& pairs, const QString& prefix) {
        QStringList parts;
        for (const auto& [column, value] : pairs) {
            if (!name.match(column).hasMatch())
                throw Error(QString("%1 tablosunun sütunu değil: %2").arg(table, column));
            parts << QString("%1 = :%2%3").arg(column, prefix).arg(values.size());
            values.push_back(value);
        }
        return parts;
    };
    const QStringList set = named(columns, "V");
    QStringList where = named(when, "W");
    where << "RECEIPTID = :ID";
    values.push_back(id);
    const DocumentWriting writing;
    return db()
        .run("UPDATE " + table + " SET " + set.join(", ") + " WHERE" + CompanyPeriodCond() + " AND " +
                 where.join(" AND "),
             values)
        .rowsAffected;
}

} // namespace kavrel
