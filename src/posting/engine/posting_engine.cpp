#include "posting/engine/posting_engine.h"

#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "forms/base/form_ports.h"
#include "posting/engine/card_payments.h"
#include "posting/engine/dispatch_links.h"
#include "posting/engine/movement_types.h"
#include "posting/engine/posting_rules.h"
#include "posting/engine/stock_merge.h"
#include "posting/engine/stock_rows.h"
#include "posting/engine/undo.h"
#include "posting/record_values.h"

namespace kavrel {
namespace {

/// The levels of a ledger's rule.
const QString FromHeader = "B", FromLines = "D";

/// The last document had nothing to be posted by, so `tmpStockTrans` says nothing about its stock.
thread_local bool lastWasPassedOver = false;

bool comesFromInstalmentSale(const DataSet& header) {
    const DataSet* sources = header.Owner() ? header.Owner()->find<DataSet>("qryRootTrans") : nullptr;
    return sources && !sources->IsEmpty() && sources->findRow("ROOT", {kind::InstalmentSale}) >= 0;
}

void applyExceptions(RuledDocument& document) {
    const DataSet& header = *document.TableMaster;
    if (kind::isStockSlip(document.Root) && optionalId(header, "RECEIPTTYPE") > 0)
        if (const int type = VarToIntSafe(GetDocumentTypeValue(header["RECEIPTTYPE"].AsInteger(), "STOCKTRANSTYPE")))
            document.STOCKTRANSTYPE = type;

    if (kind::isIncomeOrExpenseSlip(document.Root)) {
        const bool itemised = belongsTo(header, "TfrmExprevReceiptMiktar");
        if (itemised || optionalAmount(header, "TAKEUPTAXSUM") > 0)
            document.ACTBD = FromHeader;
        // Line by line, the cash box would also get what is owed on account or was paid by card.
        if (itemised || optionalId(header, "PAYMENTTYPE") == SettledOnAccount ||
            optionalAmount(header, "BANKTOTAL") > 0)
            document.CASHBD = FromHeader;
    }
    // The instalment sale has posted the money already.
    if (comesFromInstalmentSale(header))
        document.ACTBD = document.WORKERBD = document.BANKBD = document.EXPREVBD = document.CASHBD = {};
}

/// One run of the engine. All movements are made in memory first, so the books are locked only while they are written.
class Posting {
public:
    explicit Posting(const RuledDocument& document) : document(document) {}

    void run() {
        {
            const KeepPosition position(line);
            for (line.First(); !line.Eof(); line.Next())
                postLine();
            postTransferCharge();
            postHeader();
        }
        EntegreGeriAl(document.Root, document.RootId, moneyAndItemMovements + QStringList{"CSTRANS"});
        writer.write();
        dispatches.write();
    }

private:
    /// Nothing when the ledger's rule has no side at that position.
    std::optional<Movement> movementOf(const QString& card, Movement::Source source, int type, int letter = 0) const {
        const auto side = sideOfLetter(document.sidesOf(card).mid(letter, 1));
        return side ? std::optional(Movement{card, source, *side, type}) : std::nullopt;
    }

    DataSet* post(const std::optional<Movement>& movement) { return movement ? writer.EntTrans(*movement) : nullptr; }

    void postLine() {
        if (line.has("ACTIONCODE")) {
            const QString action = line["ACTIONCODE"].AsString().trimmed();
            writer.DetayCard = action.isEmpty() ? "STOCK" : action;
        }
        if (document.ACTBD == FromLines)
            postPartyOfLine("ACT", document.ACTTRANSTYPE);
        if (document.WORKERBD == FromLines && document.WORKERENT)
            postPartyOfLine("WORKER", document.WORKERTRANSTYPE);
        if (document.BANKBD == FromLines)
            postMoneyOfLine("BANK", document.BANKTRANSTYPE, true);
        if (document.CASHBD == FromLines)
            postMoneyOfLine("CASH", document.CASHTRANSTYPE, true);
        if (document.EXPREVBD == FromLines && optionalId(line, "EXPREVID") > 0)
            postExpenseOfLine();
        if (document.STOCKBD == FromLines && writer.DetayCard == "STOCK")
            postStockOfLine();
    }

