// The voucher of a priced document. Its header's side gets what is owed or paid, with all that was deducted from it;
// the other side gets the lines and their taxes.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "posting/accounts/ledger_accounts.h"
#include "posting/engine/card_payments.h"
#include "posting/record_values.h"
#include "posting/vouchers/document_rows.h"
#include "posting/vouchers/policy_periods.h"

namespace kavrel {
namespace {

using enum LedgerSide;
using namespace kind;

constexpr double Kurus = 0.01;
constexpr int InstalmentSales = 112, InstalmentSale = 2; ///< the kind of the instalment tables, and the invoice kind

/// The totals of a producer receipt that are deducted from its goods, and their accounts in the document type.
constexpr std::pair<const char*, const char*> producerDeductions[] = {
    {"STOPPAGETOTAL", "ACCIDSTOPPAGE"},       {"FUNDTOTAL", "ACCIDFUND"},   {"INSURANCETOTAL", "ACCIDINSURANCE"},
    {"PASTUREFUNDTOTAL", "ACCIDPASTUREFUND"}, {"BORSATOTAL", "ACCIDBORSA"}, {"SERVICETOTAL", "ACCIDSERVICE"},
};

int withholdingVatKind(int root) {
    static const std::map<int, int> kinds{{SalesInvoice, VatOnSales},
                                          {PurchaseInvoice, VatOnPurchase},
                                          {BankExpense, VatOnExpense},
                                          {CashExpense, VatOnExpense},
                                          {Expense, VatOnExpense},
                                          {BankIncome, VatOnIncome},
                                          {CashIncome, VatOnIncome},
                                          {Income, VatOnIncome},
                                          {ExpenseReturn, VatOnExpenseReturn},
                                          {IncomeReturn, VatOnIncomeReturn}};
    return kinds.contains(root) ? kinds.at(root) : 0;
}

/// The kind of stock account that the lines of an export or a price difference post to, before a cost centre.
std::optional<int> ownStockAccountKind(const RuledDocument& document) {
    const int root = document.Root;
    if (document.YurtDisi && among(root, {SalesInvoice, SalesReturn}))
        return root == SalesInvoice ? StockExportSales : StockExportReturn;
    if (document.FiyatFarki && among(root, {SalesInvoice, PurchaseInvoice}))
        return root == SalesInvoice ? StockSalesPriceDifference : StockPurchasePriceDifference;
    return std::nullopt;
}

/// The stock asked for first, and those of all lines.
std::vector<int> stocksOfLines(const DataSet& line, int stockId) {
    std::vector<int> stocks{stockId};
    if (const Field* stock = line.FindField("STOCKID"))
        for (int row = 0; row < line.rowCount(); ++row)
            stocks.push_back(line.valueAt(row, *stock).toInt());
    return stocks;
}

/// The row of the document's type, where its form has read none.
sql::Connection::Batch typeReading(int type) {
    return {"SELECT * FROM DOCUMENTTYPE WHERE" + CompanyCond() + " AND DOCUMENTTYPEID = :ID", {type}};
}

/// The stocks' accounts of the kind that the first line is to ask for, with the question that reads them.
struct StocksAsked {
    int stockId, kind;
    QString card;
    sql::Connection::Batch question;
};

/// The first accounts that the rows ask for do not depend on each other: the one of what is owed, on the header's
/// card, and those of the lines' stocks, as the first line asks for them when it has no cost centre or discount of
/// its own. They go to the server together.
struct FirstAccounts {
    std::optional<sql::Connection::Batch> owed;
    std::optional<StocksAsked> stocks;

