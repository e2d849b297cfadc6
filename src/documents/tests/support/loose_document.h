#pragma once

#include "core/screens/screen_roles.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

namespace kavrel {

/// The header and the lines of an invoice, as a form has them, without the form. The header is being edited.
class LooseDocument : public Component, public DataScreen {
public:
    using Row = CompanyTest::Row;

    explicit LooseDocument(const Row& headerValues = {});

    static void set(DataSet& record, const Row& values);
    /// Starts a line of stock 1, in lira unless the values say otherwise.
    DataSet& startLine(const Row& values);
    void addLine(const Row& values) { startLine(values).Post(); }

    TupMemoryData& header = add<TupMemoryData>("qryMaster");
    TupMemoryData& lines = add<TupMemoryData>("tmpDetail");

    DataSet* masterRecord() const override { return &header; }
    DataSet* lineRecords() const override { return &lines; }
    void SetButtons() override {}
    void SetDataSetControls(bool, const QString&) override {}
    void GetStockBilgi(int, bool) override {}
};

/// The fields ("A;B") of the current record, with "|" between them, and the same for all records.
QString valuesOf(const DataSet& record, const QString& fieldNames);
QStringList rowsOf(const DataSet& data, const QString& fieldNames);

} // namespace kavrel
