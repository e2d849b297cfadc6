#pragma once

#include "platform/ui/controls/panels.h"

namespace kavrel {

class TupPageControl;

/// One page of a page control. Its widgets are made when it first comes to the front.
class TabSheet : public Container {
public:
    TabSheet();

    Property<bool> TabVisible{this, true};
    Property<QString> Icon{this};
    /// The page came to the front.
    Event<TabSheet&> OnShow;

    TupPageControl* pageControl() const;
    int PageIndex() const;

protected:
    void changed() override;
};

class TupPageControl : public Container {
public:
    /// Another page came to the front, by the user or by code.
    Event<TupPageControl&> OnChange;
    /// Before the user turns to another page; clearing the flag refuses.
    Event<TabSheet&, bool&> OnPageChanging;
    Property<bool> TabsMovable{this};
    /// The tabs wrap into several rows instead of scrolling in one.
    Property<bool> MultiLine{this};
    bool IsResized = false;

    TabSheet& addPage(const QString& name, const QString& caption);
    int PageCount() const { return int(controls().size()); }
    TabSheet& page(int index) const;

    /// The page in front; null without pages.
    TabSheet* ActivePage() const;
    int ActivePageIndex() const;
    /// A page can be brought to the front even when its tab is hidden.
    void setActivePage(TabSheet& page);
    void setActivePageIndex(int index);

    /// Hides or shows the tabs of the pages that exist now; a page added later shows its tab.
    void setHideTabs(bool hide);
    bool HideTabs() const { return hideTabs_; }

    bool shows(const Control& child) const override;
    void bringToFront(Control& child) override;
    void childrenChanged() override;
    bool grows() const override;
    void handleKey(KeyEvent& key) override;
    /// A page's tab was hidden: when it was in front, the first page with a tab takes its place.
    void tabHidden(TabSheet& page);

protected:
    QWidget* createWidget() override;
    void updateWidget() override;

private:
    void turnByUser(TabSheet& page);
    void updateTabs();
    std::vector<TabSheet*> tabbedPages() const;

    Watched<TabSheet> active_;
    bool hideTabs_ = false;
    bool updating_ = false;
};

} // namespace kavrel
