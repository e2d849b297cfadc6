#include "platform/ui/controls/panels.h"

#include "platform/data/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/arrangement.h"
#include "platform/ui/layout.h"
#include "platform/ui/look/kept_label.h"
#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace kavrel {
namespace {

Control& insertBeside(Control& sibling, const Item& item, int offset) {
    Container* parent = sibling.parent();
    if (!parent)
        throw Error(sibling.Name + " is not in a layout");
    const auto& controls = parent->controls();
    return item.build(*parent, int(std::ranges::find(controls, &sibling) - controls.begin()) + offset);
}

class Card final : public QWidget, public PlainBackground {
public:
    explicit Card(TupGroupBox& box) : box_(&box) {
        QFont font;
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        title->setTextFormat(Qt::PlainText);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(theme::spacing);
        layout->addWidget(title);
        layout->addWidget(content, 1);
    }

    QLabel* title = new KeptLabel(this);
    QWidget* content = new PlainArea(this);

    QColor plainColourUnder(const QRect& inside) const override {
        // The border and its rounded corners lie within the radius of the edge.
        return rect().adjusted(radius, radius, -radius, -radius).contains(inside) ? theme::surface : QColor();
    }

private:
    static constexpr int radius = 6;

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBox(painter, rect(), theme::surface, theme::line, radius);
    }

    void mousePressEvent(QMouseEvent*) override { pressedAt_ = pos(); }

    void mouseReleaseEvent(QMouseEvent*) override {
        if (!box_ || pos() == pressedAt_)
            return;
        box_->IsPosChanged = true;
        guarded([this] { box_->OnPosChanged(*box_); });
    }

    Watched<TupGroupBox> box_;
    QPoint pressedAt_;
};

} // namespace

Container::~Container() {
    for (Control* control : std::exchange(controls_, {})) {
        control->parent_ = nullptr;
        control->destroyWidget();
    }
}

Control& Container::append(const Item& item) { return item.build(*this); }

void Container::append(std::initializer_list<Item> items) {
    for (const Item& item : items)
        item.build(*this);
}

Control& Container::prepend(const Item& item) { return item.build(*this, 0); }

Control& Container::insertBefore(Control& sibling, const Item& item) { return insertBeside(sibling, item, 0); }

Control& Container::insertAfter(Control& sibling, const Item& item) { return insertBeside(sibling, item, 1); }

void Container::place(Control& control, int index) {
    if (control.contains(this))
        throw Error(control.Name + " cannot be placed inside itself");
    if (control.parent_ == this && std::ranges::find(controls_, &control) - controls_.begin() < index)
        --index;
    if (control.parent_)
        control.parent_->take(control);

    const bool atTheEnd = index < 0 || index > int(controls_.size());
    controls_.insert(atTheEnd ? controls_.end() : controls_.begin() + index, &control);
    control.parent_ = this;
    childrenChanged();
}

void Container::take(Control& control) {
    if (std::erase(controls_, &control) == 0)
        return;
    control.parent_ = nullptr;
    if (QWidget* widget = control.existingWidget()) {
        widget->hide();
        widget->setParent(nullptr);
    }
    childrenChanged();
}

std::vector<Control*> Container::descendants() const {
    std::vector<Control*> found;
    for (Control* control : controls_) {
        found.push_back(control);
        if (const auto* container = dynamic_cast<Container*>(control))
            std::ranges::copy(container->descendants(), std::back_inserter(found));
    }
    return found;
}

Control* Container::firstFocusable() const {
    Control* best = nullptr;
    const auto rank = [](const Control* control) {
        const auto* edit = dynamic_cast<const CustomEdit*>(control);
        const auto* button = dynamic_cast<const TupFlatButton*>(control);
        if (button)
            return button->Default ? 2 : 1;
        return edit && edit->Properties.ReadOnly ? 0 : 3;
    };
    for (Control* control : descendants()) {
        if (control->takesFocus() && control->TabStop && control->CanFocus() && (!best || rank(control) > rank(best)))
            best = control;
    }
    return best;
}

TupDataSource* Container::defaultSource() const {
    if (defaultSource_)
        return static_cast<TupDataSource*>(defaultSource_.get());
    return parent() ? parent()->defaultSource() : nullptr;
}

void Container::setDefaultSource(TupDataSource* source) { defaultSource_ = source; }

Component& Container::scope() { return Owner() ? *Owner() : *this; }

void Container::childrenChanged() {
    if (!existingWidget())
        return;
    arrange();
    reportToParent();
}

bool Container::grows() const {
    const bool oneLine =
        Arrange == Arrangement::Inline || Arrange == Arrangement::Toolbar || Arrange == Arrangement::Buttons;
    return !oneLine && Height == 0 &&
           std::ranges::any_of(controls_, [](const Control* control) { return control->Visible && control->grows(); });
}

QWidget* Container::labelWidget() {
    if (Arrange != Arrangement::Inline)
        return nullptr;
    const auto first = std::ranges::find_if(controls_, [](const Control* control) { return control->Visible(); });
    return first == controls_.end() ? nullptr : (*first)->labelWidget();
}

QWidget* Container::createWidget() { return new PlainArea; }

QWidget* Container::contentWidget() { return existingWidget(); }

void Container::updateWidget() {
    Control::updateWidget();
    const size_t state = qHashMulti(1, int(Arrange()), Padded(), contentWidget());
    if (std::exchange(arranged_, state) != state || !contentWidget()->layout())
        arrange();
}

void Container::arrange() { arrangeChildren(*this, *contentWidget()); }

TupGroupBox::TupGroupBox() = default;

QWidget* TupGroupBox::createWidget() { return new Card(*this); }

QWidget* TupGroupBox::contentWidget() { return static_cast<Card*>(existingWidget())->content; }

void TupGroupBox::updateWidget() {
    Container::updateWidget();
    QLabel* title = static_cast<Card*>(existingWidget())->title;
    title->setText(Caption->trimmed());
    title->setVisible(!title->text().isEmpty());
}

QWidget* TupScrollBox::createWidget() {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(new QWidget);
    return area;
}

QWidget* TupScrollBox::contentWidget() { return static_cast<QScrollArea*>(existingWidget())->widget(); }

} // namespace kavrel
