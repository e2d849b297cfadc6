// The fields of a dataset: finding, declaring and assigning them.
#include "platform/data/dataset.h"

#include "platform/data/calculated_changes.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace kavrel {
namespace {

/// Whether the calculation that an assignment runs changed a field that is not a calculated one.
struct CalculationWatch {
    const DataSet* data = nullptr;
    bool changedStored = false;
};

thread_local CalculationWatch* watchedCalculation = nullptr;
thread_local bool calculatedChangedWithField = false;

/// Eight units of a name at a time, of the ASCII ones only and without their case, so that the hash is the same in
/// every encoding. Units past the end count as zero.
class AsciiWords {
public:
    explicit AsciiWords(QAnyStringView name) : name(name) {}

    /// False after the last word.
    bool next(quint64& word) {
        word = 0;
        int filled = 0;
        while (filled < 8 && place < name.size()) {
            if (name.size_bytes() == name.size())
                filled = takeBytes(static_cast<const uchar*>(name.data()), word, filled);
            else
                filled = takeUnits(static_cast<const char16_t*>(name.data()), word, filled);
        }
        return filled > 0;
    }

private:
    static constexpr quint64 Lower = 0x2020202020202020ull, High = 0x8080808080808080ull;

    int takeBytes(const uchar* units, quint64& word, int filled) {
        if (filled == 0 && place + 8 <= name.size()) {
            quint64 eight;
            std::memcpy(&eight, units + place, 8);
            if ((eight & High) == 0) {
                place += 8;
                word = eight | Lower;
                return 8;
            }
        }
        return takeOne(units[place++], word, filled);
    }

    int takeUnits(const char16_t* units, quint64& word, int filled) {
        if ((filled == 0 || filled == 4) && place + 4 <= name.size()) {
            quint64 four;
            std::memcpy(&four, units + place, 8);
            if ((four & 0xFF80FF80FF80FF80ull) == 0) {
                four = (four | (four >> 8)) & 0x0000FFFF0000FFFFull;
                four = (four | (four >> 16)) & 0x00000000FFFFFFFFull;
                place += 4;
                word |= (four | (Lower >> 32)) << (8 * filled);
                return filled + 4;
            }
        }
        return takeOne(units[place++], word, filled);
    }

    static int takeOne(uint unit, quint64& word, int filled) {
        if (unit >= 0x80)
            return filled;
        word |= quint64(unit | 0x20) << (8 * filled);
        return filled + 1;
    }

    QAnyStringView name;
    qsizetype place = 0;
};

uint hashName(QAnyStringView name) {
    quint64 hash = 0x9E3779B97F4A7C15ull;
    AsciiWords words(name);
    for (quint64 word; words.next(word);) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    return static_cast<uint>(hash ^ (hash >> 29));
}

/// The usual case, a name spelled exactly as the field's, is settled without folding anything.
bool namesField(QAnyStringView name, const QString& fieldName) {
    const bool exactly = name.size() == fieldName.size() && name.visit([&](auto given) {
        if constexpr (std::is_same_v<decltype(given), QUtf8StringView>) {
            // Its bytes above ASCII are no characters of their own.
            const QStringView own = fieldName;
            return std::ranges::equal(given, own, [](char unit, QChar character) {
                return static_cast<uchar>(unit) < 0x80 && character == QLatin1Char(unit);
            });
        } else {
            return QStringView(fieldName) == given;
        }
    });
    return exactly || sameName(name, fieldName);
}

} // namespace

Field* DataSet::FindField(QAnyStringView name) const {
    if (fieldIndex.empty())
        return nullptr;
    const uint hash = hashName(name);
    const size_t mask = fieldIndex.size() - 1;
    for (size_t place = hash & mask; fieldIndex[place].second; place = (place + 1) & mask) {
        const auto& [fieldHash, field] = fieldIndex[place];
        if (fieldHash == hash && namesField(name, field->fieldName))
            return field;
    }
    return nullptr;
}

Field& DataSet::FieldByName(QAnyStringView name) {
    Field* field = FindField(name);
    if (!field && !Active()) {
        describe();
        field = FindField(name);
    }
    if (!field)
        throw Error(QString("%1: '%2' alanı bulunamadı.").arg(Name.isEmpty() ? ClassName() : Name, name.toString()));
    return *field;
}

Field& KeptField::get() {
    // A field is destroyed only when it is removed or all are cleared, and either gives the fields a new stamp.
    if (!field || stamp != data.fieldsStamp()) {
        field = &data.FieldByName(name);
        stamp = data.fieldsStamp();
    }
    return *field;
}

