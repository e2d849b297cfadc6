#include "finance/slips/pos_transfers.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/receipt_types.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/totals/document_totals.h"
#include "forms/base/record_checks.h"
#include "forms/base/record_names.h"
#include "posting/engine/posting_engine.h"

namespace kavrel {
namespace {

constexpr int BankTransfer = 604, BankExpense = 611;

/// What a slip of the POS closing is made of.
struct Slip {
    int kind = 0;
    QString table;    ///< of its header; the lines' is this and "ITEM"
    QString lineCard; ///< "BANK" or "EXPREV"
    int headerBank = 0, lineCardId = 0;
};

/// What the POS card names: the bank account that its collections go to, and the expense card of the commission.
int posCardLink(int posAccount, const char* column) {
    return db()
        .scalar(QString("SELECT %1 FROM BANK WHERE").arg(column) + CompanyCond() + " AND BANKID = :ID", posAccount)
        .toInt();
}

void inLocalCurrency(DataSet& row, QDate date) {
    row["CURRCODE"] = session().SystemDoviz;
    row["CURRDATE"] = date;
    row["CURREXC"] = 1;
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

/// Writes and posts one slip of the closing, and answers its id.
int writeSlip(int posAccount, const Slip& slip, const std::vector<Collection>& collections, QDate date) {
    TupQuery header("SELECT * FROM " + slip.table + " WHERE 0 = 1"),
        lines("SELECT * FROM " + slip.table + "ITEM WHERE 0 = 1");
    const int id = GetMaxId(slip.table, "RECEIPTID");
    const int type = GetDefaultReceiptType(slip.kind);
    QString number = type > 0 ? KartNoDuzenleTipli(type) : QString();
    if (number.isEmpty())
        number = KartNoDuzenle("RECEIPTNO_" + QString::number(slip.kind));

    header.Append();
    header["RECEIPTID"] = id;
    header["TRANSTYPE"] = slip.kind;
    header["RECEIPTTYPE"] = type;
    header["RECEIPTNO"] = number;
    header["DOCUMENTNO"] = number;
    header["TRANSDATE"] = date;
    header["EMPLOYEEID"] = session().EmployeeId;
    header["STATUS"] = StatusOpen;
    header["BANKID"] = slip.headerBank;
    if (header.has("DUEDATE"))
        header["DUEDATE"] = date;
    inLocalCurrency(header, date);
    header["TOTAL"] = 0;
    header["CURRTOTAL"] = 0;
    DNTableBeforePostEvent(header);
    // A slip outside the period could be neither seen nor taken back.
    CheckTransDateInPeriod(header, slip.table);

    for (int position = 1; const Collection& collection : collections) {
        const double share = shareOf(slip, collection);
        const int itemNo = position++;
        if (slip.kind == BankExpense && collection.commission == 0)
            continue;
        header["TOTAL"] = header["TOTAL"].AsFloat() + share;
        header["CURRTOTAL"] = header["CURRTOTAL"].AsFloat() + share;
        lines.Append();
        lines["RECEIPTID"] = id;
        lines[slip.lineCard + "ID"] = slip.lineCardId;
        lines["ITEMNO"] = itemNo;
        inLocalCurrency(lines, collection.due);
        lines["TOTAL"] = share;
        lines["CURRTOTAL"] = share;
        DNTableBeforePostEvent(lines);
        lines.Post();
        logLink(posAccount, slip, id, collection);
    }
    if (slip.kind == BankExpense)
        ToplamlariHesapla(header, lines);
    header.Post();

    postDocument({.Root = slip.kind,
                  .RootId = id,
                  .RootNo = number,
                  .TransDate = header["TRANSDATE"].AsDateTime(),
                  .TransType = slip.kind,
                  .TableMaster = &header,
                  .TableDetail = &lines,
                  .SystemCurrCode = session().SystemDoviz,
                  .ACTCHECK = true});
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
    const Slip transfer{BankTransfer, "BANKRECEIPT", "BANK", posCardLink(posAccount, "BANKIDOPPOSITE"), posAccount};
    // Without them the money would leave the POS account for no account, and the commission for no expense.
    if (transfer.headerBank == 0)
        throw Error("POS kartında virman yapılacak banka hesabı tanımlı değil.");
    moved.transferId = writeSlip(posAccount, transfer, collections, transferDate);
    const bool withCommission =
        std::ranges::any_of(collections, [](const Collection& collection) { return collection.commission != 0; });
    const Slip expense{BankExpense, "EXPREVRECEIPT", "EXPREV", posAccount, posCardLink(posAccount, "EXPREVID")};
    if (withCommission && expense.lineCardId == 0)
        throw Error("POS kartında komisyonun gider kartı tanımlı değil.");
    if (withCommission)
        moved.expenseId = writeSlip(posAccount, expense, collections, collections.back().due);
    return moved;
}

void refuseWhenTransferred(int root, int rootId) {
    if (TableHasRecord("BANKTRANS", CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID AND SENDVIRMAN = 1",
                       {root, rootId}))
        MessageAbort("Fiş Virman Yapılmış.İşlem Yapamazsınız.");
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
