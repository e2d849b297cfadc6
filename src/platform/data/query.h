#pragma once

#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/os/owned_part.h"

#include <optional>
#include <unordered_map>

namespace kavrel {

class RowWriter;

/// The rows of a T-SQL text. Any result can be edited: changes go to one table, at each post and delete.
///
///     TupQuery stock("SELECT * FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID", companyId, id); // open
///
/// Before a post, null texts become empty, null numbers 0 (but those that a new record's writer leaves to the table:
/// `leaveToTable`), and texts are cut to their column's size.
/// On a form with a form code, or with a `LogTag`, each change is written to the change log.
class TupQuery : public DataSet, private DataObserver {
public:
    TupQuery();

    /// Opens at once.
    template <class... Parameters>
    explicit TupQuery(const QString& text, const Parameters&... values) : TupQuery() {
        SQL = text;
        open(values...);
    }
    ~TupQuery() override;

    /// Read at each opening, requery and execution.
    QString SQL;
    TupQuery& sql(const QString& text);

    /// Requeries whenever `master` moves, with its fields as the like-named parameters, which also fill new records.
    TupQuery& detailOf(DataSet& master);
    void detachFromMaster();
    DataSet* master() const { return masterData; }
    /// While true, the master's values become the parameters without a reading: for a caller who knows that the rows
    /// held are those stored under the new values, such as none under the key of a record that is not stored yet.
    bool KeepsRowsWithMaster = false;

    // Parameters keep their values, by name, when the text changes.
    QStringList ParamNames() const;
    int ParamCount() const { return static_cast<int>(ParamNames().size()); }
    bool hasParam(QAnyStringView name) const;
    Value& ParamByName(QAnyStringView name); ///< raises when the text has none of this name
    void setParams(const Values& values);    ///< in the order of `ParamNames`; raises for too few

    /// Opens or requeries, with these parameter values when any are given.
    template <class... Parameters>
    TupQuery& open(const Parameters&... values) {
        return openWith({Value(values)...});
    }
    TupQuery& openWith(const Values& values);
    void HGDBSetParameters(const Values& values);
    /// The text and values that `openWith(values)` reads by, for `sql::Connection::readAhead`. Takes the values as
    /// `openWith` would.
    std::pair<QString, Values> readingWith(const Values& values);

    /// Reads the rows again and moves to the first; opens a closed query.
    void Requery();
    /// Reads the rows again and returns to the record with the same key.
    void Refresh();
    /// Runs the text as a command and answers the rows affected.
    int ExecSQL();

    /// A record or rows that another writer has just stored, taken as the store holds them, without writing or
    /// reading them. By column, as `Record::of` gives them; a column that the query lacks is passed over.
    using StoredRow = std::vector<std::pair<QString, Value>>;
    /// Ends the edit of the current record as a post would end it: its data fields take the values that `stored`
    /// gives them, and it stays among the rows. Nothing is written, logged or read, and no handler of the post runs;
    /// the bound controls hear of the values and of the state as after a post.
    void keepAsStored(const StoredRow& stored = {});
    /// Takes `rows` as the rows stored under the present parameters (of a detail, its master's values), as reading
    /// them would leave the query, the first current; a data field that a row does not give is null. They stand in
    /// the order of the text's ORDER BY where it names plain columns, and otherwise as given. A record that is being
    /// edited is given up first. Nothing is read, and the query is told as after `Requery`; a closed one that had its
    /// columns, as a reading that lost its connection leaves it, opens with them. Answers whether the rows
    /// stand as they were given.
    bool keepRowsAsStored(const std::vector<StoredRow>& rows);
    /// The same with the rows of another dataset, by its like-named data fields. A field that names a parameter that
    /// the master gives takes the master's value where the row leaves it null, as a new record of the query does.
    /// With `toKeepAgain`, the query remembers what it kept for `keepKeptRowsAgain`, unless a row took a master's
    /// value: a caller that keeps the same rows again gives them without those.
    bool keepRowsAsStored(const DataSet& rows, bool toKeepAgain = false);
    /// Keeps again the rows that the last `keepRowsAsStored(rows, true)` kept, as keeping the same rows again would,
    /// without converting them again, while the query holds them as it left them: nothing edited, added, removed or
    /// read since. Answers what that keep answered; nothing, with nothing done, where the rows are no longer as kept.
    std::optional<bool> keepKeptRowsAgain();

    /// Opens a closed query that holds no rows, such as `SELECT * FROM T WHERE 0 = 1`, with the columns that the
    /// connection's catalogue gives its text, so that nothing is sent or observed; a text whose columns it cannot
    /// tell without the server is opened as ever. For a query that only takes new rows to write.
    void openWithoutRows();
    /// Reads the columns of a closed query, unless those of the last description serve: its text has changed only
    /// in its WHERE or ORDER BY, or not at all.
    void describe() override;
    /// Of the last description or opening, in their order.
    const QStringList& columnNames() const { return columnNames_; }

