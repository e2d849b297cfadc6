#pragma once

#include <QWidget>

#include <vector>

namespace kavrel {

/// Paints at once what has changed in `window`, as its next turn in the event loop would, and handles nothing else
/// meanwhile. The widgets of `later`, and those inside them, that paint all they cover are left to that turn with
/// what changed in them, keeping their last picture until then: what is about to change them again is painted once.
void paintChangesNow(QWidget& window, const std::vector<QWidget*>& later = {});

} // namespace kavrel
