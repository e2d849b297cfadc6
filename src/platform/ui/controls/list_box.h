#pragma once

#include "platform/sql/value.h"
#include "platform/ui/controls/control.h"

#include <QColor>

#include <vector>

namespace kavrel {

/// A short list of texts, optionally with a tick box each. Data belongs in a grid.
class ListBox : public Control {
public:
    struct Entry {
        QString text;
        Value value;
        bool checked = false;
        /// The entry's own background, drawn with a text that reads on it; invalid for the theme's.
        QColor color;
        /// Whether the user can choose or tick it.
        bool enabled = true;
    };

    Property<bool> CheckBoxes{this};
    Property<int> ItemIndex{this, -1};
    /// The user chose another entry, or ticked one.
    Event<ListBox&> OnClick, OnClickCheck;

    const std::vector<Entry>& Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    void Add(const QString& text, const Value& value = {}, bool checked = false);
    void Delete(int index);
    void Move(int from, int to);
    void Clear();
    void setChecked(int index, bool checked);
    void setColor(int index, const QColor& color);
    void setEnabled(int index, bool enabled);

    bool takesFocus() const override { return true; }
    bool grows() const override { return true; }

protected:
    QWidget* createWidget() override;
    void updateWidget() override;

private:
    void itemsChanged();
    std::vector<Entry> items_;
    bool stale_ = true;
};

} // namespace kavrel
