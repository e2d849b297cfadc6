#pragma once

#include "platform/sql/compiler/code.h"
#include "platform/sql/compiler/compiler.h"

namespace kavrel::sql {

/// One table of a FROM clause.
struct Source {
    QString name;  ///< by which the statement knows it
    QString alias; ///< by which PostgreSQL knows it; empty when its columns stand alone
    RelationPtr relation;
    const ast::TableRef* syntax = nullptr;
    ast::LockHint lock = ast::LockHint::None;
    bool outer = false;    ///< on the side of an outer join that can be missing
    QStringList columnSql; ///< when not empty, how each column is read instead

    /// The index of a column, or -1.
    int find(const QString& column) const;
    Code read(int column) const;
    /// The column as a result reports it, with the place where it is stored.
    RelationColumn describe(int column) const;
};

/// A column of a source.
struct BoundColumn {
    const Source* source = nullptr;
    int index = 0;
};

/// The names that one level of a statement can see.
struct Scope {
    const Scope* parent = nullptr;
    std::vector<Source> sources;
    QHash<QString, QString> groupKeys; ///< text expressions of GROUP BY, and the collated form they are grouped in
    bool aggregates = false;
    bool windows = false;
    bool grouped = false;
    QStringList windowOrder; ///< the sort keys of its last window function

    BoundColumn resolve(const ast::Expr& column) const;
    const Source* find(const QString& name) const;
    /// The columns that order its rows as they are stored: the keys of its tables, up to the first that has none.
    Codes keyColumns() const;
};

int findColumn(const std::vector<RelationColumn>& columns, const QString& name);

} // namespace kavrel::sql