    std::vector<sql::Connection::Batch> questions() const {
        std::vector<sql::Connection::Batch> asked;
        if (owed)
            asked.push_back(*owed);
        if (stocks)
            asked.push_back(stocks->question);
        return asked;
    }
};

/// Of the document as its lines stand at their first.
FirstAccounts firstAccountsOf(const RuledDocument& document) {
    const DataSet &header = *document.TableMaster, &line = *document.TableDetail;
    const int root = document.Root;
    const auto ofFirstLine = [&](const char* column) {
        const Field* field = line.rowCount() > 0 ? line.FindField(column) : nullptr;
        return field ? line.valueAt(0, *field) : Value();
    };
    FirstAccounts first;
    const bool settled = optionalId(header, "PAYMENTTYPE") == SettledAtOnce;
    const bool pairsPayments = session().edefterSirketi && isInvoice(root);
    const int card = document.BaslikCard.isEmpty() ? 0 : optionalId(header, document.BaslikCard + "ID");
    if (card > 0 && !isStockSlip(root) && (!settled || pairsPayments))
        first.owed = cardAccountQuestion("ACCID", document.BaslikCard, card);
    // An invoice's line may be of another card than its kind's.
    const QString action = isInvoice(root) ? ofFirstLine("ACTIONCODE").toString().trimmed() : QString();
    const bool ofStock = action.isEmpty() ? document.DetayCard == "STOCK" : action == "STOCK";
    const bool ordinaryFirstLine =
        line.rowCount() > 0 && ofFirstLine("ACCCOSTCENTERID").toInt() <= 0 &&
        !(optionalAmount(header, "DISCOUNTSUM") > 0 && ofFirstLine("DISCOUNTTOTAL").toDouble() > 0);
    if (const int stock = ofFirstLine("STOCKID").toInt();
        ofStock && root != ProducerReceipt && ordinaryFirstLine && stock > 0) {
        const int kind = ownStockAccountKind(document).value_or(document.ACCSTOCKTRANSTYPE);
        first.stocks = {stock, kind, document.DetayCard,
                        cardAccountsQuestion("STOCKCARDACC", "STOCKID", stocksOfLines(line, stock), kind, document)};
    }
    return first;
}

class PricedRows : VoucherSource {
public:
    explicit PricedRows(const VoucherSource& source) : VoucherSource(source) {}

    void writeAll() {
        readAccountsAhead();
        writeWhatIsOwed();
        line.First();
        writeDiscount();
        writeWithheldVat();
        if (amount("STOPAJ") > 0)
            write(header, headerSide, ofType("ACCIDSTOPPAGE"), "STOPAJ");
        writeShipping();
        if (root == ProducerReceipt)
            writeProduce();
        else
            for (; !line.Eof(); line.Next())
                writeLine();
        deductRestOfWithheldVat();
        if (settled && !onCostCentres)
            writePayments();
        absorbRounding();
    }

private:
    // What the document says

    double amount(const char* column) const { return optionalAmount(header, column); }
    double ofLine(const char* column) const { return optionalAmount(line, column); }
    int ofType(const char* column) const { return documentType[column].AsInteger(); }
    /// The taxes that the buyer of an export-registered document does not pay.
    double deferredTaxes() const { return exportRegistered ? amount("VATSUM") + amount("TAXPRIVATESUM") : 0; }

    double shippingVat() const {
        return amount("SHIPPING") > 0 && ofType("SHIPPINGVAT") > 0 ? amount("VATSUM") - line.sum("VATTOTAL") : 0;
    }

    /// A producer receipt counts its deductions among its discounts.
    double discountSum() const {
        double sum = amount("DISCOUNTSUM");
        if (root == ProducerReceipt)
            for (const auto& [total, account] : producerDeductions)
                sum -= amount(total);
        return SimpleRoundTo(sum);
    }

    /// The first line with a value above 0 in the column; -1 without one.
    int firstLineWith(const char* column) const {
        const Field* field = line.FindField(column);
        for (int row = 0; field && row < line.rowCount(); ++row)
            if (line.valueAt(row, *field).toDouble() > 0)
                return row;
        return -1;
    }

    // Accounts

