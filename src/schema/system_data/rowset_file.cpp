#include "schema/system_data/rowset_file.h"

#include "platform/data/column_types.h"
#include "platform/data/memory_data.h"

namespace kavrel::schema {

Rowset readRowset(const QByteArray& xml) {
    TupMemoryData data;
    loadRowset(data, xml);
    Rowset rowset{{}, std::vector<Values>(data.rowCount())};
    for (const Field* field : data.Fields()) {
        rowset.columns << field->FieldName();
        for (int row = 0; row < data.rowCount(); ++row)
            rowset.rows[row].push_back(data.valueAt(row, *field));
    }
    return rowset;
}

QByteArray writeRowset(const sql::Result& result) {
    std::vector<FieldDef> fields;
    for (const sql::Column& column : result.columns)
        fields.push_back({column.name, fieldTypeOf(column), column.size});
    TupMemoryData data(fields);
    for (const Values& row : result.rows) {
        data.Append();
        for (size_t i = 0; i < row.size(); ++i)
            data[fields[i].name] = row[i];
        data.Post();
    }
    return saveRowset(data);
}

} // namespace kavrel::schema
