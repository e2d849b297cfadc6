#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/memory_data.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/posting_rules.h"
#include "posting/tests/posting_cases.h"
#include "tests/support/database/announcements.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;
using testing::IsEmpty;

FieldType typeOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Boolean:
        return ftBoolean;
    case Value::Kind::Integer:
        return ftInteger;
    case Value::Kind::Float:
    case Value::Kind::Decimal:
        return ftFloat;
    case Value::Kind::DateTime:
        return ftDateTime;
    default:
        return ftWideString;
    }
}

/// A document as its screen describes it, with its header and lines in memory: no form, and nothing stored. The
/// header's TOTAL is that of its lines with their VAT, in lira, unless it is given otherwise.
class Described {
public:
    static constexpr int Id = 7001;

    Described(int kind, const Row& headerValues, const std::vector<Row>& lineValues) {
        double total = 0;
        std::vector<Row> lines = lineValues;
        for (int number = 1; Row & line : lines) {
            line.emplace_back("ITEMNO", number++);
            for (const auto& [column, value] : line)
                total += column == "TOTAL" || column == "VATTOTAL" ? value.toDouble() : 0;
        }
        Row header = headerValues;
        for (const auto& [column, value] :
             Row{{"TOTAL", total}, {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1.0}, {"TRANSDATE", ServerDate()}})
            if (std::ranges::none_of(header, [&](const auto& given) { return given.first == column; }))
                header.emplace_back(column, value);
        fill(this->header, {header});
        fill(this->lines, lines);
        root = {.Root = kind,
                .RootId = Id,
                .RootNo = "D1",
                .TransDate = ServerDate().startOfDay(),
                .TransType = kind,
                .TableMaster = &this->header,
                .TableDetail = &this->lines,
                .ACTCHECK = true,
                .WORKERENT = true};
    }

    TupMemoryData header, lines;
    TRootRecord root;

private:
    /// The fields are those that the rows name, typed by their first value.
    static void fill(TupMemoryData& table, const std::vector<Row>& rows) {
        std::vector<FieldDef> fields;
        for (const Row& row : rows)
            for (const auto& [column, value] : row)
                if (std::ranges::none_of(fields, [&](const FieldDef& field) { return field.name == column; }))
                    fields.push_back({column, typeOf(value)});
        table.with(fields).Open();
        for (const Row& row : rows)
            table.append(row);
    }
};

/// "ACT 61 B 36 3522": ledger, card, side, amount and type; "0" for an amount of nothing.
QStringList money(const DocumentMovements& movements) {
    QStringList found;
    for (const char* card : {"ACT", "CASH", "BANK", "EXPREV", "WORKER"}) {
        const DataSet* rows = movements.of(card);
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            const auto at = [&](const QString& column) { return rows->valueAt(row, (*rows)[column]); };
            const double debit = at("DEBIT").toDouble(), credit = at("CREDIT").toDouble();
            const QString amount = debit != 0    ? "B " + QString::number(debit)
                                   : credit != 0 ? "A " + QString::number(credit)
                                                 : "0";
            found << QString("%1 %2 %3 %4")
                         .arg(card, at(QString(card) + "ID").toString(), amount, at("TRANSTYPE").toString());
        }
    }
    return found;
}

/// "41|0|3|30|3521": stock, entry, exit, value and type.
QStringList stock(const DocumentMovements& movements) {
    QStringList found;
    const DataSet* rows = movements.of("STOCK");
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        QStringList values;
        for (const char* column : {"STOCKID", "QENTRY", "QEXIT", "TOTAL", "TRANSTYPE"})
            values << QString::number(rows->valueAt(row, (*rows)[column]).toDouble());
        found << values.join(u'|');
    }
    return found;
}

class PostingEngine : public TradingTest {
protected:
    static DocumentMovements made(const Described& document) {
        std::optional<DocumentMovements> movements = movementsFor(document.root);
        if (!movements)
            throw Error("no movements");
        return std::move(*movements);
    }

