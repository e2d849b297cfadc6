#include "shell/menu/menu_file.h"

#include "core/screens/rights.h"
#include "platform/os/error.h"

#include <QFile>
#include <QRegularExpression>

namespace kavrel {
namespace {

constexpr int Indentation = 4;
constexpr int RightCompanyFields = 100100;
constexpr auto CopyMark = "copy";

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Menü dosyası okunamadı: " + path);
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(u'#'); });
    return lines;
}

QList<int> readRights(const QString& list, const QString& entryName) {
    constexpr int FirstRight = 100000;
    QList<int> rights;
    for (const QString& range : list.split(u' ', Qt::SkipEmptyParts)) {
        for (int code = range.section(u'-', 0, 0).toInt(); code <= range.section(u'-', -1).toInt(); ++code)
            rights << (code < FirstRight ? FirstRight + code : code);
    }
    if (rights.contains(RightAdd) && !entryName.contains("ReportClassFast") && !entryName.contains("Tanimlar"))
        rights << RightCompanyFields;
    return rights;
}

MenuEntry readEntry(const QString& line) {
    static const QRegularExpression format(
        R"~(^(-?\d+) (\w+) "([^"]*)"(?: (\w+))?(?: \(([\d -]+)\))?(?: \[([\w+]+)\])?$)~");
    if (line == "-")
        return {.caption = line};
    if (line.startsWith(CopyMark))
        return {.code = line.section(u' ', 1).toInt(), .name = CopyMark};
    const QRegularExpressionMatch match = format.match(line);
    if (!match.hasMatch())
        throw Error("Menü satırı anlaşılamadı: " + line);
    return {.code = match.captured(1).toInt(),
            .name = match.captured(2),
            .caption = match.captured(3),
            .icon = match.captured(4),
            .shortcut = match.captured(6),
            .rights = readRights(match.captured(5), match.captured(2))};
}

const MenuEntry* originalOf(const std::vector<MenuEntry>& entries, int code) {
    for (const MenuEntry& entry : entries) {
        if (entry.code == code && entry.name != CopyMark)
            return &entry;
        if (const MenuEntry* below = originalOf(entry.entries, code))
            return below;
    }
    return nullptr;
}

/// A copy belongs to the programs of the place that it is copied to.
void setEditions(MenuEntry& entry, const QStringList& editions) {
    entry.editions = editions;
    for (MenuEntry& inner : entry.entries)
        setEditions(inner, editions);
}

void resolveCopies(std::vector<MenuEntry>& entries, const std::vector<MenuEntry>& modules) {
    for (MenuEntry& entry : entries) {
        if (const MenuEntry* original = entry.name == CopyMark ? originalOf(modules, entry.code) : nullptr) {
            const QStringList editions = entry.editions;
            entry = MenuEntry(*original);
            setEditions(entry, editions);
        } else {
            resolveCopies(entry.entries, modules);
        }
    }
}

} // namespace

std::vector<MenuEntry> readMenuFile(const QString& path) {
    std::vector<MenuEntry> modules;
    QStringList editions;
    for (const QString& line : linesOf(path)) {
        if (line.startsWith("editions ")) {
            editions = line.split(u' ').mid(1);
            continue;
        }
        std::vector<MenuEntry>* level = &modules;
        for (auto depth = line.indexOf(line.trimmed()) / Indentation; depth > 0 && !level->empty(); --depth)
            level = &level->back().entries;
        level->push_back(readEntry(line.trimmed()));
        level->back().editions = editions;
    }
    resolveCopies(modules, modules);
    return modules;
}

QString captionOfRight(int formCode, int buttonCode) {
    static const QStringList lines = linesOf(":/shell/menu/rights.tsv");
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        if (cells[0].toInt() == buttonCode &&
            (cells.size() < 3 || cells[2].split(u' ').contains(QString::number(formCode))))
            return cells[1];
    }
    return QString::number(buttonCode);
}

} // namespace kavrel