void DataSet::indexFields() {
    static std::atomic<quint64> lastStamp = 0;
    fieldListStamp = ++lastStamp;
    fieldIndex.assign(std::bit_ceil(fields.size() * 2 + 2), {});
    const size_t mask = fieldIndex.size() - 1;
    for (Field* field : fields) {
        const uint hash = hashName(field->fieldName);
        size_t place = hash & mask;
        while (fieldIndex[place].second)
            place = (place + 1) & mask;
        fieldIndex[place] = {hash, field};
    }
}

void DataSet::fieldsChanged() {
    indexFields();
    if (Active())
        notify(Change::Layout);
}

/// Brings back the field of this name that an earlier query had, so that references to it stay good.
Field& DataSet::makeField(const QString& name) {
    if (ownedFields.size() > fields.size()) {
        for (const auto& field : ownedFields) {
            if (field && field->fieldName.size() == name.size() && sameName(field->fieldName, name))
                return *field;
        }
    }
    return *ownedFields.emplace_back(new Field(*this, name, static_cast<int>(ownedFields.size())));
}

Field& DataSet::declare(const QString& name, FieldType type, int size) {
    Field* field = FindField(name);
    const bool isNew = !field;
    if (isNew)
        field = fields.emplace_back(&makeField(name));
    field->declared = true;
    if (type != ftUnknown) {
        field->DataType = type;
        field->Size = size;
    }
    if (isNew)
        fieldsChanged();
    return *field;
}

Field& DataSet::calculated(const QString& name, FieldType type, int size) {
    Field& field = declare(name, type, size);
    field.FieldKind = fkCalculated;
    return field;
}

void DataSet::removeField(Field& field) {
    const auto removed = std::move(ownedFields[field.slot]);
    std::erase(fields, &field);
    fieldsChanged();
}

void DataSet::renameField(Field& field, const QString& name) {
    if (field.DisplayLabel == field.fieldName)
        field.DisplayLabel = name;
    field.fieldName = name;
    fieldsChanged();
}

void DataSet::clearFields() {
    Close();
    const auto removed = std::exchange(ownedFields, {});
    fields.clear();
    indexFields();
    notify(Change::Layout);
}

void DataSet::copyFieldsFrom(DataSet& source) {
    source.describe();
    std::vector<Field*> added;
    for (const Field* original : source.fields) {
        Field* field = FindField(original->fieldName);
        if (!field) {
            field = added.emplace_back(&makeField(original->fieldName));
            static_cast<FieldProperties&>(*field) = *original;
            field->Tag = original->Tag;
            field->declared = true;
        } else if (field->DataType == ftUnknown) {
            field->DataType = original->DataType;
            field->Size = original->Size;
        }
    }
    fields.insert(fields.end(), added.begin(), added.end());
    fieldsChanged();
}

std::vector<Field*> DataSet::useColumns(const QStringList& names) {
    const bool unchanged =
        names.size() <= FieldCount() &&
        std::equal(names.begin(), names.end(), fields.begin(),
                   [](const QString& name, const Field* field) { return name == field->fieldName; }) &&
        std::all_of(fields.begin() + names.size(), fields.end(), [](Field* field) { return field->declared; });
    if (unchanged)
        return {fields.begin(), fields.begin() + names.size()};

    const bool hasFormerFields = ownedFields.size() > fields.size();
    std::vector<Field*> columns;
    for (const QString& name : names) {
        Field* field = FindField(name);
        if (!field && hasFormerFields)
            field = &makeField(name);
        else if (!field)
            field = ownedFields.emplace_back(new Field(*this, name, static_cast<int>(ownedFields.size()))).get();
        field->fieldName = name;
        columns.push_back(field);
    }
    for (Field* field : std::exchange(fields, columns)) {
        if (field->declared && std::ranges::find(columns, field) == columns.end())
            fields.push_back(field);
    }
    indexFields();
    return columns;
}

void DataSet::store(const Field& field, Value value) {
    if (field.slot >= static_cast<int>(current->values.size()))
        current->values.resize(ownedFields.size());
    current->values[field.slot] = std::move(value);
}

bool calculatedFieldsChangedWithIt() { return calculatedChangedWithField; }

