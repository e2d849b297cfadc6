#include "forms/cards/table_procedures.h"

#include "platform/data/query.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel {
namespace {

struct Parameter {
    QString name; ///< without its @
    bool hasDefault = false;
};

/// The parameters of a procedure's text. The text is the catalogue's, so what is kept for it can never be stale.
const std::vector<Parameter>& parametersOf(const QString& definition) {
    constexpr qsizetype mostKept = 100;
    thread_local QHash<QString, std::vector<Parameter>> known;
    if (const auto found = known.constFind(definition); found != known.cend())
        return *found;
    const sql::ast::Batch batch = sql::parseBatch(definition);
    std::vector<Parameter> parameters;
    for (const auto& parameter : std::get<sql::ast::CreateProcedure>(batch.statements.at(0)->node).parameters)
        parameters.push_back({QString(parameter.name).remove('@'), bool(parameter.value)});
    if (known.size() >= mostKept)
        known.clear();
    return known[definition] = std::move(parameters);
}

} // namespace

void runTableProcedure(const QString& name, const DataSet& record) {
    const QString definition = db().procedureSource(name);
    if (definition.isEmpty())
        return;
    QStringList arguments;
    Values values;
    for (const auto& [bare, hasDefault] : parametersOf(definition)) {
        const Field* field = bare.endsWith("SENDER", Qt::CaseInsensitive) ? record.FindField(bare.chopped(6)) : nullptr;
        if (!field && hasDefault)
            continue; // it keeps its default
        arguments << QString("@%1 = :P%2").arg(bare).arg(values.size());
        values.push_back(field ? field->value() : Null);
    }
    db().run("EXEC " + name + " " + arguments.join(", "), values);
}

} // namespace kavrel
