#include "finance/slips/bank_transfers.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"

namespace kavrel {

void reopenInstalments(int transferId) {
    db().execute("UPDATE BANKCREDITPER SET STATUS = :OPEN, BANKRECEIPTID = 0 WHERE" + CompanyCond() + R"(
        AND BANKRECEIPTID = :ID AND ITEMNO NOT IN (
            SELECT ISNULL(BANKCREDITPERITEMNO, 0) FROM BANKRECEIPTITEM WHERE RECEIPTID = :ID AND)" +
                     CompanyPeriodCond() + ")",
                 StatusOpen, transferId);
}

namespace {

/// A change leaves open again the instalments that its lines no longer pay.
const KindRulesRegistration instalmentsLetGo{{
    .kinds = {kind::BankTransfer},
    .afterPosting =
        [](const WrittenDocument& written, const DocumentInSave& document) {
            if (document.draft.id > 0)
                reopenInstalments(written.id);
        },
}};

} // namespace
} // namespace kavrel
