#pragma once

#include "platform/ui/controls/menu.h"

#include <QElapsedTimer>

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavrel {

/// The entries of a menu as a tree. Typing finds an entry by its caption.
class MenuTree : public Control {
public:
    using Filter = std::function<bool(const MenuItem&)>;

    /// The user opened an entry that has no sub-entries, by Enter or a double click.
    Event<const MenuItem&> OnExecute;

    /// Shows the entries that the filter lets through; one that it stops takes its sub-entries along.
    void MenuToTree(const MenuItem& menu, const Filter& filter);
    /// Shows the caption that an entry has now, as it is.
    void entryRenamed(const MenuItem& entry);
    /// Null when no node is selected.
    const MenuItem* selected();

    bool takesFocus() const override { return true; }
    bool grows() const override { return true; }
    void handleKey(KeyEvent& key) override;

protected:
    QWidget* createWidget() override;

private:
    QTreeWidget& tree();
    void addNodes(QTreeWidgetItem& parent, const MenuItem& menu, const Filter& filter);
    void openSelected();
    void search(const QString& typed);

    QString SearchMenuText;
    QElapsedTimer sinceTyping;
};

/// Gives a tree or list of the side bar its flat look.
void styleAsNavigation(QAbstractItemView& view);

} // namespace kavrel
