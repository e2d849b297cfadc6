#pragma once

#include "platform/sql/compiler/binder.h"

namespace kavrel::sql {

/// Compiles one SELECT, with the ORDER BY of its query.
class SelectBinder {
public:
    SelectBinder(Binder& binder, const ast::Query& query, const Scope* outer);

    BoundQuery run(RowOrder order);

private:
    bool isSummary() const { return m_scope.aggregates || !m_select.groupBy.empty() || m_select.having; }
    QString groupBy();
    QStringList namedOrder();
    std::optional<int> outputNamedBy(const ast::Expr& item) const;
    QStringList naturalOrder() const;
    std::vector<int> key() const;
    QString locks();

    Binder& m_binder;
    const ast::Query& m_query;
    const ast::Select& m_select;
    Scope m_scope;
    Projection m_output;
    Codes m_groups;
    QStringList m_sorted; ///< the values that ORDER BY names
};

} // namespace kavrel::sql
