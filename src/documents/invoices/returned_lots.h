#pragma once

#include <QStringList>

#include <vector>

/// The lots of a return dispatch's lines: a line of a stock that follows lots takes back the lots of the dispatch line
/// that it returns, as far as its quantity goes, where those that it names do not add up to it.
namespace kavrel {

struct DocumentDraft;
class DataSet;
class Record;

struct ReturnedLots {
    std::vector<Record> lots; ///< the draft's, with the lines refilled
    /// Of each line whose lots still do not add up: its place, its quantity, its lots' and its stock's name.
    QStringList unmatched;

    /// The refusal that a return of unmatched lines gets, with the list; empty where every line adds up.
    QString refusal() const;
};

/// The lots of the draft's return dispatch, of its lines as `lines` holds them.
ReturnedLots returnedLots(const DocumentDraft& draft, const std::vector<Record>& lines);

/// Whether the company has the return dispatches of the form take back what their dispatches delivered.
bool returnsReopenDispatches(const DocumentDraft& draft);

} // namespace kavrel
