#pragma once

#include "platform/os/owned_part.h"
#include "platform/sql/connection.h"
#include "stock/library/line_rows.h"

#include <optional>

namespace kavrel {

class TfrmFISCLASS;
class TupQuery;

/// What the lots and the serial numbers of a document have in common: rows in memory that hang on its lines.
class LineAttachments {
public:
    /// Of the current line, as are the next two.
    bool lineHasAny() const;
    void dropThoseOfLine();
    /// Those that are left over from a stock that the line had before.
    void dropThoseOfOtherStocks();
    /// What `loadStored` would read now; none when it reads nothing.
    std::optional<sql::Connection::Batch> storedReading(bool keepsRows) const;

protected:
    /// `storedRows` selects the rows of the documents whose kinds are "%1" and whose key is :ID, from the table A.
    LineAttachments(TfrmFISCLASS& slip, TupMemoryData& rows, QString storedRows);
    ~LineAttachments();

    int itemNo() const;
    /// Replaces the rows by the document's stored ones. With `keepsRows`, for a caller who knows that nothing has
    /// written them since, leaves the rows of the last reading of this document while nothing has changed or moved
    /// them in memory.
    void loadStored(bool keepsRows);
    /// Whether the line was taken over from a dispatch, which has moved its goods already.
    bool isFromDispatch(int itemNo) const;
    /// Fills a table with that dispatch's rows for the current line.
    void loadFromDispatch(TupMemoryData& shown, StockSide side) const;
    /// Makes each of a line's rows of one side current in turn.
    void forEachOfLine(int itemNo, StockSide side, const std::function<void()>& visit);
    /// Appends a movement of the document with the values of the current row, and leaves it to be posted.
    void beginMovement(DataSet& movements, StockSide side) const;

    TfrmFISCLASS& slip;
    TupMemoryData& rows;

private:
    struct Reading {
        int document;
        Value period;
        quint64 revision;
        int row;
    };
    bool holdsLastReading() const;
    /// The text of `storedRows` for this kind of document and the company.
    const QString& storedText() const;

    const QString storedRows;
    std::optional<Reading> lastReading;
    /// Reads the stored rows: kept, so that each reading finds the fields of the last.
    OwnedPart<TupQuery> stored;
    /// Asked for at each showing of a record, several times: made again when the kind or the company differs.
    struct Text {
        int kind = 0;
        QString company;
        QString text;
    };
    mutable Text kept;
};

} // namespace kavrel