    int accountByKind(const char* table, const char* key, int id, int accountKind) {
        const auto [known, isNew] = accountsByKind.try_emplace({table, id, accountKind});
        if (isNew)
            known->second = std::string_view(table) == "STOCKCARDACC"
                                ? stockAccountAmongLines(id, accountKind)
                                : GetAccIdTransType(table, key, id, accountKind, document);
        return known->second;
    }

    /// Asked for one stock, the accounts of that kind are looked up for the stocks of all lines, as their card stands.
    int stockAccountAmongLines(int stockId, int accountKind) {
        auto& ofLines = stockAccountsOfLines[{accountKind, QString(document.DetayCard)}];
        const bool askedAhead = stocksAskedAhead && stocksAskedAhead->stockId == stockId &&
                                stocksAskedAhead->kind == accountKind && stocksAskedAhead->card == document.DetayCard;
        if (!ofLines)
            ofLines = askedAhead ? cardAccountsOf(stocksAskedAhead->question)
                                 : GetAccIdsTransType("STOCKCARDACC", "STOCKID", stocksOfLines(line, stockId),
                                                      accountKind, document);
        const auto found = ofLines->find(stockId);
        return found != ofLines->end() ? found->second
                                       : GetAccIdTransType("STOCKCARDACC", "STOCKID", stockId, accountKind, document);
    }

    void readAccountsAhead() {
        const FirstAccounts first = firstAccountsOf(document);
        stocksAskedAhead = first.stocks;
        if (const std::vector<sql::Connection::Batch> questions = first.questions(); questions.size() > 1)
            db().readAhead(questions);
    }

    int stockAccount(int accountKind) {
        return accountByKind("STOCKCARDACC", "STOCKID", optionalId(line, "STOCKID"), accountKind);
    }
    int vatAccount(int rate, int accountKind) { return accountByKind("ACCVAT", "RATE", rate, accountKind); }
    int costCentreAccount() {
        const int costCentre = optionalId(line, "ACCCOSTCENTERID");
        return costCentre > 0 ? voucher.accountOf("ACCCOSTCENTER", costCentre) : 0;
    }

    int lineAccount() {
        const QString& card = document.DetayCard;
        if (const std::optional<int> kind = card == "STOCK" ? ownStockAccountKind(document) : std::nullopt)
            return stockAccount(*kind);
        if (const int account = onCostCentres ? 0 : costCentreAccount(); account > 0)
            return account;
        if (card == "EXPREV" || card == "FIXTURE")
            return voucher.accountOf(card, line[card + "ID"].AsInteger(), card == "FIXTURE" ? "ACCID1" : "ACCID");
        return stockAccount(document.ACCSTOCKTRANSTYPE);
    }

    int stockDiscountAccount() {
        if (among(root, {SalesInvoice, StockEntry}))
            return stockAccount(StockSalesDiscount);
        return among(root, {PurchaseInvoice, StockExit}) ? stockAccount(StockPurchaseDiscount) : 0;
    }

    const DataSet& expenseCard() {
        const int id = line["EXPREVID"].AsInteger();
        return expenseCards.try_emplace(id, "SELECT * FROM EXPREV WHERE" + CompanyCond() + " AND EXPREVID = :ID", id)
            .first->second;
    }

    // The header's side

    void writeWhatIsOwed() {
        const bool ofExpenses = document.DetayCard == "EXPREV";
        if (ofExpenses && optionalId(header, "PAYMENTTYPE") == SettledOnAccount)
            voucher.header.TRANSTYPE = OffsetVoucher;
        if (onCostCentres || (settled && !pairsPayments))
            return;
        if (ofExpenses && withheldVat <= 0)
            return writeWhatIsOwedByLine();
        write(header, headerSide, headerAccount(), "TOTAL").add(-deferredTaxes());
        if (document.BaslikCard == "CASH")
            voucher.header.TRANSTYPE = cashVoucherType(headerSide);
    }

