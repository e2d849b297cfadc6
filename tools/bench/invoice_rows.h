#pragma once

#include "platform/sql/connection.h"

#include <memory>

/// Works on the stored rows of sales invoices directly, in PostgreSQL's own SQL.
namespace kavrel::bench {

struct Floor {
    double milliseconds = 0;
    /// This process's and its server process's, as for the save.
    double processorMilliseconds = 0;
};

/// The least that saving this invoice can cost: inserting its rows, with those of its movements and its voucher, by
/// prepared statements in one transaction, on a connection of its own. Each insertion first deletes the rows.
class FloorOf {
public:
    /// Reads the rows, and inserts them twice, so that the statements are prepared.
    FloorOf(const sql::Address& address, int invoiceId);
    ~FloorOf();
    /// Deletes the rows and inserts them again; only the insertion is timed.
    void insertOnce();
    /// The medians of the insertions since the preparing ones.
    Floor figure() const;

private:
    struct Work;
    std::unique_ptr<Work> work;
};

/// Fills the past year with copies of the invoice, its movements and its voucher. Their lines rotate through the
/// stocks.
void copyIntoHistory(const sql::Address& address, int invoiceId, int copies, int firstStock, int stocks);

} // namespace kavrel::bench
