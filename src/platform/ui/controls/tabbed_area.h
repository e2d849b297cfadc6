#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QTabBar;
class QVBoxLayout;

namespace kavrel {

class TabRows;

/// A row of tabs above one page. It only reports what the user asks for; its owner turns the page.
class TabbedArea final : public QWidget {
public:
    struct Tab {
        QString caption, icon;
        bool enabled = true;
    };

    TabbedArea();

    std::function<void(int)> chosen, closed;
    std::function<void(int from, int to)> moved;

    void setTabs(const std::vector<Tab>& tabs, int current);
    void setMovable(bool movable);
    /// The tabs wrap into as many rows as they need, instead of scrolling in one.
    void setRows(bool several);
    /// Closable tabs, directly above pages that bring their own margins.
    void useForForms();
    void showPage(QWidget* page);

private:
    void paintEvent(QPaintEvent*) override;

    QTabBar* bar_;
    TabRows* rows_;
    QVBoxLayout* layout_;
    QPointer<QWidget> page_;
    bool updating_ = false;
};

} // namespace kavrel
