// The one withdraw of a stored document: checks, refusals, what it did taken back, and its rows deleted or cancelled.
#include "documents/saving/document_withdraw.h"

#include "core/checks/period_dates.h"
#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/screens/record_log.h"
#include "core/session/session.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "documents/saving/stored_rows.h"
#include "platform/data/change_log.h"
#include "platform/data/document_writes.h"
#include "platform/data/query.h"
#include "posting/engine/cost_rows.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/document_tables.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_locks.h"
#include "stock/checks/negative_stock.h"

namespace kavrel {
namespace {

/// Rows of other tables that a document keeps under its key, by its header's table: an invoice's card payments, an
/// order's payment plan.
struct KeptRows {
    const char* header;
    const char* table;
    bool byRoot; ///< named by ROOT and ROOTID, else by RECEIPTID in the period
};
constexpr KeptRows keptRows[] = {{"INVOICE", "INVOICEPAYMENTBANK", false}, {"ORDERS", "DCPLANORDERS", true}};

class DocumentWithdraw {
public:
    explicit DocumentWithdraw(const WithdrawRequest& request)
        : request(request),
          tables(request.table.isEmpty() ? DocumentTables::of(request.kind) : DocumentTables::named(request.table)),
          ofStored(" WHERE COMPANYID = :CI AND CPERIODID = :PI AND " + tables.key + " = :ID"),
          logTag(request.formCode > 0 && !session().glbNoLogs ? request.formCode : 0) {}

    void run() {
        lockBooks();
        readStored();
        if (headerGone)
            return takeBackLeftovers();
        refuse();
        // Before anything goes, for what the company's procedure reads of the document.
        if (!request.cancels)
            documentRules->runTableProcedure(request.deleteProcedure.isEmpty() ? tableProcedureOf(tables.header) + "DEL"
                                                                               : request.deleteProcedure,
                                             *header);
        const QStringList budgets = documentRules->leaveBudgets(storedKind, *header, *lines);
        takeBack();
        if (request.cancels)
            cancel();
        else
            remove();
        followGoing(budgets);
    }

private:
    const WithdrawRequest& request;
    const DocumentTables tables;
    /// The stored document's rows in the session's company and period.
    const QString ofStored;
    const int logTag;
    int id = 0;
    /// The kind that the document was stored as, which a change may have turned into another kind of its table.
    int storedKind = 0;
    std::unique_ptr<TupQuery> header, lines;
    Record storedHeader;
    /// Of the tables that name a document by ROOT and ROOTID, those that hold rows of it.
    QStringList held;
    /// The header is not stored under the document's kind any more, only what it left behind.
    bool headerGone = false;

    /// With the books held: what other workstations did before is in what is read.
    void readStored() {
        id = request.id;
        header = std::make_unique<TupQuery>("SELECT * FROM " + tables.header + ofStored, session().CompanyId,
                                            session().CPeriodId, id);
        header->UpdateTable = tables.header;
        header->Name = "qryMaster";
        header->LogTag = logTag;
        headerGone = header->IsEmpty() && request.leftoversOfGoneHeader;
        if (header->IsEmpty() && !headerGone)
            throw SaveRefused(QString("%1 Nolu Kayıt Bulunamadı").arg(id));
        const int stored = header->has("TRANSTYPE") ? (*header)["TRANSTYPE"].AsInteger() : 0;
        storedKind = stored != 0 && documentTableOf(stored).table.compare(tables.header, Qt::CaseInsensitive) == 0
                         ? stored
                         : request.kind;
        storedHeader = Record::of(*header);
        lines = std::make_unique<TupQuery>("SELECT * FROM " + tables.lines + ofStored + " ORDER BY ITEMNO",
                                           session().CompanyId, session().CPeriodId, id);
        lines->Name = "qryDetail";
        lines->LogTag = logTag;
        held = storedTablesByRoot(storedKind, id);
    }

    /// The document as its kind's steps see it, as it was read.
    StoredDocument asStored() const {
        return {.kind = storedKind,
                .id = id,
                .why = request.cancels ? Withdrawal::Cancel : Withdrawal::Delete,
                .header = storedHeader,
                .lines = *lines,
                .tablesHeld = &held};
    }

    void refuse() {
        if (header->has("TRANSDATE") && !(*header)["TRANSDATE"].IsNull())
            if (const QString refusal = periodDateRefusal((*header)["TRANSDATE"].AsDate()); !refusal.isEmpty())
                throw SaveRefused(refusal);
        if (request.cancels && header->has("STATUS") && (*header)["STATUS"].AsInteger() == StatusCancelled)
            throw SaveRefused("Bu evrak iptal edilmiş.");
        refuseShortages();
        // The voucher would be left without its document.
        if ((header->has("ACCCHECK") && (*header)["ACCCHECK"].AsBoolean()) || MuhasebeFisiVar(storedKind, id)) {
            if (!request.deletesVoucher || request.cancels)
                throw SaveRefused("Bu evrak muhasebeleşmiş.\rÖnce muhasebe fişini siliniz.");
            deleteVoucher();
        }
        // The kind's own refusals, and what it takes back beside its tables.
        withdrawByKind(asStored(), request.formCode);
    }