    static QStringList stored(const QString& table) {
        return rows("SELECT COUNT(*) FROM " + table + " WHERE ROOTID = :ID", {Described::Id});
    }
};

// Three pens at 10 with 20 % VAT: 30 of goods and 36 owed. What is paid at once is 30 in cash and 6 by card.
const Row pens{{"STOCKID", Pen}, {"QUANTITY", 3},   {"NETPRICE", 10},      {"NETTOTAL", 30},
               {"TOTAL", 30},    {"VATTOTAL", 6.0}, {"DEPOTID", MainDepot}};
const auto paidAtOnce = [](int account) {
    return Row{{"ACTID", account}, {"PAYMENTTYPE", 5001}, {"CASHID", CashBox}, {"BANKID", PosBank}, {"BANKTOTAL", 6}};
};
const auto hundred = [](const char* column, int card) { return Row{{column, card}, {"TOTAL", 100}}; };
// 100 of income or expense with 20 of VAT on top: the card gets 100, whoever pays gets 120.
const auto taxed = [](int card) {
    return Row{{"EXPREVID", card}, {"TOTAL", 100}, {"VATTOTAL", 20.0}, {"VATINOUT", false}};
};
const Row customer{{"ACTID", Customer}}, supplier{{"ACTID", Supplier}}, bank{{"BANKID", Bank}},
    cash{{"CASHID", CashBox}};

/// The money of `money()`, with each card by its number, by ledger and card: as `movementsOf` reads what is stored.
QStringList moneyByNumber(const DocumentMovements& movements) {
    QStringList found;
    for (const char* card : {"ACT", "CASH", "BANK", "EXPREV", "WORKER"}) {
        const DataSet* rows = movements.of(card);
        std::vector<std::pair<QString, QString>> ofLedger; // number, the rest
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            const auto at = [&](const QString& column) { return rows->valueAt(row, (*rows)[column]); };
            const double debit = at("DEBIT").toDouble(), credit = at("CREDIT").toDouble();
            const QString amount = debit != 0    ? "B " + QString::number(debit)
                                   : credit != 0 ? "A " + QString::number(credit)
                                                 : "0";
            const QString number =
                db().scalar(QString("SELECT %1NO FROM %1 WHERE COMPANYID = :CI AND %1ID = :ID").arg(card),
                            session().CompanyId, at(QString(card) + "ID"))
                    .toString();
            ofLedger.emplace_back(number, amount + ' ' + at("TRANSTYPE").toString());
        }
        std::ranges::stable_sort(ofLedger, {}, &std::pair<QString, QString>::first);
        for (const auto& [number, rest] : ofLedger)
            found << QString("%1 %2 %3").arg(card, number, rest);
    }
    return found;
}

/// "0|3|30|3521": entry, exit, value and type of each stock movement, which must be of that stock.
QStringList stockOf(const DocumentMovements& movements, const Value& stockId) {
    QStringList found;
    const DataSet* rows = movements.of("STOCK");
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        EXPECT_EQ(rows->valueAt(row, (*rows)["STOCKID"]), stockId);
        QStringList values;
        for (const char* column : {"QENTRY", "QEXIT", "TOTAL", "TRANSTYPE"})
            values << QString::number(rows->valueAt(row, (*rows)[column]).toDouble());
        found << values.join(u'|');
    }
    return found;
}

/// The line as the screen describes it: a priced one with the amounts that the document works out.
Row described(const Row& line) {
    if (std::ranges::none_of(line, [](const auto& cell) { return cell.first == "PRICE"; }))
        return line;
    Row priced = pricedLine(line);
    priced.emplace_back("VATINOUT", false);
    return priced;
}

