#include "posting/engine/posting_engine.h"

#include "core/data/books_lock.h"
#include "core/data/held_writes.h"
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

/// The slips that bring cheques and notes in or give them out: each line is one paper.
const std::initializer_list<int> PaperEntries{503, 507, 511, 515};

void applyExceptions(RuledDocument& document) {
    const DataSet& header = *document.TableMaster;
    if (kind::isStockSlip(document.Root) && optionalId(header, "RECEIPTTYPE") > 0)
        if (const int type = VarToIntSafe(GetDocumentTypeValue(header["RECEIPTTYPE"].AsInteger(), "STOCKTRANSTYPE")))
            document.STOCKTRANSTYPE = type;

    if (kind::isIncomeOrExpenseSlip(document.Root)) {
        const bool itemised = document.ItemisedExpense;
        if (itemised || optionalAmount(header, "TAKEUPTAXSUM") > 0)
            document.ACTBD = FromHeader;
        // Line by line, the cash box would also get what is owed on account or was paid by card.
        if (itemised || optionalId(header, "PAYMENTTYPE") == SettledOnAccount ||
            optionalAmount(header, "BANKTOTAL") > 0)
            document.CASHBD = FromHeader;
    }
    // The instalment sale has posted the money already.
    if (document.PostedByInstalmentSale)
        document.ACTBD = document.WORKERBD = document.BANKBD = document.EXPREVBD = document.CASHBD = {};
    if (document.CarriedOver)
        document.ACTBA = document.ACTBD = {};
}

/// The highest numbers of the cards of every ledger do not depend on each other, so they are read in one exchange.
void numberTogether(std::vector<MovementSet>& money, MovementSet& stock) {
    std::vector<sql::Connection::Batch> questions = stock.numberingQuestions();
    for (MovementSet& movements : money)
        std::ranges::move(movements.numberingQuestions(), std::back_inserter(questions));
    if (questions.size() > 1)
        db().readAhead(questions);
    for (MovementSet& movements : money)
        movements.number();
    stock.number();
}

} // namespace

/// One run of the engine: its working state, from the first movement made to the last written.
class Posting {
public:
    explicit Posting(const RuledDocument& given) : document(given) {
        const KeepPosition position(line);
        if (document.SettledMovements) {
            for (line.First(); !line.Eof(); line.Next())
                postSettledLine();
            return;
        }
        if (document.Root == kind::GeneralSlip) {
            for (line.First(); !line.Eof(); line.Next())
                postGeneralLine();
            return;
        }
        for (line.First(); !line.Eof(); line.Next())
            postLine();
        postTransferCharge();
        postHeader();
        stockRows.CheckBrowseMode();
    }

    void write() {
        inTransaction([&] {
            const QStringList earlier = moneyAndItemMovements + QStringList{"CSTRANS"};
            if (!nothingStoredUnder(document, earlier))
                EntegreGeriAl(document.Root, document.RootId, earlier);
            lockBooks();
            std::vector<MovementSet> money = writer.take();
            StockMerge stock(document, stockRows);
            numberTogether(money, stock.movements);
            // Each ledger's movements go with the next statement; the engine sends the last before its posting ends.
            for (const MovementSet& movements : money)
                movements.insertWithNextStatement();
            dispatches.write();
            // A refusal of the movements is the posting's, whatever statement follows it: where the caller raises it
            // so, the stock movements go with the statement after the posting too; else the posting sends them all
            // before it ends.
            const bool refusalsRaisedAsPostings = HeldWriteRefusals::open();
            stock.write(refusalsRaisedAsPostings);
            if (!refusalsRaisedAsPostings)
                db().sendHeldWrites();
        });
        stockRows.EmptyTable();
    }

    const DataSet* of(const QString& card) const {
        if (card == "STOCK")
            return stockRows.IsEmpty() ? nullptr : &stockRows;
        return writer.rowsOf(card);
    }

    std::optional<QDateTime> averageDueDate;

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

    /// A movement that the screen has settled, as its rules allow: a cheque's or a note's.
    void postSettledLine() {
        const QString card = line["LEDGER"].AsString().trimmed();
        const auto side = sideOfLetter(line["SIDE"].AsString().trimmed());
        if (!side || !document.sidesOf(card).contains(letterOf(*side)))
            return;
        DataSet* row = writer.EntTrans({card, Movement::LineCard, *side, line["TRANSTYPE"].AsInteger()},
                                       line["TOTAL"].AsFloat(), line[card + "ID"].AsInteger());
        if (!row)
            return;
        // The slip has valued the movement: a paper in its own currency, an account in the slip's.
        copyWhereBothHave(line, *row, {"CURRCODE", "CURREXC", "CURRDATE"});
        (*row)["CURR" + amountColumn(*side)] = line["CURRAMOUNT"].AsFloat();
    }

    /// A general slip's line names its own ledger and card, and has its own amount, date and currency. One on a ledger
    /// account ("ACC") goes into the accounting voucher only.
    void postGeneralLine() {
        const QString card = optionalText(line, "TRANSCODE").trimmed();
        if (!QStringList{"ACT", "BANK", "CASH", "EXPREV", "WORKER"}.contains(card))
            return;
        const double debit = optionalAmount(line, "DEBIT"), credit = optionalAmount(line, "CREDIT");
        const LedgerSide side = debit != 0 || credit == 0 ? LedgerSide::Debit : LedgerSide::Credit;
        const int type = optionalId(line, "TRANSTYPE");
        DataSet* row = writer.EntTrans({card, Movement::LineCard, side, type > 0 ? type : movement::GeneralSlip},
                                       side == LedgerSide::Debit ? debit : credit, optionalId(line, "CARDID"));
        if (!row)
            return;
        if (line.has("TRANSDATE") && !line["TRANSDATE"].IsNull())
            (*row)["TRANSDATE"] = line["TRANSDATE"];
        if (!optionalText(line, "CURRCODE").isEmpty())
            copyWhereBothHave(line, *row, {"CURRCODE", "CURREXC", "CURRDATE", "CURRDEBIT", "CURRCREDIT"});
        if (const QString text = optionalText(line, "DESCRIPTION"); !text.isEmpty())
            (*row)["DESCRIPTION"] = text;
    }

