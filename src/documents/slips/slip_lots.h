#pragma once

#include "documents/slips/line_attachments.h"

#include <functional>
#include <set>
#include <vector>

namespace kavrel {

class Record;
class TupQuery;

/// The lots of a document's lines: asks for them as lines are posted, and gives them to the document's draft.
class SlipLots : public LineAttachments {
public:
    explicit SlipLots(TfrmFISCLASS& slip);

    /// The document's stored rows; with `keepsRows`, see `loadStored`.
    void load(bool keepsRows = false);
    /// The document's rows of STOCKLOTSTRANS, read anew.
    TupQuery& storedMovements();
    Values storedParameters() const; ///< of `storedMovements`

    // The current line of `tmpDetail`
    void askForEntries(bool fromMenu);
    bool askForExits(bool fromMenu);
    /// A pasted line takes the lot of the line that was current before it.
    void noteCopiedLine();
    void copyLotOfCopiedLine();

    // The save
    /// Whether the lines hold stocks that follow lots, whose movements carry the document's number, as a reading for
    /// `sql::Connection::readAhead`; none when it reads nothing.
    std::optional<sql::Connection::Batch> followingLotsReading() const;
    /// From here to `forgetFollowingStocks`, a save from the draft: its lines' stocks that follow lots are asked once;
    /// here already when `readAhead` says that the screen read them ahead (the save's first write drops that).
    void askFollowingStocksOnce(bool readAhead);
    /// Asks at the start of a save what `askFollowingStocksOnce` asks, and answers whether a line's stock follows
    /// free serials, read in the same statement; `askFollowingStocksOnce` keeps that answer while nothing else has
    /// gone to the server since.
    bool askFollowingStocksAhead();
    void forgetFollowingStocks() {
        stocksFollowingLots.reset();
        askedAheadAt = -1;
    }
    /// The stocks of `lines` that follow lots; `freeSerials`, where given, tells whether one follows free serials.
    std::set<int> followingStocksOf(const DataSet& lines, bool* freeSerials = nullptr) const;
    /// The lines (ITEMNO) whose lots going out a save weighs against their quantities: those of
    /// a kind that issues or asks for lots whose stock follows lots and that no dispatch brought, and those that have
    /// lots going out where the kind issues them or may use up ours.
    std::set<int> linesWeighingExits() const;
    /// The lots that a save from the draft writes with its `lines`: the entries of a kind that enters lots, in their
    /// line's warehouse, and the exits of the lines that `linesWeighingExits` names, on the date of the `header`.
    std::vector<Record> drafted(const Record& header, const std::vector<Record>& lines) const;

private:
    void startRow();
    void checkRow();
    void followLine(int row, std::initializer_list<const char*> quantities);
    bool exitsAreSettled();
    bool chooseExits();

    /// What `followingStocksOf` read last, by its statement, while `followingStocksAskedOnce` holds.
    mutable std::optional<std::pair<QString, std::set<int>>> stocksFollowingLots;
    qint64 askedAheadAt = -1; ///< the connection's exchanges when `askFollowingStocksAhead` asked
    int copiedItemNo = 0;
};

} // namespace kavrel
