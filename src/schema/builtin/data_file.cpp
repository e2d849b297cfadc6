#include "schema/builtin/data_file.h"

#include "platform/os/error.h"

#include <QDir>
#include <QFile>

namespace kavrel::schema {
namespace {

QStringList cellsOf(const QString& line) {
    QStringList cells = line.split(u'|');
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

/// "[GROUPID = 20 | TABSHEETNAME = İş Takvimi]"
DataRow sectionValues(const QString& line) {
    DataRow values;
    for (const QString& cell : cellsOf(line.mid(1, line.size() - 2)))
        values[cell.section(u'=', 0, 0).trimmed()] = cell.section(u'=', 1).trimmed();
    return values;
}

DataRows readFileRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(path + ": cannot be read");
    return parseDataRows(path, QString::fromUtf8(file.readAll()));
}

} // namespace

DataRows parseDataRows(const QString& source, const QString& text) {
    DataRows rows;
    QStringList columns;
    DataRow section;
    int lineNumber = 0;
    for (const QString& rawLine : text.split(u'\n')) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = sectionValues(line);
            continue;
        }
        const QStringList cells = cellsOf(line);
        if (columns.isEmpty()) {
            columns = cells;
            continue;
        }
        if (cells.size() > columns.size())
            throw Error(QString("%1:%2: more cells than columns").arg(source).arg(lineNumber));
        DataRow& row = rows.emplace_back(section);
        for (int i = 0; i < columns.size(); ++i) {
            if (const QString cell = cells.value(i); !cell.isEmpty() || !row.contains(columns[i]))
                row[columns[i]] = cell;
        }
    }
    return rows;
}

DataRows readDataRows(const QString& topic) {
    const QDir folder(":/schema/builtin/" + topic);
    if (!folder.exists())
        return readFileRows(folder.path() + ".rows");
    DataRows rows;
    for (const QString& name : folder.entryList({"*.rows"}, QDir::Files, QDir::Name))
        std::ranges::move(readFileRows(folder.filePath(name)), std::back_inserter(rows));
    return rows;
}

} // namespace kavrel::schema
