// What the documents layer's rules do for the one save of a document.
#include "core/checks/shelf_movements.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/bonus/bonus_points.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/items/item_ports.h"
#include "documents/links/line_links.h"
#include "documents/links/source_links.h"
#include "documents/numbering/e_document_numbers.h"
#include "documents/numbering/slip_numbers.h"
#include "documents/plans/payment_plan.h"
#include "documents/receipts/itemised_receipts.h"
#include "documents/requests/request_totals.h"
#include "documents/rules/draft_currency.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_tables.h"
#include "documents/slips/document_type.h"
#include "documents/slips/record_fields.h"
#include "documents/totals/document_totals.h"
#include "forms/base/form_ports.h"
#include "forms/base/form_rules.h"
#include "forms/base/record_checks.h"
#include "forms/cards/number_check.h"
#include "forms/cards/table_procedures.h"
#include "forms/library/mould_movements.h"
#include "forms/slips/closings.h"
#include "forms/slips/slip_ports.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

#include <QScopeGuard>
#include <set>

namespace kavrel {
namespace {

int integerIn(const DataSet& row, const char* column) {
    const Field* field = row.FindField(column);
    return field ? field->AsInteger() : 0;
}

class SaveRules final : public DocumentRules {
public:
    bool locksBooksBeforeRows(int kind) override { return newDocumentSaveOrder(kind) == SaveOrder::LocksFirst; }

    void completeHeader(int, DataSet& header) override { giveOpenPayment(header); }

    void completeCurrency(int formCode, DataSet& header, DataSet& lines) override {
        giveCurrencyWhereLacking(formCode, header, lines);
    }

    bool isNumberTaken(const DataSet& header, const QString& table, int formCode) override {
        // A table of no kind (PDELIVERY) numbers its records by its own columns.
        const DocumentTables columns = header.FindField("RECEIPTNO") ? DocumentTables{} : DocumentTables::named(table);
        return !AllowDuplicateNumbers() &&
               kavrel::isNumberTaken(
                   header,
                   {.table = table, .numberField = columns.number, .keyField = columns.key, .formCode = formCode});
    }

    QString drawNumber(DataSet& header, int kind, int formCode) override {
        const int transType = integerIn(header, "TRANSTYPE");
        // The row of the type is read whole at every save of a numbered document: the query keeps its fields from one
        // save to the next, and holds no row between them.
        thread_local TupQuery& typeRow = *new TupQuery;
        typeRow.Close();
        const auto closed = qScopeGuard([] { typeRow.Close(); });
        typeRow.SQL = "SELECT * FROM DOCUMENTTYPE WHERE COMPANYID = :COMPANYID AND DOCUMENTTYPEID = :ID";
        const QString number = drawSlipNumber(
            header,
            {.kind = kind, .formCode = formCode, .transType = transType ? transType : kind, .typeRow = &typeRow});
        numberedType.reset();
        numberedTypeRow = typeRow.Active() && !typeRow.IsEmpty() ? Record::of(typeRow) : Record();
        if (typeRow.Active() && !typeRow.IsEmpty())
            numberedType = NumberedType{.id = typeRow["DOCUMENTTYPEID"].AsInteger(),
                                        .type = DocumentType::of(typeRow),
                                        .mark = db().rowsChangeMark({"DOCUMENTTYPE"})};
        return number;
    }

    Record takeNumberedType() override { return std::exchange(numberedTypeRow, {}); }

    void numberAsEDocument(DataSet& header, int kind) override { numberByDefaultProvider(header, kind); }

    void numberInSeries(DataSet& header, int kind, const ProviderNumbering& series) override {
        EvrakNoOlustur(header, {.kind = kind,
                                .eInvoiceUser = series.eInvoiceUser,
                                .eArchiveCount = series.eArchiveCount,
                                .seriesFromGroup = series.fromGroup,
                                .seriesFromReceiptType = series.fromReceiptType,
                                .renumber = header.State() == dsInsert});
    }

    void computeTotals(int kind, DataSet& header, DataSet& lines) override {
        if (kind == kind::PurchaseRequest)
            sumPurchaseRequest(header, lines);
        else
            ToplamlariHesapla(header, lines);
    }

    std::vector<Record> buildPlan(int kind, DataSet& header, const std::vector<Record>& given) override {
        return paymentPlanFor(header, kind, given);
    }

    void namePlanRows(std::vector<Record>& plan, int id) override { namePlanRowsByKey(plan, id); }

    void checkPlan(int kind, const DataSet& header, const std::vector<Record>& plan) override {
        checkPlanTotal(kind, header, plan);
    }

    ScreenGiven givenByScreen(int kind, const DataSet& header) override {
        return {.eDocumentNumber = numberedAsEDocument(kind), .paymentPlan = screenBuildsPlan(kind, header)};
    }

    bool documentNoFromNumber(int formCode) override { return kavrel::documentNoFromNumber(formCode); }

