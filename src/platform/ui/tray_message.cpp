#include "platform/ui/tray_message.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace kavrel {
namespace {

TrayMessages& replacement() {
    static TrayMessages instead;
    return instead;
}

/// What a click on the last message does.
std::function<void()>& onClick() {
    static std::function<void()> clicked;
    return clicked;
}

QSystemTrayIcon& icon() {
    static QSystemTrayIcon* const made = [] {
        auto* shown = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
        QObject::connect(shown, &QSystemTrayIcon::messageClicked, [] {
            if (onClick())
                onClick()();
        });
        shown->show();
        return shown;
    }();
    return *made;
}

} // namespace

void showTrayMessage(const QString& title, const QString& text, std::function<void()> clicked) {
    if (replacement())
        return replacement()(title, text);
    onClick() = std::move(clicked);
    icon().showMessage(title, text, QSystemTrayIcon::Information);
}

bool programIsActive() { return QApplication::activeWindow() != nullptr; }

void setTrayMessages(TrayMessages instead) { replacement() = std::move(instead); }

} // namespace kavrel
