#include "platform/sql/compiler/scope.h"

#include "platform/sql/syntax/error_numbers.h"
#include "platform/sql/syntax/parser.h"

namespace kavrel::sql {

int findColumn(const std::vector<RelationColumn>& columns, const QString& name) {
    const qsizetype size = name.size();
    const RelationColumn* first = columns.data();
    for (const RelationColumn *column = first, *end = first + columns.size(); column != end; ++column)
        if (column->name.size() == size && sameName(column->name, name))
            return int(column - first);
    return -1;
}

int Source::find(const QString& column) const { return findColumn(relation->columns, column); }

Code Source::read(int index) const {
    const RelationColumn& column = relation->columns[index];
    Code code{.type = column.type, .form = TextForm::Collated, .nullable = column.nullable || outer, .isColumn = true};
    if (!columnSql.isEmpty())
        code.sql = columnSql[index];
    else
        code.sql = alias.isEmpty() ? quotedName(column.name) : alias + '.' + quotedName(column.name);
    return code;
}

RelationColumn Source::describe(int index) const {
    RelationColumn column = relation->columns[index];
    column.nullable |= outer;
    // A computed column is the server's to keep, so no statement or dataset may write it.
    if (relation->isTable && !column.computed) {
        column.baseTable = relation->name;
        column.baseColumn = column.name;
    }
    return column;
}

const Source* Scope::find(const QString& name) const {
    for (const Source& source : sources)
        if (sameName(source.name, name))
            return &source;
    return nullptr;
}

Codes Scope::keyColumns() const {
    Codes columns;
    for (const Source& source : sources) {
        if (source.relation->key.empty())
            break;
        for (const int column : source.relation->key)
            columns.push_back(source.read(column));
    }
    return columns;
}

BoundColumn Scope::resolve(const ast::Expr& column) const {
    const bool qualified = !column.qualifier.isEmpty();
    bool qualifierKnown = false;
    for (const Scope* scope = this; scope && !qualifierKnown; scope = scope->parent) {
        BoundColumn found;
        for (const Source& source : scope->sources) {
            if (qualified && !sameName(source.name, column.qualifier))
                continue;
            qualifierKnown = qualified;
            const int index = source.find(column.text);
            if (index < 0)
                continue;
            if (found.source)
                failAt(column.position, mistake::ambiguousColumn,
                       QString("Ambiguous column name '%1'.").arg(column.text));
            found = {&source, index};
        }
        if (found.source)
            return found;
    }
    if (qualified && !qualifierKnown)
        failAt(column.position, mistake::unboundName,
               QString("The multi-part identifier \"%1.%2\" could not be bound.").arg(column.qualifier, column.text));
    failAt(column.position, mistake::unknownColumn, QString("Invalid column name '%1'.").arg(column.text));
}

} // namespace kavrel::sql
