#include "platform/ui/look/theme.h"

#include "platform/ui/look/palettes.h"
#include "platform/ui/look/style.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QToolTip>

#include <unordered_map>

namespace kavrel {
namespace {

QString iconPath(const QString& name) { return ":/platform/ui/look/icons/" + name + ".svg"; }

/// Draws a line icon sharply at any size, in one colour.
class LineIcon final : public QIconEngine {
public:
    LineIcon(QString name, const QColor& color) : name_(std::move(name)), color_(color) {}

    QIconEngine* clone() const override { return new LineIcon(name_, color_); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QString color = (mode == QIcon::Disabled ? theme::disabled : color_).name();
        const QString key = name_ + color + QString::number(size.width());
        QPixmap picture;
        if (size.isEmpty() || QPixmapCache::find(key, &picture))
            return picture;

        picture = QPixmap(size);
        picture.fill(Qt::transparent);
        if (QFile file(iconPath(name_)); file.open(QIODevice::ReadOnly)) {
            QPainter painter(&picture);
            QSvgRenderer(file.readAll().replace("currentColor", color.toLatin1())).render(&painter);
        }
        QPixmapCache::insert(key, picture);
        return picture;
    }

private:
    QString name_;
    QColor color_;
};

QPalette themePalette() {
    QPalette palette(theme::surface, theme::window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, theme::text);
        palette.setColor(QPalette::Disabled, role, theme::disabled);
    }
    palette.setColor(QPalette::Base, theme::surface);
    palette.setColor(QPalette::AlternateBase, theme::subtle);
    palette.setColor(QPalette::ToolTipBase, theme::surface);
    palette.setColor(QPalette::PlaceholderText, theme::disabled);
    palette.setColor(QPalette::Highlight, theme::accent);
    palette.setColor(QPalette::HighlightedText, theme::surface);
    palette.setColor(QPalette::Link, theme::accent);
    palette.setColor(QPalette::Mid, theme::border);
    shareEnabledBrushes(palette);
    return palette;
}

void warnOfUnknown(const QString& name) {
    static QHash<QString, bool> known;
    if (!known.contains(name) && !(known[name] = QFile::exists(iconPath(name))))
        qWarning("There is no icon named %s", qPrintable(name));
}

} // namespace

void applyTheme(QApplication& application) {
    constexpr double fontPoints = 9;
    QFont font("Inter");
    font.setPointSizeF(fontPoints);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);

    application.setStyle(createStyle());
    application.setFont(font);
    application.setPalette(themePalette());
    QToolTip::setPalette(themePalette());
}

QIcon themeIcon(const QString& name, const QColor& color) {
    if (name.isEmpty())
        return {};
    warnOfUnknown(name);
    return QIcon(new LineIcon(name, color));
}

void paintThemeIcon(QPainter& painter, const QRect& rect, const QString& name, const QColor& color) {
    if (name.isEmpty())
        return;
    // Each painting of a QIcon makes its engine anew, names its colour and looks its picture up by a text made of them.
    struct Key {
        QString name;
        QRgb color;
        QSize size;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& key) const {
            return qHashMulti(0, key.name, key.color, key.size.width(), key.size.height());
        }
    };
    static std::unordered_map<Key, QPixmap, Hash> kept;
    const Key key{name, color.rgba(), rect.size() * painter.device()->devicePixelRatio()};
    auto found = kept.find(key);
    if (found == kept.end()) {
        constexpr size_t most = 1000; // colours of rows and cells are the users' own
        if (kept.size() >= most)
            kept.clear();
        warnOfUnknown(name);
        found = kept.emplace(key, LineIcon(name, color).pixmap(key.size, QIcon::Normal, QIcon::Off)).first;
    }
    painter.drawPixmap(rect, found->second);
}

QColor colorFromNumber(qint64 number) {
    if (number < 0 || number > 0xffffff)
        return {};
    return {int(number & 0xff), int(number >> 8 & 0xff), int(number >> 16)};
}

int colorToNumber(const QColor& color) { return color.red() | color.green() << 8 | color.blue() << 16; }

} // namespace kavrel