    void writeWhatIsOwedByLine() {
        std::vector<VoucherRow*> owed;
        for (line.First(); !line.Eof(); line.Next()) {
            owed.push_back(&write(line, headerSide, headerAccount(), "NETTOTAL"));
            owed.back()->add((ofLine("VAT") != 0 ? ofLine("VATTOTAL") : 0) + ofLine("TAXPRIVATETOTAL"));
        }
        // What belongs to the whole document goes to the last rows.
        double rest = amount("ROTATETOTAL") + amount("SHIPPING") + shippingVat() - amount("STOPAJ");
        for (auto row = owed.rbegin(); row != owed.rend(); ++row) {
            const double taken = std::max(rest, -(*row)->amount());
            (*row)->add(taken);
            rest -= taken;
        }
    }

    void writeDiscount() {
        if (discountAccount > 0 && !onCostCentres)
            discountRow = &write(header, headerSide, discountAccount, discountSum());
    }

    /// The seller declares only the part that was not withheld, in one row for all lines; the buyer owes the rest.
    void writeWithheldVat() {
        if (withheldVat <= 0 || isReturn)
            return;
        int account = ofType("TAKEACCID");
        if (account == 0) {
            const int taxed = firstLineWith("VAT");
            const int rate = taxed >= 0 ? line.valueAt(taxed, line["VAT"]).toInt() : ofType("SHIPPINGVAT");
            account = db().scalar("SELECT TAKEACCID FROM ACCVAT WHERE" + CompanyPeriodCond() +
                                      " AND RATE = :RATE AND TRANSTYPE = :KIND",
                                  rate, withholdingVatKind(root))
                          .toInt();
        }
        if (declaresVatInOneRow)
            write(header, Credit, account, "VATSUM").add(-withheldVat);
        else
            write(header, headerSide, account, "TAKEUPTAXSUM");
    }

    struct Payment {
        int account;
        double total;
    };

    /// A sale whose collection plan names its payments: cash, cards with their due differences, and cheques and notes.
    bool paidByPlan() const {
        return root == InstalmentSales || (root == SalesInvoice && optionalId(header, "SALESTYPE") == InstalmentSale);
    }

    /// The plan's payments, each into its cash box, bank or portfolio; what the plan leaves open stays owed.
    std::vector<Payment> plannedPayments() {
        const int id = optionalId(header, "RECEIPTID");
        std::vector<Payment> payments;
        for (const Values& card : db().select("SELECT BANKID, ISNULL(TOTAL, 0) + ISNULL(BRUTDIFFTOTAL, 0) FROM"
                                              " INVOICEPAYMENTBANK WHERE COMPANYID = :CI AND CPERIODID = :CPI"
                                              " AND RECEIPTID = :ID ORDER BY ITEMNO",
                                              session().CompanyId, session().CPeriodId, id)
                                      .rows)
            payments.push_back({voucher.accountOf("BANK", card.at(0).toInt()), card.at(1).toDouble()});
        for (const Values& papers :
             db().select("SELECT CASHID, SUM(TOTAL) FROM INVOICEPAYMENTCS WHERE COMPANYID = :CI"
                         " AND CPERIODID = :CPI AND RECEIPTID = :ID GROUP BY CASHID ORDER BY CASHID",
                         session().CompanyId, session().CPeriodId, id)
                 .rows)
            payments.push_back({voucher.accountOf("CASH", papers.at(0).toInt()), papers.at(1).toDouble()});
        const double cash = db().scalar("SELECT ISNULL(SUM(CASHTOTAL), 0) FROM INVOICEPAYMENT WHERE COMPANYID = :CI"
                                        " AND CPERIODID = :CPI AND RECEIPTID = :ID",
                                        session().CompanyId, session().CPeriodId, id)
                                .toDouble();
        if (cash > 0)
            payments.push_back({voucher.accountOf("CASH", optionalId(header, "CASHID")), cash});
        double open = amount("TOTAL");
        for (const Payment& payment : payments)
            open = SimpleRoundTo(open - payment.total);
        if (open > 0)
            payments.push_back({headerAccount(), open});
        return payments;
    }