    /// Where shortages block, a delete that would take a balance below zero, read with the books held; where they only
    /// warn, the caller has asked. The lines that came from a dispatch moved nothing of their own.
    void refuseShortages() const {
        if (request.cancels || !IsStockCheckBlocking() || !lines->has("STOCKID") || lines->IsEmpty() ||
            std::ranges::any_of(kindRulesOf(storedKind, request.formCode),
                                [](const KindRules* kind) { return kind->checksNoStock; }))
            return;
        const auto ofDocument = [&](const QString& columns, const QString& table) {
            return TupQuery("SELECT " + columns + " FROM " + table +
                                " WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT AND ROOTID = :ID",
                            session().CompanyId, session().CPeriodId, storedKind, id);
        };
        const TupQuery lots = ofDocument("ROOTRECEIPTITEMNO, STOCKLOTSID, ENTRYEXIT, QUANTITY", "STOCKLOTSTRANS");
        const TupQuery dispatched = ofDocument("ROOTRECEIPTITEMNO", "DELIVERYTRANS");
        StockFindings found = findStockShortages(*header, *lines, &lots, &dispatched, storedKind, id, true);
        if (!found.shortages.empty())
            throw StockShortagesRefused(stockRefusalText(found), std::move(found));
    }

    /// What its going leaves elsewhere: the kind's last step, and the budgets that its lines counted in, worked out
    /// again without them.
    void followGoing(const QStringList& budgets) {
        afterWithdrawByKind(asStored(), request.formCode);
        documentRules->updateBudgetsAfterWithdraw(storedKind, budgets, *header);
    }

    /// Its voucher rows, and the vouchers that they leave empty; the header's mark of them is taken off.
    void deleteVoucher() {
        const QDateTime date = header->has("TRANSDATE") ? (*header)["TRANSDATE"].AsDateTime() : QDateTime();
        if (const QString locked = whyVoucherIsLocked(date, false, storedKind, id); !locked.isEmpty())
            throw SaveRefused(locked);
        deleteVoucherRows({.Root = storedKind, .RootId = id, .TableMaster = header.get()});
    }

    /// What the document moved, and what it did to others, in the order in which the screens take it back.
    void takeBack() {
        documentRules->takeBackBeside(storedKind, id);
        takeBackMovementsAndLinks();
        for (const KeptRows& kept : keptRows) {
            if (request.cancels || tables.header != kept.header)
                continue;
            if (kept.byRoot)
                db().execute(
                    QString("DELETE FROM %1 WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID").arg(kept.table),
                    session().CompanyId, storedKind, id);
            else
                db().execute(
                    QString("DELETE FROM %1 WHERE").arg(kept.table) + CompanyPeriodCond() + " AND RECEIPTID = :ID", id);
        }
    }

    /// Its movements, the links that took of their sources and the sources that took of it, its reservations, shelf
    /// entries and costs.
    void takeBackMovementsAndLinks() {
        EntegreGeriAl(storedKind, id, QStringList{"STOCKTRANS"} + moneyAndItemMovements);
        // A cancelled document's plan goes too: nothing is owed by it any more.
        for (const QString& table : held)
            takeBackRowsByRoot(table, storedKind, storedKind, id);
        takeBackAsTarget();
        documentRules->takeBackReservations(storedKind, id);
        documentRules->takeBackShelfEntries(storedKind, id);
        CostTransDelete(storedKind, id);
    }

    /// What a document whose header has gone left behind, and its lines. Without its header there is no date, voucher
    /// or screen's log to ask of it.
    void takeBackLeftovers() {
        takeBackMovementsAndLinks();
        db().execute("DELETE FROM " + tables.lines + ofStored, session().CompanyId, session().CPeriodId, id);
    }

    /// Rows of ROOTTRANS that tie the document's lines to the lines of their sources (an instalment sale's): the
    /// sources' quantities and statuses follow their going.
    void takeBackAsTarget() const {
        const QString ofDocument = " FROM ROOTTRANS WHERE COMPANYID = :CI AND TROOT = :KIND AND TROOTID = :ID";
        TupQuery stored("SELECT *" + ofDocument, session().CompanyId, storedKind, id);
        if (stored.IsEmpty())
            return;
        db().execute("DELETE" + ofDocument, session().CompanyId, storedKind, id);
        stored.forEach([&] { documentRules->settleRootSource(stored, true); });
    }

    /// The lines, note and header go; a screen's document is noted in the change log as its screen deletes it: the
    /// lines from the last, then the header.
    void remove() {
        if (logTag != 0) {
            for (int row = lines->rowCount() - 1; row >= 0; --row) {
                lines->moveTo(row);
                WriteChangeLog(*lines, true);
            }
            WriteChangeLog(*header, true);
        }
        WriteRecordLog("Sil", *header, request.formCode > 0 ? request.formCode : request.kind);
        if (const int note = header->has("NOTEID") ? (*header)["NOTEID"].AsInteger() : 0; note > 0)
            db().execute("DELETE FROM NOTES WHERE" + CompanyPeriodCond() + " AND NOTESID = :ID", note);
        db().execute("DELETE FROM " + tables.lines + ofStored, session().CompanyId, session().CPeriodId, id);
        db().execute("DELETE FROM " + tables.header + ofStored, session().CompanyId, session().CPeriodId, id);
    }

    /// The header and lines stay, cancelled, with the reason after what DESCRIPTION2 said.
    void cancel() {
        header->Edit();
        if (Field* description = header->FindField("DESCRIPTION2")) {
            const QString text = (description->AsString() + ' ' + request.reason).trimmed();
            *description = description->Size > 0 ? text.left(description->Size) : text;
        }
        (*header)["STATUS"] = StatusCancelled;
        DNTableBeforePostEvent(*header);
        header->Post();
    }
};

} // namespace

void withdrawDocument(const WithdrawRequest& request) {
    const DocumentWriting writing;
    DocumentWithdraw withdraw(request);
    inTransaction([&] { withdraw.run(); });
}

} // namespace kavrel
