#include "forms/cards/table_procedures.h"

#include "platform/data/query.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel {

void runTableProcedure(const QString& name, const DataSet& record) {
    const Value definition = db().scalar("SELECT OBJECT_DEFINITION(OBJECT_ID(:NAME, 'P'))", name);
    if (definition.isNull())
        return;
    const sql::ast::Batch batch = sql::parseBatch(definition.toString());
    QStringList arguments;
    Values values;
    for (const auto& parameter : std::get<sql::ast::CreateProcedure>(batch.statements.at(0)->node).parameters) {
        const QString bare = QString(parameter.name).remove('@');
        const Field* field = bare.endsWith("SENDER", Qt::CaseInsensitive) ? record.FindField(bare.chopped(6)) : nullptr;
        if (!field && parameter.value)
            continue; // it keeps its default
        arguments << QString("@%1 = :P%2").arg(bare).arg(values.size());
        values.push_back(field ? field->value() : Null);
    }
    db().run("EXEC " + name + " " + arguments.join(", "), values);
}

} // namespace kavrel