    void writePayments() {
        std::vector<Payment> payments;
        if (paidByPlan())
            payments = plannedPayments();
        else if (optionalId(header, "BANKID") > 0 && amount("BANKTOTAL") > 0)
            payments.push_back({voucher.accountOf("BANK", header["BANKID"].AsInteger()), amount("BANKTOTAL")});
        if (!paidByPlan()) {
            for (const auto& card : furtherCardPayments(header))
                payments.push_back({voucher.accountOf("BANK", card.bankId), card.total});
            double inCash = amount("TOTAL");
            for (const Payment& payment : payments)
                inCash = SimpleRoundTo(inCash - payment.total);
            if (inCash > 0)
                payments.push_back({voucher.accountOf("CASH", optionalId(header, "CASHID")), inCash});
        }

        double unpaid = deferredTaxes();
        for (auto payment = payments.rbegin(); payment != payments.rend(); ++payment) {
            const double taken = std::min(unpaid, payment->total);
            payment->total -= taken;
            unpaid -= taken;
        }

        for (const Payment& payment : payments) {
            voucher.FisRefId += pairsPayments;
            write(header, headerSide, payment.account, payment.total);
            if (pairsPayments)
                write(header, opposite(headerSide), headerAccount(), payment.total);
        }
        voucher.header.TRANSTYPE = cashVoucherType(headerSide);
    }

    // The lines' side

    void writeShipping() {
        if (amount("SHIPPING") <= 0 || onCostCentres)
            return;
        write(header, lineSide, ofType("ACCIDSHIPPING"), "SHIPPING");
        writeVat(header, ofType("SHIPPINGVAT"), shippingVat());
    }

    /// One row for all the goods, on the account of the first.
    void writeProduce() {
        for (const auto& [total, account] : producerDeductions)
            write(header, Credit, ofType(account), amount(total));
        largestLineRow = &write(header, Debit, lineAccount(), "PRODUCTSUM");
        largestLineRow->add(discountRow ? 0 : -discountSum());
        largestLineRow->addQuantity(line.sum("QUANTITY"));
    }

    void writeLine() {
        if (isInvoice(root)) {
            const QString action = optionalText(line, "ACTIONCODE").trimmed();
            document.DetayCard = action.isEmpty() ? "STOCK" : action;
        }
        const double discount = amount("DISCOUNTSUM") > 0 ? ofLine("DISCOUNTTOTAL") : 0;
        const int ownDiscountAccount = discount > 0 ? stockDiscountAccount() : 0;
        const bool showsDiscount = discountAccount > 0 || ownDiscountAccount > 0;
        if (onCostCentres)
            writeCostCentre(discountAccount > 0 && ownDiscountAccount == 0 ? 0 : discount);

        VoucherRow& row = write(line, lineSide, lineAccount(), "NETTOTAL");
        double share = ofLine("NETTOTAL"); // of this line in a row that may hold others too
        const auto change = [&](double difference) {
            row.add(difference);
            share += difference;
        };
        change(-spreadPolicy());
        change(exportRegistered ? -ofLine("TAXPRIVATETOTAL") : 0);
        change(showsDiscount ? discount : 0);
        row.addQuantity(ofLine("QUANTITY"));
        splitNonDeductible(row, share, "KKEACCID");
        if (!largestLineRow || row.amount() > largestLineRow->amount())
            largestLineRow = &row;

        if (ownDiscountAccount > 0) {
            if (discountRow)
                discountRow->add(-discount);
            write(line, opposite(lineSide), ownDiscountAccount, "DISCOUNTTOTAL");
        }
        writeVat(line, line["VAT"].AsInteger(), ofLine("VATTOTAL"));
        writeSpecialTax();
        if (document.DetayCard == "FIXTURE" && lineSide == Credit)
            writeAssetSale(row, share);
    }

