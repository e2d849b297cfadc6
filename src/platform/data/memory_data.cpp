#include "platform/data/memory_data.h"

namespace kavrel {

TupMemoryData::TupMemoryData(const std::vector<FieldDef>& definitions) {
    with(definitions);
    Open();
}

TupMemoryData& TupMemoryData::with(const std::vector<FieldDef>& definitions) {
    for (const FieldDef& definition : definitions) {
        Field& field = declare(definition.name, definition.type, definition.size);
        if (!definition.caption.isEmpty())
            field.DisplayLabel = definition.caption;
    }
    return *this;
}

TupMemoryData& TupMemoryData::like(DataSet& newModel) {
    model = &newModel;
    return *this;
}

void TupMemoryData::describe() {
    if (!model)
        return;
    copyFieldsFrom(*model);
    model = nullptr;
}

void TupMemoryData::LoadFromDataSet(DataSet& source) {
    describe();
    if (FieldCount() == 0)
        copyFieldsFrom(source);
    const Override from(loading, &source);
    reload();
}

void TupMemoryData::EmptyTable() {
    if (Active())
        reload();
}

void TupMemoryData::load() {
    describe();
    if (!loading)
        return;

    std::vector<std::pair<const Field*, const Field*>> pairs;
    int slots = 0;
    for (const Field* field : Fields()) {
        slots = std::max(slots, slotOf(*field) + 1);
        if (const Field* original = loading->FindField(field->FieldName()))
            pairs.emplace_back(field, original);
    }
    for (int row = 0; row < loading->rowCount(); ++row) {
        Values values(slots);
        for (const auto& [field, original] : pairs) {
            const Value& value = loading->valueAt(row, *original);
            values[slotOf(*field)] = field->DataType == original->DataType ? value : field->converted(value);
        }
        addRecord(std::move(values));
    }
}

} // namespace kavrel
