#include "core/messages/captions.h"

#include "core/messages/translation.h"
#include "platform/data/database.h"

#include <optional>

namespace kavrel {
namespace {

struct Title {
    QString name;
    QString shortName;
    QString caption;
    QString description;
};

/// The rows of one table of captions, by either name in capitals.
struct Titles {
    QHash<QString, Title> byName;
    QHash<QString, Title> byShortName;
};

std::optional<Titles> TurkceKolonNames;
std::optional<Titles> TurkceTableNames;
QHash<QString, QString> gridViewCaptions;

/// Nothing while there is no such table to read, so that the next use tries again.
std::optional<Titles> readTitles(const QString& table, const QString& select) {
    if (!db().isOpen() || !db().tableInfo(table))
        return std::nullopt;
    Titles titles;
    const sql::Result result = db().select(select);
    // Backwards, so that the first of two rows with one name is the one that stays.
    for (auto row = result.rows.rbegin(); row != result.rows.rend(); ++row) {
        const Title title{(*row)[0].toString(), (*row)[1].toString(), (*row)[2].toString(), (*row)[3].toString()};
        titles.byName.insert(title.name.toUpper(), title);
        if (!title.shortName.isEmpty())
            titles.byShortName.insert(title.shortName.toUpper(), title);
    }
    return titles;
}

const Titles& loaded(const std::optional<Titles>& titles, void (*load)()) {
    static const Titles none;
    if (!titles)
        load();
    return titles ? *titles : none;
}

const Titles& columns() { return loaded(TurkceKolonNames, LoadTurkceKolonNames); }

Title tableTitle(const QString& tableOrView) {
    constexpr int PrefixLength = 3;
    const Titles& tables = loaded(TurkceTableNames, LoadTurkceTableNames);
    const QString name = tableOrView.toUpper();
    if (!name.startsWith("VT_"))
        return tables.byName.value(name.startsWith("VE_") ? name.mid(PrefixLength) : name);
    Title title = tables.byShortName.value(name.mid(PrefixLength));
    title.shortName = title.name;
    return title;
}

} // namespace

QString GetFieldTitle(const QString& fieldName) {
    const QString title = findFieldTitle(fieldName);
    return title.isEmpty() ? fieldName : title;
}

QString findFieldTitle(const QString& fieldName) {
    const QString key = fieldName.toUpper();
    QString caption = columns().byShortName.value(key, columns().byName.value(key)).caption;
    if (caption.isEmpty())
        caption = gridViewCaptions.value(key);
    return TranslateText(caption, "TfrmFinansLib", 0, -1, "FN" + fieldName);
}

QString GetColumnShortName(const QString& fieldName) {
    const QString shortName = columns().byName.value(fieldName.toUpper()).shortName;
    return shortName.isEmpty() ? fieldName : shortName;
}

QString GetTableShortName(const QString& TableAdi) { return tableTitle(TableAdi).shortName; }

QString GetTableCaption(const QString& TableAdi) { return tableTitle(TableAdi).caption; }

QString GetTableDesc(const QString& TableAdi) { return tableTitle(TableAdi).description; }

void LoadTurkceKolonNames() {
    TurkceKolonNames = readTitles("GLBFIELDTITLES", "SELECT FIELDNAME, SHORTNAME, CAPTION, '' FROM GLBFIELDTITLES");
}

void LoadTurkceTableNames() {
    TurkceTableNames = readTitles(
        "GLBTABLEDESC", "SELECT TABLENAME, SHORTNAME, CAPTION, DESCRIPTION FROM GLBTABLEDESC ORDER BY LANGID");
}

void forgetCaptions() {
    TurkceKolonNames.reset();
    TurkceTableNames.reset();
    gridViewCaptions.clear();
}

void setGridViewCaptions(QHash<QString, QString> captions) { gridViewCaptions = std::move(captions); }

} // namespace kavrel
