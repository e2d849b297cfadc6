#pragma once

#include "platform/data/dataset.h"

namespace kavrel {

struct FieldDef {
    QString name;
    FieldType type;
    int size = 0;
    QString caption = {};
};

/// Records that live only in the program. Closing discards them and keeps the fields.
class TupMemoryData : public DataSet {
public:
    TupMemoryData() = default;
    /// Opens at once, with these fields.
    explicit TupMemoryData(const std::vector<FieldDef>& definitions);

    TupMemoryData& with(const std::vector<FieldDef>& definitions);

    /// Takes the fields of `model` when they are first needed, beside those declared here.
    TupMemoryData& like(DataSet& model);
    void describe() override;

    /// Replaces the records by those of `source`, field by name, without events and without moving `source`.
    /// A table without fields takes those of `source`.
    void LoadFromDataSet(DataSet& source);

    /// The values of the records that show, for `LoadRows` to put back in place of the records of that time.
    std::vector<Values> rowValues() const;
    void LoadRows(const std::vector<Values>& rows); ///< without events

    /// Removes all records, without events.
    void EmptyTable();

private:
    void load() override;

    Watched<DataSet> model;
    DataSet* loading = nullptr;
    const std::vector<Values>* loadingRows = nullptr;
};

/// The records and fields of a dataset as an XML rowset, and back.
QByteArray saveRowset(DataSet& data);
void loadRowset(TupMemoryData& data, const QByteArray& xml);

} // namespace kavrel
