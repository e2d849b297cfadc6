#include "edocuments/ubl/writing.h"

#include "core/files/files.h"
#include "core/session/session.h"
#include "platform/data/formats.h"
#include "platform/os/files.h"

namespace kavrel::ubl {

QString rateText(double rate) { return formatNumber(rate).replace(',', '.'); }

QString dateText(QDate date) { return date.toString(Qt::ISODate); }

XmlNode addAmount(XmlNode parent, const QString& name, double amount, const TUBLDocument& doc, int decimals) {
    return parent.add(name, FloatToDotStr(amount, decimals)).setAttribute("currencyID", doc.BelgeParaBirimi);
}

bool providerIs(const TUBLDocument& doc, const QString& namePart) {
    return doc.ProviderName.contains(namePart, Qt::CaseInsensitive);
}

QByteArray loadTemplate(const UblSettings& settings, const QString& name, const QString& builtInName) {
    if (!settings.templateFolder.isEmpty()) {
        const QString plainName = RemoveInvalidFileNameChars(name);
        const QString path = settings.templateFolder + '/' + plainName;
        // Templates used to lie directly in the program folder.
        if (const QString former = session().ServerPrgPath + plainName; !fileExists(path) && fileExists(former)) {
            ensureFolder(settings.templateFolder);
            MoveFileReplace(former, path);
        }
        if (fileExists(path))
            return readFile(path);
    }
    QFile builtIn(":/edocuments/ubl/templates/" + builtInName);
    return !builtInName.isEmpty() && builtIn.open(QIODevice::ReadOnly) ? builtIn.readAll() : QByteArray();
}

} // namespace kavrel::ubl