    void fillLinkRow(DataSet& header, DataSet& row, const QString& table, int kind) override {
        FillLinkRowBeforePost(header, row, table, kind);
    }

    bool deliversSources(int kind, const QString& table) override {
        return !(table == "DELIVERYTRANS" && hasTrait(kind, KindTrait::ReturnsDispatchedGoods));
    }

    void updateSources(const QString& table, int kind, int id) override {
        KaynakSatirGuncelle(table, kind, id, nullptr, "+");
    }

    /// The purchase lines that links of INVOICETRANS charged cost their own again once the links are gone. A link to
    /// a mould's line also takes back the movement that it gave the line, which returns to the status of the movement
    /// before; a link that the change writes again gives it anew.
    void takeBackRows(const QString& table, int kind, int id) override {
        if (sourceLinkTables().contains(table)) {
            TupQuery stored("SELECT * FROM " + table + " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
                            session().CompanyId, kind, id);
            stored.forEach([&] {
                if (isMouldLink(stored))
                    KalipTransGeri(kind, id, stored["TOPROOTID"].AsInteger(), stored["TOPROOTITEMNO"].AsInteger());
            });
        }
        const sql::Result charged =
            table == "INVOICETRANS"
                ? db().select("SELECT DISTINCT RECEIPTID, ITEMNO FROM INVOICETRANS WHERE" + CompanyPeriodCond() +
                                  " AND ROOT = :ROOT AND ROOTID = :ID AND ISNULL(QUANTITYTRANS, 0) <> 0",
                              kind, id)
                : sql::Result{};
        DeleteDocLinkRows(table, kind, id);
        for (const Values& line : charged.rows)
            UpdateStockTrans(line.at(0).toInt(), line.at(1).toInt());
    }

    void takeBackReservations(int kind, int id) override {
        if (reservations &&
            (hasTrait(kind, KindTrait::DeliversReservations) || hasTrait(kind, KindTrait::IssuesReservedStock)))
            reservations->StokReserveSil(kind, id);
    }

    void takeBackShelfEntries(int kind, int id) override {
        if (hasTrait(kind, KindTrait::FillsShelves))
            RafGirisSil(kind, id);
    }

    /// As the screens delete a document: its movements' closings, its calendar entries, and its vehicles' records.
    void takeBackBeside(int kind, int id) override {
        if (balanceCloser && !hasRule(kind, FormRule::KeepsClosings)) {
            balanceCloser->DeleteActRemTrans(kind, id);
            balanceCloser->DeleteDcPlan(kind, id);
        }
        if (documentCalendar)
            documentCalendar->DeleteDocSchedulerEvents(kind, id, 0);
        if (vehicleTracking && hasTrait(kind, KindTrait::TracksVehicles)) {
            TupQuery header("SELECT * FROM " + DocumentTables::of(kind).header + " WHERE" + CompanyPeriodCond() +
                                " AND RECEIPTID = :ID",
                            id);
            vehicleTracking->AracTakipKayitSil(header, kind);
        }
    }

    void writeReservations(const WrittenDocument& document) override {
        const bool inForce = integerIn(document.header, "STATUS") != StatusCancelled;
        if (!reservations || !(hasTrait(document.kind, KindTrait::IssuesReservedStock) ||
                               (inForce && hasTrait(document.kind, KindTrait::DeliversReservations))))
            return;
        TupMemoryData none;
        none.Open();
        const auto links = [&](const char* table) -> DataSet& {
            TupQuery* rows = document.linksOf(table);
            return rows ? static_cast<DataSet&>(*rows) : none;
        };
        reservations->SetQReserve(
            {.kind = document.kind,
             .id = document.id,
             .header = document.header,
             .lines = document.lines,
             .storedLines = document.lines,
             .orderLinks = links("ORDERSTRANS"),
             .offerLinks =
                 links(hasTrait(document.kind, KindTrait::OfferLinksInPurchaseTable) ? "PURCHTRANS" : "SALESTRANS"),
             .requestLinks = links("REQUESTTRANS"),
             .lots = document.lots ? static_cast<DataSet&>(*document.lots) : none});
    }

