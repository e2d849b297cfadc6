// The fields of a dataset: finding, declaring and assigning them.
#include "platform/data/dataset.h"

#include "platform/data/calculated_changes.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <optional>

namespace kavrel {
namespace {

/// Whether the calculation that an assignment runs changed a field that is not a calculated one.
struct CalculationWatch {
    const DataSet* data = nullptr;
    bool changedStored = false;
};

thread_local CalculationWatch* watchedCalculation = nullptr;
thread_local bool calculatedChangedWithField = false;

constexpr quint64 Lower = 0x2020202020202020ull, High = 0x8080808080808080ull;

quint64 load8(const uchar* units) {
    quint64 word;
    std::memcpy(&word, units, 8);
    return word;
}

quint64 load4(const uchar* units) {
    quint32 word;
    std::memcpy(&word, units, 4);
    return word;
}

/// The last one to seven bytes of a name in one word, read without a byte past its end.
quint64 lastBytes(const uchar* units, qsizetype count) {
    if (count >= 4)
        return load4(units) | load4(units + count - 4) << (8 * (count - 4));
    return quint64(units[0]) | quint64(units[count / 2]) << (8 * (count / 2)) |
           quint64(units[count - 1]) << (8 * (count - 1));
}

/// Hashes a name's ASCII units without their case, eight at a time.
class NameHasher {
public:
    void mix(quint64 word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    /// The last one to seven units, in a word.
    void mixLast(quint64 word, qsizetype count) { mix(word | Lower >> (64 - 8 * count)); }
    uint result() const { return static_cast<uint>(hash ^ (hash >> 29)); }

private:
    quint64 hash = 0x9E3779B97F4A7C15ull;
};

/// Every unit here is ASCII.
uint hashAscii(const uchar* units, qsizetype count) {
    NameHasher hasher;
    for (; count >= 8; units += 8, count -= 8)
        hasher.mix(load8(units) | Lower);
    if (count > 0)
        hasher.mixLast(lastBytes(units, count), count);
    return hasher.result();
}

constexpr quint64 WideHigh = 0xFF80FF80FF80FF80ull;

/// Four UTF-16 units below 0x80 as four bytes.
quint64 narrowed(const char16_t* units) {
    quint64 four;
    std::memcpy(&four, units, 8);
    four = (four | (four >> 8)) & 0x0000FFFF0000FFFFull;
    return (four | (four >> 16)) & 0x00000000FFFFFFFFull;
}

/// The hash of a name in UTF-16 that is ASCII, as `hashAscii` gives it for its bytes; none when it is not ASCII.
std::optional<uint> hashAsciiWide(const char16_t* units, qsizetype count) {
    NameHasher hasher;
    quint64 seen = 0;
    for (; count >= 8; units += 8, count -= 8) {
        quint64 first, second;
        std::memcpy(&first, units, 8);
        std::memcpy(&second, units + 4, 8);
        seen |= first | second;
        hasher.mix(narrowed(units) | narrowed(units + 4) << 32 | Lower);
    }
    if (count >= 4) {
        quint64 first, last;
        std::memcpy(&first, units, 8);
        std::memcpy(&last, units + count - 4, 8);
        seen |= first | last;
        hasher.mixLast(narrowed(units) | narrowed(units + count - 4) << (8 * (count - 4)), count);
    } else if (count > 0) {
        const quint64 middle = units[count / 2], last = units[count - 1];
        seen |= units[0] | middle | last;
        hasher.mixLast(units[0] | middle << (8 * (count / 2)) | last << (8 * (count - 1)), count);
    }
    if (seen & WideHigh)
        return std::nullopt;
    return hasher.result();
}

/// How a name is hashed: by its ASCII units alone, so that the hash is the same in every encoding.
struct NameHash {
    uint hash;
    bool ascii; ///< every unit of the name is ASCII
};

NameHash hashName(QAnyStringView name) {
    const qsizetype size = name.size();
    if (name.size_bytes() == size) {
        const auto* bytes = static_cast<const uchar*>(name.data());
        quint64 seen = 0;
        qsizetype place = 0;
        for (; place + 8 <= size; place += 8)
            seen |= load8(bytes + place);
        if (place < size)
            seen |= lastBytes(bytes + place, size - place);
        if ((seen & High) == 0)
            return {hashAscii(bytes, size), true};
    } else if (const auto hash = hashAsciiWide(static_cast<const char16_t*>(name.data()), size)) {
        return {*hash, true};
    }
    // Outside ASCII: its ASCII units alone.
    std::vector<uchar> units;
    units.reserve(size);
    name.visit([&](auto given) {
        for (const auto unit : given) {
            uint code;
            if constexpr (sizeof(unit) == 1)
                code = static_cast<uchar>(unit);
            else
                code = unit.unicode();
            if (code < 0x80)
                units.push_back(static_cast<uchar>(code));
        }
    });
    return {hashAscii(units.data(), std::ssize(units)), false};
}

/// Whether `count` bytes, read as Latin-1, are the units of `own`, which has as many.
bool sameUnits(const uchar* bytes, const QString& own, qsizetype count) {
    const auto* wide = reinterpret_cast<const char16_t*>(own.constData());
    qsizetype place = 0;
    for (; place + 4 <= count; place += 4) {
        quint64 four = load4(bytes + place), units;
        four = (four | four << 16) & 0x0000FFFF0000FFFFull;
        four = (four | four << 8) & 0x00FF00FF00FF00FFull;
        std::memcpy(&units, wide + place, 8);
        if (four != units)
            return false;
    }
    for (; place < count; ++place) {
        if (bytes[place] != wide[place])
            return false;
    }
    return true;
}

/// Whether `count` bytes of two places are the same, read without a byte past their end.
bool sameBytes(const uchar* left, const uchar* right, qsizetype count) {
    qsizetype place = 0;
    for (; place + 8 <= count; place += 8) {
        if (load8(left + place) != load8(right + place))
            return false;
    }
    return place == count || lastBytes(left + place, count - place) == lastBytes(right + place, count - place);
}

/// Whether the name is spelled exactly as `own`. A name in UTF-8 is, only when it is ASCII: its bytes above ASCII
/// are no characters of their own.
bool spelledAs(QAnyStringView name, bool ascii, const QString& own) {
    const qsizetype count = name.size();
    if (count != own.size())
        return false;
    if (name.size_bytes() != count)
        return std::memcmp(name.data(), own.constData(), count * 2) == 0;
    const bool utf8 = name.visit([](auto given) { return std::is_same_v<decltype(given), QUtf8StringView>; });
    return (ascii || !utf8) && sameUnits(static_cast<const uchar*>(name.data()), own, count);
}

} // namespace

/// An open hash table of a dataset's fields by name: hash and place. The datasets whose fields bear the same names in
/// the same order share one, and take their fields' names from it, so that the places found for a name serve them
/// all, and a name read from one of their fields lies where it lay in the others.
struct DataSet::FieldIndex {
    quint64 serial = 0;                      ///< never the same for two
    std::vector<std::pair<uint, int>> table; ///< place + 1; 0 is free
    QStringList names; ///< by place, of one that is shared; empty while it serves one dataset, which may add to it
    quint64 namesKey = 0;
};

namespace {

quint64 nextIndexSerial() {
    static std::atomic<quint64> last = 0;
    return ++last;
}

/// What a thread found last in the indexes, by where the name lay and as it read then: a dataset made anew finds the
/// places that another of the same names found before it, without hashing the names again.
struct FoundPlace {
    quint64 index; ///< the serial of the index
    const void* data;
    int size, bytes;
    int place; ///< -1: there is none
    uchar units[28];
};
/// A save alone finds some two thousand names in the datasets that it makes.
constexpr size_t FoundPlaces = 8192;
// The library is loaded with the program, so its thread's own data lies at a fixed place.
[[gnu::tls_model("initial-exec")]] thread_local std::unique_ptr<FoundPlace[]> foundPlaces;

} // namespace

Field* DataSet::FindField(QAnyStringView name) const {
    if (!fieldIndex)
        return nullptr;
    // Most names come from the program's own texts, which stay where they are: a name that lies where one lay before
    // and reads as it did then has the answer that it had, while the fields stay the same. Those texts lie a few
    // bytes apart, so the answer's place is taken from all the bits of the address.
    const auto where = reinterpret_cast<quintptr>(name.data());
    const qsizetype bytes = name.size_bytes();
    const quint64 mixed = (where ^ quintptr(bytes) << 48) * 0x9E3779B97F4A7C15ull;
    const size_t kept = mixed >> (64 - std::countr_zero(FoundNames));
    FoundName* found = nullptr;
    if (foundNames) {
        found = &foundNames[kept];
        if (found->data == name.data() && found->size == name.size() && found->bytes == bytes &&
            sameBytes(found->units, static_cast<const uchar*>(name.data()), bytes))
            return found->field;
    }
    // Kept only for a name that fits and, in one byte a unit, is ASCII, which reads the same in UTF-8 and Latin-1.
    const bool keepable = bytes <= qsizetype(sizeof(FoundPlace::units));
    const FieldIndex& index = *fieldIndex;
    if (!foundPlaces) [[unlikely]]
        foundPlaces = std::make_unique<FoundPlace[]>(FoundPlaces);
    FoundPlace& place = foundPlaces[((mixed ^ index.serial * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull) >>
                                    (64 - std::countr_zero(FoundPlaces))];
    Field* field = nullptr;
    bool ascii = true;
    if (keepable && place.index == index.serial && place.data == name.data() && place.size == name.size() &&
        place.bytes == bytes && sameBytes(place.units, static_cast<const uchar*>(name.data()), bytes)) {
        field = place.place >= 0 ? fields[place.place] : nullptr;
    } else {
        const NameHash named = hashName(name);
        ascii = named.ascii;
        int at = -1;
        const size_t mask = index.table.size() - 1;
        for (size_t slot = named.hash & mask; index.table[slot].second; slot = (slot + 1) & mask) {
            Field* candidate = fields[index.table[slot].second - 1];
            if (index.table[slot].first == named.hash &&
                (spelledAs(name, ascii, candidate->fieldName) || sameName(name, candidate->fieldName))) {
                field = candidate;
                at = index.table[slot].second - 1;
                break;
            }
        }
        if (keepable && (ascii || bytes != name.size())) {
            place.index = index.serial;
            place.data = name.data();
            place.size = int(name.size());
            place.bytes = int(bytes);
            place.place = at;
            std::memcpy(place.units, name.data(), bytes);
        }
    }
    if (keepable && (ascii || bytes != name.size())) {
        if (!foundNames) {
            foundNames = std::make_unique<FoundName[]>(FoundNames);
            found = &foundNames[kept];
        }
        found->data = name.data();
        found->size = name.size();
        found->bytes = bytes;
        found->field = field;
        std::memcpy(found->units, name.data(), bytes);
    }
    return field;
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

namespace {

/// Puts the field's place into the first free slot from its hash's: the table always has one.
void placeInIndex(std::vector<std::pair<uint, int>>& table, int place, uint hash) {
    const size_t mask = table.size() - 1;
    size_t slot = hash & mask;
    while (table[slot].second)
        slot = (slot + 1) & mask;
    table[slot] = {hash, place + 1};
}

quint64 nextFieldsStamp() {
    static std::atomic<quint64> lastStamp = 0;
    return ++lastStamp;
}

/// What the caches of fields rely on besides their names: their types, sizes and kinds, and where a field is looked
/// up.
quint64 signatureOf(const std::vector<Field*>& fields) {
    quint64 hash = 0x9E3779B97F4A7C15ull ^ fields.size();
    const auto mix = [&](quint64 word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    };
    for (const Field* field : fields) {
        mix(quint64(field->DataType) | quint64(field->FieldKind) << 8 | quint64(quint32(field->Size)) << 32);
        if (field->FieldKind == fkLookup) {
            mix(reinterpret_cast<quintptr>(field->LookupDataSet));
            mix(qHash(field->KeyFields) ^ qHash(field->LookupKeyFields) << 1 ^ qHash(field->LookupResultField) << 2);
        }
    }
    return hash;
}

} // namespace

/// The indexes of the lists of names that the thread's datasets opened with, so that those made anew share them.
class SharedFieldIndexes {
public:
    using Index = DataSet::FieldIndex;

    std::shared_ptr<Index> of(const std::vector<Field*>& fields) {
        // Found by the names' lengths and a few of their letters, and then compared whole: a list met again is
        // neither hashed nor built anew.
        quint64 key = 0x9E3779B97F4A7C15ull ^ fields.size();
        for (const Field* field : fields) {
            const QString& name = field->FieldName();
            const qsizetype size = name.size();
            key = (key ^
                   (quint64(size) | (size ? quint64(name[0].unicode()) << 16 | quint64(name[size - 1].unicode()) << 32 |
                                                quint64(name[size / 2].unicode()) << 48
                                          : 0))) *
                  0xFF51AFD7ED558CCDull;
            key ^= key >> 29;
        }
        auto& bucket = byKey[key & (Buckets - 1)];
        for (const std::shared_ptr<Index>& index : bucket) {
            if (index->namesKey == key && sameNames(*index, fields))
                return index;
        }
        auto index = built(fields);
        index->namesKey = key;
        index->names.reserve(qsizetype(fields.size()));
        for (const Field* field : fields)
            index->names.push_back(field->FieldName());
        // A program opens a few hundred lists of fields; past that, those kept are dropped.
        if (++count > MostKept) {
            for (auto& each : byKey)
                each.clear();
            count = 1;
        }
        bucket.push_back(index);
        return index;
    }

    static std::shared_ptr<Index> built(const std::vector<Field*>& fields) {
        auto index = std::make_shared<Index>();
        index->serial = nextIndexSerial();
        index->table.assign(std::bit_ceil(fields.size() * 2 + 2), {});
        for (size_t place = 0; place < fields.size(); ++place)
            placeInIndex(index->table, int(place), hashName(fields[place]->FieldName()).hash);
        return index;
    }

private:
    static bool sameNames(const Index& index, const std::vector<Field*>& fields) {
        if (index.names.size() != qsizetype(fields.size()))
            return false;
        for (size_t place = 0; place < fields.size(); ++place) {
            if (index.names[qsizetype(place)] != fields[place]->FieldName())
                return false;
        }
        return true;
    }

    static constexpr size_t Buckets = 256, MostKept = 512;
    std::array<std::vector<std::shared_ptr<Index>>, Buckets> byKey;
    size_t count = 0;
};

void DataSet::indexFields(bool shared) {
    foundNames.reset();
    fieldListStamp = nextFieldsStamp();
    fieldsSignature = 0; // worked out at the opening, once the fields have their types
    makeFieldIndex(shared);
}

void DataSet::shareFieldIndex() {
    if (fieldIndex && fieldIndex->names.isEmpty() && !fields.empty()) {
        foundNames.reset();
        makeFieldIndex(true);
    }
}

void DataSet::makeFieldIndex(bool shared) {
    if (shared) {
        thread_local SharedFieldIndexes indexes;
        fieldIndex = indexes.of(fields);
        // The names as the index holds them: one text for all the datasets that share it.
        for (size_t place = 0; place < fields.size(); ++place)
            fields[place]->fieldName = fieldIndex->names[qsizetype(place)];
    } else {
        fieldIndex = SharedFieldIndexes::built(fields);
    }
    fieldNamesStamp = fieldIndex->serial;
}

void DataSet::settleFieldsStamp() {
    if (const quint64 signature = signatureOf(fields); signature != fieldsSignature) {
        fieldsSignature = signature;
        fieldListStamp = nextFieldsStamp();
    }
}

void DataSet::renewFieldsStamp() { fieldListStamp = nextFieldsStamp(); }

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
    const bool retyped = type != ftUnknown && (field->DataType != type || field->Size != size);
    if (type != ftUnknown) {
        field->DataType = type;
        field->Size = size;
    }
    if (!isNew) {
        if (retyped)
            renewFieldsStamp();
        return *field;
    }
    // A field added at the end joins the index where the table keeps room for it, as building it anew would place it
    // too; the names found before, which may have missed it, are forgotten. An index that others share stays as it
    // is: a dataset that is given the same field after each opening, as a save gives the one that it makes anew, finds
    // the index of the longer list among those shared.
    if (!fieldIndex || !fieldIndex->names.isEmpty() || fields.size() * 2 + 2 > fieldIndex->table.size()) {
        const bool shared = fieldIndex && !fieldIndex->names.isEmpty();
        indexFields(shared);
        if (Active())
            notify(Change::Layout);
        return *field;
    }
    foundNames.reset();
    fieldListStamp = nextFieldsStamp();
    fieldsSignature = 0;
    // The index's serial changes with its names, so that no place found before is taken for this one.
    fieldIndex->serial = nextIndexSerial();
    fieldNamesStamp = fieldIndex->serial;
    placeInIndex(fieldIndex->table, int(fields.size()) - 1, hashName(field->fieldName).hash);
    if (Active())
        notify(Change::Layout);
    return *field;
}

Field& DataSet::calculated(const QString& name, FieldType type, int size) {
    Field& field = declare(name, type, size);
    if (field.FieldKind != fkCalculated)
        renewFieldsStamp();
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
    // Only a field that an earlier query had is brought back; those added here join the fields at the end, so they
    // are not searched for each one that follows.
    const bool hasFormerFields = ownedFields.size() > fields.size();
    std::vector<Field*> added;
    bool retyped = false;
    for (const Field* original : source.fields) {
        Field* field = FindField(original->fieldName);
        if (!field) {
            field = added.emplace_back(
                hasFormerFields
                    ? &makeField(original->fieldName)
                    : ownedFields
                          .emplace_back(new Field(*this, original->fieldName, static_cast<int>(ownedFields.size())))
                          .get());
            static_cast<FieldProperties&>(*field) = *original;
            field->Tag = original->Tag;
            field->declared = true;
        } else if (field->DataType == ftUnknown && original->DataType != ftUnknown) {
            field->DataType = original->DataType;
            field->Size = original->Size;
            retyped = true;
        }
    }
    if (added.empty()) {
        if (retyped)
            renewFieldsStamp();
        return;
    }
    fields.insert(fields.end(), added.begin(), added.end());
    indexFields(true);
    if (Active())
        notify(Change::Layout);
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
    indexFields(true);
    return columns;
}

namespace {

/// Puts a value into its slot of a record, which is first made as long as the dataset's fields where it is shorter.
/// It is `store`, put in place in the assignment, which every field's value goes through.
[[gnu::always_inline]] inline void put(DataRecord& record, size_t fieldCount, int slot, Value&& value) {
    if (slot >= static_cast<int>(record.values.size())) [[unlikely]]
        record.values.resize(fieldCount);
    record.values[slot] = std::move(value);
}

} // namespace

void DataSet::store(const Field& field, Value&& value) {
    put(*current, ownedFields.size(), field.slot, std::move(value));
}

bool calculatedFieldsChangedWithIt() { return calculatedChangedWithField; }

void DataSet::assignField(Field& field, Value value, bool byUser) {
    const auto keep = [&](Value&& kept) { put(*current, ownedFields.size(), field.slot, std::move(kept)); };
    if (calculating) {
        const Value& held = current->at(field.slot);
        const bool differs = held.kind() != value.kind() || held != value;
        calculationChanged |= differs;
        if (differs && field.FieldKind != fkCalculated) {
            if (CalculationWatch* watch = watchedCalculation; watch && watch->data == this)
                watch->changedStored = true;
        }
        return keep(std::move(value));
    }
    if (field.FieldKind == fkCalculated && current && !editing())
        return keep(std::move(value));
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
        keep(std::move(value));
        try {
            field.OnValidate(field);
        } catch (...) {
            if (editing())
                keep(std::move(previous));
            throw;
        }
    } else {
        keep(std::move(value));
    }
    modified = true;
    if (unseen && current) {
        // What `notify` does while the controls are disabled, as they are here.
        calculationPending |= OnCalcFields.assigned();
        ++revisionCount;
        missedChange = true;
        missedMoveOnly = false;
        return;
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

const Value& DataSet::lookedUpAt(int row, const Field& field) const {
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

void DataSet::takeRowOf(const DataSet& source, int row) {
    if (!editing())
        throw Error(QString("%1: düzenlenen bir kayıt yok.").arg(Name));
    const size_t count = std::min(fields.size(), source.fields.size());
    // The row's record is found once; each value is assigned in its slot, without a copy between.
    const Record* from = row >= 0 && row < source.rowCount() ? source.visible[row] : nullptr;
    Values& into = current->values;
    for (size_t place = 0; place < count; ++place) {
        const Field* field = fields[place];
        if (field->AutoIncrement)
            continue;
        if (field->slot >= static_cast<int>(into.size())) [[unlikely]]
            into.resize(ownedFields.size());
        const Field& theirs = *source.fields[place];
        const bool looksUp = theirs.FieldKind == fkLookup && theirs.LookupDataSet;
        into[field->slot] = from && !looksUp ? from->at(theirs.slot) : source.valueAt(row, theirs);
    }
    modified = true;
    notify(Change::Values);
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

bool DataSet::editAgain(Bookmark record, bool isNew, const Values& original, Values typed) {
    requireOpen();
    const int row = rowOf(record);
    if (editing() || row < 0)
        return false;
    const bool moves = row != currentRow();
    setCursor(row);
    if (moves)
        notify(Change::Position);
    beforeEdit = isNew ? Record{} : Record{record, original};
    current->values = std::move(typed);
    setState(isNew ? dsInsert : dsEdit);
    modified = true;
    notify(Change::Values);
    return true;
}

} // namespace kavrel
