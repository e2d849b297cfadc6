#include "platform/sql/compiler/compiler.h"

#include "platform/sql/compiler/statements.h"
#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

#include <QDir>

namespace kavrel::sql {
namespace {

/// A column that holds nothing but NULL is an INT to the outside.
void settleTypes(std::vector<RelationColumn>& columns) {
    for (RelationColumn& column : columns)
        if (column.type.isNull())
            column.type = {TypeKind::Int};
}

CompiledStatement finished(CompiledStatement statement, const Binder& binder) {
    if (statement.rowSteps.empty())
        settleTypes(statement.columns);
    statement.tableLocks = binder.tableLocks();
    statement.joinsByHashing = binder.joinsByHashing();
    return statement;
}

Scope scopeOf(const Relation* row) {
    if (!row)
        return {};
    return {.sources = {{row->name, {}, RelationPtr(RelationPtr(), row)}}};
}

Code boundValue(const ast::Expr& value, Environment& environment, const Relation* row) {
    Scope scope = scopeOf(row);
    return Binder(environment).value(value, scope);
}

QString assigned(const Code& value, const Type& type, Destination destination) {
    return stored(convert(value, type,
                          {destination == Destination::Column ? Conversion::Mode::Store : Conversion::Mode::Assign}));
}

} // namespace

CompiledStatement compileStatement(const ast::Statement& statement, Environment& environment,
                                   const CompileOptions& options) {
    Binder binder(environment);
    binder.limitRecursion(statement.maxRecursion.value_or(100));
    if (const auto* select = statement.as<ast::SelectStatement>())
        return finished(bindSelect(*select, binder), binder);
    if (const auto* insert = statement.as<ast::Insert>())
        return finished(bindInsert(*insert, binder, options), binder);
    if (const auto* update = statement.as<ast::Update>())
        return finished(bindUpdate(*update, binder), binder);
    if (const auto* removal = statement.as<ast::Delete>())
        return finished(bindDelete(*removal, binder), binder);
    failAt(statement.position, mistake::unsupported, "This statement is not supported here.");
}

CompiledStatement compileQuery(const ast::Query& query, Environment& environment) {
    Binder binder(environment);
    BoundQuery rows = binder.query(query, nullptr, RowOrder::Observed);
    return finished({std::move(rows.sql), std::move(rows.columns), std::move(rows.key)}, binder);
}

Relation compileView(const QString& name, const ast::QueryPtr& query, const QStringList& columnNames,
                     Environment& environment, bool readersRecursion) {
    Binder binder(environment);
    if (readersRecursion)
        binder.limitRecursion(Binder::readersRecursion);
    Relation view =
        binder.asRelation(name, binder.query(*query, nullptr, RowOrder::Irrelevant), columnNames, query->position);
    settleTypes(view.columns);
    view.definition = query;
    return view;
}

TypedSql compileValue(const ast::Expr& value, Environment& environment, const Relation* row) {
    const Code code = boundValue(value, environment, row);
    return {stored(code), code.type};
}

QString compileValueAs(const ast::Expr& value, const Type& type, Destination destination, Environment& environment,
                       const Relation* row) {
    return assigned(boundValue(value, environment, row), type, destination);
}

QString compileCondition(const ast::Expr& condition, Environment& environment, const Relation* row) {
    Scope scope = scopeOf(row);
    return Binder(environment).condition(condition, scope);
}

QString convertSql(const TypedSql& value, const Type& type, Destination destination) {
    return assigned({'(' + value.sql + ')', value.type}, type, destination);
}

QString supportScript() {
    QString script;
    for (const QFileInfo& entry : QDir(":/platform/sql/compiler/support").entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            script += QString::fromUtf8(file.readAll());
    }
    return script;
}

} // namespace kavrel::sql
