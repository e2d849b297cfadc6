#include "shell/menu/menu_tree.h"

#include "platform/sql/value.h"
#include "platform/ui/application.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"
#include "shell/menu/menu_library.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace kavrel {
namespace {

constexpr int TypingPause = 700;
constexpr int RowHeight = 26;

struct Node final : QTreeWidgetItem {
    Node(QTreeWidgetItem& parent, const MenuItem& entry) : QTreeWidgetItem(&parent), entry(&entry) {}
    Watched<const MenuItem> entry;
};

class NavigationRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override {
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        const bool selected = option.state & QStyle::State_Selected;
        if (selected || option.state & QStyle::State_MouseOver)
            paintBox(*painter, option.rect.adjusted(0, 1, -2, -1), selected ? theme::selection : theme::hover);

        const QRect icon(option.rect.left() + 5, option.rect.center().y() - 7, theme::iconSize, theme::iconSize);
        const QRect text = option.rect.adjusted(28, 0, -4, 0);
        option.icon.paint(painter, icon);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(text, Qt::AlignVCenter,
                          option.fontMetrics.elidedText(option.text, Qt::ElideRight, text.width()));
    }
};

class Tree final : public QTreeWidget {
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        row.rect = visualRect(index);
        row.state.setFlag(QStyle::State_Selected, index == currentIndex());
        row.state.setFlag(QStyle::State_MouseOver,
                          underMouse() && index == indexAt(viewport()->mapFromGlobal(QCursor::pos())));
        itemDelegate()->paint(painter, row, index);
        if (model()->hasChildren(index))
            paintIcon(*painter, {row.rect.left() - indentation(), row.rect.top(), indentation(), row.rect.height()},
                      isExpanded(index) ? "down" : "next", theme::disabled, 11);
    }
};

QString nodeText(const MenuItem& entry) {
    const bool isScreen = entry.Name.startsWith("act") && entry.Tag > 0 && !entry.Name.contains("ExtToolsExecute");
    return plainCaption(entry) + (isScreen ? QString(" (%1)").arg(entry.Tag) : QString());
}

} // namespace

void styleAsNavigation(QAbstractItemView& view) {
    view.setFrameShape(QFrame::NoFrame);
    view.setItemDelegate(new NavigationRows(&view));
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.viewport()->setAttribute(Qt::WA_Hover);
    view.setMinimumSize(1, 1);
}

QWidget* MenuTree::createWidget() {
    auto* tree = new Tree;
    styleAsNavigation(*tree);
    tree->setHeaderHidden(true);
    tree->setIndentation(14);
    tree->setUniformRowHeights(true);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [this](const QTreeWidgetItem* node) {
        // Later, because the entry may rebuild this tree.
        if (node->childCount() == 0)
            later([self = Watched(this)] { self ? self->openSelected() : void(); });
    });
    return tree;
}

QTreeWidget& MenuTree::tree() { return *static_cast<QTreeWidget*>(widget()); }

void MenuTree::MenuToTree(const MenuItem& menu, const Filter& filter) {
    tree().clear();
    addNodes(*tree().invisibleRootItem(), menu, filter);
}

void MenuTree::addNodes(QTreeWidgetItem& parent, const MenuItem& menu, const Filter& filter) {
    const bool isModule = !menu.parent();
    for (const MenuItem* entry : menu.Items()) {
        if (entry->Caption() == "-" || entry->Tag >= LastEntryCode || !filter(*entry))
            continue;
        auto* node = new Node(parent, *entry);
        const QString icon = !entry->Icon->isEmpty() ? entry->Icon() : entry->Items().empty() ? "document" : "folder";
        node->setText(0, nodeText(*entry));
        node->setToolTip(0, node->text(0));
        node->setIcon(0, themeIcon(icon, !entry->Enabled ? theme::disabled : isModule ? theme::accent : theme::muted));
        node->setForeground(0, entry->Enabled ? theme::text : theme::disabled);
        if (isModule) {
            QFont font = tree().font();
            font.setWeight(QFont::DemiBold);
            node->setFont(0, font);
        }
        addNodes(*node, *entry, filter);
    }
}

void MenuTree::entryRenamed(const MenuItem& entry) {
    for (QTreeWidgetItemIterator node(&tree()); *node; ++node) {
        if (static_cast<Node*>(*node)->entry == &entry) {
            (*node)->setText(0, plainCaption(entry));
            (*node)->setToolTip(0, (*node)->text(0));
        }
    }
}

const MenuItem* MenuTree::selected() {
    const auto* node = static_cast<Node*>(tree().currentItem());
    return node ? node->entry.get() : nullptr;
}

void MenuTree::handleKey(KeyEvent& key) {
    const KeyEvent pressed = key;
    if (pressed.is("Enter") || !pressed.Text.isEmpty()) {
        key.swallow();
        pressed.is("Enter") ? openSelected() : search(pressed.Text);
    }
}

void MenuTree::openSelected() {
    if (QTreeWidgetItem* node = tree().currentItem(); node && node->childCount() > 0)
        node->setExpanded(!node->isExpanded());
    else if (const MenuItem* entry = selected())
        OnExecute(*entry);
}

void MenuTree::search(const QString& typed) {
    if (!sinceTyping.isValid() || sinceTyping.hasExpired(TypingPause))
        SearchMenuText.clear();
    sinceTyping.start();
    SearchMenuText += upperTurkish(typed);

    QTreeWidgetItem* MenuNode = nullptr;
    for (QTreeWidgetItemIterator node(&tree()); *node; ++node) {
        const auto position = upperTurkish((*node)->text(0)).indexOf(SearchMenuText);
        if (position == 0 || (position > 0 && !MenuNode))
            MenuNode = *node;
        if (position == 0)
            break;
    }
    if (MenuNode)
        tree().setCurrentItem(MenuNode);
}

} // namespace kavrel
