// How a form moves its focus and routes keys.

#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/grid/grid.h"

#include <QApplication>
#include <QScrollArea>

namespace kavrel {
namespace {

bool isTabStop(const Control& control) { return control.takesFocus() && control.TabStop && control.CanFocus(); }

template <class Test>
TupFlatButton* findButton(const Form& form, Test test) {
    for (Control* control : form.descendants()) {
        auto* button = dynamic_cast<TupFlatButton*>(control);
        if (button && test(*button) && button->CanFocus())
            return button;
    }
    return nullptr;
}

void scrollIntoView(const Control& control) {
    QWidget* widget = control.existingWidget();
    for (QWidget* around = widget; around; around = around->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(around); area && around != widget)
            area->ensureWidgetVisible(widget);
    }
}

} // namespace

void Form::commit() {
    if (active_)
        active_->commit();
}

void Form::discard() {
    if (active_)
        active_->discard();
}

void Form::leaveFor(const Control* control) {
    if (leaving_ || !active_)
        return;
    const Override leaving(leaving_, true);
    Watched<Control> left = active_;
    left->commit();
    while (left && left != this && !left->contains(control)) {
        const Watched<Control> around = left->parent();
        left->OnExit(*left);
        left = around;
    }
}

void Form::focus(Control* control) {
    const Watched<Control> target(control), former = active_;
    const int request = ++focusRequests_;
    if (former != control) {
        leaveFor(control);
        // A handler that put the focus somewhere has the last word.
        if (request != focusRequests_)
            return;
        active_ = target;
    }
    if (!target)
        return;

    if (showing_) {
        target->focusWidget();
        scrollIntoView(*target);
        activate();
    }
    if (former == control)
        return;

    std::vector<Watched<Control>> entered;
    for (Control* around = control; around && around != this && !around->contains(former); around = around->parent())
        entered.insert(entered.begin(), around);
    target->focusEntered();
    for (const auto& each : entered) {
        if (each && request == focusRequests_)
            each->OnEnter(*each);
    }
}

Control* Form::neighbour(bool forward) const {
    std::vector<Control*> order = descendants();
    if (!forward)
        std::ranges::reverse(order);
    if (const auto current = std::ranges::find(order, active_.get()); current != order.end())
        std::ranges::rotate(order, current + 1);
    const auto next = std::ranges::find_if(order, [](const Control* control) { return isTabStop(*control); });
    return next == order.end() ? nullptr : *next;
}

void Form::SelectNext(bool forward) {
    // What is stored may show, hide or enable the controls that follow.
    const int request = focusRequests_;
    commit();
    if (Control* next = request == focusRequests_ ? neighbour(forward) : nullptr)
        focus(next);
}

void Form::dispatchKey(KeyEvent& key) {
    if (!active_ || !active_->CanFocus()) {
        if (Control* first = key.is("Tab") ? nullptr : firstFocusable())
            focus(first);
    } else if (QWidget* widget = active_->existingWidget();
               widget && Control::of(widget->window()->focusWidget()) != active_) {
        active_->focusWidget();
    }

    const Watched<Form> self(this);
    const auto pending = [&] { return self && showing_ && !key.swallowed(); };
    {
        const auto command = runningCommand();
        FormKeyDown(key);
    }
    if (pending() && active_)
        active_->announceKey(key);
    if (pending() && pressShortcut(key))
        key.swallow();
    for (Watched<Control> control = pending() ? active_.get() : nullptr; pending() && control;) {
        const Watched<Control> around = control->parent();
        control->handleKey(key);
        control = around;
    }
    if (pending())
        navigate(key);
}

void Form::dispatchKeyFromChild(KeyEvent& key) {
    const auto command = runningCommand();
    FormKeyDown(key);
    if (!key.swallowed() && pressShortcut(key))
        key.swallow();
}

bool Form::pressShortcut(const KeyEvent& key) {
    const auto command = runningCommand();
    if (auto* button = findButton(*this, [&](const TupFlatButton& each) { return key.is(each.ShortCut); })) {
        button->press();
        return true;
    }
    for (MenuItem* item : all<MenuItem>()) {
        if (key.is(item->ShortCut) && item->usable()) {
            commit();
            item->Click();
            return true;
        }
    }
    return false;
}

void Form::navigate(KeyEvent& key) {
    if (key.is("Tab") || key.is("Shift+Tab")) {
        const bool forward = !key.Shift;
        key.swallow();
        SelectNext(forward);
    } else if (key.is("Enter")) {
        handleEnter(key);
    } else if (key.is("Esc")) {
        auto* cancel = findButton(*this, [](const TupFlatButton& button) { return button.Cancel(); });
        if (!cancel && !isModal())
            return;
        key.swallow();
        cancel ? cancel->press() : void(Close());
    } else if (key.Shift == Qt::ControlModifier) {
        // Pages can be turned from outside them too.
        for (Control* control : descendants()) {
            if (dynamic_cast<TupPageControl*>(control) && control->CanFocus())
                control->handleKey(key);
            if (key.swallowed())
                return;
        }
    }
}

void Form::handleEnter(KeyEvent& key) {
    key.swallow();
    const int request = focusRequests_;
    commit();
    if (request != focusRequests_)
        return;

    auto* defaultButton = findButton(*this, [](const TupFlatButton& button) { return button.Default(); });
    const Control* next = neighbour(true);
    const bool atTheEnd = !next || next == active_ || dynamic_cast<const TupFlatButton*>(next);
    const bool moves = EnterMovesFocus && !dynamic_cast<TupAdvGrid*>(active_.get());
    // A toolbar's emphasised button saves or runs the whole screen, which a stray Enter must not do.
    if (defaultButton && defaultButton->TabStop && (!moves || atTheEnd))
        defaultButton->press();
    else if (moves)
        SelectNext();
}

} // namespace kavrel
