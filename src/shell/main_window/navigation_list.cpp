#include "shell/main_window/navigation_list.h"

#include "core/messages/translation.h"
#include "platform/ui/application.h"
#include "platform/ui/look/theme.h"
#include "shell/menu/menu_tree.h"

#include <QListWidget>

namespace kavrel {
namespace {

constexpr int KeyRole = Qt::UserRole;

class LinkView final : public QListWidget {
public:
    QString emptyText;
    std::function<void()> followed;

private:
    void paintEvent(QPaintEvent* event) override {
        QListWidget::paintEvent(event);
        if (count() > 0)
            return;
        QPainter painter(viewport());
        painter.setPen(theme::disabled);
        painter.drawText(viewport()->rect().adjusted(8, 6, -8, 0), Qt::TextWordWrap, emptyText);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QListWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && itemAt(event->pos()) && !std::exchange(secondClick, false))
            followed();
    }

    // Whoever double-clicks wants one window, not two.
    void mouseDoubleClickEvent(QMouseEvent*) override { secondClick = true; }

    bool secondClick = false;
};

} // namespace

QWidget* NavigationList::createWidget() {
    auto* view = new LinkView;
    styleAsNavigation(*view);
    view->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::NoFocus);
    view->followed = [this] {
        later([self = Watched(this), key = currentKey()] { self ? self->OnChoose(key) : void(); });
    };
    if (OnReorder.assigned()) {
        view->setDragDropMode(QAbstractItemView::InternalMove);
        QObject::connect(view->model(), &QAbstractItemModel::rowsMoved, view,
                         [this] { guarded([this] { OnReorder(); }); });
    }
    return view;
}

QListWidget& NavigationList::list() { return *static_cast<QListWidget*>(widget()); }

void NavigationList::setLinks(const std::vector<Link>& links, const QString& currentKey) {
    static_cast<LinkView&>(list()).emptyText = TranslateText(emptyText);
    list().clear();
    for (const Link& link : links) {
        auto* item =
            new QListWidgetItem(themeIcon(link.icon.isEmpty() ? "document" : link.icon), link.caption, &list());
        item->setData(KeyRole, link.key);
        item->setToolTip(link.caption);
        if (link.key == currentKey)
            list().setCurrentItem(item);
    }
}

QStringList NavigationList::keys() {
    QStringList shown;
    for (int row = 0; row < list().count(); ++row)
        shown << list().item(row)->data(KeyRole).toString();
    return shown;
}

QString NavigationList::currentKey() { return list().currentIndex().data(KeyRole).toString(); }

void NavigationList::handleKey(KeyEvent& key) {
    if (key.is("Enter") && !currentKey().isEmpty()) {
        key.swallow();
        OnChoose(currentKey());
    }
}

} // namespace kavrel
