#pragma once

#include "platform/data/query.h"

namespace kavrel {

/// Writes the changes of a query's records into its table, at once or as a batch.
class RowWriter {
public:
    /// Raises when the query has no table to write to.
    explicit RowWriter(TupQuery& query);

    void insertCurrent();
    void updateCurrent();
    void deleteCurrent();

    bool hasBatch() const { return !batch.empty(); }
    void writeBatch();

    /// The fields that hold the table's whole key; empty when the query does not select it.
    const std::vector<Field*>& keyFields() const { return key; }

private:
    struct ColumnValues {
        QStringList columns;
        Values values;
        void add(const QString& column, const Value& value);
    };

    /// An insert has no `where`, a delete no `set`.
    struct Write {
        enum Kind { Insert, Update, Delete } kind;
        ColumnValues set, where;
        bool byKey = true;
    };

    void submit(Write write);
    void perform(const Write& write);
    void insert(const ColumnValues& row);
    void fitToColumns();
    void identify(Write& write);
    void findHiddenKeys();
    void followKeyChange(const ColumnValues& set);

    TupQuery& query;
    std::shared_ptr<const sql::TableInfo> table;
    QString tableName;
    std::vector<Field*> stored, key;
    Field* identity = nullptr;

    std::optional<std::map<Bookmark, Values>> hiddenKeys;
    std::vector<Write> batch;
};

} // namespace kavrel
