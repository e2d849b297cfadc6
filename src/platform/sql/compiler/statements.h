#pragma once

#include "platform/sql/compiler/binder.h"

namespace kavrel::sql {

CompiledStatement bindSelect(const ast::SelectStatement& statement, Binder& binder);
CompiledStatement bindInsert(const ast::Insert& statement, Binder& binder, const CompileOptions& options);
CompiledStatement bindUpdate(const ast::Update& statement, Binder& binder);
CompiledStatement bindDelete(const ast::Delete& statement, Binder& binder);

/// Whether a value reads one of the variables, outside its subqueries.
bool readsVariable(const ast::Expr& value, const QStringList& variables);

} // namespace kavrel::sql
