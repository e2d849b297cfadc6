#include "shell/main_window/status_bar.h"

#include "core/messages/translation.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/ui/look/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>

namespace kavrel {
namespace {

constexpr int TickerWidth = 320;

/// A text with an icon before it.
class Panel final : public QLabel {
public:
    Panel(const char* name, const QString& icon, const QColor& colour = theme::muted) : icon(themeIcon(icon, colour)) {
        setObjectName(name);
        setTextFormat(Qt::PlainText);
        setIndent(icon.isEmpty() ? 0 : 19);
        QPalette colours;
        colours.setColor(QPalette::WindowText, colour);
        setPalette(colours);
    }

private:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        icon.paint(&painter, 0, (height() - 14) / 2, 14, 14);
    }

    QIcon icon;
};

/// Shows the lock keys. Qt has no call for them, so they are read from the keys that pass.
class LockKeys final : public QObject {
public:
    explicit LockKeys(QLabel& label) : QObject(&label), label(label) { qApp->installEventFilter(this); }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        constexpr quint32 CapsLockMask = 0x02, NumLockMask = 0x10;
        if (event->type() != QEvent::KeyPress || !receiver->isWindowType())
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        const auto isOn = [&](quint32 mask, int ownKey) {
            return bool(key.nativeModifiers() & mask) != (key.key() == ownKey);
        };
        scrollLock ^= key.key() == Qt::Key_ScrollLock;
        QStringList on{isOn(CapsLockMask, Qt::Key_CapsLock) ? "CAPS" : "",
                       isOn(NumLockMask, Qt::Key_NumLock) ? "NUM" : "", scrollLock ? "SCRL" : ""};
        on.removeAll({});
        label.setText(on.join("  "));
        return false;
    }

    QLabel& label;
    bool scrollLock = false;
};

} // namespace

QWidget* StatusBar::createWidget() {
    auto* bar = new QWidget;
    bar->setFixedHeight(24);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(18);
    for (Panel* each : {new Panel("user", "user"), new Panel("company", "company"), new Panel("period", "calendar"),
                        new Panel("busy", "refresh", theme::accent), new Panel("status", {}),
                        new Panel("rates", "money"), new Panel("keys", {}), new Panel("clock", "clock")})
        line->addWidget(each, each->objectName() == "status");

    bar->findChild<QLabel*>("status")->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->findChild<QLabel*>("rates")->setFixedWidth(TickerWidth);
    bar->findChild<QLabel*>("busy")->hide();
    new LockKeys(*bar->findChild<QLabel*>("keys"));
    return bar;
}

QLabel& StatusBar::panel(const char* name) { return *widget()->findChild<QLabel*>(name); }

void StatusBar::setPanel(const char* name, const QString& text) {
    panel(name).setText(text);
    panel(name).setVisible(!text.isEmpty());
}

void StatusBar::AltBilgiYaz() {
    const auto named = [](const QString& word, const QString& name) {
        return name.isEmpty() ? name : TranslateText(word) + " [" + name + u']';
    };
    setPanel("user", named("Kullanıcı", session().UserCode));
    setPanel("company", named("Şirket", session().CompanyName));
    setPanel("period", named("Dönem", session().DonemName));
}

void StatusBar::showStatus(const QString& text) { panel("status").setText(text); }

void StatusBar::showBusy(const QString& text) {
    setPanel("busy", text);
    // The work that follows does not return to the event loop.
    widget()->layout()->activate();
    widget()->repaint();
}

void StatusBar::showRates(const QString& text) {
    panel("rates").setToolTip(text);
    setPanel("rates", text.isEmpty() ? text : text + "        ");
}

void StatusBar::tick() {
    const QLocale locale(session().LangId == LangEnglish ? QLocale::English : QLocale::Turkish);
    panel("clock").setText(locale.toString(ServerNow(), "dd.MM.yyyy dddd HH:mm"));
    QLabel& rates = panel("rates");
    if (const QString text = rates.text(); rates.sizeHint().width() > TickerWidth)
        rates.setText(text.mid(1) + text.left(1));
}

} // namespace kavrel