    /// As the screens decide: the document type where the kind posts to accounts by it, else the kind.
    void describeForPosting(TRootRecord& document, bool toAccountGiven, bool voucherGiven) override {
        const int typeId = integerIn(*document.TableMaster, "RECEIPTTYPE");
        // The row that the number read stays locked until the commit: in the same transaction, and with no change of
        // the types since, it is what is stored.
        const std::optional<NumberedType> numbered = std::exchange(numberedType, std::nullopt);
        const bool readWithNumber = numbered && typeId != 0 && numbered->id == typeId && numbered->mark != 0 &&
                                    InTransaction() && numbered->mark == db().rowsChangeMark({"DOCUMENTTYPE"});
        bool hasType = readWithNumber;
        DocumentType type = readWithNumber ? numbered->type : DocumentType{};
        if (!readWithNumber && typeId != 0) {
            TupQuery typeRow("SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID", typeId);
            hasType = !typeRow.IsEmpty();
            if (hasType)
                type = DocumentType::of(typeRow);
        }
        if (!toAccountGiven)
            document.ACTCHECK = hasTrait(document.Root, KindTrait::PostsToAccountByType) && hasType
                                    ? type.postsToAccount
                                    : hasTrait(document.Root, KindTrait::PostsToAccount);
        if (!voucherGiven)
            document.AUTOACC =
                hasType ? type.automaticVoucher : isSwitchOn("YESNO_AUTOACC_" + QString::number(document.Root));
        document.ItemisedExpense = document.TableMaster->has("TRANSCODE") &&
                                   (*document.TableMaster)["TRANSCODE"].AsString() == ItemisedReceiptCode;
        document.FiyatFarki = type.priceDifference;
        document.YurtDisi = type.exportInvoice;
        document.FasonSevk = type.subcontracting;
        // What a subcontracting dispatch sends or takes back moves from and to the subcontractors' warehouse.
        document.FasonDepotId = static_cast<int>(GetSysParamInt("DEPOTID_FASON_IMALAT"));
        document.REVERSETRANS = type.reverses;
        // A salary accrual whose type posts to the accounts makes no personnel movements; every other document does.
        document.WORKERENT = !(hasTrait(document.Root, KindTrait::AccruesWages) && type.postsToAccount);
    }

    void settleRootSource(const DataSet& link, bool removed) override { UpdateRootItemStatus(link, removed); }

    void updateBudgets(const WrittenDocument& document) override {
        if (!budgetUpdater)
            return;
        QStringList budgets = document.storedBudgets;
        budgetUpdater->collectBudgets(document.kind, budgets, document.header, &document.lines);
        budgetUpdater->recalculate(document.kind, budgets, &document.header, false);
    }

    QStringList leaveBudgets(int kind, TupQuery& header, DataSet& lines) override {
        QStringList budgets;
        if (!budgetUpdater)
            return budgets;
        budgetUpdater->collectBudgets(kind, budgets, header, &lines);
        // While the lines are there, the budget items that they realised are worked out without them.
        budgetUpdater->recalculate(kind, budgets, &header, true);
        return budgets;
    }

    void updateBudgetsAfterWithdraw(int kind, const QStringList& budgets, TupQuery& header) override {
        // What requests and orders hold of a budget goes with their lines.
        if (budgetUpdater)
            budgetUpdater->recalculate(kind, budgets, &header, false);
    }

    void writeBonusPoints(const WrittenDocument& document) override {
        SaveBonusUsed(document.header, document.kind);
        SaveBonusEarned(document.header, document.lines, document.kind);
    }

    void reattachClosings(int kind, int id) override {
        if (balanceCloser && TableHasRecord("ACTREMTRANS", CompanyPeriodCond() + R"( AND (
                (TROOT = :ROOT AND TROOTID = :ROOTID) OR (ROOT = :ROOT AND ROOTID = :ROOTID)))",
                                            {kind, id}))
            balanceCloser->reattachClosings(kind, id);
    }

    void runTableProcedure(const QString& procedure, const DataSet& header) override {
        kavrel::runTableProcedure(procedure, header);
    }

    /// The document's accounts, of the header and of the lines where the header has none, each matched with its
    /// open items; closings that were there before the save stay.
    void closeBalances(const WrittenDocument& document) override {
        if (!balanceCloser || hasRule(document.kind, FormRule::NoAutomaticClosing) ||
            !isSwitchOn("YESNO_OTOBAKIYEKAPA"))
            return;
        const bool closedBefore = closingsName(document.kind, document.id);
        if (!closedBefore && !hasRule(document.kind, FormRule::KeepsClosings)) {
            balanceCloser->DeleteActRemTrans(document.kind, document.id);
            balanceCloser->DeleteDcPlan(document.kind, document.id);
        }
        const int ofHeader = integerIn(document.header, "ACTID");
        std::set<int> accounts{ofHeader};
        if (document.lines.has("ACTID") && (ofHeader == 0 || hasRule(document.kind, FormRule::ClosesLineAccountsToo)))
            for (DataRow line : document.lines.rows())
                accounts.insert(line["ACTID"].AsInteger());
        accounts.erase(0);
        for (const int account : accounts)
            balanceCloser->closeAutomatically(document.kind, document.id, account);
    }

private:
    /// The document type as the last number drawn read it, with the mark of DOCUMENTTYPE that followed.
    struct NumberedType {
        int id = 0;
        DocumentType type;
        quint64 mark = 0;
    };
    std::optional<NumberedType> numberedType;
    Record numberedTypeRow; ///< as `drawNumber` read it, for the caller's `SavedDocument`
};

[[maybe_unused]] const auto& connected = documentRules.connect<SaveRules>();

} // namespace
} // namespace kavrel
