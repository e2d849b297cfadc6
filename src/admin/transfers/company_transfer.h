#pragma once

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

/// Master data copied from one company into another of the same database: cards under new keys, with the rows that
/// depend on them and every reference to another card turned to the target's card of the same number, and tables
/// of definitions. Balances are not copied. Works in the caller's transaction and raises on a failure.
namespace kavrel {

/// The kinds of master data that a transfer offers, in their order.
const QStringList& transferItems();
/// Whether an item is offered ticked, and whether it can be ticked at all.
bool transferItemTicked(int item);
bool transferItemEnabled(int item);

class TransferListener {
public:
    virtual ~TransferListener() = default;
    virtual void progress(const QString& text, int done, int count) = 0;
    /// A row could not be written: whether to go on without it.
    virtual bool goOnWithout(const QString& error) = 0;
};

class CompanyTransfer {
public:
    CompanyTransfer(int sourceCompany, int targetCompany, bool onlyActive, TransferListener& listener);
    ~CompanyTransfer();

    /// Copies one item. Answers false when an earlier transfer into the target did it already, and nothing was copied.
    bool transfer(int item);

private:
    struct Engine;
    std::unique_ptr<Engine> engine;
};

} // namespace kavrel
