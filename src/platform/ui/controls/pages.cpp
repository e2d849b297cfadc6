#include "platform/ui/controls/pages.h"

#include "platform/ui/application.h"
#include "platform/ui/controls/tabbed_area.h"
#include "platform/ui/forms/form.h"

namespace kavrel {

TabSheet::TabSheet() = default;

TupPageControl* TabSheet::pageControl() const { return dynamic_cast<TupPageControl*>(parent()); }

int TabSheet::PageIndex() const {
    if (!parent())
        return -1;
    const auto& pages = parent()->controls();
    return int(std::ranges::find(pages, this) - pages.begin());
}

void TabSheet::changed() {
    Container::changed();
    if (TupPageControl* pages = pageControl()) {
        if (!Visible || (!TabVisible && !pages->HideTabs()))
            pages->tabHidden(*this);
        pages->childrenChanged();
    }
}

TabSheet& TupPageControl::addPage(const QString& name, const QString& caption) {
    auto& sheet = scope().add<TabSheet>(name);
    sheet.Caption = caption;
    place(sheet);
    return sheet;
}

TabSheet& TupPageControl::page(int index) const {
    if (index < 0 || index >= PageCount())
        throw Error(QString("%1 has no page %2").arg(Name).arg(index));
    return dynamic_cast<TabSheet&>(*controls()[index]);
}

TabSheet* TupPageControl::ActivePage() const { return active_; }

int TupPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TupPageControl::setActivePageIndex(int index) {
    if (index >= 0 && index < PageCount())
        setActivePage(page(index));
}

void TupPageControl::setActivePage(TabSheet& page) {
    if (active_ == &page)
        return;
    Form* owner = form();
    const bool hadFocus = owner && active_ && active_->contains(owner->ActiveControl());
    if (hadFocus)
        owner->commit();

    active_ = &page;
    childrenChanged();
    page.OnShow(page);
    OnChange(*this);
    if (hadFocus && active_ && !(owner->ActiveControl() && owner->ActiveControl()->CanFocus()))
        owner->focus(active_->firstFocusable());
}

void TupPageControl::setHideTabs(bool hide) {
    hideTabs_ = hide;
    const Override staying(updating_, true);
    for (int index = 0; index < PageCount(); ++index)
        page(index).TabVisible = !hide;
    if (existingWidget())
        updateTabs();
}

std::vector<TabSheet*> TupPageControl::tabbedPages() const {
    std::vector<TabSheet*> pages;
    for (int index = 0; index < PageCount(); ++index) {
        if (page(index).Visible && page(index).TabVisible)
            pages.push_back(&page(index));
    }
    return pages;
}

void TupPageControl::tabHidden(TabSheet& page) {
    if (const auto others = tabbedPages(); active_ == &page && !updating_ && !others.empty())
        setActivePage(*others.front());
}

void TupPageControl::turnByUser(TabSheet& page) {
    bool allowed = true;
    if (form())
        form()->commit();
    OnPageChanging(page, allowed);
    if (allowed)
        setActivePage(page);
}

bool TupPageControl::shows(const Control& child) const { return active_ == &child; }

void TupPageControl::bringToFront(Control& child) { setActivePage(dynamic_cast<TabSheet&>(child)); }

bool TupPageControl::grows() const { return Height == 0; }

void TupPageControl::childrenChanged() {
    if (std::ranges::find(controls(), active_.get()) == controls().end()) {
        const auto pages = tabbedPages();
        active_ = !pages.empty() ? pages.front() : PageCount() > 0 ? &page(0) : nullptr;
    }
    if (existingWidget() && !updating_)
        updateTabs();
}

void TupPageControl::handleKey(KeyEvent& key) {
    const int step = key.is("Ctrl+PgDn") ? 1 : key.is("Ctrl+PgUp") ? -1 : 0;
    const auto pages = step ? tabbedPages() : std::vector<TabSheet*>();
    const int count = int(pages.size());
    if (count < 2)
        return;
    key.swallow();
    const int position = int(std::ranges::find(pages, active_.get()) - pages.begin());
    turnByUser(*pages[(position + step + count) % count]);
}

QWidget* TupPageControl::createWidget() {
    auto* area = new TabbedArea;
    area->chosen = [self = Watched(this)](int tab) {
        guarded([&] { self->turnByUser(*self->tabbedPages().at(tab)); });
        if (self)
            self->childrenChanged();
    };
    area->moved = [this](int from, int to) {
        const auto pages = tabbedPages();
        const Override moving(updating_, true);
        const Watched<TabSheet> front = active_;
        place(*pages[from], pages[to]->PageIndex() + (to > from));
        active_ = front;
        later([self = Watched(this)] {
            if (self)
                self->childrenChanged();
        });
    };
    return area;
}

void TupPageControl::updateWidget() {
    Control::updateWidget();
    updateTabs();
}

void TupPageControl::updateTabs() {
    const Override busy(updating_, true);
    auto& area = *static_cast<TabbedArea*>(existingWidget());
    std::vector<TabbedArea::Tab> tabs;
    int current = -1;
    for (const TabSheet* page : tabbedPages()) {
        if (page == active_)
            current = int(tabs.size());
        tabs.push_back({page->Caption->trimmed(), page->Icon, page->Enabled});
    }
    area.setMovable(TabsMovable);
    area.setRows(MultiLine);
    area.setTabs(tabs, current);
    area.showPage(active_ && active_->Visible ? active_->widget() : nullptr);
}

} // namespace kavrel