    /// A transfer has two sides, and the second is that of the line's own card.
    void postMoneyOfLine(const QString& card, int type, bool atHeaderRate) {
        if (DataSet* row = post(movementOf(card, Movement::HeaderCard, type)); row && atHeaderRate)
            BaslikKurDuzelt(*row);
        post(movementOf(card, Movement::LineCard, type, 1));
    }

    /// A current account or a worker.
    void postPartyOfLine(const QString& card, int type) {
        const bool namedByHeader = optionalId(header, card + "ID") > 0;
        postMoneyOfLine(card, type, namedByHeader && card == "ACT");
        if (namedByHeader)
            postSettlement(movementOf(card, Movement::HeaderCard, document.CASHTRANSTYPE));
    }

    /// What is paid at once leaves the party's balance as it was.
    void postSettlement(std::optional<Movement> debt) {
        if (!debt || !writer.settled)
            return;
        debt->side = opposite(debt->side);
        post(debt);
    }

    void postExpenseOfLine() {
        const auto movement = movementOf("EXPREV", Movement::HeaderCard, document.EXPREVTRANSTYPE);
        if (movement && kind::among(document.Root, {kind::SalesInvoice, kind::PurchaseInvoice}) &&
            dispatches.coverLine())
            dispatches.revalueExpense(*movement);
        else
            post(movement);
    }

    void postStockOfLine() {
        if (dispatches.coverLine())
            dispatches.revalueStock();
        else if (const auto side = sideOfLetter(document.STOCKBA.left(1)))
            stock.addLine(*side);
    }

    /// A movement in the header's currency is at the header's rate.
    void BaslikKurDuzelt(DataSet& row) const {
        using namespace kind;
        const bool transfer = isTransfer(document.Root);
        if (!transfer && !among(document.Root, {IncomingTransfer, OutgoingTransfer, AccountCashPayment,
                                                AccountBankPayment, AccountCashReceipt, AccountBankReceipt}))
            return;
        if (row["CURRCODE"].AsString() != header["CURRCODE"].AsString())
            return;
        const double rate = header["CURREXC"].AsFloat();
        EntegreAdim = transfer ? "7" : "9";
        row["CURREXC"] = rate;
        if (rate > 0 && transfer) {
            row["CURRDEBIT"] = SimpleRoundTo(row["DEBIT"].AsFloat() / rate);
        } else if (rate > 0) {
            row["CURRDEBIT"] = MyRound(row["DEBIT"].AsFloat() / rate, RoundToKurus);
            row["CURRCREDIT"] = MyRound(row["CREDIT"].AsFloat() / rate, RoundToKurus);
        }
        EntegreAdim = transfer ? "8" : "10";
    }

    void postTransferCharge() {
        const bool outgoing = document.Root == kind::OutgoingTransfer;
        const double charge = optionalAmount(header, "EXPREVTOTAL");
        if ((!outgoing && document.Root != kind::IncomingTransfer) || charge <= 0 ||
            optionalId(header, "EXPREVID") <= 0)
            return;
        const LedgerSide side = outgoing ? LedgerSide::Debit : LedgerSide::Credit;
        DataSet& row = *writer.EntTrans(
            {"EXPREV", Movement::Header, side, outgoing ? movement::Expense : movement::Income}, charge);
        row["CURR" + amountColumn(side)] = SafeDivide(charge, row["CURREXC"].AsFloat());
        // The lines leave the charge out, but the bank pays it, as the voucher says. It belongs to no line.
        if (DataSet* paid = writer.EntTrans({"BANK", Movement::Header, opposite(side), document.BANKTRANSTYPE}, charge))
            (*paid)["ROOTRECEIPTITEMNO"] = 0;
    }

