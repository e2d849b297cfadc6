#include "platform/ui/controls/control.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/look/palettes.h"

#include <QApplication>
#include <QWidget>

namespace kavrel {
namespace {

QHash<const QWidget*, Control*>& controlsByWidget() {
    static auto& controls = *new QHash<const QWidget*, Control*>; // outlives forms that are freed at exit
    return controls;
}

} // namespace

Control::Control() = default;

Control::~Control() {
    // The widget first: losing the focus would call into what is already destroyed.
    destroyWidget();
    if (parent_)
        parent_->take(*this);
}

void Control::destroyWidget() {
    QWidget* widget = std::exchange(widget_, nullptr);
    if (!widget)
        return;
    // Its own event may be what destroys the control, so the widget lives on, mute, until that returns.
    controlsByWidget().remove(widget);
    widget->blockSignals(true);
    widget->hide();
    whenIdle([doomed = QPointer(widget)] { delete doomed; });
}

bool Control::contains(const Control* other) const {
    while (other && other != this)
        other = other->parent_;
    return other;
}

bool Control::usable() const { return Visible && Enabled && (!parent_ || parent_->usable()); }

bool Control::CanFocus() const {
    return Visible && Enabled && (!parent_ || (parent_->shows(*this) && parent_->CanFocus()));
}

void Control::SetFocus() {
    if (!usable() || !form())
        return;
    for (Control* control = this; control->parent_; control = control->parent_)
        control->parent_->bringToFront(*control);

    const auto* container = dynamic_cast<Container*>(this);
    if (Control* target = container ? container->firstFocusable() : takesFocus() ? this : nullptr)
        form()->focus(target);
}

bool Control::Focused() const { return form() && form()->ActiveControl() == this; }

void Control::focusWidget() {
    if (widget_)
        widget_->setFocus(Qt::TabFocusReason);
}

void Control::announceKey(KeyEvent& key) {
    const Watched<Control> self(this);
    OnKeyDown(*this, key);
    if (self && !key.Text.isEmpty())
        OnKeyPress(*this, key);
}

QWidget* Control::widget() {
    if (!widget_) {
        setUpApplication();
        widget_ = createWidget();
        controlsByWidget().insert(widget_, this);
        QObject::connect(widget_, &QObject::destroyed, [made = widget_.data()] { controlsByWidget().remove(made); });
        updateWidget();
    }
    return widget_;
}

QWidget* Control::existingWidget() const { return widget_; }

Control* Control::of(const QWidget* widget) {
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (Control* control = controlsByWidget().value(widget))
            return control;
    }
    return nullptr;
}

void Control::changed() {
    if (widget_)
        updateWidget();
    reportToParent();
}

void Control::reportToParent() {
    if (!parent_ || !parent_->existingWidget())
        return;
    const QRect bounds = Bounds;
    const size_t state = qHashMulti(1, Visible(), Width(), Height(), Weight(), bounds.x(), bounds.y(), bounds.width(),
                                    bounds.height(), grows(), Visible ? labelWidget() : nullptr);
    if (std::exchange(reported_, state) != state)
        parent_->childrenChanged();
}

void Control::updateWidget() {
    const bool enabledAgain = Enabled && widget_->testAttribute(Qt::WA_ForceDisabled);
    widget_->setEnabled(Enabled);
    // Qt tells the widget of each tool tip given, also of the same one again.
    if (const QString toolTip = shownToolTip(); widget_->toolTip() != toolTip)
        widget_->setToolTip(toolTip);
    applyFont();
    applySize(); // which counts in characters of that font

    if (Control* active = enabledAgain && form() ? form()->ActiveControl() : nullptr; contains(active))
        active->focusWidget();
}

void Control::applySize() {
    constexpr int roomForFrameAndButton = 30;
    if (Width > 0)
        widget_->setFixedWidth(Width * widget_->fontMetrics().horizontalAdvance('0') + roomForFrameAndButton);
    if (Height > 0)
        widget_->setFixedHeight(Height * (widget_->fontMetrics().height() + 5) + 10);
}

void Control::applyFont() {
    if (Bold || FontSize > 0 || widget_->testAttribute(Qt::WA_SetFont)) {
        QFont font;
        if (Bold)
            font.setWeight(QFont::DemiBold);
        if (FontSize > 0)
            font.setPointSize(FontSize);
        widget_->setFont(font);
    }
    if (Color->isValid() || FontColor->isValid() || widget_->testAttribute(Qt::WA_SetPalette)) {
        QPalette palette;
        for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
            palette.setColor(role, widget_->palette().color(role));
        const bool isArea = !takesFocus();
        if (Color->isValid())
            setEnabledColor(palette, isArea ? QPalette::Window : widget_->backgroundRole(), Color);
        if (Color->isValid() && !isArea)
            setEnabledColor(palette, QPalette::Base, Color);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            if (FontColor->isValid())
                setEnabledColor(palette, role, FontColor);
        }
        widget_->setPalette(palette);
        widget_->setAutoFillBackground(isArea && Color->isValid());
    }
}

} // namespace kavrel