    /// A transfer has two sides, and the second is that of the line's own card.
    void postMoneyOfLine(const QString& card, int type, bool atHeaderRate) {
        const auto movement = movementOf(card, Movement::HeaderCard, type);
        if (DataSet* row = post(movement); row && kind::among(document.Root, PaperEntries))
            valueAsPaper(card, *row, movement->side);
        else if (row && atHeaderRate)
            BaslikKurDuzelt(*row);
        post(movementOf(card, Movement::LineCard, type, 1));
    }

    /// The cash box or bank that holds a paper holds it in the paper's own currency. The account owes it in the
    /// slip's currency: at the paper's rate when the paper is in that currency too, else at the slip's.
    void valueAsPaper(const QString& card, DataSet& row, LedgerSide side) const {
        const QString amount = amountColumn(side);
        if (!line.has("CURRCODE") || !line.has("CURREXC") || !line.has("CURRTOTAL"))
            return;
        if (card != "ACT") {
            copyWhereBothHave(line, row, {"CURRCODE", "CURREXC", "CURRDATE"});
            row["CURR" + amount] = line["CURRTOTAL"].AsFloat();
            return;
        }
        // The row has the slip's currency and rate already, or the system's at 1.
        const bool sameCurrency = line["CURRCODE"].AsString().trimmed() == row["CURRCODE"].AsString().trimmed();
        const double rate = sameCurrency ? line["CURREXC"].AsFloat() : row["CURREXC"].AsFloat();
        row["CURREXC"] = rate;
        row["CURR" + amount] = rate > 0 ? MyRound(row[amount].AsFloat() / rate, RoundToKurus) : 0.0;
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
        row["CURREXC"] = rate;
        if (rate > 0 && transfer) {
            row["CURRDEBIT"] = SimpleRoundTo(row["DEBIT"].AsFloat() / rate);
        } else if (rate > 0) {
            row["CURRDEBIT"] = MyRound(row["DEBIT"].AsFloat() / rate, RoundToKurus);
            row["CURRCREDIT"] = MyRound(row["CREDIT"].AsFloat() / rate, RoundToKurus);
        }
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
        averageDueDate = plan.DUEAVG;
    }

    const RuledDocument document;
    DataSet &header = *document.TableMaster, &line = *document.TableDetail;
    MovementWriter writer{document};
    LentMovementRows lentStockRows{"STOCK"};
    MovementRows& stockRows = *lentStockRows;
    StockRows stock{writer, stockRows};
    DispatchLinks dispatches{writer};
};

DocumentMovements::DocumentMovements(std::unique_ptr<Posting> posting) : posting(std::move(posting)) {}
DocumentMovements::DocumentMovements(DocumentMovements&&) noexcept = default;
DocumentMovements& DocumentMovements::operator=(DocumentMovements&&) noexcept = default;
DocumentMovements::~DocumentMovements() = default;

const DataSet* DocumentMovements::of(const QString& card) const { return posting->of(card); }

std::optional<QDateTime> DocumentMovements::averageDueDate() const { return posting->averageDueDate; }

void DocumentMovements::write() { posting->write(); }

std::optional<DocumentMovements> movementsFor(const TRootRecord& document, const PostingRules& rules) {
    if (document.RootId == 0)
        return {};
    RuledDocument ruled(document, rules);
    applyExceptions(ruled);
    return DocumentMovements(std::make_unique<Posting>(ruled));
}

std::optional<DocumentMovements> movementsFor(const TRootRecord& document) {
    // Each line of a general slip names the ledger that it goes to: the kind has no rules.
    const std::optional<PostingRules> rules = document.RootId == 0                 ? std::nullopt
                                              : document.Root == kind::GeneralSlip ? PostingRules{}
                                                                                   : postingRulesOf(document.Root);
    return rules ? movementsFor(document, *rules) : std::nullopt;
}

PostedDocument postDocument(const TRootRecord& document) {
    PostedDocument posted;
    inTransaction([&] {
        if (std::optional<DocumentMovements> movements = movementsFor(document)) {
            movements->write();
            posted.averageDueDate = movements->averageDueDate();
        }
    });
    return posted;
}

void KarmaKoliEntegre(const TRootRecord& document) {
    const std::optional<RuledDocument> ruled = document.RootId == 0 ? std::nullopt : withPostingRules(document);
    if (!ruled || !ruled->TableDetail)
        return;
    MovementWriter writer{*ruled};
    MovementRows rows{"STOCK"};
    StockRows stock{writer, rows};
    DataSet& line = *ruled->TableDetail;
    const KeepPosition position(line);
    for (line.First(); !line.Eof(); line.Next()) {
        stock.KarmaKoliEntegre();
        rows.CheckBrowseMode();
    }
    if (!rows.IsEmpty())
        addStockMovements(*ruled, rows);
}

void StockEntegreUygula(const TRootRecord& ROOT, const DataSet& prepared) { mergeStockMovements(ROOT, prepared); }

} // namespace kavrel