    /// A stock slip without a current account charges each line to its cost centre.
    void writeCostCentre(double discount) {
        const double vat = optionalFlag(line, "VATINOUT") ? 0 : ofLine("VATTOTAL");
        write(line, headerSide, costCentreAccount(), "TOTAL").add(vat + ofLine("TAXPRIVATETOTAL") - discount);
    }

    void writeVat(DataSet& source, int rate, double vat) {
        if (rate <= 0 || vat == 0)
            return;
        // By its column where there is one: such a row is always kept apart by cost centre.
        const auto writeOn = [&](LedgerSide side, int accountKind) -> VoucherRow& {
            const int account = vatAccount(rate, accountKind);
            return &source == &line ? write(line, side, account, "VATTOTAL") : write(source, side, account, vat);
        };
        if (!declaresVatInOneRow) {
            VoucherRow& row = writeOn(lineSide, document.ACCVATTRANSTYPE);
            if (isReturn && withheldVat > 0)
                deductWithheldVat(row, vat * withheldVat / amount("VATSUM"));
            else if (&source == &line)
                splitNonDeductible(row, vat, "VATKKEACCID");
        }
        if (exportRegistered)
            writeOn(headerSide, root == SalesInvoice ? VatOnExportSales : VatOnExportPurchase);
    }

    /// A return takes back only the VAT that was not withheld.
    void deductWithheldVat(VoucherRow& row, double share) {
        const double before = row.amount();
        row.add(-share);
        deductedVat += before - row.amount();
        lastVatRow = &row;
    }

    void deductRestOfWithheldVat() {
        if (lastVatRow)
            lastVatRow->add(deductedVat - withheldVat);
    }

    void writeSpecialTax() {
        if (ofLine("TAXPRIVATETOTAL") <= 0)
            return;
        const Value account = db().scalar("SELECT ACCID FROM GLBTAXPRIVATE WHERE" + CompanyCond() +
                                              " AND RATE = :RATE ORDER BY CASE WHEN CPERIODID = :CPI THEN 0 ELSE 1 END",
                                          ofLine("TAXPRIVATE"), session().CPeriodId);
        write(line, lineSide, account.toInt(), "TAXPRIVATETOTAL");
    }

    /// Writes the later quarters of an insurance premium to the card's accounts for them, and answers their sum.
    double spreadPolicy() {
        if (root != Expense || optionalId(line, "EXPREVID") <= 0 || !expenseCard()["POLICY"].AsBoolean())
            return 0;
        const auto periods = policyPeriods(ofLine("NETTOTAL"), header["CONTSTARTDATE"].AsDate(),
                                           header["CONTFINISHDATE"].AsDate(), ServerDate().year());
        double later = 0;
        for (size_t i = 1; i < periods.size(); ++i) {
            write(line, Debit, expenseCard()["ACCID" + QString::number(periods[i].DONEM)].AsInteger(),
                  periods[i].DONEMTUTAR);
            later += periods[i].DONEMTUTAR;
        }
        return later;
    }

    /// Moves the part of an expense that the tax law does not accept to the card's account for it.
    void splitNonDeductible(VoucherRow& row, double expense, const char* accountColumn) {
        if (document.DetayCard != "EXPREV" || lineSide != Debit || expenseCard()["KKEPERCENT"].AsInteger() <= 0)
            return;
        const double share = MyRound(expense * expenseCard()["KKEPERCENT"].AsInteger() / 100, RoundToKurus);
        row.add(-share);
        write(line, Debit, expenseCard()[accountColumn].AsInteger(), share);
    }

