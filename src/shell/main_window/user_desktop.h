#pragma once

#include <QStringList>

#include <optional>

/// The user's rows of USERDESKTOP: his favourites, and the layout of the side bar.
namespace kavrel {

class MenuItem;

/// The names of their menu entries, in the user's order.
QStringList favouriteNames();
/// Does nothing when the entry is a favourite already.
void addFavourite(const MenuItem& entry);
void removeFavourite(const QString& entryName);
void orderFavourites(const QStringList& entryNames);

struct DesktopLayout {
    int sideBarWidth = 236; ///< 0 while it is folded away
    int openFormsHeight = 150;
    bool showsAllModules = true;
};

/// Nothing for a user who has never closed the program.
std::optional<DesktopLayout> storedDesktopLayout();
void storeDesktopLayout(const DesktopLayout& layout);

} // namespace kavrel
