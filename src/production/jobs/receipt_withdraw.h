#pragma once

#include <QString>

/// What a production receipt that is deleted takes back beside its own rows, whoever deletes it: the package and the
/// serial numbers that its posting made, its lot cards, and what a work station's posting wrote with it (errors, stops,
/// work times, by-products, user fields, the reservations that its materials used up, the entry that it was posted
/// from, and the progress of its job order). What others have moved of it since refuses the delete.
namespace kavrel {

struct DocumentInSave;
struct StoredDocument;
struct WrittenDocument;

namespace production {

/// Why the stored receipt may not go: packages were filled from it, or another document moved its lot or a serial
/// number that it made. Empty when it may.
QString refusalToWithdrawReceipt(int receipt);

/// Whether any row of the database names the lot, besides its card and a balance of none.
bool lotIsNamed(int lot);

/// The kind's withdraw step of a delete or a cancel, with the receipt's rows still standing: refuses, and takes back
/// its own package and serial numbers.
void withdrawReceipt(const StoredDocument& stored);

/// The kind's withdraw step of a change: notes what the stored receipt counted in.
void noteReceiptBeforeChange(const StoredDocument& stored);

/// Once a change of a receipt is written: its lots' rows on its day and under its number, and, of one that a work
/// station posted, what it counts in, its station's counter and its job order's progress (and that of the job order
/// that it left), counted again as its posting counts them.
void followChangedReceipt(const WrittenDocument& written, const DocumentInSave& receipt);

/// Once the receipt's rows have gone: what its posting wrote beside them, and the lot cards that nothing names any
/// more.
void followWithdrawnReceipt(const StoredDocument& stored);

} // namespace production
} // namespace kavrel
