#pragma once

#include "platform/data/query.h"

namespace kavrel {

/// Until the end of the scope, the queries take their master's values as their parameters without reading their rows
/// again: for when the caller knows that the rows they hold are still those stored.
class KeptDetailRows {
public:
    explicit KeptDetailRows(std::vector<TupQuery*> queries);
    KeptDetailRows(const KeptDetailRows&) = delete;
    KeptDetailRows& operator=(const KeptDetailRows&) = delete;
    ~KeptDetailRows();

    /// Ends the scope early, and reads those queries whose parameters have changed since it began.
    void readChanged();

    /// Ends the scope early, for queries that held no rows: one statement asks which of them have rows stored under
    /// their present parameters, and only those are read. The others stay empty, as reading them would leave them.
    /// The readings `alongside`, which the caller runs next, go to the server with the question.
    void readThoseWithRows(const std::vector<sql::Connection::Batch>& alongside = {});

private:
    void release();

    std::vector<std::pair<TupQuery*, Values>> queries;
};

} // namespace kavrel
