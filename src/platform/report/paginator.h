#pragma once

#include "platform/report/scope.h"

namespace kavrel::report {

/// Runs a template: its script, then the bands of each of its pages over their rows.
Pages paginate(const Node& root, Scope& scope);

} // namespace kavrel::report
