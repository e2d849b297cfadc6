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

std::vector<Values> TupMemoryData::rowValues() const {
    int slots = 0;
    bool inSlotOrder = true;
    for (size_t place = 0; place < Fields().size(); ++place) {
        slots = std::max(slots, slotOf(*Fields()[place]) + 1);
        inSlotOrder &= slotOf(*Fields()[place]) == static_cast<int>(place);
    }
    std::vector<Values> rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        // Where each field's slot is its place, as in a table whose fields were never rearranged, each value is made
        // in its slot as a copy, without a null first.
        if (inSlotOrder) {
            Values& values = rows.emplace_back();
            values.reserve(slots);
            for (const Field* field : Fields())
                values.push_back(valueAt(row, *field));
            continue;
        }
        Values& values = rows.emplace_back(slots);
        for (const Field* field : Fields())
            values[slotOf(*field)] = valueAt(row, *field);
    }
    return rows;
}

void TupMemoryData::LoadRows(const std::vector<Values>& rows) {
    describe();
    const Override from(loadingRows, &rows);
    reload();
}

void TupMemoryData::EmptyTable() {
    if (Active())
        reload();
}

void TupMemoryData::load() {
    describe();
    if (loadingRows) {
        for (const Values& row : *loadingRows)
            addRecord(row);
        return;
    }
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
