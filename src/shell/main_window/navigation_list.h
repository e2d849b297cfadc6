#pragma once

#include "platform/ui/controls/control.h"

class QListWidget;

namespace kavrel {

/// A flat list of links in the side bar. A click, or Enter, follows one.
class NavigationList : public Control {
public:
    struct Link {
        QString key, caption, icon;
    };

    Event<QString> OnChoose; ///< with its key
    /// While this has a handler, the user can drag the links into another order.
    Event<> OnReorder;
    /// Shown while there are no links.
    QString emptyText;

    void setLinks(const std::vector<Link>& links, const QString& currentKey = {});
    /// In the order shown.
    QStringList keys();
    /// Empty when no link is selected.
    QString currentKey();

    bool takesFocus() const override { return TabStop; }
    bool grows() const override { return true; }
    void handleKey(KeyEvent& key) override;

protected:
    QWidget* createWidget() override;

private:
    QListWidget& list();
};

} // namespace kavrel