TEST_F(PostingEngine, EachKindGivesTheMovementsOfItsRulesFromItsDescriptionAlone) {
    for (const posting_cases::Case& given : posting_cases::cases()) {
        SCOPED_TRACE(given.kind);
        const Described document(given.kind, given.header, {described(given.line)});
        const DocumentMovements movements = made(document);
        EXPECT_EQ(moneyByNumber(movements).join("; "), given.money);
        EXPECT_EQ(stockOf(movements, Pen).join("; "), given.stock);
    }
    // Made in memory: nothing is in the books.
    for (const char* table : {"ACTTRANS", "CASHTRANS", "BANKTRANS", "EXPREVTRANS", "WORKERTRANS", "STOCKTRANS"})
        EXPECT_THAT(stored(table), ElementsAre("0")) << table;
}

TEST_F(PostingEngine, KindsThatPostNothingGiveNothingAndTheUnknownAreLeftAlone) {
    for (int kind : {103, 111, 203, 205, 213, 322, 615, 752, 753, 901, 942, 7537}) {
        SCOPED_TRACE(kind);
        const DocumentMovements movements = made({kind, customer, {pens}});
        EXPECT_THAT(money(movements), IsEmpty());
        EXPECT_THAT(stock(movements), IsEmpty());
    }
    Described unsaved(101, customer, {pens});
    unsaved.root.RootId = 0;
    EXPECT_FALSE(movementsFor(unsaved.root));
    EXPECT_FALSE(movementsFor(Described(999, customer, {pens}).root));
}

TEST_F(PostingEngine, WhatTheScreenKnowsIsPartOfTheDescription) {
    Described transfer(408, customer, {hundred("ACTID", Supplier)});
    transfer.root.REVERSETRANS = true;
    EXPECT_THAT(money(made(transfer)), ElementsAre("ACT 61 A 100 3538", "ACT 63 B 100 3538"));

    Described loan(657, bank, {hundred("BANKID", PosBank)});
    loan.root.LoanPayment = true;
    EXPECT_THAT(money(made(loan)), ElementsAre("BANK 81 A 100 3537", "BANK 82 B 100 3537"));

    // Line by line, each of two incomes is owed; itemised, the header owes their sum.
    Described income(802, customer, {taxed(Service), taxed(Service)});
    income.root.ItemisedExpense = true;
    EXPECT_THAT(money(made(income)), ElementsAre("ACT 61 B 240 3543", "EXPREV 92 A 100 3543", "EXPREV 92 A 100 3543"));

    // The instalment sale has posted the money; the goods still leave.
    Described fromInstalments(101, customer, {pens});
    fromInstalments.root.PostedByInstalmentSale = true;
    const DocumentMovements taken = made(fromInstalments);
    EXPECT_THAT(money(taken), IsEmpty());
    EXPECT_THAT(stock(taken), ElementsAre("41|0|3|30|3521"));

    // A price difference moves value, and the goods go back at none.
    Described difference(201, supplier, {pens});
    difference.root.FiyatFarki = true;
    EXPECT_THAT(stock(made(difference)), ElementsAre("41|3|0|30|3500", "41|0|3|0|3500"));

    // A dispatch to a subcontractor takes the goods out of our warehouse and into theirs.
    Described subcontracted(102, customer, {pens});
    subcontracted.root.FasonSevk = true;
    subcontracted.root.FasonDepotId = BranchDepot;
    const DocumentMovements sent = made(subcontracted);
    EXPECT_THAT(stock(sent), ElementsAre("41|0|3|30|3521", "41|3|0|30|3521"));
    EXPECT_EQ(sent.of("STOCK")->valueAt(1, (*sent.of("STOCK"))["DEPOTID"]).toInt(), BranchDepot);
}

