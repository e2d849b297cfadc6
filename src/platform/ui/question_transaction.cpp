#include "platform/ui/question_transaction.h"

#include "platform/data/database.h"
#include "platform/os/error.h"

namespace kavrel {
namespace {

int processInTransaction() { return db().isOpen() && db().transactionCount() > 0 ? db().processId() : 0; }

} // namespace

QuestionTransaction::QuestionTransaction() : processId_(processInTransaction()) {}

// A connection made again has another server process, and no transaction until somebody begins one.
void QuestionTransaction::requireOpen() const {
    if (processId_ != 0 && processInTransaction() != processId_)
        throw Error("İşlem tamamlanmadan geri alındı; hiçbir değişiklik kaydedilmedi.");
}

} // namespace kavrel