    void postHeader() {
        const auto due = [&](const QString& card, const QString& level) {
            return level == FromHeader && optionalId(header, card + "ID") > 0;
        };
        if (document.ACTCHECK && due("ACT", document.ACTBD)) {
            post(movementOf("ACT", Movement::Header, document.ACTTRANSTYPE));
            const int paymentType = writer.paidByCard > 0 ? movement::CardSale : document.CASHTRANSTYPE;
            postSettlement(movementOf("ACT", Movement::Header, paymentType));
        }
        if (document.WORKERENT && due("WORKER", document.WORKERBD)) {
            post(movementOf("WORKER", Movement::Header, document.WORKERTRANSTYPE));
            postSettlement(movementOf("WORKER", Movement::Header, document.CASHTRANSTYPE));
        }
        if (due("BANK", document.BANKBD))
            postBankOfHeader();
        if (writer.settled && due("CASH", document.CASHBD))
            post(movementOf("CASH", Movement::Header, document.CASHTRANSTYPE));
        if (due("EXPREV", document.EXPREVBD))
            post(movementOf("EXPREV", Movement::Header, document.EXPREVTRANSTYPE));
        if (const auto side = sideOfLetter(document.STOCKBA); side && due("STOCK", document.STOCKBD))
            stock.addHeader(*side);
    }

    void postBankOfHeader() {
        const auto movement = movementOf("BANK", Movement::Header, document.BANKTRANSTYPE);
        if (!GetPosRoot(document.Root)) {
            post(movement);
        } else if (movement && writer.paidByCard > 0) {
            KrediKartiTaksitYaz(*movement, {header["BANKID"].AsInteger(), optionalId(header, "PARTCOUNT"),
                                            header[header.has("BANKTOTAL") ? "BANKTOTAL" : "TOTAL"].AsFloat()});
            for (const CardPayment& payment : furtherCardPayments(header))
                KrediKartiTaksitYaz(*movement, payment);
        }
    }

    void KrediKartiTaksitYaz(const Movement& movement, const CardPayment& payment) {
        if (payment.total == 0)
            return;
        const CardPaymentPlan plan = reviewedPlan(payment, header["TRANSDATE"].AsDateTime());
        for (const CardInstalment& instalment : plan.instalments) {
            DataSet& row = *writer.EntTrans(movement, instalment.TOTAL, payment.bankId);
            row["CUTTOTAL"] = instalment.CUTTOTAL;
            row["DUEDATE"] = instalment.TRANSDATE;
        }
        if (header.has("DUEAVG"))
            storeAverageDueDate(plan.DUEAVG);
    }

    /// The form has finished with its header: posting it must not set its rules and its lines in motion again.
    void storeAverageDueDate(const QDateTime& date) {
        const Quiet quiet(header);
        const Override<bool> muted[] = {header.BeforeEdit.suspend(), header.AfterEdit.suspend(),
                                        header.BeforePost.suspend(), header.AfterPost.suspend()};
        header.Edit();
        header["DUEAVG"] = date;
        header.Post();
    }

    const RuledDocument& document;
    DataSet &header = *document.TableMaster, &line = *document.TableDetail;
    MovementWriter writer{document};
    StockRows stock{writer};
    DispatchLinks dispatches{writer};
};

} // namespace

TupMemoryData& tmpStockTrans() {
    thread_local MovementRows rows("STOCK");
    return rows;
}

TupMemoryData& startStockRows() {
    lastWasPassedOver = false;
    tmpStockTrans().CloseOpen();
    return tmpStockTrans();
}

void EntegreUygula(const TRootRecord& ROOT) {
    startStockRows();
    std::optional<RuledDocument> document = ROOT.RootId == 0 ? std::nullopt : withPostingRules(ROOT);
    lastWasPassedOver = !document;
    if (!document)
        return;
    applyExceptions(*document);
    inTransaction([&] { Posting(*document).run(); });
}

void StockEntegreUygula(const TRootRecord& ROOT) {
    tmpStockTrans().CheckBrowseMode();
    if (!lastWasPassedOver || !tmpStockTrans().IsEmpty())
        mergeStockMovements(ROOT, tmpStockTrans());
}

void postDocument(const TRootRecord& ROOT) {
    inTransaction([&] {
        EntegreUygula(ROOT);
        StockEntegreUygula(ROOT);
    });
}

} // namespace kavrel
