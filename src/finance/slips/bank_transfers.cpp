#include "finance/slips/bank_transfers.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "finance/slips/pos_transfers.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"

namespace kavrel {

void reopenInstalments(int transferId) {
    db().execute("UPDATE BANKCREDITPER SET STATUS = :OPEN, BANKRECEIPTID = 0 WHERE" + CompanyCond() + R"(
        AND BANKRECEIPTID = :ID AND ITEMNO NOT IN (
            SELECT ISNULL(BANKCREDITPERITEMNO, 0) FROM BANKRECEIPTITEM WHERE RECEIPTID = :ID AND)" +
                     CompanyPeriodCond() + ")",
                 StatusOpen, transferId);
}

namespace {

/// The name of the bank account, as the slips' screens show it beside the account.
Value bankName(int bankId) {
    return db().scalar("SELECT BANKNAME FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID", bankId);
}

/// Each line is known by the name of its bank, as its screen shows it beside the line's bank: the posting writes that
/// name on both movements of the line. A line that brings a name keeps it.
void nameTheLinesBanks(const DocumentInSave& document) {
    DataSet& lines = document.lines;
    if (lines.has("BANKNAME") || !lines.has("BANKID"))
        return;
    Field& name = lines.calculated("BANKNAME", ftString);
    lines.forEach([&] {
        if (const Value named = bankName(lines["BANKID"].AsInteger()); named.isText()) {
            lines.Edit();
            name = named;
            lines.Post();
        }
    });
}

/// A remittance's fee leaves the bank of its header under that bank's name, as its screen shows it there. A header
/// that brings a name keeps it.
void nameTheHeadersBank(const DocumentInSave& document) {
    DataSet& header = document.header;
    if (header.has("BANKNAME") || !header.has("BANKID"))
        return;
    const Value named = bankName(header["BANKID"].AsInteger());
    Field& name = header.calculated("BANKNAME", ftString);
    if (named.isText())
        name = named;
}

const KindRulesRegistration remittances{
    {.kinds = {kind::IncomingTransfer, kind::OutgoingTransfer}, .complete = nameTheHeadersBank}};

/// The lines are known by their banks' names. A change leaves open again the instalments that its lines no longer pay;
/// a delete or a cancel all that it paid, and gives the card collections that it moved on back to those that wait.
const KindRulesRegistration bankTransfers{{
    .kinds = {kind::BankTransfer},
    .complete = nameTheLinesBanks,
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.why == Withdrawal::Change)
                return;
            db().execute("UPDATE BANKCREDITPER SET STATUS = :OPEN, BANKRECEIPTID = 0 WHERE" + CompanyCond() +
                             " AND BANKRECEIPTID = :ID",
                         StatusOpen, stored.id);
            releaseTransferredCollections(stored.kind, stored.id);
        },
    .afterPosting =
        [](const WrittenDocument& written, const DocumentInSave& document) {
            if (document.draft.id > 0)
                reopenInstalments(written.id);
        },
}};

} // namespace
} // namespace kavrel
