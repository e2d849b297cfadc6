#pragma once

#include <QString>

/// Sending a saved document to another company of the same database, into one of its periods.
namespace kavrel {

struct SendRequest {
    int targetCompanyId = 0, targetPeriodId = 0;
    int kind = 0;       ///< of the document to make there
    int sourceKind = 0; ///< of the document sent
    QString headerTable, lineTable, key;
    int sourceId = 0;
};

/// Whether documents of the kind can be made by sending.
bool isSendable(int kind);

/// Writes a copy of the document into the target company and period, its cards matched there by their numbers and
/// made from the company's own where the target lacks them, and posts it there. Company-bound columns that have no
/// counterpart there (the voucher, the document type, addresses, notes and the sent flag) are cleared. Answers the
/// new id, or 0 when the document went there before (the user is told) or the kind cannot be made. Runs in the
/// caller's transaction and raises on a database error.
int SendEvrak(const SendRequest& request);

} // namespace kavrel
