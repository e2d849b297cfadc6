#include "schema/objects/object_writer.h"

#include "schema/tables/table_definition.h"
#include "schema/views/lookup_views.h"

namespace kavrel::schema {
namespace {

/// Without CREATE or ALTER.
QStringView bodyOf(const QString& script) {
    const QStringView text = QStringView(script).trimmed();
    return text.mid(text.indexOf(' ') + 1);
}

} // namespace

void ObjectWriter::write(const DatabaseObject& object) {
    const QString key = object.name.toUpper();
    if (current.contains(key))
        return;
    current << key;
    writeDependencies(object);

    auto& texts = storedTexts();
    const bool exists = texts.contains(key);
    if (exists && !rewriting && bodyOf(texts[key]) == bodyOf(object.script))
        return;
    db.execute(exists ? "ALTER " + bodyOf(object.script).toString() : object.script);
    texts[key] = object.script;
    ++written;
}

void ObjectWriter::writeDependencies(const DatabaseObject& object) {
    static const QRegularExpression reference(R"((?:\bdbo\.|\bEXEC |\bFROM |\bJOIN )(?:dbo\.)?(\w+))",
                                              QRegularExpression::CaseInsensitiveOption);
    for (const auto& match : reference.globalMatch(object.script)) {
        const QString name = match.captured(1).toUpper();
        if (current.contains(name))
            continue;
        if (const auto* routine = findRoutine(name))
            write(*routine);
        else if (name.startsWith("VE_") && findTable(name.mid(3)))
            write(lookupView(db, name.mid(3)).object);
    }
}

QHash<QString, QString>& ObjectWriter::storedTexts() {
    if (!stored) {
        const auto modules = db.select(
            "SELECT o.name, m.definition FROM sys.objects o JOIN sys.sql_modules m ON m.object_id = o.object_id");
        stored.emplace();
        for (const Values& row : modules.rows)
            stored->insert(row[0].toString().toUpper(), row[1].toString());
    }
    return *stored;
}

void ObjectWriter::forgetStoredTexts() {
    stored.reset();
    current.clear();
}

} // namespace kavrel::schema
