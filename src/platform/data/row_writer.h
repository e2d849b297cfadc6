#pragma once

#include "platform/data/query.h"

#include <optional>

namespace kavrel {

/// What a field of a query told its writer when the writer was made.
struct RowWriterSource {
    const Field* field;
    QString baseTable, baseColumn;
    TFieldKind kind;
    bool autoIncrement;
};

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

    /// Whether the query would give a new writer the same columns: the same fields, read from the same columns of
    /// the same table. A writer that fits serves a new reading of the query once it has forgotten the rows.
    bool fits() const;
    /// Drops the keys found among the rows read, and the batch, as a new reading of the query does.
    void forgetRows();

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

    using Writes = std::vector<Write>;

    void submit(Write write);
    void perform(const Write& write);
    Writes::const_iterator deletionsAlongWith(Writes::const_iterator first) const;
    void deleteTogether(Writes::const_iterator first, Writes::const_iterator last);
    void insert(const ColumnValues& row);
    void fitToColumns();
    void identify(Write& write);
    void findHiddenKeys();
    void followKeyChange(const ColumnValues& set);

    using Source = RowWriterSource;

    TupQuery& query;
    quint64 fieldsStamp;
    QString updateTable, sqlText;
    std::vector<Source> sources;
    std::shared_ptr<const sql::TableInfo> table;
    QString tableName;
    std::vector<Field*> stored, key;
    Field* identity = nullptr;

    std::vector<char> filledColumns;              ///< which of the stored fields the last record inserted filled
    std::optional<QStringList> filledColumnNames; ///< their columns
    QStringList insertColumns;                    ///< of the last record inserted alone
    QString insertText;                           ///< its statement
    std::optional<std::map<Bookmark, Values>> hiddenKeys;
    Writes batch;
};

} // namespace kavrel
