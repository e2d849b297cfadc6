#include "tools/tour/diary.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

constexpr int CaptionWidth = 26;

void say(const QString& line) { std::cout << line.toStdString() << std::endl; }

} // namespace

void Diary::step(const QString& title) { say(QString("\n%1. %2").arg(++number, 2).arg(title)); }

void Diary::note(const QString& what, const QString& text) const {
    say("    " + what.leftJustified(CaptionWidth) + QString(text).replace(u'|', "  "));
}

void Diary::check(const QString& what, const QString& found, const QString& expected) const {
    note(what, found);
    if (found != expected)
        ADD_FAILURE() << what.toStdString() << " should be " << expected.toStdString();
}

void Diary::check(const QString& what, const QStringList& found, const QStringList& expected) const {
    const QString nextLine = u'\n' + QString(CaptionWidth + 4, u' ');
    check(what, found.join(nextLine), expected.join(nextLine));
}

void Diary::checkHolds(const QString& what, const QString& text, const QStringList& parts) const {
    QStringList found;
    std::ranges::copy_if(parts, std::back_inserter(found), [&](const QString& part) { return text.contains(part); });
    check(what, found, parts);
}

void Diary::keep(const QImage& picture, const QString& name) const {
    const QString path = newFile(QString("%1_%2.png").arg(number, 2, 10, QChar(u'0')).arg(name));
    EXPECT_TRUE(picture.save(path)) << "Cannot write " << path.toStdString();
}

QString Diary::newFile(const QString& name) const {
    QFile::remove(file(name));
    return file(name);
}

} // namespace kavrel
