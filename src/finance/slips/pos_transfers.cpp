#include "finance/slips/pos_transfers.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/receipt_types.h"
#include "core/documents/record_status.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/record_names.h"

namespace kavrel {
namespace {

constexpr int BankTransfer = 604, BankExpense = 611;

/// What a slip of the POS closing is made of.
struct Slip {
    int kind = 0;
    QString lineCard; ///< "BANK" or "EXPREV"
    int headerBank = 0, lineCardId = 0;
};

/// What the POS card names: the bank account that its collections go to, and the expense card of the commission.
int posCardLink(int posAccount, const char* column) {
    return db()
        .scalar(QString("SELECT %1 FROM BANK WHERE").arg(column) + CompanyCond() + " AND BANKID = :ID", posAccount)
        .toInt();
}

void inLocalCurrency(Record& row, QDate date) {
    row.set("CURRCODE", session().SystemDoviz).set("CURRDATE", date).set("CURREXC", 1);
}

/// What a collection brings to the slip: the net amount to the transfer, the commission to the expense slip.
double shareOf(const Slip& slip, const Collection& collection) {
    return slip.kind == BankTransfer ? collection.total - collection.commission : collection.commission;
}

void logLink(int posAccount, const Slip& slip, int receiptId, const Collection& collection) {
    const Values source{collection.root, collection.rootId, collection.rootItemNo, collection.itemNo};
    const QString ofSource = " WHERE" + CompanyCond() +
                             " AND BANKID = :BANK AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :LINE"
                             " AND TRANSITEMNO = :ITEMNO";
    Values key{posAccount};
    key.insert(key.end(), source.begin(), source.end());
    const QString link = slip.kind == BankTransfer ? "BANK" : "EXPREV";
    TupQuery log("SELECT * FROM BANKPOSVIRMAN" + ofSource);
    log.openWith(key);
    if (log.IsEmpty()) {
        log.Append();
        log["COMPANYID"] = session().CompanyId;
        log["BANKID"] = posAccount;
        log["TRANSDATE"] = collection.due;
        log["ROOT"] = collection.root;
        log["ROOTID"] = collection.rootId;
        log["ROOTRECEIPTITEMNO"] = collection.rootItemNo;
        log["TRANSITEMNO"] = collection.itemNo;
        // The day's next row number is read before it is written: another closing of the same day waits.
        lockUntilCommit("BANKPOSVIRMAN");
        log["ITEMNO"] = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM BANKPOSVIRMAN WHERE" + CompanyCond() +
                                        " AND BANKID = :BANK AND TRANSDATE = :DAY",
                                    posAccount, collection.due);
    } else {
        log.Edit();
    }
    log["TOTAL"] = collection.total;
    log[link + "ROOT"] = slip.kind;
    log[link + "ROOTID"] = receiptId;
    log.Post();
}

/// Saves and posts one slip of the closing, in the caller's transaction, and answers its id.
int saveSlip(int posAccount, const Slip& slip, const std::vector<Collection>& collections, QDate date) {
    DocumentDraft draft{.kind = slip.kind};
    draft.header = {{"TRANSTYPE", slip.kind}, {"RECEIPTTYPE", GetDefaultReceiptType(slip.kind)},
                    {"TRANSDATE", date},      {"EMPLOYEEID", session().EmployeeId},
                    {"STATUS", StatusOpen},   {"BANKID", slip.headerBank},
                    {"DUEDATE", date}};
    inLocalCurrency(draft.header, date);
    double total = 0;
    std::vector<const Collection*> linked;
    for (int position = 1; const Collection& collection : collections) {
        const double share = shareOf(slip, collection);
        const int itemNo = position++;
        if (slip.kind == BankExpense && collection.commission == 0)
            continue;
        total += share;
        Record line{{slip.lineCard + "ID", slip.lineCardId}, {"ITEMNO", itemNo}};
        inLocalCurrency(line, collection.due);
        line.set("TOTAL", share).set("CURRTOTAL", share);
        draft.lines.push_back(std::move(line));
        linked.push_back(&collection);
    }
    draft.header.set("TOTAL", total).set("CURRTOTAL", total);
    draft.makesVoucher = false; // nor does the closing make one of them
    const int id = saveDocument(draft).id;
    for (const Collection* collection : linked)
        logLink(posAccount, slip, id, *collection);
    return id;
}

} // namespace

