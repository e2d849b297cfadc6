#pragma once

#include "platform/sql/connection.h"

/// Works on the stored rows of sales invoices directly, in PostgreSQL's own SQL.
namespace kavrel::bench {

struct Floor {
    double milliseconds = 0;
    /// This process's and its server process's, as for the save.
    double processorMilliseconds = 0;
};

/// The least that saving this invoice can cost: the median times of inserting its rows, with those of its movements and
/// its voucher, by prepared statements in one transaction.
Floor floorOf(const sql::Address& address, int invoiceId, int runs);

/// Fills the past year with copies of the invoice, its movements and its voucher. Their lines rotate through the
/// stocks.
void copyIntoHistory(const sql::Address& address, int invoiceId, int copies, int firstStock, int stocks);

} // namespace kavrel::bench
