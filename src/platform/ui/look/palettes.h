#pragma once

#include <QPalette>

namespace kavrel {

// Qt compares the active and the inactive brush of each role of every widget's palette whenever a window is activated
// or deactivated, to paint again the widgets that would look otherwise. Where both groups hold the same brush, each
// comparison ends at once; two brushes of their own are compared by style, colour and transform.

/// Gives the role one brush of the colour while its window is active and while it is not.
void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);

/// Gives each role whose active and inactive brushes are set and alike one brush for both.
void shareEnabledBrushes(QPalette& palette);

} // namespace kavrel
