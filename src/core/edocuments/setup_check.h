#pragma once

#include <QString>

namespace kavrel {

/// The warning for a company whose integrators and document types do not agree; empty when they do.
/// `Root` is the document kind to check, or 0 for all.
QString CheckEDocSetupConsistency(int Root);

} // namespace kavrel
