#pragma once

namespace kavrel {

/// Shows keys and clicks to the forms before Qt hands them to widgets. That way input is committed, and
/// may be refused, before the focus moves, and no dialog ever opens inside one of Qt's focus events.
void installInputRouter();

} // namespace kavrel
