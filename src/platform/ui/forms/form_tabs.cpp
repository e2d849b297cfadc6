#include "platform/ui/forms/form_tabs.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/tabbed_area.h"

#include <QSplitter>

namespace kavrel {

constexpr int smallestTile = 120;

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

void FormTabs::tile(std::optional<Qt::Orientation> direction) {
    tiling_ = direction;
    changed();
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
    area.showPage(page());
}

QWidget* FormTabs::page() {
    if (!current_ || !tiling_)
        return current_ ? current_->widget() : nullptr;
    if (!tiles_) {
        tiles_ = new QSplitter(existingWidget());
        tiles_->setChildrenCollapsible(false);
    }
    static_cast<TabbedArea*>(existingWidget())->showPage(tiles_);
    bool evenOut = tiles_->orientation() != *tiling_;
    tiles_->setOrientation(*tiling_);
    for (Form* form : forms()) {
        QWidget* tile = form->widget();
        if (tiles_->indexOf(tile) >= 0)
            continue;
        // A form that needs more than its share is cut off, so that the others stay in sight.
        tile->setMinimumSize(smallestTile, smallestTile);
        tiles_->addWidget(tile);
        tile->show();
        evenOut = true;
    }
    if (evenOut)
        tiles_->setSizes(QList<int>(tiles_->count(), QWIDGETSIZE_MAX / tiles_->count()));
    return tiles_;
}

} // namespace kavrel
