#include "core/messages/catalogue.h"

#include "core/text/text.h"
#include "platform/os/error.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

namespace kavrel {
namespace {

using Catalogue = QHash<QString, QString>;

QString unquoted(const QString& quoted) {
    return quoted.mid(1, quoted.size() - 2).replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t");
}

Catalogue builtInTexts() {
    Catalogue texts;
    for (QDirIterator files(":/", {"*.messages.tsv"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        file.open(QIODevice::ReadOnly);
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (const auto tab = line.indexOf(u'\t'); tab > 0 && !line.startsWith(u'#'))
                texts.insert(line.left(tab), unquoted(line.mid(tab + 1).trimmed()));
    }
    return texts;
}

Catalogue& MessageNameTable() {
    static Catalogue table = builtInTexts();
    return table;
}

} // namespace

QString GetResourceString(const QString& Name) {
    if (auto text = GetNamedResourceString(Name))
        return *text;
    if (auto text = GetNamedResourceString(Name + u' '))
        return *text;
    throw Error("Mesaj tanımlı değil: " + Name);
}

QString messageText(const QString& name, const QStringList& arguments) {
    const QString text = GetResourceString(name);
    return arguments.isEmpty() ? text : Format(text, arguments);
}

std::optional<QString> GetNamedResourceString(const QString& Name) {
    const Catalogue& table = MessageNameTable();
    const auto entry = table.find(Name);
    return entry == table.end() ? std::nullopt : std::optional(*entry);
}

void HookResourceString(const QString& mName, const QString& newStr) {
    if (MessageNameTable().contains(mName))
        MessageNameTable().insert(mName, newStr);
}

void FillMessageNameTable() { MessageNameTable() = builtInTexts(); }

QStringList messageNames() {
    QStringList names = MessageNameTable().keys();
    names.sort();
    return names;
}

} // namespace kavrel
