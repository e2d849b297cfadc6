#include "core/data/field_copy.h"

#include "core/lookups/definitions.h"
#include "core/numbers/numbers.h"
#include "core/text/text.h"
#include "platform/data/field_places.h"
#include "platform/data/formats.h"

#include <cmath>
#include <memory>

namespace kavrel {
namespace {

template <class Test>
void copyFieldsWhere(DataSet& source, DataSet& target, Test wanted) {
    // Records are copied one at a time between datasets of the same few lists of fields, often made anew each time
    // from the same texts: their fields are paired once for the names of both.
    const std::shared_ptr<const std::vector<int>> targets = placesByName(source, target);
    const quint64 sourceNames = source.namesStamp(), targetNames = target.namesStamp();
    // By position: a change handler may add fields meanwhile, and the fields are then found by name again.
    for (int i = 0; i < source.FieldCount(); ++i) {
        Field& from = *source.Fields()[i];
        const bool unchanged = source.namesStamp() == sourceNames && target.namesStamp() == targetNames;
        const int place = unchanged ? (*targets)[i] : -1;
        if (Field* to =
                unchanged ? (place >= 0 ? target.Fields()[place] : nullptr) : target.FindField(from.FieldName());
            to && wanted(from, *to))
            AssignFieldValue(*to, from);
    }
}

bool holdsText(const Field& field) { return field.isText() || field.DataType == ftMemo; }

bool nameContains(const Field& field, const QString& words) {
    return TextContainsWords(words.toUpper(), field.FieldName().toUpper(), WordMatch::Any);
}

/// What the target takes for `from`, the source's value: a copy reads it once, and a text in place.
Value valueFor(const Field& target, const Field& source, const Value& from) {
    const QString* text = from.getIf<QString>();
    const bool zeroDate = source.DataType == ftDateTime && from.toDouble() == 0;
    const bool blank =
        from.isNull() || (text && text->isEmpty()) || (source.isFraction() && std::isnan(from.toDouble()));
    if (target.isNumber() && (blank || zeroDate))
        return 0;
    if (from.isNull() || zeroDate)
        return source.DataType == ftMemo && holdsText(target) ? Value("") : Null;
    if (target.isText() && target.Size > 0 && holdsText(source)) {
        // A text is shown as it stands; one that fits goes over as it is.
        if (text)
            return text->size() <= target.Size ? from : Value(text->left(target.Size));
        return source.stringOf(from).left(target.Size);
    }
    return from;
}

/// Whether the field's name ends in ID, as those of keys do: asked of each field that a record copies.
bool namesKey(const Field& field) {
    const QString& name = field.FieldName();
    return name.size() >= 2 && name.back() == u'D' && name[name.size() - 2] == u'I';
}

/// Whether `NullsToDefaults` gives the field a value.
bool takesDefault(const Field& field) {
    return field.dataSet().editing() && (field.isNumber() || holdsText(field)) && field.IsNull();
}

void giveDefault(Field& field) {
    const Override defaulting(field.Tag, DefaultingTag);
    field = field.isNumber() ? Value(0) : Value("");
}

/// Whether anyone could see a value that the field holds only until code assigns it again: its own handlers or
/// those of its dataset, or the bound controls and details, which hear nothing while the controls are disabled.
bool passingValueIsSeen(const Field& field) {
    const DataSet& data = field.dataSet();
    return field.OnValidate.assigned() || field.OnChange.assigned() || data.OnFieldChange.assigned() ||
           !data.ControlsDisabled();
}

double numberIn(const QString& text) {
    const QString signedDigits = QString(text).removeIf(
        [](QChar character) { return !character.isDigit() && !QStringView(u",.-").contains(character); });
    const QString digits = RemoveChar(signedDigits, u'-');
    if (text.trimmed().isEmpty())
        return 0;
    const auto number = readNumber(digits);
    if (!number && !IsNumeric(KeepDigitsAndDecimal(digits)))
        throw Error("'" + text + "' geçerli bir sayı değil.");
    const bool negative = signedDigits.startsWith(u'-') || signedDigits.endsWith(u'-');
    return (number ? *number : StrToFloatLocale(digits)) * BoolToSign(!negative);
}

} // namespace

void KarsilikliAlanYaz(DataSet& Kaynak, DataSet& Hedef, const QString& FieldList, bool Degisenler) {
    copyFieldsWhere(Kaynak, Hedef, [&](const Field& from, const Field& to) {
        return !to.ReadOnly && (FieldList.isEmpty() || !FieldList.contains(to.FieldName())) &&
               !(Degisenler && to.value() == from.value());
    });
}

void KarsilikliAlanYazNotCalcKeyFields(DataSet& Kaynak, DataSet& Hedef) {
    const Override filling(Hedef.Tag, TagFilledByCode);
    copyFieldsWhere(Kaynak, Hedef, [](const Field&, const Field&) { return true; });
}

void KarsilikliAlanYazNotCurr(DataSet& Kaynak, DataSet& Hedef) {
    copyFieldsWhere(Kaynak, Hedef, [](const Field& from, const Field&) {
        return !sameName(from.FieldName(), "CURREXC") && !sameName(from.FieldName(), "CURRDATE");
    });
}

bool CopyFieldsContaining(DataSet& source, DataSet& target, const QString& words) {
    if (!target.editing())
        return false;
    for (const Field* from : source.Fields())
        if (Field* to = target.FindField(from->FieldName()); to && nameContains(*from, words))
            *to = *from;
    return true;
}

void AppendAllRecords(DataSet& source, DataSet& target) {
    target.CloseOpen();
    for (DataSet& record : source) {
        target.Append();
        KarsilikliAlanYaz(record, target);
    }
}

void AssignFieldValue(Field& target, Field& source) {
    if (!target.dataSet().editing() && target.FieldKind != fkCalculated)
        return;
    // The default that a null target takes is replaced at once below. When nobody can see it there, the target goes
    // straight to its value, or to its default when that fails: the calculated fields follow the last value anyway.
    bool skipsDefault = false;
    if (bool targetNull = target.IsNull(); !(targetNull && source.IsNull()) && !namesKey(source)) {
        if (takesDefault(source)) {
            giveDefault(source);
            // The source's handlers may have changed the target meanwhile.
            targetNull = target.IsNull();
        }
        const bool defaults = targetNull && target.dataSet().editing() && (target.isNumber() || holdsText(target));
        skipsDefault = defaults && !passingValueIsSeen(target);
        if (defaults && !skipsDefault)
            giveDefault(target);
    }
    const Value value = valueFor(target, source, source.value());
    if (!skipsDefault && value.isNull() && target.IsNull())
        return;
    try {
        target = value;
    } catch (...) {
        if (skipsDefault)
            NullsToDefaults({&target});
        throw;
    }
}

void AssignFieldValueAndPost(Field& target, Field& source) {
    DataSet& data = target.dataSet();
    if (!data.editing())
        data.Edit();
    AssignFieldValue(target, source);
    data.Post();
}

void NullsToDefaults(std::initializer_list<Field*> fields) {
    for (Field* field : fields) {
        if (takesDefault(*field))
            giveDefault(*field);
    }
}

bool TableIsEditMode(const DataSet* data) { return data && data->editing(); }

void RemoveFieldsContaining(DataSet& data, const QString& words) {
    for (Field* field : std::vector(data.Fields()))
        if (nameContains(*field, words))
            data.removeField(*field);
}

Value FieldValueOrDefault(const DataSet& data, const QString& name, const Value& fallback) {
    const Field* field = data.FindField(name);
    return field ? field->value() : fallback;
}

bool GetTypedFieldValue(const DataSet* data, const QString& name, Value& value, const Value& fallback) {
    const Field* field = data ? data->FindField(name) : nullptr;
    if (!field || field->DataType == ftMemo || field->DataType == ftBlob)
        value = fallback;
    else if (field->isText())
        value = field->AsString();
    else if (field->DataType == ftBoolean)
        value = field->AsBoolean();
    else
        value = field->IsNull() && field->isNumber() ? Value(0) : field->value();
    return field != nullptr;
}

double SumMemDataField(const DataSet& data, const QString& fieldName) { return data.sum(fieldName); }

Value StrToFieldValue(const QString& text, FieldType type) {
    if (type == ftBoolean)
        return QStringList{"EVET", "TRUE", "1", "X"}.contains(text.trimmed().toUpper());
    if (type >= ftSmallint && type <= ftLargeint)
        return static_cast<qint64>(numberIn(text));
    if (type >= ftFloat && type <= ftBCD)
        return numberIn(text);
    return text;
}

} // namespace kavrel
