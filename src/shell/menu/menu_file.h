#pragma once

#include <QStringList>
#include <vector>

namespace kavrel {

/// A line of a menu file, with those below it.
struct MenuEntry {
    int code = 0;
    QString name, caption, icon;
    QString shortcut; ///< "F12": opens it from anywhere in the main window
    QList<int> rights;
    QStringList editions; ///< of a module; empty for all
    std::vector<MenuEntry> entries;
};

/// The modules of a compiled-in menu file. Raises for a line that it does not understand.
std::vector<MenuEntry> readMenuFile(const QString& path);

/// What a button code is called on the entry of a form code.
QString captionOfRight(int formCode, int buttonCode);

} // namespace kavrel
