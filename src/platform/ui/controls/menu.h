#pragma once

#include "platform/ui/controls/control.h"

#include <functional>
#include <vector>

class QMenu;

namespace kavrel {

/// A command of a menu, or a submenu when it has items. The caption "-" makes a separator.
class MenuItem : public Element {
public:
    ~MenuItem() override;

    Property<QString> Icon{this};
    Property<QString> ShortCut{this}; ///< Works anywhere in the form that owns the item.
    Property<bool> Checked{this};
    bool AutoCheck = false; ///< A click flips Checked before OnClick runs.
    Event<MenuItem&> OnClick;

    /// Adds an item at the end. It becomes a component of this menu's owner.
    MenuItem& item(const QString& name, const QString& caption, std::function<void()> onClick = {});
    MenuItem& separator(const QString& name = {});
    /// Puts an existing item at a position (-1: the end), taking it from its former menu.
    void place(MenuItem& item, int index = -1);
    /// Destroys all items.
    void Clear();

    MenuItem& icon(const QString& name);
    MenuItem& shortcut(const QString& keys);
    MenuItem& tag(int tag);
    MenuItem& hidden();

    const std::vector<MenuItem*>& Items() const { return items_; }
    MenuItem* parent() const { return parent_; }
    /// The item of that name at any depth, in any letter case; null when there is none. For a menu whose items
    /// come and go, such as one built from data; an item that the code itself adds is reached with `get`.
    MenuItem* find(const QString& name) const;
    /// As `find`, but raises when there is none.
    MenuItem& get(const QString& name) const;
    /// Visible and enabled, like the submenus around it.
    bool usable() const;

    /// Runs the command even when it is hidden or disabled. Errors reach the caller.
    void Click();

    /// Fills a Qt menu with the visible items; the one that the user picks goes to `chosen`.
    void fill(QMenu& menu, const std::function<void(MenuItem&)>& chosen) const;

protected:
    void changed() override;

private:
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> items_;
};

class PopupMenu : public MenuItem {
public:
    /// Before the menu shows: the moment to show, hide and enable its items.
    Event<PopupMenu&> OnPopup;
    /// The control on which the menu was last opened.
    Watched<Control> PopupComponent;

    /// Opens the menu for a control, at a point of the screen or else below the control.
    void Popup(Control& on, const QPoint& at = {});
};

/// The captions of one menu as Qt shows them, each with a key letter that Alt or the open menu reaches: the caption's
/// own ("&Kaydet"), else the first letter of a word that no caption before it took, else any letter not yet taken.
/// A "&" that marks no letter is doubled, so that it shows as it is written.
QStringList withMnemonics(const QStringList& captions);

/// Shows the items of a menu as a window's menu bar.
class MenuBar : public Control {
public:
    void setMenu(MenuItem& menu);
    /// Reads the menu's top level again.
    void refresh() { changed(); }

    bool widens() const override { return true; }

protected:
    QWidget* createWidget() override;
    void updateWidget() override;

private:
    Watched<MenuItem> menu_;
};

} // namespace kavrel
