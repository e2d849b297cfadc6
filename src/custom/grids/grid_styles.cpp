#include "custom/grids/grid_styles.h"

#include "core/settings/ini_file.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

/// What a view keeps of its scheme.
class StyleOfView final : public Component {
public:
    GridStyle style;
    EventBase::Id painter{};
};

GridStyle scheme(const char* caption, const char* content, const char* even, const char* odd, const char* text,
                 const char* selection) {
    return {caption, QColor(content), QColor(even), QColor(odd), QColor(text), QColor(selection)};
}

QString colourText(const QColor& colour) { return colour.isValid() ? colour.name() : QString(); }

} // namespace

const std::vector<GridStyle>& builtInGridStyles() {
    static const std::vector<GridStyle> styles{
        scheme("Sitil 1", "#ffffff", "#ffffff", "#f3f6fa", "#1f2933", "#cfe0f5"),
        scheme("UserFormat1", "#fffdf5", "#fffdf5", "#f6f1e1", "#3b3222", "#e8d9a8"),
        scheme("UserFormat2", "#f7fbf7", "#f7fbf7", "#e8f2e8", "#213321", "#bcdcbc"),
        scheme("UserFormat3", "#fbf8ff", "#fbf8ff", "#efe8f8", "#2e2340", "#d4c4ee"),
        scheme("UserFormat4", "#f8fafb", "#f8fafb", "#e9eef1", "#22303a", "#c2d3de"),
        scheme("Brick", "#fdf3ef", "#fdf3ef", "#f3ddd3", "#5a2314", "#d98e74"),
        scheme("Desert", "#fbf7ee", "#fbf7ee", "#f0e6cf", "#4d3d1e", "#d9bf86"),
        scheme("Eggplant", "#f6f1f6", "#f6f1f6", "#e6d8e6", "#3d1f3d", "#b98ab9"),
        scheme("Lilac", "#f8f4fc", "#f8f4fc", "#ebe1f6", "#3a2c4d", "#c8b1e6"),
        scheme("Maple", "#fdf6ec", "#fdf6ec", "#f5e3c7", "#4a2f10", "#e0b377"),
        scheme("Marine (high color)", "#eef6f9", "#eef6f9", "#d7e9f0", "#143845", "#7fb5c9"),
        scheme("Plum (high color)", "#f7f0f4", "#f7f0f4", "#ebd7e3", "#42182f", "#c48aab"),
        scheme("Pumpkin (large)", "#fff6ec", "#fff6ec", "#fde3c4", "#5a2e00", "#f5b062"),
        scheme("Rainy Day", "#f3f5f7", "#f3f5f7", "#e1e6eb", "#2b3540", "#a9b7c6"),
        scheme("Red, White, and Blue (VGA)", "#ffffff", "#ffffff", "#eef1fb", "#0b1f66", "#f2b8b8"),
        scheme("Rose", "#fdf4f5", "#fdf4f5", "#f6dde1", "#4d1f28", "#e3a1ad"),
        scheme("Rose (large)", "#fdf4f5", "#fdf4f5", "#f3d4da", "#4d1f28", "#dc8f9d"),
        scheme("Slate", "#f4f5f6", "#f4f5f6", "#e2e5e8", "#262c33", "#aab3bd"),
        scheme("Spruce", "#f2f7f4", "#f2f7f4", "#dcebe2", "#173526", "#8dbfa2"),
        scheme("Storm (VGA)", "#f1f3f6", "#f1f3f6", "#dde2ea", "#1e2633", "#9aa8bf"),
        scheme("Teal (VGA)", "#eff8f8", "#eff8f8", "#d5eded", "#0f3b3b", "#7cc2c2"),
        scheme("Wheat", "#fcf9f0", "#fcf9f0", "#f3ead2", "#44391c", "#dcc689"),
        scheme("Windows Classic", "#ffffff", "#ffffff", "#ffffff", "#000000", "#0a246a"),
        scheme("Windows Classic (large)", "#ffffff", "#ffffff", "#f4f4f4", "#000000", "#0a246a"),
        scheme("Windows Standard", "#ffffff", "#ffffff", "#ffffff", "#000000", "#316ac5"),
        scheme("Windows Standard (large)", "#ffffff", "#ffffff", "#f4f4f4", "#000000", "#316ac5"),
        scheme("High Contrast #1", "#000000", "#000000", "#000000", "#ffff00", "#00ffff"),
        scheme("High Contrast #1 (large)", "#000000", "#000000", "#141414", "#ffff00", "#00ffff"),
        scheme("High Contrast #2", "#000000", "#000000", "#000000", "#00ff00", "#ff00ff"),
        scheme("High Contrast #2 (large)", "#000000", "#000000", "#141414", "#00ff00", "#ff00ff"),
        scheme("High Contrast Black", "#000000", "#000000", "#000000", "#ffffff", "#00a0ff"),
        scheme("High Contrast Black (large)", "#000000", "#000000", "#141414", "#ffffff", "#00a0ff"),
        scheme("High Contrast White", "#ffffff", "#ffffff", "#ffffff", "#000000", "#00a0ff"),
        scheme("High Contrast White (large)", "#ffffff", "#ffffff", "#ececec", "#000000", "#00a0ff"),
    };
    return styles;
}

std::vector<GridStyle> startingUserStyles() {
    return {scheme("Classic", "#ffffff", "#ffffff", "#ffffff", "#000000", "#c0d8f0"),
            scheme("Alternative", "#ffffff", "#ffffff", "#eef3f8", "#1f2933", "#b8cfe6")};
}

void applyGridStyle(GridView& view, const GridStyle* style) {
    auto* kept = view.find<StyleOfView>("gridStyle");
    if (!style && !kept)
        return;
    if (!kept)
        kept = &view.add<StyleOfView>("gridStyle");
    if (kept->painter)
        view.OnCustomDrawCell -= std::exchange(kept->painter, EventBase::Id{});
    kept->style = style ? *style : GridStyle{};
    if (style) {
        kept->painter = view.OnCustomDrawCell += [kept](GridCell& cell) {
            const GridStyle& shown = kept->style;
            if (!cell.background.isValid() && !cell.selected)
                cell.background = cell.record % 2 == 0 ? shown.evenRows : shown.oddRows;
            if (!cell.background.isValid())
                cell.background = shown.content;
            if (!cell.color.isValid() && !cell.selected)
                cell.color = shown.text;
        };
    }
    view.SelectionColor = style ? style->selection : QColor();
}

QString gridStyleOf(const GridView& view) {
    const auto* kept = view.find<StyleOfView>("gridStyle");
    return kept ? kept->style.caption : QString();
}

QString gridStylesText(const std::vector<GridStyle>& styles) {
    IniFile file;
    for (const GridStyle& style : styles) {
        file.WriteString(style.caption, "Content", colourText(style.content));
        file.WriteString(style.caption, "EvenRows", colourText(style.evenRows));
        file.WriteString(style.caption, "OddRows", colourText(style.oddRows));
        file.WriteString(style.caption, "Text", colourText(style.text));
        file.WriteString(style.caption, "Selection", colourText(style.selection));
    }
    return file.toText();
}

std::vector<GridStyle> gridStylesFrom(const QString& text) {
    const IniFile file(text);
    std::vector<GridStyle> styles;
    for (const QString& section : file.sections()) {
        const auto colour = [&](const char* key) { return QColor(file.ReadString(section, key)); };
        styles.push_back(
            {section, colour("Content"), colour("EvenRows"), colour("OddRows"), colour("Text"), colour("Selection")});
    }
    return styles;
}

} // namespace kavrel