CollectionsMoved moveOnCollections(int posAccount, const std::vector<Collection>& collections, QDate transferDate) {
    if (collections.empty())
        return {};
    // Claimed first: another closing that has moved a collection on since it was listed holds it, or has done so.
    for (const Collection& collection : collections)
        if (db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 1 WHERE" + CompanyPeriodCond() +
                             " AND BANKID = :BANK AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :LINE"
                             " AND ITEMNO = :ITEMNO AND ISNULL(SENDVIRMAN, 0) = 0",
                         posAccount, collection.root, collection.rootId, collection.rootItemNo, collection.itemNo) == 0)
            throw Error("Seçilen tahsilatlardan biri bu arada virman yapılmış. Listeden tekrar seçiniz.");
    CollectionsMoved moved;
    const Slip transfer{BankTransfer, "BANK", posCardLink(posAccount, "BANKIDOPPOSITE"), posAccount};
    // Without them the money would leave the POS account for no account, and the commission for no expense.
    if (transfer.headerBank == 0)
        throw Error("POS kartında virman yapılacak banka hesabı tanımlı değil.");
    moved.transferId = saveSlip(posAccount, transfer, collections, transferDate);
    const bool withCommission =
        std::ranges::any_of(collections, [](const Collection& collection) { return collection.commission != 0; });
    const Slip expense{BankExpense, "EXPREV", posAccount, posCardLink(posAccount, "EXPREVID")};
    if (withCommission && expense.lineCardId == 0)
        throw Error("POS kartında komisyonun gider kartı tanımlı değil.");
    if (withCommission)
        moved.expenseId = saveSlip(posAccount, expense, collections, collections.back().due);
    return moved;
}

namespace {

constexpr auto transferredRefusal = "Fiş Virman Yapılmış.İşlem Yapamazsınız.";

bool isTransferred(int root, int rootId) {
    return TableHasRecord("BANKTRANS", CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID AND SENDVIRMAN = 1",
                          {root, rootId});
}

/// A card collection or payment whose money a transfer has moved on can neither change nor go, whoever asks.
const KindRulesRegistration transferredStays{{
    .kinds = {kind::CardCollection, kind::CardPayment},
    .withdraw =
        [](const StoredDocument& stored) {
            if (isTransferred(stored.kind, stored.id))
                throw SaveRefused(transferredRefusal);
        },
}};

/// A bank transfer or a bank's expense slip takes its number as its document number, as its screen gives it, whoever
/// writes it.
const KindRulesRegistration numberedAsTheirScreensNumberThem{
    {.kinds = {BankTransfer, BankExpense}, .documentNoFromNumber = true}};

} // namespace

void refuseWhenTransferred(int root, int rootId) {
    if (isTransferred(root, rootId))
        MessageAbort(transferredRefusal);
}

void releaseTransferredCollections(int root, int rootId) {
    const QString links = "BANKPOSVIRMAN WHERE" + CompanyCond() + " AND BANKROOT = :ROOT AND BANKROOTID = :ID";
    for (DataSet& link : TupQuery("SELECT ROOT, ROOTID, ROOTRECEIPTITEMNO, TRANSITEMNO FROM " + links, root, rootId))
        db().execute("UPDATE BANKTRANS SET SENDVIRMAN = 0 WHERE" + CompanyPeriodCond() +
                         " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :LINE AND ITEMNO = :ITEMNO",
                     link["ROOT"], link["ROOTID"], link["ROOTRECEIPTITEMNO"], link["TRANSITEMNO"]);
    db().execute("DELETE FROM " + links, root, rootId);
}

} // namespace kavrel
