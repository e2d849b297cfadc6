#include "shell/language/language_tables.h"

#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "core/text/text.h"

#include <QFile>

namespace kavrel {
namespace {

constexpr int ComparedLength = 499;
constexpr auto TranslationColumns =
    "ENGLISH, RUSSIA, HUNGARIAN, ROMANIAN, ITALIAN, POLISH, GREEK, GERMAN, BULGARIAN, CZECH";

QString normalised(QString text) { return CollapseSpaces(text.replace("\\n", " ").replace("\\r", " ").trimmed()); }

TextPlace normalised(TextPlace place) {
    place.formName.remove("VovComp");
    place.componentName.remove("VovComp");
    if (place.formName == "TfrmReportClassFast" || place.formName == "TfrmReportScr")
        place.formCode = 0;
    return place;
}

/// What has been read of the two tables, in one language.
class LanguageTables final : public Translator {
public:
    QString TranslateByLanguageFile(const QString& original, const TextPlace& given) override {
        const QString text = normalised(original);
        const TextPlace place = normalised(given);
        if (!db().isOpen() || text.isEmpty() || text == "-" || text == "\"" || place.componentName.isEmpty() ||
            place.formName.isEmpty())
            return original;
        // Kaydex shows its window before it has made the tables.
        if (!db().tableInfo("LANGUAGEFILEINDEX"))
            return original;

        readTexts();
        const QString key = text.left(ComparedLength);
        if (!isRecorded(key, place))
            AddLanguageIndexEntry(key, place);
        const QString translation = translationOf(key, place);
        return translation.isEmpty() || translation == key ? original : translation;
    }

    void forget() { source.clear(); }

private:
    struct Text {
        int id = 0;
        QString translation;
    };
    struct Place {
        QString componentName;
        int item;
        QString text, translation;

        bool is(const TextPlace& place) const {
            return item == place.item && sameName(componentName, place.componentName);
        }
    };

    void readTexts() {
        const QString wanted = QString("%1 %2").arg(db().processId()).arg(session().LangId);
        if (source == wanted)
            return;
        texts.clear();
        places.clear();
        for (const Values& row : db().select("SELECT ID, TURKCE, " + GetLanguageColumn() + " FROM LANGUAGEFILE").rows) {
            Text& text = texts[row[1].toString().left(ComparedLength)];
            text.id = row[0].toInt();
            if (!row[2].toString().isEmpty())
                text.translation = row[2].toString();
        }
        source = wanted;
    }

    const std::vector<Place>& placesOn(const TextPlace& form) {
        const std::pair key{form.formName, form.formCode};
        if (!places.contains(key)) {
            const sql::Result stored =
                db().select("SELECT COMPNAME, ITEMID, TURKCE, " + GetLanguageColumn() +
                                " FROM LANGUAGEFILEINDEX WHERE FORMNAME = :FORMNAME AND TAG = :TAG",
                            form.formName, form.formCode);
            std::vector<Place>& read = places[key];
            for (const Values& row : stored.rows)
                read.push_back({row[0].toString(), row[1].toInt(), row[2].toString(), row[3].toString()});
        }
        return places[key];
    }

    bool isRecorded(const QString& text, const TextPlace& place) {
        return std::ranges::any_of(placesOn(place), [&](const Place& each) {
            return place.formCode == MessageTexts ? each.text == text : each.is(place);
        });
    }

    /// A caption and a hint share one place, so the text must agree as well.
    QString translationOf(const QString& text, const TextPlace& place) {
        const bool anyPlace = place.formCode == MessageTexts || place.item >= 0;
        const auto& known = placesOn(place);
        const auto own = std::ranges::find_if(
            known, [&](const Place& each) { return each.text == text && (anyPlace || each.is(place)); });
        return own != known.end() && !own->translation.isEmpty() ? own->translation : texts.value(text).translation;
    }

