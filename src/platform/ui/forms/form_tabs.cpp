#include "platform/ui/forms/form_tabs.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/tabbed_area.h"

namespace kavrel {

FormTabs::~FormTabs() {
    if (formHost() == this)
        setFormHost(nullptr);
    for (Form* form : forms()) {
        form->Hide();
        if (form->existingWidget())
            form->existingWidget()->setParent(nullptr);
    }
}

std::vector<Form*> FormTabs::forms() const {
    std::vector<Form*> open;
    std::copy_if(forms_.begin(), forms_.end(), std::back_inserter(open), [](const Form* form) { return form; });
    return open;
}

void FormTabs::turn(bool forward) {
    const auto open = forms();
    const int count = int(open.size()), position = int(std::ranges::find(open, current()) - open.begin());
    if (count > 1)
        open[(position + (forward ? 1 : count - 1)) % count]->Show();
}

void FormTabs::showChild(Form& form) {
    if (const auto open = forms(); std::ranges::find(open, &form) == open.end())
        forms_.emplace_back(&form);
    current_ = &form;
    form.widget();
    changed();
    form.activate();
    OnChange(*this);
}

void FormTabs::removeChild(Form& form) {
    const auto open = forms();
    const auto position = size_t(std::ranges::find(open, &form) - open.begin());
    std::erase_if(forms_, [&](const Form* each) { return !each || each == &form; });
    const bool wasInFront = current_ == &form;
    if (wasInFront)
        current_ = nullptr;
    changed();
    if (wasInFront && !forms_.empty())
        guarded([&] { forms_[std::min(position, forms_.size() - 1)]->Show(); });
    else
        guarded([this] { OnChange(*this); });
}

void FormTabs::handleKey(KeyEvent& key) {
    const KeyEvent pressed = key;
    if (pressed.is("Ctrl+Tab") || pressed.is("Shift+Ctrl+Tab")) {
        key.swallow();
        turn(pressed.is("Ctrl+Tab"));
    } else if (pressed.is("Ctrl+F4") && current_) {
        key.swallow();
        current_->Close();
    }
}

QWidget* FormTabs::createWidget() {
    auto* area = new TabbedArea;
    area->useForForms();
    area->chosen = [this](int tab) { guarded([&] { forms().at(tab)->Show(); }); };
    area->closed = [this](int tab) { guarded([&] { forms().at(tab)->Close(); }); };
    return area;
}

void FormTabs::updateWidget() {
    Control::updateWidget();
    std::vector<TabbedArea::Tab> tabs;
    int current = -1;
    for (const Form* form : forms()) {
        if (form == current_)
            current = int(tabs.size());
        tabs.push_back({form->Caption, form->Icon});
    }
    auto& area = *static_cast<TabbedArea*>(existingWidget());
    area.setTabs(tabs, current);
    area.showPage(current_ ? current_->widget() : nullptr);
}

} // namespace kavrel
