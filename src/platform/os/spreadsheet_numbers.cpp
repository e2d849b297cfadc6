#include "platform/os/spreadsheet_numbers.h"

#include "platform/os/error.h"

#include <QFile>
#include <QRegularExpression>
#include <zip.h>

#include <memory>
#include <vector>

namespace kavrel {
namespace {

QByteArray withNumbersAtTheirPrecision(const QByteArray& sheet) {
    static const QRegularExpression value(R"(<v>(-?[0-9.]+(?:[Ee][-+]?[0-9]+)?)</v>)");
    QString text = QString::fromUtf8(sheet);
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : value.globalMatch(text)) {
        result += QStringView(text).mid(from, match.capturedStart() - from);
        result += "<v>" + numberAtItsPrecision(match.captured(1).toDouble()) + "</v>";
        from = match.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result.toUtf8();
}

} // namespace

QString numberAtItsPrecision(double value) { return QString::number(value, 'g', 15); }

void writeNumbersAtTheirPrecision(const QString& workbook) {
    // The archive reads the new texts when it closes, so they outlive it.
    std::vector<std::unique_ptr<QByteArray>> rewritten;
    int failure = 0;
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive(zip_open(QFile::encodeName(workbook), 0, &failure), zip_discard);
    if (!archive)
        throw Error("Dosya okunamadı: " + workbook);
    static const QRegularExpression sheetName(R"(^xl/worksheets/sheet\d+\.xml$)");
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < entries; ++index) {
        zip_stat_t facts;
        if (!sheetName.match(QString::fromUtf8(zip_get_name(archive.get(), index, 0))).hasMatch() ||
            zip_stat_index(archive.get(), index, 0, &facts) != 0)
            continue;
        QByteArray sheet(static_cast<qsizetype>(facts.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive.get(), index, 0);
        const bool read = file && zip_fread(file, sheet.data(), facts.size) == zip_int64_t(facts.size);
        if (file)
            zip_fclose(file);
        if (!read)
            throw Error("Dosya okunamadı: " + workbook);
        const QByteArray& text =
            *rewritten.emplace_back(std::make_unique<QByteArray>(withNumbersAtTheirPrecision(sheet)));
        zip_source_t* source = zip_source_buffer(archive.get(), text.constData(), text.size(), 0);
        if (!source || zip_file_replace(archive.get(), index, source, 0) != 0) {
            zip_source_free(source);
            throw Error("Dosya yazılamadı: " + workbook);
        }
    }
    if (zip_close(archive.get()) != 0)
        throw Error("Dosya yazılamadı: " + workbook);
    archive.release();
}

} // namespace kavrel