    void AddLanguageIndexEntry(const QString& text, const TextPlace& place) {
        // A failure here must not spoil the save whose message is being translated.
        if (InTransaction() || (!texts.contains(text) && session().LangId != LangTurkish))
            return;
        try {
            if (!texts.contains(text))
                addText(text, place.formName);
            addPlace(text, place);
        } catch (const Error&) {
            MsgUyar(QString("%1 - %2 - %3").arg(place.formName).arg(place.formCode).arg(place.componentName));
        }
    }

    void addText(const QString& text, const QString& formName) {
        const int id = GetMaxId("LANGUAGEFILE", "ID");
        db().execute("INSERT INTO LANGUAGEFILE (ID, MENUNAME, TURKCE, ENGLISH, RUSSIA) "
                     "VALUES (:ID, :FORMNAME, :TEXT, :TEXT, :TEXT)",
                     id, formName, text);
        texts[text] = {id, text};
    }

    void addPlace(const QString& text, const TextPlace& place) {
        const int item = place.formCode == MessageTexts ? GetMaxId("LANGUAGEFILEINDEX", "ITEMID") : place.item;
        db().execute(QString(R"(
            INSERT INTO LANGUAGEFILEINDEX (FORMNAME, TAG, COMPNAME, ITEMID, TURKCE, ID, HIDECOL, %1)
            SELECT :FORMNAME, :TAG, :COMPNAME, :ITEMID, :TEXT, ID, 0, %1 FROM LANGUAGEFILE
            WHERE ID = :ID AND NOT EXISTS (SELECT 1 FROM LANGUAGEFILEINDEX
                WHERE FORMNAME = :FORMNAME AND TAG = :TAG AND COMPNAME = :COMPNAME AND ITEMID = :ITEMID))")
                         .arg(TranslationColumns),
                     place.formName, place.formCode, place.componentName, item, text, texts[text].id);
        places[{place.formName, place.formCode}].push_back({place.componentName, item, text, texts[text].translation});
    }

    QString source; ///< the connection and the language of what is held
    QHash<QString, Text> texts;
    std::map<std::pair<QString, int>, std::vector<Place>> places;
};

LanguageTables& tables = translator.connect<LanguageTables>();

QMap<QString, QString> deliveredEnglish() {
    QFile file(":/shell/language/english.tsv");
    file.open(QIODevice::ReadOnly);
    QMap<QString, QString> english;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        english.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    return english;
}

/// Rows of MSGKEY, TURKCE and ENGLISH.
std::vector<Values> missingTexts() {
    QSet<QString> keys, texts;
    for (const Values& row : db().select("SELECT MSGKEY, TURKCE FROM LANGUAGEFILE").rows) {
        keys << row[0].toString().trimmed();
        if (row[0].toString().isEmpty())
            texts << row[1].toString();
    }
    const QMap<QString, QString> english = deliveredEnglish();
    std::vector<Values> missing;
    for (const QString& name : messageNames()) {
        const QString text = GetNamedResourceString(name).value_or(QString());
        if (!text.isEmpty() && !keys.contains(name.trimmed()))
            missing.push_back({name, text, english.value(text)});
    }
    for (const auto& [text, translation] : english.asKeyValueRange()) {
        if (!texts.contains(text))
            missing.push_back({Null, text, translation});
    }
    return missing;
}

} // namespace

void RegisterMessageTexts() {
    if (missingTexts().empty())
        return;
    inTransaction([] {
        // The counter stays locked until the commit: the following ids are ours, and nobody else adds these rows.
        int id = GetMaxId("LANGUAGEFILE", "ID");
        std::vector<Values> rows = missingTexts();
        for (Values& row : rows)
            row.push_back(id++);
        db().insertRows("LANGUAGEFILE", {"MSGKEY", "TURKCE", "ENGLISH", "ID"}, rows);
    });
    forgetTranslations();
}

void forgetTranslations() {
    tables.forget();
    SetLanguage();
}

} // namespace kavrel