void DataSet::assignField(Field& field, Value value, bool byUser) {
    if (calculating) {
        const Value& held = current->at(field.slot);
        const bool differs = held.kind() != value.kind() || held != value;
        calculationChanged |= differs;
        if (differs && field.FieldKind != fkCalculated) {
            if (CalculationWatch* watch = watchedCalculation; watch && watch->data == this)
                watch->changedStored = true;
        }
        return store(field, std::move(value));
    }
    if (field.FieldKind == fkCalculated && current && !editing())
        return store(field, std::move(value));
    if (!editing())
        throw Error(QString("%1: kayıt düzenlenmezken '%2' alanına değer verilemez.").arg(Name, field.fieldName));

    const Override origin(field.userIsEditing, byUser);
    const bool unseen = deferringCalculation > 0 && ControlsDisabled() && !field.OnValidate.assigned() &&
                        !field.OnChange.assigned() && !OnFieldChange.assigned();
    if (!unseen)
        settleCalculation();
    // What the field held is kept only for a handler that may refuse the new value.
    if (field.OnValidate.assigned()) {
        Value previous = field.value();
        store(field, std::move(value));
        try {
            field.OnValidate(field);
        } catch (...) {
            if (editing())
                store(field, std::move(previous));
            throw;
        }
    } else {
        store(field, std::move(value));
    }
    modified = true;
    if (unseen && current) {
        calculationPending |= OnCalcFields.assigned();
        return notify(Change::Values, nullptr);
    }
    // The bound controls hear of this field alone unless the calculation changed other fields than calculated ones:
    // a header of a hundred edits would otherwise show itself again for each of its fields that code assigns. A
    // change of one field thus comes with those of the calculated fields: a control that shows one takes it again at
    // any field's change, and a detail that one feeds asks whether they changed with it.
    CalculationWatch watch{this};
    bool calculatedChanged = false;
    if (current && OnCalcFields.assigned()) {
        const Override watching(watchedCalculation, &watch);
        calculatedChanged = calculate(*current);
    }
    if (calculatedChanged && !watch.changedStored) {
        const Override telling(calculatedChangedWithField, true);
        notify(Change::Values, &field);
    } else {
        notify(Change::Values, calculatedChanged ? nullptr : &field);
    }
    field.OnChange(field);
    OnFieldChange(field);
}

void DataSet::settleCalculation() {
    if (std::exchange(calculationPending, false) && current && editing())
        calculate(*current);
}

bool DataSet::calculate(Record& record) {
    if (!OnCalcFields.assigned())
        return false;
    const Override target(current, &record);
    const Override busy(calculating, true);
    const Override changes(calculationChanged, false);
    OnCalcFields(*this);
    return calculationChanged;
}

const Value& DataSet::valueAt(int row, const Field& field) const {
    if (row < 0 || row >= rowCount())
        return Null;
    if (field.FieldKind != fkLookup || !field.LookupDataSet)
        return visible[row]->at(field.slot);

    Values keys;
    for (const QString& key : splitNames(field.KeyFields))
        keys.push_back(visible[row]->at((*this)[key].slot));
    DataSet& list = *field.LookupDataSet;
    field.lookedUp =
        list.Active() ? list.valueAt(list.findRow(field.LookupKeyFields, keys), list[field.LookupResultField]) : Null;
    return field.lookedUp;
}

double DataSet::sum(QAnyStringView fieldName) const {
    const Field& field = (*this)[fieldName];
    long double total = 0;
    for (int row = 0; row < rowCount(); ++row)
        total += valueAt(row, field).toDouble();
    return static_cast<double>(total);
}

void DataSet::copyRecordFrom(const DataSet& source, const QStringList& except) {
    for (const Field* original : source.fields) {
        Field* field = FindField(original->fieldName);
        if (field && field->FieldKind == fkData && original->InUpdate &&
            !except.contains(field->fieldName, Qt::CaseInsensitive))
            *field = original->value();
    }
}

Values DataSet::snapshot() const { return current ? current->values : Values(); }

void DataSet::restore(const Values& snapshot) {
    Edit();
    current->values = snapshot;
    modified = true;
    notify(Change::Values);
}

void DataSet::takeStored(const std::vector<std::pair<Field*, Value>>& values) {
    requireOpen();
    if (editing() || !current || IsEmpty())
        throw Error(QString("%1: düzenlenen ya da olmayan kayda okunmuş değer verilemez.").arg(Name));
    std::vector<Field*> changed;
    for (const auto& [field, value] : values) {
        const Value& held = current->at(field->slot);
        if (held.kind() == value.kind() && held == value)
            continue;
        store(*field, value);
        changed.push_back(field);
    }
    if (changed.empty())
        return;
    if (calculate(*current))
        return notify(Change::Values, nullptr);
    for (Field* field : changed)
        notify(Change::Values, field);
}

Values DataSet::snapshotBeforeEdit() const { return state == dsEdit ? beforeEdit.values : Values(); }

bool DataSet::editAgain(Bookmark record, bool isNew, const Values& original, const Values& typed) {
    requireOpen();
    const int row = rowOf(record);
    if (editing() || row < 0)
        return false;
    const bool moves = row != currentRow();
    setCursor(row);
    if (moves)
        notify(Change::Position);
    beforeEdit = isNew ? Record{} : Record{record, original};
    current->values = typed;
    setState(isNew ? dsInsert : dsEdit);
    modified = true;
    notify(Change::Values);
    return true;
}

} // namespace kavrel
