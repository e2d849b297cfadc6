// Sale files of the label scale, read into an order and removed once it is saved.
#include "restaurant/orders/scale_files.h"

#include "core/settings/settings.h"
#include "platform/os/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace kavrel::restaurant {
namespace {

double number(const QString& text) { return QString(text).replace(',', '.').toDouble(); }

/// Takes the value of one element of a "Table" into the line, by the element's name.
void fill(OrderLine& line, const QString& name, const QString& text) {
    const QString field = name.toUpper();
    if (field == "STOCKID")
        line.stockId = text.toInt();
    else if (field == "STOCKNAME")
        line.stockName = text;
    else if (field == "DESCRIPTION")
        line.description = text;
    else if (field == "QUANTITY")
        line.quantity = number(text);
    else if (field == "PRICE")
        line.price = number(text);
    else if (field == "TOTAL")
        line.total = number(text);
    else if (field == "UNITID")
        line.unitId = text.toInt();
    else if (field == "GRADEID")
        line.gradeId = text.toInt();
    else if (field == "DEPOTID")
        line.depotId = text.toInt();
    else if (field == "GROUPCODE")
        line.groupCode = text;
}

} // namespace

QString scaleFolder() { return ReadSystemIni("Tolvane", "DosyaYoluTerazi"); }

bool isScaleCode(const QString& code) {
    return code.size() >= 3 && code.left(2).compare("SS", Qt::CaseInsensitive) == 0;
}

QString scaleFilePath(const QString& folder, const QString& code) {
    static const QRegularExpression plainName("^[A-Za-z0-9_-]+$");
    if (folder.isEmpty() || !plainName.match(code).hasMatch())
        return {};
    return QDir(folder).filePath(code + ".xml");
}

void readScaleFile(RestaurantOrder& order, const QString& folder, const QString& code) {
    QStringList& readCodes = order.OkutulanBarkod;
    if (readCodes.contains(code, Qt::CaseInsensitive))
        throw Error("Bu Barkod Daha Önce Okundu..");
    const QString path = scaleFilePath(folder, code);
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Error("Satış Dosyası Bulunamadı..");
    readCodes << code;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"NewDataSet")
        return;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Table") {
            xml.skipCurrentElement();
            continue;
        }
        OrderLine line;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (name.compare("ITEMNO", Qt::CaseInsensitive) != 0)
                fill(line, name, text);
        }
        order.appendLine(line);
    }
}

void deleteScaleFiles(QStringList& readCodes, const QString& folder) {
    for (const QString& code : readCodes)
        if (const QString path = scaleFilePath(folder, code); !path.isEmpty())
            QFile::remove(path);
    readCodes.clear();
}

} // namespace kavrel::restaurant
