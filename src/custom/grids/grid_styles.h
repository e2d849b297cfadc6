#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace kavrel {

class GridView;

/// A colour scheme of a grid: its rows, alternately, its text and its selection. An invalid colour leaves the
/// grid's own.
struct GridStyle {
    QString caption;
    QColor content, evenRows, oddRows, text, selection;
};

const std::vector<GridStyle>& builtInGridStyles();
/// The schemes that a user starts with, before he loads his own.
std::vector<GridStyle> startingUserStyles();

/// Puts the scheme on the view, or takes the view's scheme away; it stays while the view exists. Colours that the
/// view's own rules give a cell keep the upper hand.
void applyGridStyle(GridView& view, const GridStyle* style);
/// The caption of the view's scheme; empty when it has none.
QString gridStyleOf(const GridView& view);

/// The schemes as an INI text, a section each, and back; a file without schemes gives none.
QString gridStylesText(const std::vector<GridStyle>& styles);
std::vector<GridStyle> gridStylesFrom(const QString& text);

} // namespace kavrel
