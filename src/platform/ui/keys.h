#pragma once

#include <QString>
#include <Qt>

namespace kavrel {

/// A key press on its way from the form to the focused control. Any handler may swallow it.
struct KeyEvent {
    int Key = 0;                 ///< A Qt::Key; both Enter keys arrive as Qt::Key_Return.
    Qt::KeyboardModifiers Shift; ///< Ctrl, Shift and Alt.
    QString Text;                ///< What the key types; empty for keys that type nothing.
    bool keypad = false;

    /// The combination as shortcut lists write it: "F2", "Ctrl+S", "Shift+Ctrl+Del", "Esc", "Enter".
    QString shortcut() const;
    /// Whether this is the given combination, in any letter case and order of modifiers.
    bool is(const QString& shortcutText) const;

    void swallow() { *this = {}; }
    bool swallowed() const { return Key == 0 && Text.isEmpty(); }

    /// The key press that a shortcut text stands for; swallowed when the text names no key.
    static KeyEvent fromShortcut(const QString& shortcutText);
};

} // namespace kavrel
