#include "platform/report/pages.h"

#include <QFontMetricsF>
#include <map>

namespace kavrel::report {

const Typeface& Typeface::of(const QString& family, double points, bool bold, bool italic) {
    // Never destroyed: fonts must not be released after the application object.
    thread_local auto& made = *new std::map<std::tuple<QString, double, bool, bool>, Typeface>;
    const auto [entry, isNew] = made.try_emplace({family, points, bold, italic});
    Typeface& typeface = entry->second;
    if (isNew) {
        typeface.points = points;
        typeface.font = QFont(family, -1, bold ? QFont::Bold : QFont::Normal, italic);
        typeface.font.setPixelSize(std::max(1, qRound(points * 25.4 / 72 * PixelsPerMillimetre)));
        typeface.font.setHintingPreference(QFont::PreferNoHinting);
        typeface.font.setKerning(false);
        typeface.font.setStyleStrategy(QFont::PreferNoShaping);
        const QFontMetricsF metrics(typeface.font);
        typeface.lineHeight = metrics.height() * 1.1 / PixelsPerMillimetre;
        typeface.ascent = (metrics.ascent() + metrics.height() * 0.05) / PixelsPerMillimetre;
    }
    return typeface;
}

double Typeface::widthOf(QStringView text) const {
    double width = 0;
    for (const QChar letter : text) {
        if (letter.unicode() >= letterWidths.size())
            letterWidths.resize(letter.unicode() + 1, -1);
        float& known = letterWidths[letter.unicode()];
        if (known < 0)
            known = QFontMetricsF(font).horizontalAdvance(letter) / PixelsPerMillimetre;
        width += known;
    }
    return width;
}

QStringList Typeface::wrapped(const QString& text, double width) const {
    QStringList lines;
    qsizetype start = 0, lastBlank = -1;
    double used = 0;
    for (qsizetype place = 0; place < text.size(); ++place) {
        const QChar letter = text[place];
        used += widthOf(QStringView(&letter, 1));
        if (letter == ' ')
            lastBlank = place;
        const bool lineEnd = letter == '\n' || letter == '\r';
        if (!lineEnd && (used <= width || place == start))
            continue;

        const qsizetype end = lineEnd || lastBlank < start ? place : lastBlank;
        lines << text.mid(start, end - start);
        start = end + (QStringView(text).mid(end).startsWith(u"\r\n") ? 2 : text[end].isSpace());
        place = start - 1;
        lastBlank = -1;
        used = 0;
    }
    if (start < text.size() || lines.isEmpty())
        lines << text.mid(start);
    return lines;
}

} // namespace kavrel::report
