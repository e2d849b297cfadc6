#include "forms/base/key_lookups.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/select_text.h"
#include "core/log/log.h"
#include "core/lookups/definitions.h"
#include "forms/base/data_form.h"
#include "forms/base/form_rules.h"

namespace kavrel {

struct KeyLookups::Key {
    Event<Field&> ownHandlers;
    /// The record that was shown last, and its key.
    TupQuery shown;
    Value shownKey;
};

namespace {

bool isKey(const Field& field) {
    return sameName(field.KeyFields, field.FieldName()) && !lookupDefinition(field).tablename.trimmed().isEmpty();
}

/// With the key itself.
std::vector<Field*> dependentsOf(const Field& key) {
    std::vector<Field*> dependents;
    for (Field* field : key.dataSet().Fields()) {
        // Most fields have no key: they are passed over without comparing names.
        if (field == &key || (!field->KeyFields.isEmpty() && sameName(field->KeyFields, key.FieldName())))
            dependents.push_back(field);
    }
    return dependents;
}

/// One lookup of the record behind a key field.
class RecordFinder {
public:
    explicit RecordFinder(Field& key) : key(key), definition(lookupDefinition(key)) {
        if (definition.tablename.trimmed().isEmpty())
            throw Error(key.dataSet().Name + key.FieldName() + " Bağlı Tablo Yok");
    }

    /// What a field takes of the record: a column, or "expression AS name".
    QString sourceOf(const Field& field) const {
        if (!field.LookupResultField.isEmpty())
            return field.LookupResultField;
        return definition.isValueList() ? definition.name.section('_', 0, 0) : field.FieldName();
    }

    Field& valueFor(const Field& field, TupQuery& record) const {
        return record[sourceOf(field).section(" AS ", -1).trimmed()];
    }

    /// Opens `record` on the row that `field` names, and answers whether there is one.
    bool find(TupQuery& record, const Field& field, const QString& filter) const {
        const QString text = field.AsString();
        if (text.isEmpty() || (text == "0" && field.isNumber() && !sameName(definition.tablename, "VE_PSTOPCAUSE")))
            return false;
        return select(record, allOf({sourceOf(field).section(" AS ", 0, 0) + " = :VALUE", filter}), field.value());
    }

    bool findByBarcode(TupQuery& record, const QString& barcode, const QString& filter) const {
        const QString ofBarcode =
            "STOCKID IN (SELECT STOCKID FROM STOCKBARCODES WHERE " + CompanyCond() + " AND BARCODE = :VALUE)";
        return select(record, allOf({ofBarcode, CompanyCond(), filter}), barcode);
    }

    /// The rows that the user may choose. A stored record may keep a card that has been closed since.
    QString choosable() const {
        static const QStringList cards{"STOCKID", "ACTID", "CASHID", "ACCID", "PROJECTID", "WORKERID", "EXPREVID"};
        const bool keepsCard = cards.contains(key.LookupKeyFields) && key.dataSet().State() != dsInsert;
        return allOf(
            {keepsCard ? QString() : definition.baglialanlar, GetAcilisSorgusu(definition.tablename.trimmed())});
    }

private:
    bool select(TupQuery& record, const QString& condition, const Value& value) const {
        QStringList columns;
        for (const Field* field : dependentsOf(key))
            columns << sourceOf(*field);
        columns.removeDuplicates();
        const QString scope = definition.perPeriod()    ? CompanyPeriodCond()
                              : definition.perCompany() ? CompanyCond()
                                                        : QString();
        record.SQL = "SELECT TOP 1 " + columns.join(',') + " FROM " + definition.tablename + " (NOLOCK) WHERE " +
                     allOf({condition, scope});
        return !record.open(value).IsEmpty();
    }

