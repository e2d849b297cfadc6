#pragma once

#include "platform/data/memory_data.h"

#include <map>

namespace kavrel {

/// The open items of a current account, and the closings between them. Nothing is written before `save`.
class BalanceMatcher {
public:
    /// Reads the open items, the oldest first. The three tables become components of `owner`.
    BalanceMatcher(Component& owner, int accountId);

    const int ActId;
    TupMemoryData& debits;   ///< the items to close
    TupMemoryData& credits;  ///< the items that close them
    TupMemoryData& closings; ///< a new one has no TRANSITEMNO yet

    /// Lists the account's stored closings of items from that day on: those of one closing document, or all.
    void loadClosings(QDate from, int root, int rootId);
    void loadClosings(QDate from);

    bool canClose() const { return !debits.IsEmpty() && !credits.IsEmpty(); }
    /// Closes the current debit with the current credit. What is used up leaves its list.
    void closePair(bool automatic = false);
    /// Removes the current closing, and gives its amounts back to the open items.
    void cancelClosing();
    /// Writes the new closings and deletes the cancelled ones, all or nothing.
    void save();

private:
    void loadItems(TupMemoryData& items, const QString& condition);
    void readClosings(const QString& condition, const Values& values);
    void reopen(DataSet& items, const QString& side);
    /// The name of a kind of document, in the user's language.
    QString GetIslemAdi(int VRoot);

    TupMemoryData cancelled; ///< stored closings that are to go
    std::map<int, QString> kindNames;
};

} // namespace kavrel