TEST_F(PostingEngine, EachMovementTakesTheDocumentsOwnColumnsAndTheHeaderGivesTheCodesThatItsLineLacks) {
    Row header = customer;
    for (const auto& [column, value] :
         Row{{"GROUPCODE", "G"}, {"SPECCODE1", "H1"}, {"EMPLOYEEID", 5}, {"INSERTUSERID", 7}, {"EDITUSERID", 8}})
        header.emplace_back(column, value);
    Row own = pens, subcontracted = pens;
    own.emplace_back("SPECCODE1", "L1");
    own.emplace_back("EMPLOYEEID", 6);
    subcontracted.emplace_back("SPECCODE2", "Fason İşlem");
    Described invoice(101, header, {own, subcontracted, pens});
    // Only the document's own header stamps its user on the movements.
    invoice.header.Name = "qryMaster";
    const DocumentMovements movements = made(invoice);

    const auto columnsOf = [&](const char* card) {
        QStringList found;
        const DataSet& rows = *movements.of(card);
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList values;
            for (const char* column :
                 {"ROOT", "ROOTID", "ROOTRECEIPTNO", "ROOTRECEIPTITEMNO", "GROUPCODE", "SPECCODE1", "SPECCODE2",
                  "EMPLOYEEID", "TRANSTYPE", "CURRCODE", "CURREXC", "INSERTUSERID", "EDITUSERID"})
                values << rows.valueAt(row, rows[column]).toString();
            found << values.join(u'|');
        }
        return found;
    };
    const QString lira = session().SystemDoviz;
    EXPECT_THAT(columnsOf("STOCK"), ElementsAre("101|7001|D1|1|G|L1||6|3521|" + lira + "|1|7|8",
                                                "101|7001|D1|2|G|H1|Fason İşlem|5|3552|" + lira + "|1|7|8",
                                                "101|7001|D1|3|G|H1||5|3521|" + lira + "|1|7|8"));
    EXPECT_THAT(columnsOf("ACT"), ElementsAre("101|7001|D1|1|G|H1||5|3522|" + lira + "|1|7|8"));
}

TEST_F(PostingEngine, MovementsMadeAlongsideOthersOrAfterOthersWereDroppedHoldOnlyTheirOwn) {
    const Described two(101, customer, {pens, pens}), one(101, customer, {pens}), next(101, supplier, {pens});
    std::optional<DocumentMovements> dropped = made(two);
    const DocumentMovements alongside = made(one);
    EXPECT_THAT(stock(*dropped), ElementsAre("41|0|3|30|3521", "41|0|3|30|3521"));
    EXPECT_THAT(money(*dropped), ElementsAre("ACT 61 B 72 3522"));
    EXPECT_THAT(stock(alongside), ElementsAre("41|0|3|30|3521"));
    EXPECT_THAT(money(alongside), ElementsAre("ACT 61 B 36 3522"));

    // Left unwritten, with a row of each ledger still being filled.
    dropped.reset();
    const DocumentMovements after = made(next);
    EXPECT_THAT(stock(after), ElementsAre("41|0|3|30|3521"));
    EXPECT_THAT(money(after), ElementsAre("ACT 63 B 36 3522"));
}

TEST_F(PostingEngine, SetsOfRowsWrittenOneAfterAnotherAreStoredByTheirOwnFields) {
    for (const bool described : {true, false}) {
        MovementRows set("CASH");
        Row values{{"CASHID", CashBox}, {"TRANSDATE", ServerDate()}, {"ROOT", 406}, {"ROOTID", Described::Id}};
        if (described) {
            values.emplace_back("DEBIT", 10);
            values.emplace_back("DESCRIPTION", "first");
        } else {
            // The next set, made in the same place, lacks a column that the first had.
            set.removeField(set["DESCRIPTION"]);
            values.emplace_back("DEBIT", 20);
        }
        set.append(values);
        set.write();
    }
    EXPECT_THAT(rows("SELECT DEBIT, COALESCE(DESCRIPTION, '-') FROM CASHTRANS WHERE ROOTID = :ID ORDER BY DEBIT",
                     {Described::Id}),
                ElementsAre("10.00|first", "20.00|-"));
    // They belong to no document.
    db().execute("DELETE FROM CASHTRANS WHERE ROOTID = :ID", Described::Id);
}

