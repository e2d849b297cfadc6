#pragma once

#include "platform/ui/controls/control.h"

#include <functional>

namespace kavrel {

enum class TextStyle { Normal, Muted, Heading, Title, Warning };

/// A text. Its caption is plain unless RichText is set (see toHtml).
class TupLabel : public Control {
public:
    Property<TextStyle> Style{this, TextStyle::Normal};
    Property<Qt::Alignment> Alignment{this, Qt::AlignLeft | Qt::AlignVCenter};
    Property<bool> WordWrap{this};
    Property<bool> RichText{this};
    Event<TupLabel&> OnClick;

    bool widens() const override { return WordWrap; }

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
};

/// Shows how far long work has come. With Max 0 it only shows that work goes on.
class ProgressBar : public Control {
public:
    Property<int> Max{this, 100};
    Property<int> Position{this};

    bool widens() const override { return true; }

protected:
    QWidget* createWidget() override;
    void updateWidget() override;
};

/// Empty room that pushes its neighbours apart, or a thin line between them.
class Spacer : public Control {
public:
    bool line = false;

    bool grows() const override;
    bool widens() const override { return !line; }

protected:
    QWidget* createWidget() override;
};

/// Gives any widget, such as a chart or a preview, a place in a layout.
class WidgetHost : public Control {
public:
    std::function<QWidget*()> make;

    bool grows() const override { return true; }

protected:
    QWidget* createWidget() override;
};

} // namespace kavrel
