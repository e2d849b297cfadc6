#pragma once

#include "platform/ui/screen.h"

#include <QImage>

namespace kavrel {

/// Lets posted events, repaints and the freeing of closed forms happen.
void settleEvents();

/// Waits until the program has read all that waits on the terminal whose program side is `line`, then lets
/// what it did with it happen; fails the test when nothing is read within ten seconds. A loaded machine
/// may take long to read, so a test never guesses the time instead.
void settleTerminal(int line);

/// Works a form as a user does, with real key and mouse events. Controls are named by their component
/// name or by their field; what the user could not do, such as pressing a disabled button, fails the test.
class Screen {
public:
    /// Shows the form if it is not shown.
    Screen(Form& form);

    Form& form() const;
    template <class T>
    T& as() const {
        return dynamic_cast<T&>(form());
    }
    /// Whether the form still exists and is shown.
    bool isOpen() const;
    Control& control(const QString& name) const;
    CustomEdit& edit(const QString& name) const;
    /// By the name of the grid or of its view; without a name, the first grid in sight.
    GridView& grid(const QString& name = {}) const;
    /// What an edit shows, or the caption of any other control.
    QString text(const QString& name) const;
    /// The grid's rows as shown, with "|" between the cells of the given fields, or of all visible columns.
    QStringList rows(const QString& gridName = {}, const QStringList& fields = {}) const;

    /// Types into whatever has the focus. "\t" is Tab and "\n" is Enter.
    Screen& type(const QString& text);
    /// Presses keys, separated by blanks: "F2", "Ctrl+S", "Down Down Enter".
    Screen& press(const QString& keys);
    /// Turns to the control's page and puts the focus on it.
    Screen& focus(const QString& name);
    /// Replaces the text of an edit and leaves it by Tab. A choice takes the text of an item.
    Screen& fill(const QString& name, const QString& text);
    /// Clicks a button, a tick box or the tab of a page, named by its name or its caption.
    Screen& click(const QString& name);
    /// Clicks the picker button of an edit.
    Screen& clickPicker(const QString& name);
    Screen& clickCell(const QString& gridName, int row, const QString& field, Qt::KeyboardModifiers keys = {});
    Screen& doubleClickCell(const QString& gridName, int row, const QString& field);
    Screen& clickHeader(const QString& gridName, const QString& field, Qt::KeyboardModifiers keys = {});
    /// Drags a cell with the left button onto a cell of another grid and lets it go there. Answers the shape that the
    /// pointer had over the target just before.
    Qt::CursorShape dragCell(const QString& fromGrid, int fromRow, const QString& fromField, const QString& toGrid,
                             int toRow, const QString& toField);
    /// Drags a control by its middle onto another one and lets it go there.
    Screen& dragControl(const QString& from, const QString& to);
    /// Opens a control's context menu and picks the item of that name or caption.
    Screen& chooseFromMenu(const QString& controlName, const QString& item);
    /// Closes it as the window's close button does.
    Screen& close();

    /// Saves NAME.png in the folder $KAVREL_SCREENSHOTS, when that is set, and returns the picture.
    QImage screenshot(const QString& name);

private:
    QWidget& window() const;
    Control& reach(const QString& name);
    void sendKey(const KeyEvent& key);
    void clickAt(QWidget& widget, const QPoint& point, Qt::KeyboardModifiers keys = {}, bool twice = false);
    bool clickTab(const QString& name);
    QPoint cellCentre(const QString& gridName, int row, const QString& field);

    Watched<Form> form_;
};

} // namespace kavrel
