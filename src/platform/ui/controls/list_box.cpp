#include "platform/ui/controls/list_box.h"

#include "platform/ui/application.h"

#include <QListWidget>

namespace kavrel {

void ListBox::Add(const QString& text, const Value& value, bool checked) {
    items_.push_back({text, value, checked});
    itemsChanged();
}

void ListBox::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    items_.erase(items_.begin() + index);
    ItemIndex = std::min(ItemIndex - (ItemIndex > index), Count() - 1);
    itemsChanged();
}

void ListBox::Move(int from, int to) {
    if (std::min(from, to) < 0 || std::max(from, to) >= Count())
        return;
    const Entry entry = items_[from];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, entry);
    if (ItemIndex == from)
        ItemIndex = to;
    itemsChanged();
}

void ListBox::Clear() {
    items_.clear();
    ItemIndex = -1;
    itemsChanged();
}

void ListBox::setChecked(int index, bool checked) {
    items_.at(index).checked = checked;
    itemsChanged();
}

void ListBox::setColor(int index, const QColor& color) {
    items_.at(index).color = color;
    itemsChanged();
}

void ListBox::setEnabled(int index, bool enabled) {
    items_.at(index).enabled = enabled;
    itemsChanged();
}

void ListBox::itemsChanged() {
    stale_ = true;
    changed();
}

QWidget* ListBox::createWidget() {
    stale_ = true;
    auto* list = new QListWidget;
    QObject::connect(list, &QListWidget::currentRowChanged, [this](int row) {
        ItemIndex = row;
        guarded([this] { OnClick(*this); });
    });
    QObject::connect(list, &QListWidget::itemChanged, [this, list](QListWidgetItem* item) {
        items_.at(list->row(item)).checked = item->checkState() == Qt::Checked;
        ItemIndex = list->row(item);
        guarded([this] { OnClickCheck(*this); });
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this] { guarded([this] { OnDblClick(*this); }); });
    return list;
}

void ListBox::updateWidget() {
    Control::updateWidget();
    auto& list = *static_cast<QListWidget*>(existingWidget());
    const QSignalBlocker byCode(list);
    if (std::exchange(stale_, false)) {
        while (list.count() > Count())
            delete list.takeItem(list.count() - 1);
        for (int row = 0; const Entry& entry : items_) {
            QListWidgetItem* item = row < list.count() ? list.item(row) : new QListWidgetItem(&list);
            item->setText(entry.text);
            item->setBackground(entry.color.isValid() ? QBrush(entry.color) : QBrush());
            item->setForeground(!entry.color.isValid()          ? QBrush()
                                : entry.color.lightness() < 140 ? QBrush(Qt::white)
                                                                : QBrush(Qt::black));
            item->setFlags(entry.enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
            if (CheckBoxes)
                item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
            ++row;
        }
    }
    list.setCurrentRow(ItemIndex);
}

} // namespace kavrel
