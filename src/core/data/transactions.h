#pragma once

#include "platform/os/error.h"

#include <QString>

#include <functional>

/// The transaction of the thread's connection. New code uses `inTransaction` or `sql::Transaction`; the three
/// operations below are for saves that begin in one event and end in another.
namespace kavrel {

/// Does all of the work or none of it. Errors pass on. Inside an open transaction it takes part, and after an
/// error that transaction can no longer commit.
void inTransaction(const std::function<void()>& work);

/// Makes every other workstation that asks for the same resource wait until this transaction ends.
///
/// A reader does not wait for a writer, so whoever reads a value in order to write one that depends on it (the next
/// number, a balance, "is it taken?") takes this lock first, inside the transaction. The current company is part of
/// the name. Outside a transaction the lock would end at once, and it is not taken.
void lockUntilCommit(const QString& resource);

bool InTransaction();
int InTransactionCount();

/// Begins a transaction. False when one is open already: the caller does not own it, and must not commit it.
bool StartTrans();
/// Commits the open transaction, if any. Raises, with everything rolled back, when the commit fails, when one of its
/// writes failed unnoticed, or when a deadlock or a lost connection has ended it.
void CommitTrans();
/// Rolls the open transaction back, if any. Never raises.
void RollBackTrans();
/// Whether a save that StartTrans began has yet to commit or roll back, even if the server has ended its transaction.
bool isSaveRunning();

/// For a routine that answers with a code instead of raising: runs the work, and gives the error to `failed`.
/// A save cannot commit after such a write has failed, or after a deadlock has rolled its first half back.
enum class Access { Read, Write };
void runWithoutRaising(Access access, const std::function<void()>& work,
                       const std::function<void(const Error&)>& failed);

/// Tells the change log that records are being deleted; the end of the transaction clears it.
void SetUpCompOnDelete(bool VDeger);

} // namespace kavrel
