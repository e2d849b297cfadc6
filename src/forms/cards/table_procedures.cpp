#include "forms/cards/table_procedures.h"

#include "platform/data/query.h"

namespace kavrel {

void runTableProcedure(const QString& name, const DataSet& record) {
    if (db().scalar("SELECT OBJECT_ID(:NAME, 'P')", name).isNull())
        return;
    QStringList arguments;
    Values values;
    for (const Values& row :
         db().select("SELECT name FROM sys.parameters WHERE object_id = OBJECT_ID(:NAME)", name).rows) {
        const QString parameter = row[0].toString();
        const Field* field = record.FindField(parameter.mid(1, parameter.toUpper().lastIndexOf("SENDER") - 1));
        arguments << QString("%1 = :P%2").arg(parameter).arg(values.size());
        values.push_back(field && parameter.endsWith("SENDER", Qt::CaseInsensitive) ? field->value() : Null);
    }
    db().run("EXEC " + name + " " + arguments.join(", "), values);
}

} // namespace kavrel