    /// The table that takes the changes. When empty, the one that most of the columns come from.
    QString UpdateTable;

    /// Holds posts and deletes back until `UpdateBatch`, which writes all of them or none, new rows in sets.
    bool BatchUpdates = false;
    void UpdateBatch();
    void CancelBatch();

    /// While set, a post keeps the record among the rows as a memory table keeps it: nothing is written or logged,
    /// and its nulls stay. For a query of new rows that are completed in steps, and written and logged once they are
    /// complete: `postHeldRows` then posts each row, from the first, as the new record that it is.
    bool HoldsPosts = false;
    void postHeldRows();

    /// Of the new record being edited: the fields that its writer leaves to the table. Those still null as the record
    /// is posted stay null, so that its insert leaves their columns out and the server gives each its default, or
    /// NULL, as an INSERT without them does; the nulls of the other fields are made empty or 0, as every post makes
    /// them. For a writer whose records name only some of the columns. Held by the record until it is posted.
    using FieldsLeftToTable = std::shared_ptr<const std::vector<const Field*>>;
    void leaveToTable(FieldsLeftToTable fields);

    /// When set, a new row of a table without an identity goes to the server with the next statement of the open
    /// transaction, or with its commit, in that exchange, and this hears of its refusal there, once the row was taken
    /// back; the transaction goes on. For rows that nothing reads back. Outside a transaction a row is written at
    /// once, and a refusal told the same way. So do the new rows of `UpdateBatch` when the batch holds nothing else,
    /// but their refusal leaves the transaction failed inside `sql::UnguardedStatements`, as their own statement's
    /// would: this raises it, as that statement would have raised it.
    std::function<void(const sql::SqlError&)> insertsWithNextStatement;

    bool NoLogs = false;
    /// The form code that the change log files the query's changes under when no form with a code owns it: a
    /// document written on a screen's behalf. 0 logs nothing then.
    int LogTag = 0;
    /// The table that the change log names for the query's changes; empty for the one that its text reads.
    QString LogTable;
    bool AutoDisconnect = false; ///< a lost connection fires `OnConnectionLost` and closes the connection
    Event<TupQuery&, const Error&> OnConnectionLost;
    bool IsConnectionLosted(const Error& error);
    void CloseConnectionInternal();

    sql::Connection* Connection = nullptr; ///< null for the thread's own
    sql::Connection& connection() const { return Connection ? *Connection : db(); }

private:
    friend class RowWriter;

    void load() override;
    void beforePost() override;
    void beforeDelete() override;
    void initRecord() override;
    void storeRecord() override;
    void eraseRecord() override;

    void dataChanged(DataObserver::Change change, Field* field) override;
    void flushEdit() override;
    void dataSetDestroyed() override { masterData = nullptr; }

    sql::Outcome run(const QString& text);
    const QStringList& scannedParamNames() const;                   ///< of the present text
    const std::vector<std::pair<QString, bool>>& orderedBy() const; ///< `orderColumns` of the present text
    Value& parameter(QAnyStringView name);                          ///< of a name that the text has
    Values parameterValues();
    bool takeMasterValues(); ///< whether a parameter's value changed
    void readDetailsAhead(const sql::Result& read, const std::vector<Field*>& columns);
    std::vector<Field*> bindColumns(const std::vector<sql::Column>& columns);
    RowWriter& writer();

    DataSet* masterData = nullptr;
    std::vector<TupQuery*> details_; ///< those whose master this is
    std::vector<std::pair<QString, std::unique_ptr<Value>>> parameters;
    mutable QString scannedText;
    mutable QStringList scannedNames;
    mutable QString orderedText;
    mutable std::vector<std::pair<QString, bool>> orderedColumns;
    QString describedText;
    QStringList columnNames_;
    QStringList givenColumnNames_; ///< by the statement, before they were made distinct
    quint64 boundStamp_ = 0;       ///< of the fields after the columns were last bound
    OwnedPart<RowWriter> rowWriter;
    bool writerUnchecked_ = false; ///< the rows were read again since it last wrote
    /// What `load` takes instead of a reading, by slot, while `keepRowsAsStored` runs.
    std::vector<Values>* keptRows_ = nullptr;
    /// Of the last `keepRowsAsStored` that is to be kept again: its rows by slot, the revision that it left, and what
    /// it answered.
    struct LastKept {
        std::vector<Values> rows;
        quint64 revision = 0;
        bool asGiven = true;
    };
    std::optional<LastKept> lastKept_;
    std::unordered_map<Bookmark, FieldsLeftToTable> leftToTable_; ///< by new record
    int slotCount() const;
    std::vector<char> leftToTableOfCurrent();
    /// Takes the rows by slot as the stored ones, in the text's order: the end of `keepRowsAsStored`.
    bool keepRows(std::vector<Values>& kept, bool toKeepAgain);
    void requireColumnsToKeep() const;
};

/// The first table after FROM in a text; empty when there is none.
QString GetTableNameFromSQL(const QString& text);

} // namespace kavrel
