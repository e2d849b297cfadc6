#include "custom/fields/field_layout.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

namespace kavrel::userfields {
namespace {

/// The stored names of the alignments across and down; an entry left to its page stores none.
constexpr std::pair<FieldLayout::Align, const char*> acrossNames[] = {{FieldLayout::Align::Start, "left"},
                                                                      {FieldLayout::Align::End, "right"},
                                                                      {FieldLayout::Align::Centre, "center"},
                                                                      {FieldLayout::Align::Client, "client"}};
constexpr std::pair<FieldLayout::Align, const char*> downNames[] = {{FieldLayout::Align::Start, "top"},
                                                                    {FieldLayout::Align::End, "bottom"},
                                                                    {FieldLayout::Align::Centre, "center"},
                                                                    {FieldLayout::Align::Client, "client"}};

template <size_t N>
void writeAlign(QJsonObject& entry, const char* key, FieldLayout::Align align,
                const std::pair<FieldLayout::Align, const char*> (&names)[N]) {
    for (const auto& [value, name] : names) {
        if (value == align)
            entry[key] = name;
    }
}

template <size_t N>
FieldLayout::Align readAlign(const QJsonValue& entry, const char* key,
                             const std::pair<FieldLayout::Align, const char*> (&names)[N]) {
    for (const auto& [value, name] : names) {
        if (entry[key].toString() == QLatin1String(name))
            return value;
    }
    return FieldLayout::Align::Page;
}

} // namespace

FieldLayout::Page* FieldLayout::pageNamed(const QString& caption) {
    for (Page& page : pages) {
        if (page.caption == caption)
            return &page;
    }
    return nullptr;
}

std::optional<std::pair<size_t, size_t>> FieldLayout::find(const QString& field) const {
    for (size_t page = 0; page < pages.size(); ++page) {
        for (size_t entry = 0; entry < pages[page].entries.size(); ++entry) {
            if (pages[page].entries[entry].field.compare(field, Qt::CaseInsensitive) == 0)
                return std::pair{page, entry};
        }
    }
    return std::nullopt;
}

int FieldLayout::entryCount() const {
    int count = 0;
    for (const Page& page : pages)
        count += int(page.entries.size());
    return count;
}

QByteArray FieldLayout::toBytes() const {
    QJsonArray list;
    for (const Page& page : pages) {
        QJsonArray entries;
        for (const Entry& entry : page.entries) {
            QJsonObject stored{
                {"field", entry.field}, {"caption", entry.caption}, {"width", entry.width}, {"height", entry.height}};
            writeAlign(stored, "halign", entry.across, acrossNames);
            writeAlign(stored, "valign", entry.down, downNames);
            entries.append(stored);
        }
        list.append(QJsonObject{{"caption", page.caption}, {"entries", entries}});
    }
    return QJsonDocument(QJsonObject{{"pages", list}}).toJson(QJsonDocument::Compact);
}

FieldLayout FieldLayout::fromBytes(const QByteArray& bytes) {
    QJsonParseError failure;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &failure);
    if (failure.error != QJsonParseError::NoError || !document.isObject())
        throw Error(failure.errorString());
    FieldLayout layout;
    for (const QJsonValue& page : document.object()["pages"].toArray()) {
        Page& read = layout.pages.emplace_back(Page{page["caption"].toString(), {}});
        for (const QJsonValue& entry : page["entries"].toArray())
            read.entries.push_back({entry["field"].toString(), entry["caption"].toString(), entry["width"].toInt(),
                                    entry["height"].toInt(), readAlign(entry, "halign", acrossNames),
                                    readAlign(entry, "valign", downNames)});
    }
    return layout;
}

int LoadFieldLayoutDesign(const QString& definedTable, FieldLayout& layout) {
    const TupQuery stored("SELECT VERSION, DESIGN FROM KULLANICIALANLARDSGN WHERE TABLOADI = :TABLOADI", definedTable);
    if (stored.IsEmpty() || stored["VERSION"].IsNull())
        return 0;
    const int version = stored["VERSION"].AsInteger();
    if (version != 2 && version != layoutVersion)
        return 0;
    const QByteArray bytes = stored["DESIGN"].AsBytes();
    if (bytes.isEmpty())
        return 1;
    try {
        layout = FieldLayout::fromBytes(bytes);
    } catch (const Error& error) {
        logFailure("ExLdBlb0001 : ", error);
        WriteLog("ExKADesign002 Kullanıcı Form tasarım okuma hatası:" + error.message() + "\r\nLoadRes = -4");
        throw Error("Düzen (Layout) yükleme hatası!\r\n" + error.message());
    }
    return version;
}

void SaveUserFieldDesign(const QString& definedTable, const FieldLayout& layout) {
    try {
        // The stored layout stays as it was unless the new one is stored.
        inTransaction([&] {
            deleteFieldLayout(definedTable);
            db().execute("INSERT INTO KULLANICIALANLARDSGN (TABLOADI, DESIGN, VERSION) VALUES (:T, :D, :V)",
                         definedTable, layout.toBytes(), layoutVersion);
        });
    } catch (const Error& error) {
        WriteLog("Kullanıcı Alanlar Tasarım Kaydetme hatası:" + error.message());
        MsgUyar("Kullanıcı Alanlar Tasarım Kaydetme hatası:" + error.message(), mtError);
        throw Error("ExSvBlb001 : " + error.message());
    }
}

void deleteFieldLayout(const QString& definedTable) {
    db().execute("DELETE FROM KULLANICIALANLARDSGN WHERE TABLOADI = :T", definedTable);
}

FieldLayout arrangeFields(const std::vector<FieldDefinition>& definitions, const FieldLayout& stored) {
    const auto definitionOf = [&](const QString& field) -> const FieldDefinition* {
        for (const FieldDefinition& definition : definitions) {
            if (definition.name.compare(field, Qt::CaseInsensitive) == 0)
                return &definition;
        }
        return nullptr;
    };
    FieldLayout shown;
    std::set<QString> placed;
    for (const FieldLayout::Page& page : stored.pages) {
        FieldLayout::Page& kept = shown.pages.emplace_back(FieldLayout::Page{page.caption, {}});
        for (const FieldLayout::Entry& entry : page.entries) {
            const FieldDefinition* definition = definitionOf(entry.field);
            if (!definition)
                continue;
            if (!placed.insert(definition->name).second) {
                WriteLog(" >>>  Mükerrer veya karşılığ olmayan bileşen [" + entry.field + "] Silindi");
                continue;
            }
            kept.entries.push_back(entry);
            kept.entries.back().field = definition->name;
        }
    }
    for (const FieldDefinition& definition : definitions) {
        if (placed.contains(definition.name))
            continue;
        const QString caption = definition.page.isEmpty() ? QString("Sayfa 1") : definition.page;
        FieldLayout::Page* page = shown.pageNamed(caption);
        if (!page)
            page = &shown.pages.emplace_back(FieldLayout::Page{caption, {}});
        page->entries.push_back({definition.name, definition.caption, 0, 0});
    }
    std::erase_if(shown.pages, [](const FieldLayout::Page& page) { return page.entries.empty(); });
    return shown;
}

} // namespace kavrel::userfields