    /// The sale closes the asset: its cost leaves the asset account and its accumulated depreciation is closed, and
    /// the price less what is left of the cost, the book value, is the gain or the loss of the sale. `row` holds the
    /// line's price, `price` of it.
    void writeAssetSale(VoucherRow& row, double price) {
        const TupQuery asset("SELECT PURPRICE, LASTCUMULATIVE, ACCID2, ACCID6, ACCID7 FROM FIXTURE WHERE" +
                                 CompanyCond() + " AND FIXTUREID = :ID",
                             line["FIXTUREID"].AsInteger());
        if (asset.IsEmpty())
            return;
        const double cost = MyRound(asset["PURPRICE"].AsFloat(), RoundToKurus);
        const double depreciation = MyRound(asset["LASTCUMULATIVE"].AsFloat(), RoundToKurus);
        row.add(cost - price);
        if (depreciation != 0)
            write(line, Debit, asset["ACCID2"].AsInteger(), depreciation);
        const double result = MyRound(price - (cost - depreciation), RoundToKurus);
        if (result > 0)
            write(line, Credit, asset["ACCID6"].AsInteger(), result);
        else if (result < 0)
            write(line, Debit, asset["ACCID7"].AsInteger(), -result);
    }

    /// The document's rounding amount has no account of its own: it changes the price of the goods. So do the kuruş by
    /// which the lines can miss the total. Any other difference is left for the user to see.
    void absorbRounding() {
        const double excess = (voucher.totalDebit() - voucher.totalCredit()) * (lineSide == Credit ? 1 : -1);
        const double tolerance = Kurus * (line.rowCount() + 1.5);
        if (largestLineRow && std::min(std::abs(excess), std::abs(excess - amount("ROTATETOTAL"))) < tolerance)
            largestLineRow->add(excess);
    }

    /// The row that the document's form has read, unless DOCUMENTTYPE has changed since or it is of another type.
    const DataSet& typeOfDocument() {
        const int type = optionalId(header, "RECEIPTTYPE");
        const DataSet* given = document.DocumentType;
        const quint64 mark = given ? db().rowsChangeMark({"DOCUMENTTYPE"}) : 0;
        if (given && given->Active() && mark != 0 && mark == document.DocumentTypeMark &&
            given->has("DOCUMENTTYPEID") && (*given)["DOCUMENTTYPEID"].AsInteger() == type)
            return *given;
        return ownType.emplace(typeReading(type).first, type);
    }

    const int root = document.Root;
    std::optional<TupQuery> ownType;
    const DataSet& documentType = typeOfDocument();
    const bool settled = optionalId(header, "PAYMENTTYPE") == SettledAtOnce;
    /// For the e-ledger, the invoice and each of its payments are vouchers of their own.
    const bool pairsPayments = session().edefterSirketi && isInvoice(root);
    const bool exportRegistered = among(root, {SalesInvoice, PurchaseInvoice}) && optionalFlag(header, "EXPORTENTRY");
    const bool onCostCentres = isStockSlip(root) && headerAccount() == 0 && firstLineWith("ACCCOSTCENTERID") >= 0;
    const bool isReturn = among(root, {SalesReturn, PurchaseReturn});
    const double withheldVat = amount("TAKEUPTAXSUM");
    const bool declaresVatInOneRow = withheldVat > 0 &&
                                     among(root, {SalesInvoice, Income, ExpenseReturn, BankIncome, CashIncome});
    const int discountAccount = discountSum() > 0 ? ofType("DISCOUNTACCID") : 0;

    VoucherRow *discountRow = nullptr, *largestLineRow = nullptr, *lastVatRow = nullptr;
    double deductedVat = 0;
    std::map<std::tuple<std::string_view, int, int>, int> accountsByKind;
    std::map<std::pair<int, QString>, std::optional<std::map<int, int>>> stockAccountsOfLines;
    std::optional<StocksAsked> stocksAskedAhead;
    std::map<int, TupQuery> expenseCards;
};

} // namespace

void writePricedRows(const VoucherSource& source) { PricedRows(source).writeAll(); }

std::vector<sql::Connection::Batch> pricedRowsFirstQuestions(const RuledDocument& document) {
    std::vector<sql::Connection::Batch> questions;
    if (!document.DocumentType)
        questions.push_back(typeReading(optionalId(*document.TableMaster, "RECEIPTTYPE")));
    std::ranges::move(firstAccountsOf(document).questions(), std::back_inserter(questions));
    return questions;
}

} // namespace kavrel
