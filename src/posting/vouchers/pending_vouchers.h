#pragma once

#include "platform/sql/value.h"

#include <QString>
#include <QStringList>

/// The accounting vouchers that follow a document's commit, each noted in the document's own transaction until the
/// voucher's transaction takes the note away: a program that ends between the two leaves the note, and its next start
/// tells which documents have no voucher yet.
namespace kavrel {

struct TRootRecord;

/// In the document's transaction, whose commit it goes with.
void notePendingVoucher(const TRootRecord& document);
/// The statement and values that take the note away, for the voucher's transaction to write with its document's mark.
std::pair<QString, Values> pendingVoucherSettling(const TRootRecord& document);

/// The documents of the session's company whose voucher was noted and is still not made, one line each, in the order
/// they were saved; the notes of those that have a voucher now, or are deleted, go. Each is told once: its note goes
/// as it is listed.
QStringList takePendingVouchers();

} // namespace kavrel
