#pragma once

#include "core/documents/root_record.h"
#include "platform/sql/connection.h"

/// The accounting vouchers of saved documents. They are made after the document's own commit.
///
/// With `TopluIslem` a voucher is saved unseen; otherwise the user checks it first. The answer is whether it was saved.
namespace kavrel {

/// Invoices, stock, money, income and expense slips, producer receipts, depreciation, and a cash register's day.
bool FisParaMuhasebe(const TRootRecord& ROOT, bool TopluIslem);
/// General slips and production slips.
bool GenelFisMuhasebe(const TRootRecord& ROOT, bool TopluIslem);
/// Debit and credit notes of current accounts.
bool CariDekontMuhasebe(const TRootRecord& ROOT, bool TopluIslem);
bool StokTransferFisiMuhasebe(const TRootRecord& ROOT, bool TopluIslem);
/// What `FisParaMuhasebe` first reads of the document's accounts, for `sql::Connection::readAfterCommit`: a voucher
/// that follows the document's commit finds it read. Nothing for a document whose voucher asks otherwise.
std::vector<sql::Connection::Batch> firstVoucherReadings(const TRootRecord& ROOT);

bool MuhasebeFisiVar(int VRoot, int VRootId);
/// Opens the document's vouchers one after the other.
void MuhasebeFisiGetir(const TRootRecord& ROOT);

/// Deletes the document's voucher rows and the vouchers that this leaves empty, and marks the document as not posted.
/// Raises on failure.
void deleteVoucherRows(const TRootRecord& ROOT);
/// The same, but a failure is shown and gives false; the caller's transaction can then no longer commit.
bool MuhasebeGeriYeni(const TRootRecord& ROOT);

} // namespace kavrel