    Field& key;
    const LookupDefinition definition;
};

void takeGradeOfBarcode(DataSet& row, const QString& barcode) {
    if (!row.has("GRADEID"))
        return;
    TupQuery grade("SELECT GRADEID, GRADENAME FROM VE_STOCKBARCODES WHERE " + CompanyCond() + " AND BARCODE = :BARCODE",
                   barcode);
    row.copyRecordFrom(grade);
}

void clearDependent(Field& field) {
    const Value empty = field.isNumber() ? field.converted(0) : Null;
    if (field.FieldName() != "CURRCODE" && field.value() != empty)
        field = empty;
}

} // namespace

KeyLookups::KeyLookups(TfrmupDBForm& form) : form(form) {}

KeyLookups::~KeyLookups() = default;

void KeyLookups::wire(Field& field) {
    const bool isCurrency = field.FieldName() == "CURRCODE" || field.FieldName() == "CURRDATE";
    if (keys.contains(&field) || !(isCurrency || isKey(field)))
        return;
    Key& key = *(keys[&field] = std::make_unique<Key>());
    key.ownHandlers.takeHandlersOf(field.OnChange);
    if (isCurrency) {
        field.OnChange += [this, &key](Field& changed) {
            form.OnDovizFieldChange(changed);
            key.ownHandlers(changed);
        };
    } else {
        field.OnChange += [this](Field& changed) { form.OnKeyFieldChange(changed); };
    }
}

void KeyLookups::lookUp(Field& changed) {
    if (OnLookUpKeyFieldChange)
        return;
    Field& key = keyFieldOf(changed);
    try {
        const Override running(OnLookUpKeyFieldChange, true);
        const Override filling(key.dataSet().Tag, TagFilledByCode);
        fill(key, changed);
    } catch (const Error& error) {
        logFailure("ExLookFieldCh002 : ", error);
    }
    if (const auto wired = keys.find(&key); wired != keys.end())
        wired->second->ownHandlers(key);
}

void KeyLookups::fill(Field& key, Field& changed) {
    const RecordFinder finder(key);
    const QString typed = changed.AsString();
    TupQuery record;
    bool found = finder.find(record, changed, allOf({finder.choosable(), GetOriginWhere(changed)}));
    const bool triesBarcode = !found && !typed.isEmpty() && finder.sourceOf(changed) == "STOCKNO";
    if (triesBarcode)
        found = finder.findByBarcode(record, typed, finder.choosable());

    for (Field* field : dependentsOf(key)) {
        if (!found)
            clearDependent(*field);
        // An incoming e-invoice states its own VAT rate.
        else if (field->FieldName() == "VAT" && form.Owner() && hasRule(form.Owner()->Tag, FormRule::KeepsStatedRates))
            continue;
        else if (Field& source = finder.valueFor(*field, record); source.AsString() != field->AsString())
            AssignFieldValue(*field, source);
    }
    if (found && triesBarcode)
        takeGradeOfBarcode(key.dataSet(), typed);
}

void KeyLookups::showGivenKeys(DataSet& data) {
    if (OnLookUpKeyFieldChange)
        return;
    for (Field* given : data.Fields()) {
        Field& field = *given;
        if (!keys.contains(given) || !isKey(field) || field.AsString().isEmpty() || field.AsString() == "0")
            continue;
        std::vector<Field*> shown = dependentsOf(field);
        std::erase_if(
            shown, [&](const Field* dependent) { return dependent == &field || dependent->FieldKind == fkCalculated; });
        if (shown.empty() || std::ranges::any_of(shown, [](const Field* dependent) {
                return !dependent->AsString().isEmpty() && dependent->AsString() != "0";
            }))
            continue;
        try {
            const Override running(OnLookUpKeyFieldChange, true);
            const Override filling(data.Tag, TagFilledByCode);
            const RecordFinder finder(field);
            TupQuery record;
            if (!finder.find(record, field, allOf({finder.choosable(), GetOriginWhere(field)})))
                continue;
            for (Field* dependent : shown)
                if (Field& source = finder.valueFor(*dependent, record); source.AsString() != dependent->AsString())
                    AssignFieldValue(*dependent, source);
        } catch (const Error& error) {
            logFailure("ExLookFieldCh002 : ", error);
        }
    }
}

void KeyLookups::refreshShownFields(DataSet& data) {
    if (OnLookUpKeyFieldChange)
        return;
    // This runs with each calculation of the record. The fields that show what a key finds are calculated ones that
    // name their key, a few among all: they are gathered once, and each key looks among them alone.
    std::vector<Field*> showing;
    for (Field* field : data.Fields()) {
        if (field->FieldKind == fkCalculated && !field->KeyFields.isEmpty())
            showing.push_back(field);
    }
    // Most records have none, and then no key has anything to show.
    if (showing.empty())
        return;
    for (Field* field : data.Fields()) {
        const auto wired = keys.find(field);
        if (wired == keys.end() || field->KeyFields.isEmpty())
            continue;
        std::vector<Field*> shown;
        for (Field* dependent : showing) {
            if (dependent == field || sameName(dependent->KeyFields, field->FieldName()))
                shown.push_back(dependent);
        }
        if (shown.empty())
            continue;

        Key& key = *wired->second;
        try {
            const RecordFinder finder(*field);
            if (std::exchange(key.shownKey, field->value()) != field->value() && !finder.find(key.shown, *field, {}))
                key.shown.Close();
            for (Field* dependent : shown)
                *dependent = key.shown.IsEmpty() ? Null : finder.valueFor(*dependent, key.shown).value();
        } catch (const Error& error) {
            logFailure("ExLookFieldCh002 : ", error);
        }
    }
}

} // namespace kavrel