TEST_F(PostingEngine, RulesGivenByHandAreFollowedAndATypeOfNothingIsTheDocumentsOwn) {
    PostingRules rules{.BaslikCard = "ACT", .DetayCard = "CASH"};
    rules.ACTBA = "BAB"; // kept to the width of their columns
    rules.ACTBD = "DB";
    const PostingRules copy = rules;
    EXPECT_EQ(copy.ACTBA, "BA");
    EXPECT_EQ(copy.ACTBD, "D");
    EXPECT_EQ(postingRulesOf(306)->STOCKBA, "BA"); // a transfer between two stocks

    rules.ACTBA = "B";
    rules.CASHBA = "B";
    rules.CASHBD = "D";
    rules.CASHTRANSTYPE = 3519;

    const Described slip(406, customer, {hundred("CASHID", CashBox)});
    EXPECT_THAT(money(*movementsFor(slip.root, rules)), ElementsAre("ACT 61 B 100 406", "CASH 71 B 100 3519"));
}

// A save asks for its kind's rules as it posts and again for its voucher.
TEST_F(PostingEngine, TheRulesOfAKindAreKeptUntilItsRowChangesHereOrOnAnotherWorkstation) {
    const auto vatKind = [](int kind) { return postingRulesOf(kind)->ACCVATTRANSTYPE; };
    const int sale = vatKind(101), purchase = vatKind(201);
    int reads = 0;
    db().observeEmittedSql([&](const QString& sql) { reads += sql.contains(R"("ISLEMLER")"); });
    EXPECT_EQ(vatKind(101), sale);
    EXPECT_EQ(vatKind(201), purchase);
    EXPECT_EQ(reads, 0) << "each kind's rules are kept, whichever was asked for last";

    sql::Connection other(db().address());
    const quint64 mark = db().rowsChangeMark({"ISLEMLER"});
    other.execute("UPDATE ISLEMLER SET ACCVATTRANSTYPE = 5599 WHERE KAYNAK = 101");
    changedMark(db(), {"ISLEMLER"}, mark);
    EXPECT_EQ(vatKind(101), 5599);
    EXPECT_EQ(vatKind(201), purchase);
    {
        sql::Transaction undone(db());
        db().execute("UPDATE ISLEMLER SET ACCVATTRANSTYPE = 5598 WHERE KAYNAK = 201");
        EXPECT_EQ(vatKind(201), 5598);
    }
    EXPECT_EQ(vatKind(201), purchase);
    EXPECT_EQ(vatKind(101), 5599);
    EXPECT_FALSE(postingRulesOf(999)) << "a kind without rules";
    db().observeEmittedSql({});
}

TEST_F(PostingEngine, WhatItReturnsIsWhatItWritesAndOnlyWhenItIsWritten) {
    const StoredDocument invoice(101, paidAtOnce(Customer),
                                 {{{"STOCKID", Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"VAT", 20}}});
    DocumentMovements movements = *movementsFor(invoice.root);
    EXPECT_THAT(money(movements),
                ElementsAre("ACT 61 B 36 3522", "ACT 61 A 36 3551", "CASH 71 B 30 3519", "BANK 82 B 6 3551"));
    EXPECT_THAT(stock(movements), ElementsAre("41|0|3|30|3521"));
    ASSERT_TRUE(movements.averageDueDate());
    EXPECT_THAT(movementsOf(101, invoice.id()), IsEmpty());
    EXPECT_EQ(onHand("KALEM"), 100);

    movements.write();
    EXPECT_THAT(movementsOf(101, invoice.id()), ElementsAre("ACT 120.001 B 36 3522", "ACT 120.001 A 36 3551",
                                                            "CASH 100.001 B 30 3519", "BANK 108.001 B 6 3551"));
    EXPECT_EQ(onHand("KALEM"), 97);
    EXPECT_EQ(balanceOf("120.001"), 0);
}

} // namespace
} // namespace kavrel
