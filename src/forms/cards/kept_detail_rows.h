#pragma once

#include "platform/data/query.h"

#include <functional>
#include <optional>
#include <set>

namespace kavrel {

/// Until the end of the scope, the queries take their master's values as their parameters without reading their rows
/// again: for when the caller knows that the rows they hold are still those stored.
class KeptDetailRows {
public:
    /// `readsChanged`: the scope ends in `readChanged`, which compares the parameters with those that they have now.
    explicit KeptDetailRows(std::vector<TupQuery*> queries, bool readsChanged = false);
    KeptDetailRows(const KeptDetailRows&) = delete;
    KeptDetailRows& operator=(const KeptDetailRows&) = delete;
    ~KeptDetailRows();

    /// Ends the scope early, and reads those queries whose parameters have changed since it began; all of them,
    /// unless it was made to read what changed.
    void readChanged();

    /// Ends the scope early, for queries that held no rows: one statement asks which of them have rows stored under
    /// their present parameters, and only those are read. The others stay empty, as reading them would leave them.
    /// The readings `alongside`, which the caller runs next, go to the server with the question.
    void readThoseWithRows(const std::vector<sql::Connection::Batch>& alongside = {});

    /// What `readThoseWithRows` will send once the queries have taken the values that `master` holds now: for a
    /// caller that reads the master again and sends these with its reading.
    std::vector<sql::Connection::Batch> readingsWithValuesOf(const DataSet& master) const;

private:
    /// The question, the queries that it asks about, those read whatever it answers, and the readings that go to the
    /// server with it, for the parameters' values that `valueOf` gives.
    struct Asking {
        QString text;
        Values parameters;
        std::vector<TupQuery*> asked;
        std::set<TupQuery*> toRead;
        std::vector<sql::Connection::Batch> readings;
    };
    using ValueOf = std::function<Value(TupQuery&, const QString&)>;
    Asking asking(const ValueOf& valueOf) const;
    void release();

    /// With the parameters that they had as the scope began, when it reads what changed.
    std::vector<std::pair<TupQuery*, std::optional<Values>>> queries;
};

} // namespace kavrel
