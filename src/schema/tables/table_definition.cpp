#include "schema/tables/table_definition.h"

namespace kavrel::schema {

QString ColumnDefinition::type() const {
    if (size == 0)
        return typeName;
    if (typeName == "DECIMAL")
        return QString("DECIMAL(%1,%2)").arg(size).arg(scale);
    return QString("%1(%2)").arg(typeName, size == Max ? "MAX" : QString::number(size));
}

const ColumnDefinition* TableDefinition::column(const QString& columnName) const {
    for (const auto& candidate : columns) {
        if (candidate.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

} // namespace kavrel::schema
