#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/instalments/instalment_sale.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/plans/payment_plan.h"
#include "documents/receipts/itemised_receipts.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "documents/saving/tests/draft_fixture.h"
#include "documents/transfers/transfer_movements.h"
#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/pending_vouchers.h"
#include "production/slips/production_rules.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

#include <QThread>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using firm::typeOf;
using testing::ElementsAre;

// A loop over the columns of a record made for it, `for (... : placesOfType(type).columns())`, must not read a
// record that is gone by the first turn.
static_assert(!std::is_reference_v<decltype(Record{}.columns())>);
static_assert(std::is_reference_v<decltype(std::declval<const Record&>().columns())>);

// The rows of a dataset, as a draft takes them: of the columns named, those that a row leaves null are not among its
// columns; the others, and every column that is not named, stay.
TEST(DraftRecords, EveryRowLeavesOutTheNamedColumnsThatItLeavesNull) {
    TupMemoryData rows({{"SID", ftInteger}, {"editdate", ftInteger}, {"NOTE", ftString, 10}});
    rows.Open();
    rows.append({{"EDITDATE", 7}});
    rows.append({{"SID", 3}});
    const std::vector<Record> records = Record::allOf(rows, {"SID", "EDITDATE"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], Record({{"EDITDATE", 7}, {"NOTE", Null}}));
    EXPECT_EQ(records[1], Record({{"SID", 3}, {"NOTE", Null}}));
    EXPECT_EQ(Record::allOf(rows)[1].columns().size(), 3u) << "none named, none left out";
}

class DocumentSave : public TradingTest {
protected:
    static DocumentDraft draftOf(int kind, int account, const std::vector<std::tuple<int, double, double>>& lines) {
        return drafts::draftOf(kind, account, lines);
    }

    static Record lineOf(int stock, double quantity, double price) { return drafts::lineOf(stock, quantity, price); }

    /// What a save may have written, so that a refusal can be seen to leave all of it as it was.
    static QStringList written() {
        return rows("SELECT (SELECT COUNT(*) FROM INVOICE), (SELECT COUNT(*) FROM INVOICEITEM), (SELECT COUNT(*) FROM "
                    "STOCKTRANS), (SELECT COUNT(*) FROM ACTTRANS), (SELECT COUNT(*) FROM ORDERSTRANS), (SELECT "
                    "COUNT(*) FROM NOTES), (SELECT RECEIPTNO FROM DOCUMENTTYPE WHERE DOCUMENTTYPEID = 10101)");
    }
};

/// Every kind that the save writes: its number from its type's series, its totals, and what it moves.
struct KindCase {
    const char* name;
    int kind;
    int account;
    double pensOnHand;     ///< of 100 before a document of 3 at 10, VAT 20
    double accountBalance; ///< debit less credit
    bool hasSeries = true; ///< a kind without a document type starts at a first number of its own, as its screen does
    double total = 36;     ///< of a priced document; a request's lines carry no VAT
};

TEST_F(DocumentSave, EachKindIsNumberedTotalledAndPostedByItsRules) {
    const KindCase cases[] = {
        {"sales invoice", 101, firm::Customer, 97, 36},
        {"sales return", 104, firm::Customer, 103, -36},
        {"purchase invoice", 201, firm::Supplier, 103, -36},
        {"purchase return", 204, firm::Supplier, 97, 36},
        {"sales dispatch", 102, firm::Customer, 97, 0},
        {"purchase dispatch", 202, firm::Supplier, 103, 0},
        {"sales return dispatch", 120, firm::Customer, 103, 0},
        {"purchase return dispatch", 220, firm::Supplier, 97, 0},
        {"sales order", 103, firm::Customer, 100, 0},
        {"purchase order", 203, firm::Supplier, 100, 0},
        {"sales offer", 111, firm::Customer, 100, 0},
        {"purchase offer", 213, firm::Supplier, 100, 0},
        {"stock entry", 302, 0, 103, 0},
        {"stock exit", 303, 0, 97, 0},
        {"material request", 315, 0, 100, 0, false},
        {"purchase request", 322, 0, 100, 0, true, 30},
        {"producer receipt", 219, firm::Supplier, 103, -30, true, 30}, // produce bought from a farmer carries no VAT
    };
    for (const KindCase& kindCase : cases) {
        SCOPED_TRACE(kindCase.name);
        // Each kind on its own: what it wrote goes back with the transaction.
        EXPECT_THROW(inTransaction([&] {
                         DocumentDraft draft = draftOf(kindCase.kind, kindCase.account, {{firm::Pen, 3, 10}});
                         const SavedDocument saved = saveDocument(draft);
                         EXPECT_TRUE(saved.created);
                         EXPECT_EQ(saved.number,
                                   kindCase.hasSeries ? QString("%1-00001").arg(kindCase.kind) : QString("00001"));
                         EXPECT_EQ(draft.id, saved.id) << "the draft now names the stored document";
                         if (saved.header.has("PRODUCTSUM"))
                             EXPECT_DOUBLE_EQ(saved.total, kindCase.total);
                         EXPECT_DOUBLE_EQ(onHand("KALEM"), kindCase.pensOnHand);
                         const QString card = kindCase.account == firm::Supplier ? "320.001" : "120.001";
                         EXPECT_DOUBLE_EQ(balanceOf(card), kindCase.accountBalance);
                         throw Abort();
                     }),
                     Abort);
    }
}

TEST_F(DocumentSave, AChangePassesTheClosingsMadeByHandToItsNewMovementsWithWhatTheyPay) {
    // A sale is closed on its debit, a producer receipt on its credit, each with 20 of a payment slip.
    const struct {
        int kind, account;
        QString side, other;
        const char* changed; ///< the movement of 5 pens at 10, with the VAT of a sale and none of produce
    } cases[] = {{101, firm::Customer, "", "T", "20.00|60.00"}, {219, firm::Supplier, "T", "", "20.00|50.00"}};
    for (const auto& [kind, account, side, other, changed] : cases) {
        SCOPED_TRACE(kind);
        DocumentDraft draft = draftOf(kind, account, {{firm::Pen, 3, 10}});
        const SavedDocument saved = saveDocument(draft);
        TupQuery movement("SELECT ITEMNO, ROOTRECEIPTITEMNO FROM ACTTRANS WHERE ROOT = :ROOT AND ROOTID = :ID AND "
                          "ACTID = :ACTID",
                          kind, saved.id, account);
        ASSERT_EQ(movement.RecordCount(), 1);
        insert("ACTREMTRANS", {{"TRANSITEMNO", 1},
                               {"ACTID", account},
                               {side + "ROOT", kind},
                               {side + "ROOTID", saved.id},
                               {side + "ROOTITEMNO", movement["ROOTRECEIPTITEMNO"].AsInteger()},
                               {side + "TRANSIN", movement["ITEMNO"].AsInteger()},
                               {side + "TOTAL", 20},
                               {side + "CURRTOTAL", 20},
                               {other + "ROOT", 401},
                               {other + "ROOTID", 1},
                               {other + "ROOTITEMNO", 1},
                               {other + "TRANSIN", 1},
                               {other + "TOTAL", 20},
                               {other + "CURRTOTAL", 20}});
        db().execute("UPDATE ACTTRANS SET PAYMENTTOTAL = 20 WHERE ITEMNO = :ITEMNO", movement["ITEMNO"].AsInteger());

        DocumentDraft change = loadDraft(kind, saved.id);
        change.lines[0]["QUANTITY"] = 5;
        change.lines[0].remove("TOTAL");
        saveDocument(change);

        EXPECT_THAT(rows(QString("SELECT T.PAYMENTTOTAL, T.%1 FROM ACTREMTRANS R JOIN ACTTRANS T ON T.ITEMNO = "
                                 "R.%2TRANSIN AND T.ROOT = R.%2ROOT AND T.ROOTID = R.%2ROOTID WHERE R.%2ROOT = :ROOT")
                             .arg(side.isEmpty() ? "DEBIT" : "CREDIT", side),
                         {kind}),
                    ElementsAre(changed))
            << "the closing follows the movement of the changed document";
    }
}

TEST_F(DocumentSave, ANewSaleWritesItsRowsBeforeTheBooksAndAChangeOrLotsTakeThemFirst) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    EXPECT_EQ(lockOrderOf(sale), LockOrder::RowsFirst);
    DocumentDraft withLots = sale;
    withLots.lots.push_back({{"ROOTRECEIPTITEMNO", 1}, {"STOCKLOTSID", 1}, {"QUANTITY", 1}});
    EXPECT_EQ(lockOrderOf(withLots), LockOrder::BooksFirst);
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 1, 10}});
    EXPECT_EQ(lockOrderOf(order), LockOrder::BooksFirst) << "an order's reservations take locks of their own";
    saveDocument(sale);
    EXPECT_EQ(lockOrderOf(sale), LockOrder::BooksFirst) << "a change";
}

/// A screen knows already which of its lines' stocks follow lots, and the number reads the type that the posting goes
/// by: a plain sale asks neither again. What the save reads of the stocks beside (their names, which the posting
/// describes the movements by) it reads in one statement, with their lot flags.
TEST_F(DocumentSave, ANewSaleAsksItsStocksOnlyWhenItsCallerDidNotAndReadsItsTypeOnceWithItsNumber) {
    setSwitch("YESNO_AUTOACC_101"); // what a sale without a type would go by
    setDocumentType(101, {{"AUTOACC", false}});
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    DocumentDraft followed = sale;
    followed.stocksFollowingLots = std::set<int>{firm::Pen};
    EXPECT_EQ(lockOrderOf(followed), LockOrder::BooksFirst);
    int typeReads = 0, stockReads = 0;
    db().observeEmittedSql([&](const QString& text) {
        typeReads += text.startsWith("SELECT") && text.contains(R"(FROM dbo."DOCUMENTTYPE")");
        stockReads += text.contains(R"(FROM dbo."STOCK" AS _t1 WHERE)"); // of the lines' stocks alone
    });
    const SavedDocument saved = saveDocument(sale);
    db().observeEmittedSql({});
    EXPECT_EQ(typeReads, 1) << "with its number";
    EXPECT_EQ(stockReads, 1) << "the order of the save, the names and the lot flags of its stocks at once";
    EXPECT_EQ(count("ACCRECEIPT"), 0) << "the type read with the number makes no voucher";
    EXPECT_EQ(count("ACTTRANS", QString("ROOT = 101 AND ROOTID = %1").arg(saved.id)), 1);
}

TEST_F(DocumentSave, ANewDocumentIsStoredUnderTheKeyThatItsCallerDrewBeforeTheSave) {
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 1, 10}});
    dispatch.newKey = GetMaxId("DELIVERY", "RECEIPTID");
    const int drawn = dispatch.newKey;
    EXPECT_EQ(saveDocument(dispatch).id, drawn);
    EXPECT_EQ(count("DELIVERYITEM", QString("RECEIPTID = %1").arg(drawn)), 1);
}

TEST_F(DocumentSave, ADraftHasItsLinesBackAsStored) {
    DocumentDraft given = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}, {firm::Notebook, 2, 25}});
    saveDocument(given);
    ASSERT_EQ(given.lines.size(), 2u);
    EXPECT_EQ(given.lines[1]["ITEMNO"].toInt(), 2) << "numbered as stored";
    EXPECT_DOUBLE_EQ(given.lines[1]["TOTAL"].toDouble(), 50);
}

// The lines of one draft need not name the same columns in the same order: one names a column that the others leave
// out, one leaves out one that the others give (its warehouse, stored as 0), one gives them in another order; each line
// stores what it gives, and only that. Two saves in a row, as a screen saves one document after another.
TEST_F(DocumentSave, EachLineStoresItsOwnColumnsWhereTheLinesNameThemDifferently) {
    const auto save = [](const QString& first) {
        DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}, {firm::Notebook, 2, 25}});
        Record described{{"DESCRIPTION", first}};
        for (const auto& [column, value] : sale.lines[0].columns())
            described[column] = value;
        sale.lines[0] = described;
        sale.lines[1]["DESCRIPTION2"] = "ikinci";
        sale.lines[1].remove("DEPOTID");
        Record reversed;
        for (auto column = sale.lines[1].columns().rbegin(); column != sale.lines[1].columns().rend(); ++column)
            reversed[column->first] = column->second;
        sale.lines.push_back(sale.lines[0]);
        sale.lines.back()["QUANTITY"] = 3;
        sale.lines.back().remove("DESCRIPTION");
        sale.lines.push_back(reversed);
        sale.lines.back()["QUANTITY"] = 4;
        return saveDocument(sale).id;
    };
    for (const QString& first : {"birinci", "yine birinci"}) {
        const int id = save(first);
        EXPECT_EQ(rows("SELECT ITEMNO, STOCKID, QUANTITY, TOTAL, DEPOTID, DESCRIPTION, DESCRIPTION2 FROM INVOICEITEM "
                       "WHERE RECEIPTID = :ID ORDER BY ITEMNO",
                       {id}),
                  (QStringList{QString("1|%1|1|10.00|%2|%3|").arg(firm::Pen).arg(firm::MainDepot).arg(first),
                               QString("2|%1|2|50.00|0||ikinci").arg(firm::Notebook),
                               QString("3|%1|3|30.00|%2||").arg(firm::Pen).arg(firm::MainDepot),
                               QString("4|%1|4|100.00|0||ikinci").arg(firm::Notebook)}))
            << first;
    }
}

// A column that a writer of code leaves out is stored as an INSERT without it stores it where the table has a default
// of its own: a line's count in the budgets (MULTIPLIER 1), of an invoice that the register's day writes, whose
// lines nothing else completes, and of an expense receipt's header and lines. What a writer gives stays, a 0 too, and
// so does the 0 of a column without a default, which the screen stores for what nobody typed.
TEST_F(DocumentSave, AColumnThatTheDraftLeavesOutTakesItsTablesDefault) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}, {firm::Pen, 1, 10}});
    sale.origin = DraftOrigin::Register;
    sale.lines[1]["MULTIPLIER"] = 0;
    const int saleId = saveDocument(sale).id;

    DocumentDraft receipt{.kind = 803};
    receipt.header = {{"ACTID", firm::Supplier}, {"TRANSDATE", ServerDate()},         {"RECEIPTTYPE", typeOf(803)},
                      {"PAYMENTTYPE", 5000},     {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1}};
    receipt.lines = {{{"EXPREVID", firm::Rent}, {"QUANTITY", 1}, {"PRICE", 30}, {"VAT", 20}}};
    const int receiptId = saveDocument(receipt).id;

    const struct {
        const char* what;
        QString query;
        int id;
        QStringList stored;
    } cases[] = {
        {"the sale's lines",
         "SELECT ITEMNO, MULTIPLIER FROM INVOICEITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO",
         saleId,
         {"1|1", "2|0"}},
        {"the sale's header",
         "SELECT ISFREEINVOICE, ACCCHECK, SENDDOC FROM INVOICE WHERE RECEIPTID = :ID",
         saleId,
         {"0|0|0"}},
        {"the receipt's header and line",
         "SELECT H.MULTIPLIER, I.MULTIPLIER FROM EXPREVRECEIPT H JOIN EXPREVRECEIPTITEM I ON I.RECEIPTID = "
         "H.RECEIPTID WHERE H.RECEIPTID = :ID",
         receiptId,
         {"1|1"}},
    };
    for (const auto& stored : cases)
        EXPECT_EQ(rows(stored.query, {stored.id}), stored.stored) << stored.what;
}

TEST_F(DocumentSave, AChangeReplacesTheRowsAndThePostingsOfTheStoredDocument) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.notes = "Kapıda teslim";
    const SavedDocument first = saveDocument(sale);

    DocumentDraft change = loadDraft(101, first.id);
    ASSERT_EQ(change.lines.size(), 1u);
    EXPECT_EQ(change.notes, "Kapıda teslim");
    change.lines[0]["QUANTITY"] = 5;
    change.lines[0].remove("TOTAL");
    change.lines[0]["EDITUSERID"] = session().UserId + 1; // a stamp that the change makes itself
    change.lines.push_back(lineOf(firm::Notebook, 2, 25));
    change.notes = "Depodan teslim";
    const SavedDocument second = saveDocument(change);

    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.number, first.number) << "a change keeps its number";
    EXPECT_DOUBLE_EQ(second.total, 5 * 12 + 2 * 30);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 95);
    EXPECT_DOUBLE_EQ(onHand("DEFTER"), 48);
    EXPECT_DOUBLE_EQ(balanceOf("120.001"), 120);
    EXPECT_EQ(count("INVOICEITEM", QString("RECEIPTID = %1").arg(first.id)), 2);
    EXPECT_EQ(count("INVOICEITEM", QString("RECEIPTID = %1 AND EDITUSERID = %2").arg(first.id).arg(session().UserId)),
              2)
        << "a change stamps its lines with its own user";
    EXPECT_EQ(count("ACTTRANS", QString("ROOT = 101 AND ROOTID = %1").arg(first.id)), 1);
    EXPECT_EQ(count("STOCKTRANS", QString("ROOT = 101 AND ROOTID = %1").arg(first.id)), 2);
    EXPECT_EQ(
        rows("SELECT N.NOTES FROM NOTES N JOIN INVOICE I ON I.NOTEID = N.NOTESID WHERE I.RECEIPTID = :ID", {first.id}),
        QStringList{"Depodan teslim"});
    EXPECT_EQ(count("NOTES"), 1) << "the note is kept under its key";
}

TEST_F(DocumentSave, PostedAgainAStoredDocumentMovesAsItsSaveDidWritesNothingElseAndKeepsToTheSavesDates) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}, {firm::Notebook, 2, 25}});
    const SavedDocument sold = saveDocument(sale);
    const auto movements = [&] {
        return movementsOf(101, sold.id) +
               rows("SELECT STOCKID, QEXIT FROM STOCKTRANS WHERE ROOT = 101 ORDER BY STOCKID");
    };
    const auto stored = [] {
        return rows("SELECT * FROM INVOICE") + rows("SELECT * FROM INVOICEITEM ORDER BY 1, 2, 3");
    };
    const QStringList posted = movements(), document = stored();
    db().execute("DELETE FROM ACTTRANS DELETE FROM STOCKTRANS WHERE ROOT = 101");

    DocumentDraft again = loadDraft(101, sold.id);
    postAgain(again);
    EXPECT_EQ(movements(), posted);
    EXPECT_EQ(stored(), document);

    const Override closed(session().glbLastProcessDate, ServerDate().startOfDay());
    EXPECT_THROW(postAgain(again), SaveRefused);
    EXPECT_EQ(movements(), posted);
}

TEST_F(DocumentSave, AnInvoiceDeliversTheOrderLinesThatItTakesAndAChangeDeliversAgain) {
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 5, 10}});
    const SavedDocument ordered = saveDocument(order);
    const auto orderLine = [&] {
        return rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM WHERE RECEIPTID = :ID", {ordered.id});
    };

    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.links.push_back(
        {"ORDERSTRANS", {{{"RECEIPTID", ordered.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 3}}}});
    const SavedDocument sold = saveDocument(sale);
    EXPECT_EQ(orderLine(), QStringList{"3|2"}) << "partly delivered, still open";
    EXPECT_EQ(rows("SELECT ROOT, ROOTID, ROOTRECEIPTNO FROM ORDERSTRANS"),
              QStringList{QString("101|%1|%2").arg(sold.id).arg(sold.number)});

    DocumentDraft change = loadDraft(101, sold.id);
    ASSERT_EQ(change.links.size(), 1u);
    change.lines[0]["QUANTITY"] = 5;
    change.links[0].rows[0]["QUANTITY"] = 5;
    saveDocument(change);
    EXPECT_EQ(orderLine(), QStringList{"5|3"}) << "delivered whole, closed";
    EXPECT_EQ(count("ORDERSTRANS"), 1) << "the link is replaced, not added";
}

TEST_F(DocumentSave, ADispatchThatClosesItsOrdersWholeShipsJustWhatItsOrderLinksClose) {
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 5, 10}, {firm::Pen, 2, 10}});
    const SavedDocument ordered = saveDocument(order);
    const auto dispatchOf = [&](double shipped, double closed) {
        DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 2, 10}, {firm::Pen, shipped, 10}});
        dispatch.links.push_back(
            {"ORDERSTRANS",
             {{{"RECEIPTID", ordered.id}, {"ITEMNO", 2}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}},
              {{"RECEIPTID", ordered.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 2}, {"QUANTITY", closed}}}});
        return dispatch;
    };
    setSwitch("YESNO_SIPARISSECIMMIKTAR_102");
    DocumentDraft short_ = dispatchOf(4, 5);
    try {
        saveDocument(short_);
        ADD_FAILURE() << "saved";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), QString("Sevk Miktar İle Kapatılan Sipariş Miktarları Farklı\rStok Adı : %1"
                                             "\rSevk Miktar 4:\rKapatılan Miktar : 5")
                                         .arg(rows("SELECT STOCKNAME FROM STOCK WHERE STOCKID = :ID", {firm::Pen})[0]));
    }
    EXPECT_EQ(count("DELIVERY"), 0);
    EXPECT_EQ(count("ORDERSTRANS"), 0);

    DocumentDraft whole = dispatchOf(5, 5);
    saveDocument(whole);
    EXPECT_EQ(count("DELIVERY"), 1) << "a line that ships what its links close is saved";
}

TEST_F(DocumentSave, AnInvoiceOfInstalmentSaleLinesDeliversThemPostsNoMoneyAndAChangeGivesBackWhatItDrops) {
    const firm::Row pens{{"STOCKID", firm::Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"CURRPRICE", 10}, {"STATUS", 2}};
    const books::StoredDocument instalments(112, {{"ACTID", firm::Customer}}, {pens, pens});
    const auto linkOf = [&](int sourceLine, int line) {
        return Record{{"ROOT", 112},
                      {"ROOTID", instalments.id()},
                      {"ROOTITEMNO", sourceLine},
                      {"TROOTITEMNO", line},
                      {"QUANTITY", 3}};
    };
    const auto sourceLines = [&] {
        return rows("SELECT ITEMNO, DQUANTITY, STATUS FROM PARTYSALESITEM WHERE RECEIPTID = :ID ORDER BY ITEMNO",
                    {instalments.id()});
    };

    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}, {firm::Pen, 3, 10}});
    sale.rows = {{"ROOTTRANS", {linkOf(1, 1), linkOf(2, 2)}, "TROOTID"}};
    const SavedDocument sold = saveDocument(sale);
    EXPECT_THAT(sourceLines(), ElementsAre("1|3|3", "2|3|3"));
    EXPECT_THAT(rows("SELECT ROOTITEMNO, TRANSITEMNO, TROOTITEMNO, DATEDIFF(DAY, :DAY, TRANSDATE) FROM ROOTTRANS "
                     "WHERE TROOT = 101 AND TROOTID = :ID ORDER BY ROOTITEMNO",
                     {ServerDate(), sold.id}),
                ElementsAre("1|1|1|0", "2|2|2|0"))
        << "numbered in turn among the rows of their source";
    EXPECT_EQ(count("ACTTRANS", QString("ROOT = 101 AND ROOTID = %1").arg(sold.id)), 0)
        << "the instalment sale has charged the customer";
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 94) << "the goods still go";

    // A row of another kind of document under the same key is not the invoice's.
    db().execute("INSERT INTO ROOTTRANS (COMPANYID, ROOT, ROOTID, ROOTITEMNO, TRANSITEMNO, TROOT, TROOTID, TROOTITEMNO,"
                 " QUANTITY) VALUES (:CI, 7526, 1, 1, 1, 201, :ID, 1, 1)",
                 session().CompanyId, sold.id);

    DocumentDraft change = loadDraft(101, sold.id);
    change.lines.pop_back();
    change.rows = {{"ROOTTRANS", {linkOf(1, 1)}, "TROOTID"}};
    saveDocument(change);
    EXPECT_THAT(sourceLines(), ElementsAre("1|3|3", "2||2")) << "the dropped line is open again";
    EXPECT_EQ(count("ROOTTRANS", "TROOT = 101"), 1);
    EXPECT_EQ(count("ROOTTRANS", QString("TROOT = 201 AND TROOTID = %1").arg(sold.id)), 1);

    change = loadDraft(101, sold.id);
    change.rows = {{"ROOTTRANS", {}, "TROOTID"}};
    saveDocument(change);
    EXPECT_THAT(sourceLines(), ElementsAre("1||2", "2||2"));
    EXPECT_EQ(count("ACTTRANS", QString("ROOT = 101 AND ROOTID = %1").arg(sold.id)), 1)
        << "with no instalment lines left, the invoice charges the customer itself";
}

/// The documents of a screen that the test gives its rules, whose step after the posting counts them.
int& settledByRules() {
    static int settled = 0;
    return settled;
}

constexpr int settlingForm = 99002;

const KindRulesRegistration settling{
    {.formCode = settlingForm,
     .afterPosting = [](const WrittenDocument&, const DocumentInSave&) { ++settledByRules(); }}};

/// The service desk's dispatch takes fault and warranty records whole: the save writes and replaces its rows, and the
/// records' own states are its kind's rules', as are the rows under its key. The change log notes them under the
/// screen's names.
TEST_F(DocumentSave, RowsWhoseSourcesTheDraftSettlesItselfAreWrittenAndReplacedAndLeaveTheirSourcesAlone) {
    settledByRules() = 0;
    const auto rowsOf = [](int record, const QString& contact) {
        return std::vector<TableRows>{
            {.table = "ROOTTRANS",
             .rows = {{{"ROOT", 7526}, {"ROOTID", record}, {"ROOTITEMNO", 1}, {"TROOTITEMNO", 1}, {"QUANTITY", 1}}},
             .byColumn = "TROOTID",
             .name = "qryGarantiGiden",
             .settlesSources = false},
            {.table = "INVOICESERVICE",
             .rows = {{{"CONTACT", contact}, {"HOUR", 2}}},
             .name = "qryService",
             .logTable = "VE_INVOICESERVICE"}};
    };
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 1, 0}});
    dispatch.formCode = settlingForm;
    dispatch.rows = rowsOf(5, "Murat Aydın");
    const SavedDocument sent = saveDocument(dispatch);
    EXPECT_THAT(rows("SELECT ROOT, ROOTID, TRANSITEMNO, TROOT, TROOTID, TROOTITEMNO FROM ROOTTRANS"),
                ElementsAre(QString("7526|5|1|102|%1|1").arg(sent.id)));
    EXPECT_THAT(rows("SELECT RECEIPTID, CONTACT, HOUR FROM INVOICESERVICE"),
                ElementsAre(QString("%1|Murat Aydın|2").arg(sent.id)));

    db().execute("DELETE FROM LOGS");
    DocumentDraft change = loadDraft(102, sent.id);
    change.formCode = settlingForm;
    change.rows = rowsOf(6, "Ece");
    saveDocument(change);
    EXPECT_THAT(rows("SELECT ROOTID, TRANSITEMNO FROM ROOTTRANS"), ElementsAre("6|1"));
    EXPECT_THAT(rows("SELECT CONTACT FROM INVOICESERVICE"), ElementsAre("Ece"));
    EXPECT_EQ(settledByRules(), 2);
    EXPECT_THAT(rows("SELECT TABLENAME, ACTION, SUBSTRING(TRANS, 1, 10) FROM LOGS WHERE TABLENAME IN ('ROOTTRANS', "
                     "'VE_INVOICESERVICE') ORDER BY IDY"),
                ElementsAre("ROOTTRANS|Delete|qryGaranti", "VE_INVOICESERVICE|Delete|qryService",
                            "ROOTTRANS|Insert|qryGaranti", "VE_INVOICESERVICE|Insert|qryService"))
        << "what the change replaces, as deleted, under the screen's names";
}

/// A debit/credit note moves its accounts by its kind's rule, from its lines as stored, whatever its draft says of its
/// posting; a change moves them anew, and a cancelled note moves nothing.
TEST_F(DocumentSave, ANoteIsStoredUnderItsNumberAndMovesItsAccountsByItsKindsRule) {
    addDefaultDocumentType(414, "Dekont");
    DocumentDraft note{.kind = 414, .posting = PostingMode::None};
    note.header = {{"TRANSDATE", ServerDate()}, {"RECEIPTTYPE", typeOf(414)}};
    note.lines = {{{"ACTID", firm::Customer}, {"DEBIT", 300}}, {{"ACCID", firm::account("602.001")}, {"CREDIT", 300}}};
    const SavedDocument saved = saveDocument(note);
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, TRANSTYPE FROM ACTRECEIPTDC"),
                ElementsAre("414-00001|414-00001|414"));
    EXPECT_THAT(rows("SELECT ITEMNO, ACTID, DEBIT, CREDIT FROM ACTRECEIPTDCITEM ORDER BY ITEMNO"),
                ElementsAre("1|61|300.00|0.00", "2|0|0.00|300.00"));
    const auto moved = [] { return rows("SELECT ACTID, DEBIT, TRANSTYPE, ROOTRECEIPTITEMNO FROM ACTTRANS"); };
    EXPECT_THAT(moved(), ElementsAre("61|300.00|3545|1")) << "only the line of an account";

    DocumentDraft change = loadDraft(414, saved.id);
    change.lines[0]["DEBIT"] = 250;
    saveDocument(change);
    EXPECT_THAT(rows("SELECT DEBIT FROM ACTRECEIPTDCITEM WHERE ITEMNO = 1"), ElementsAre("250.00"));
    EXPECT_THAT(moved(), ElementsAre("61|250.00|3545|1")) << "moved anew, not added";
    change.header["STATUS"] = 4;
    saveDocument(change);
    EXPECT_EQ(count("ACTTRANS"), 0);
}

/// An accounting voucher, whose TRANSTYPE is its own type, takes the number of its kind's rule, whoever saves it: the
/// first "01", and the next one after a number that another voucher holds in its place.
TEST_F(DocumentSave, AVoucherIsNumberedByItsKindsRuleWhichAlsoReplacesATakenNumber) {
    const auto draftOfVoucher = [&](const QString& number) {
        DocumentDraft voucher{.kind = 901, .posting = PostingMode::None};
        voucher.header = {
            {"TRANSDATE", ServerDate()}, {"TRANSTYPE", 4203}, {"RECEIPTNO", number}, {"DEBIT", 100}, {"CREDIT", 100}};
        voucher.lines = {{{"ACCID", firm::account("770.001")}, {"DEBIT", 100}},
                         {{"ACCID", firm::account("100.001")}, {"CREDIT", 100}}};
        return voucher;
    };
    DocumentDraft first = draftOfVoucher({});
    const SavedDocument drawn = saveDocument(first);
    EXPECT_EQ(drawn.number, "01");
    EXPECT_TRUE(drawn.notices.isEmpty());
    DocumentDraft second = draftOfVoucher("01");
    const SavedDocument replaced = saveDocument(second);
    EXPECT_EQ(replaced.number, "02");
    EXPECT_EQ(replaced.notices, QStringList{"Aynı Fiş No'ya ait başka kayıt var.\rYenisi veriliyor."});
    EXPECT_THAT(rows("SELECT RECEIPTNO, TRANSTYPE FROM ACCRECEIPT ORDER BY RECEIPTID"),
                ElementsAre("01|4203", "02|4203"));
    EXPECT_EQ(count("ACCRECEIPTITEM"), 4);
}

/// A sale of 36 on its instalment plan: cash at once, a card, and cheques and notes that enter the portfolio (100.002),
/// in the invoice tables or in its own.
TEST_F(DocumentSave, AnInstalmentSaleStoresItsPlanAndPostsItsPaymentsAndPapersAnewOnAChange) {
    const auto planOf = [](double cash, double card, const std::vector<std::pair<int, double>>& papers) {
        std::vector<TableRows> plan{
            {"INVOICEPAYMENT",
             {{{"TOTAL", 36}, {"CASHTOTAL", cash}, {"BANKTOTAL", card}, {"CASHID", firm::OtherCashBox}}}},
            {"INVOICEPAYMENTBANK", {}},
            {"INVOICEPAYMENTCS", {}, "RECEIPTID", "ITEMNO"}};
        if (card > 0)
            plan[1].rows.push_back({{"ITEMNO", 1}, {"BANKID", firm::PosBank}, {"TOTAL", card}});
        int month = 0;
        for (const auto& [type, total] : papers)
            plan[2].rows.push_back({{"CSTYPE", type},
                                    {"CASHID", firm::OtherCashBox},
                                    {"TOTAL", total},
                                    {"CURRTOTAL", total},
                                    {"CURRCODE", session().SystemDoviz},
                                    {"CURREXC", 1},
                                    {"DUEDATE", ServerDate().addMonths(++month)}});
        return plan;
    };
    const auto onPlan = [](DocumentDraft& sale, std::vector<TableRows> plan) {
        sale.rows = std::move(plan);
        sale.posting = PostingMode::None;
    };
    const auto papers = [] {
        return rows("SELECT C.CSTYPE, C.TOTAL, C.LASTPOSITION, (SELECT COUNT(*) FROM CSTRANS T WHERE T.CSID = C.CSID) "
                    "FROM CS C ORDER BY C.CSTYPE, C.DUEDATE");
    };
    // The sale kept in its own tables moves no stock unless its document type names a receiving warehouse.
    for (const auto& [kind, pensLeft] : {std::pair{101, 97.0}, std::pair{112, 100.0}}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(inTransaction([&] {
                         DocumentDraft sale = draftOf(kind, firm::Customer, {{firm::Pen, 3, 10}});
                         for (const auto& [column, value] :
                              std::initializer_list<std::pair<QString, Value>>{{"RECEIPTTYPE", typeOf(112)},
                                                                               {"SALESTYPE", 2},
                                                                               {"PAYMENTTYPE", 5001},
                                                                               {"CASHID", firm::CashBox}})
                             sale.header[column] = value;
                         onPlan(sale, planOf(6, 10, {{1, 8}, {2, 6}, {2, 6}}));
                         const SavedDocument sold = saveDocument(sale);
                         EXPECT_DOUBLE_EQ(sold.total, 36);
                         EXPECT_THAT(papers(), ElementsAre("502|8.00|1500|1", "510|6.00|3300|1", "510|6.00|3300|1"));
                         EXPECT_EQ(count("INVOICEPAYMENTCS", "RECEIPTID = " + QString::number(sold.id)), 3)
                             << "each paper under a key of its own";
                         EXPECT_DOUBLE_EQ(balanceOf("120.001"), 0) << "36 less 6, 10, 8 and 12";
                         EXPECT_DOUBLE_EQ(balanceOf("100.001"), 6);
                         EXPECT_DOUBLE_EQ(balanceOf("108.001"), 10);
                         EXPECT_DOUBLE_EQ(balanceOf("100.002"), 20);
                         EXPECT_DOUBLE_EQ(onHand("KALEM"), pensLeft);

                         DocumentDraft change = loadDraft(kind, sold.id);
                         change.formCode = 112; // the instalment sale's screen, which alone changes one
                         onPlan(change, planOf(16, 0, {{2, 10}, {2, 10}}));
                         saveDocument(change);
                         EXPECT_THAT(papers(), ElementsAre("510|10.00|3300|1", "510|10.00|3300|1"));
                         EXPECT_EQ(count("INVOICEPAYMENTCS") + count("INVOICEPAYMENTBANK"), 2);
                         EXPECT_DOUBLE_EQ(balanceOf("120.001"), 0);
                         EXPECT_DOUBLE_EQ(balanceOf("100.001"), 16) << "made anew, not added";
                         EXPECT_DOUBLE_EQ(balanceOf("108.001"), 0);
                         EXPECT_DOUBLE_EQ(balanceOf("100.002"), 20);
                         EXPECT_DOUBLE_EQ(onHand("KALEM"), pensLeft);
                         throw Abort();
                     }),
                     Abort);
    }
}

/// An import file keeps its goods' foreign value and costs, and moves nothing; a change replaces its lines.
TEST_F(DocumentSave, AnImportFileKeepsItsLinesAndCostsAndMovesNothing) {
    const auto line = [](double quantity) {
        return Record{{"STOCKID", firm::Pen}, {"QUANTITY", quantity}, {"CURRCODE", "USD"},       {"CURREXC", 30},
                      {"CURRPRICE", 10},      {"PRICE", 300},         {"TOTAL", 300 * quantity}, {"VATTOTAL", 1800},
                      {"KDVLIMALIYET", 1200}, {"KDVSIZMALIYET", 1140}};
    };
    DocumentDraft file{.kind = 752, .formCode = 752}; // entered on its screen, which gives it its document number
    file.header = {{"ACTID", firm::Supplier}, {"TRANSDATE", ServerDate()},         {"RECEIPTTYPE", typeOf(752)},
                   {"IMPORTTYPE", "Geçici"},  {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1}};
    file.lines = {line(100)};
    const SavedDocument saved = saveDocument(file);
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, IMPORTTYPE FROM FIMPORT"),
                ElementsAre("752-00001|752-00001|Geçici"));
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, TOTAL, VATTOTAL, KDVLIMALIYET FROM FIMPORTITEM"),
                ElementsAre("1|100|30000.00|1800|1200"));
    EXPECT_EQ(count("STOCKTRANS", "ROOT = 752") + count("ACTTRANS", "ROOT = 752"), 0);

    DocumentDraft change = loadDraft(752, saved.id);
    change.lines = {line(200)};
    saveDocument(change);
    EXPECT_THAT(rows("SELECT ITEMNO, QUANTITY, TOTAL FROM FIMPORTITEM"), ElementsAre("1|200|60000.00"));
}

/// A mould's line moves on with each document that takes it, offered, then ordered.
TEST_F(DocumentSave, AChangeThatDropsTheLinkToAMouldsLineGivesTheLineBackTheStatusBeforeIt) {
    insert("PMOULDSITEM", {{"PMOULDSID", 8}, {"ITEMNO", 3}, {"MOULDPROCSTATUS", 15926}});
    insert("PMOULDSTRANS",
           {{"PMOULDSID", 8}, {"ITEMNO", 3}, {"ROOT", 213}, {"TRANSITEMNO", 1}, {"MOULDPROCSTATUS", 15926}});
    DocumentDraft offered = draftOf(213, firm::Supplier, {{firm::Pen, 5, 10}});
    const SavedDocument offer = saveDocument(offered);
    const auto mouldLine = [] {
        return rows("SELECT I.MOULDPROCSTATUS, COUNT(T.TRANSITEMNO) FROM PMOULDSITEM I JOIN PMOULDSTRANS T ON "
                    "T.PMOULDSID = I.PMOULDSID AND T.ITEMNO = I.ITEMNO GROUP BY I.MOULDPROCSTATUS");
    };

    DocumentDraft order = draftOf(203, firm::Supplier, {{firm::Pen, 5, 10}});
    order.header.set("DELIVERYDATE", ServerDate());
    order.links.push_back({"PURCHTRANS",
                           {{{"RECEIPTID", offer.id},
                             {"ITEMNO", 1},
                             {"ROOTRECEIPTITEMNO", 1},
                             {"QUANTITY", 5},
                             {"TOPROOT", 8034},
                             {"TOPROOTID", 8},
                             {"TOPROOTITEMNO", 3}}}});
    const SavedDocument ordered = saveDocument(order);
    EXPECT_THAT(mouldLine(), ElementsAre("15927|2"));

    DocumentDraft kept = loadDraft(203, ordered.id);
    ASSERT_EQ(kept.links.size(), 1u);
    kept.lines[0]["QUANTITY"] = 4;
    kept.links[0].rows[0]["QUANTITY"] = 4;
    saveDocument(kept);
    EXPECT_THAT(mouldLine(), ElementsAre("15927|2")) << "linked again, ordered once";

    DocumentDraft dropped = loadDraft(203, ordered.id);
    dropped.links.clear();
    saveDocument(dropped);
    EXPECT_THAT(mouldLine(), ElementsAre("15926|1")) << "offered, as before the order";
}

TEST_F(DocumentSave, AReturnCountsWhatItTakesBackOfItsInvoiceAndAChangeCountsAgain) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 5, 10}});
    const SavedDocument sold = saveDocument(sale);
    const auto returned = [&] { return rows("SELECT DQUANTITY FROM INVOICEITEM WHERE RECEIPTID = :ID", {sold.id}); };

    DocumentDraft back = draftOf(104, firm::Customer, {{firm::Pen, 2, 10}});
    back.links.push_back(
        {"INVOICETRANS", {{{"RECEIPTID", sold.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}}}});
    const SavedDocument given = saveDocument(back);
    EXPECT_EQ(returned(), QStringList{"2"});
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 97);
    EXPECT_DOUBLE_EQ(balanceOf("120.001"), 60 - 24);

    DocumentDraft change = loadDraft(104, given.id);
    ASSERT_EQ(change.links.size(), 1u);
    change.lines[0]["QUANTITY"] = 1;
    change.lines[0].remove("TOTAL");
    change.links[0].rows[0]["QUANTITY"] = 1;
    saveDocument(change);
    EXPECT_EQ(returned(), QStringList{"1"});
    EXPECT_EQ(count("INVOICETRANS"), 1) << "the link is replaced, not added";
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 96);
    EXPECT_DOUBLE_EQ(balanceOf("120.001"), 60 - 12);
}

TEST_F(DocumentSave, ADrawnNumberPassesOverATakenOneAndATakenGivenNumberFollowsTheDraftsRule) {
    DocumentDraft typed = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    typed.header["RECEIPTNO"] = "101-00001";
    saveDocument(typed);
    DocumentDraft drawn = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    EXPECT_EQ(saveDocument(drawn).number, "101-00002") << "the counter had not issued the typed number";

    DocumentDraft replaced = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    replaced.header["RECEIPTNO"] = "101-00001";
    const SavedDocument saved = saveDocument(replaced);
    EXPECT_EQ(saved.number, "101-00003");
    EXPECT_EQ(saved.notices, QStringList{"Aynı Fiş No'ya ait başka kayıt var.\rYenisi veriliyor."});

    // A kind that numbers what is left blank by its table starts at a first number of its own, and counts on.
    for (const char* expected : {"00001", "00002"}) {
        DocumentDraft request = draftOf(315, 0, {{firm::Pen, 1, 0}});
        const SavedDocument unnumbered = saveDocument(request);
        EXPECT_EQ(unnumbered.number, expected);
        EXPECT_EQ(unnumbered.notices.size(), 0);
    }

    DocumentDraft byKey = draftOf(103, firm::Customer, {{firm::Pen, 1, 10}});
    byKey.numbered = false;
    EXPECT_EQ(saveDocument(byKey).number, "") << "a document known by its key alone";

    // Kept, the number is used twice, which the books' check at the end would find: the save goes back.
    EXPECT_THROW(inTransaction([] {
                     DocumentDraft kept = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
                     kept.header["RECEIPTNO"] = "101-00001";
                     kept.takenNumber = TakenNumber::Keep;
                     EXPECT_EQ(saveDocument(kept).number, "101-00001");
                     throw Abort();
                 }),
                 Abort);
}

TEST_F(DocumentSave, AnEDocumentTakesTheNextNumberOfItsProvidersSeriesInPlaceOfItsOwnAndKeepsItOnAChange) {
    for (const int kind : {101, 104, 204})
        setDocumentType(kind, {{"EFAT", true}, {"ESERI", "KVR"}});
    setDocumentType(102, {{"EDESPATCH", true}, {"ESERI", "IRS"}});
    const QString year = QString::number(ServerDate().year());
    const auto counters = [] { return rows("SELECT DOCUMENTTYPEID, RECEIPTNO FROM DOCUMENTTYPE ORDER BY 1"); };
    const QStringList before = counters();
    const auto numbered = [](int kind, int account, ProviderNumbering series) {
        DocumentDraft draft = draftOf(kind, account, {{firm::Pen, 1, 10}});
        draft.header["RECEIPTNO"] = "000001"; // as a new document's screen shows it
        draft.eDocumentSeries = series;
        return draft;
    };

    DocumentDraft first = numbered(101, firm::Customer, {.eInvoiceUser = true, .fromGroup = true});
    const SavedDocument sold = saveDocument(first);
    EXPECT_EQ(sold.number, "KVR" + year + "000000001");
    EXPECT_EQ(std::as_const(sold.header)["SALESTYPE"].toInt(), 4) << "an e-invoice sale";
    // The returns of either side count on in the sales invoices' series.
    DocumentDraft back = numbered(104, firm::Customer, {.eInvoiceUser = true, .fromGroup = true});
    EXPECT_EQ(saveDocument(back).number, "KVR" + year + "000000002");
    DocumentDraft returned = numbered(204, firm::Supplier, {.eInvoiceUser = true, .fromGroup = true});
    EXPECT_EQ(saveDocument(returned).number, "KVR" + year + "000000003");
    DocumentDraft dispatch = numbered(102, firm::Customer, {.fromGroup = true});
    EXPECT_EQ(saveDocument(dispatch).number, "IRS" + year + "000000001") << "a series of its own table";
    // Neither an account with a mailbox nor an e-archive registration: the invoice goes on paper with its own number.
    DocumentDraft paper = numbered(101, firm::Customer, {.fromGroup = true});
    EXPECT_EQ(saveDocument(paper).number, "000001");
    EXPECT_EQ(counters(), before) << "no number of the types' own counters was drawn and lost";

    DocumentDraft change = loadDraft(101, sold.id);
    change.lines.front()["QUANTITY"] = 2;
    change.eDocumentSeries = ProviderNumbering{.eInvoiceUser = true, .fromGroup = true};
    EXPECT_EQ(saveDocument(change).number, "KVR" + year + "000000001");
    EXPECT_THAT(
        rows("SELECT RECEIPTNO FROM INVOICE ORDER BY RECEIPTID"),
        ElementsAre("KVR" + year + "000000001", "KVR" + year + "000000002", "KVR" + year + "000000003", "000001"));
}

/// A refusal raises with its text, and leaves nothing of the document: no rows, no movements, no number drawn.
TEST_F(DocumentSave, ARefusalLeavesNothingHalfWritten) {
    const SavedDocument stored = [] {
        DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
        return saveDocument(sale);
    }();
    setParameter("STOKMIKTARKONTROL_SMK", "921"); // a shortage blocks the sale, and no window opens inside the save
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET EDITDATE = DATEADD(MINUTE, 1, EDITDATE) WHERE RECEIPTID = :ID", stored.id);
    }

    struct Refusal {
        const char* name;
        std::function<void(DocumentDraft&)> make;
        const char* text; ///< empty for a check that showed its own window
    };
    const Refusal refusals[] = {
        {"a day before the period",
         [](DocumentDraft& draft) { draft.header["TRANSDATE"] = session().glbPeriodStart.addDays(-1); },
         "İşlem Tarihi Dönem Aralığında Değil!"},
        {"a taken number, with the rule that refuses it",
         [&](DocumentDraft& draft) {
             draft.header["RECEIPTNO"] = stored.number;
             draft.takenNumber = TakenNumber::Refuse;
         },
         "Aynı Fiş No'ya ait başka kayıt var."},
        {"more than is on hand", [](DocumentDraft& draft) { draft.lines[0]["QUANTITY"] = 1000; },
         "Bu belge, aşağıdaki stokların bakiyesini eksiye düşürüyor:\rKALEM MERKEZ Bakiye : 99 Çıkılan : 1000"},
        {"a change of a document that another user changed since",
         [&](DocumentDraft& draft) {
             draft = loadDraft(101, stored.id);
             draft.readEditDate = session().glbPeriodStart;
             draft.lines[0]["QUANTITY"] = 2;
         },
         "Bu Kayıt Değişmiş. İşleme Devam Edemezsiniz.\rEkranı Kapatıp Açın"},
        {"no date, in a company that keeps e-ledgers",
         [](DocumentDraft& draft) {
             session().edefterSirketi = true;
             draft.header.remove("TRANSDATE");
         },
         "E-Defter için,\rTarih Alanı Girilmesi Zorunludur!"},
        {"two lines of one number",
         [](DocumentDraft& draft) {
             draft.lines.push_back(lineOf(firm::Notebook, 1, 25));
             draft.lines[0]["ITEMNO"] = draft.lines[1]["ITEMNO"] = 1;
         },
         "Detail Tablosunda Aynı Sıra Nolu Kayıt Var"},
    };
    const QStringList before = written();
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        DocumentDraft draft = draftOf(101, firm::Customer, {{firm::Pen, 2, 10}});
        draft.notes = "yazılmamalı";
        refusal.make(draft);
        const DocumentDraft given = draft;
        try {
            saveDocument(draft);
            ADD_FAILURE() << "saved";
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.message(), refusal.text);
        } catch (const Abort&) {
            EXPECT_STREQ(refusal.text, "");
        }
        EXPECT_EQ(written(), before);
        EXPECT_EQ(draft.id, given.id) << "the draft is as it was given";
        EXPECT_EQ(draft.header, given.header);
        session().edefterSirketi = false;
    }
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 99);
}

/// The same sale beyond what is on hand: typed on the screen, taken over from an import or posted from received data it
/// is refused; sold at a register (its day's or its workstation's invoices) or at the bonus counter, weighed at a
/// weighbridge, read from a text file or found by a stock count, its goods have moved already and it is saved.
TEST_F(DocumentSave, ADraftThatChecksNoStockIsSavedBeyondWhatIsOnHand) {
    setParameter("STOKMIKTARKONTROL_SMK", "921"); // a shortage blocks the screens' documents
    const struct {
        DraftOrigin origin;
        bool saved;
    } origins[] = {
        {DraftOrigin::Screen, false},    {DraftOrigin::Import, false},      {DraftOrigin::Integration, false},
        {DraftOrigin::Register, true},   {DraftOrigin::Weighbridge, true},  {DraftOrigin::TextFile, true},
        {DraftOrigin::StockCount, true}, {DraftOrigin::BonusCounter, true}, {DraftOrigin::RegisterInvoices, true}};
    for (const auto& [origin, saved] : origins) {
        SCOPED_TRACE(int(origin));
        DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 1000, 10}});
        sale.origin = origin;
        const int before = count("INVOICE");
        if (saved)
            EXPECT_GT(saveDocument(sale).id, 0);
        else
            EXPECT_THROW(saveDocument(sale), StockShortagesRefused);
        EXPECT_EQ(count("INVOICE"), before + (saved ? 1 : 0));
    }
    EXPECT_LT(onHand("KALEM"), 0) << "the goods that moved already are booked out";
}

TEST_F(DocumentSave, InsideTheCallersTransactionTheSavesCommitOrFailWithIt) {
    const QStringList before = written();
    EXPECT_THROW(inTransaction([] {
                     DocumentDraft original = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
                     saveDocument(original);
                     DocumentDraft refused = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
                     refused.header["TRANSDATE"] = session().glbPeriodFinish.addDays(1);
                     saveDocument(refused);
                 }),
                 SaveRefused);
    EXPECT_EQ(written(), before) << "the first document went with the caller's transaction";

    inTransaction([] {
        for (int sale = 0; sale < 2; ++sale) {
            DocumentDraft draft = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
            saveDocument(draft);
        }
    });
    EXPECT_EQ(rows("SELECT RECEIPTNO FROM INVOICE ORDER BY RECEIPTNO"), (QStringList{"101-00001", "101-00002"}));
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 98);
}

TEST_F(DocumentSave, APlanAndOtherRowsOfTheDocumentAreWrittenUnderItsKeyAndReplacedByAChange) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.header.remove("PAYMENTTYPE");
    const QDate due = ServerDate().addDays(30);
    sale.plan = {{{"TRANSDATE", due}, {"DCTYPE", "B"}, {"ACTID", firm::Customer}, {"TOTAL", 36}}};
    // Further card payments follow the header's card account.
    sale.header.set("BANKID", firm::PosBank);
    sale.rows = {{"INVOICEPAYMENTBANK", {{{"ITEMNO", 1}, {"BANKID", firm::PosBank}, {"TOTAL", 36}}}}};
    const SavedDocument saved = saveDocument(sale);
    EXPECT_EQ(rows("SELECT ROOT, ROOTID, ITEMNO, TOTAL FROM DCPLAN"),
              QStringList{QString("101|%1|1|36.00").arg(saved.id)});
    EXPECT_EQ(rows("SELECT RECEIPTID, TOTAL FROM INVOICEPAYMENTBANK"), QStringList{QString("%1|36").arg(saved.id)});
    EXPECT_EQ(saved.header["PAYMENTTYPE"].toInt(), 5000) << "a document that does not say how it is paid is on account";
    ASSERT_EQ(saved.written.size(), 1U);
    EXPECT_EQ(saved.written[0].name, "qryDCPlan");
    EXPECT_EQ(saved.written[0].rows.at(0)["DCPLANID"].toInt(), db().scalar("SELECT DCPLANID FROM DCPLAN").toInt())
        << "the plan as written, with the key that the save drew";

    DocumentDraft change = loadDraft(101, saved.id);
    change.plan = {{{"TRANSDATE", due}, {"DCTYPE", "B"}, {"ACTID", firm::Customer}, {"TOTAL", 20}},
                   {{"TRANSDATE", due.addDays(30)}, {"DCTYPE", "B"}, {"ACTID", firm::Customer}, {"TOTAL", 16}}};
    change.rows = sale.rows;
    saveDocument(change);
    EXPECT_EQ(rows("SELECT ITEMNO, TOTAL FROM DCPLAN ORDER BY ITEMNO"), (QStringList{"1|20.00", "2|16.00"}));
    EXPECT_EQ(count("INVOICEPAYMENTBANK"), 1);
}

/// The screens delete the rows of a detail from the last, and the change log notes the stored rows that a change
/// replaces so.
TEST_F(DocumentSave, TheStoredRowsThatAChangeReplacesAreNotedFromTheLast) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.formCode = 101;
    sale.header.set("BANKID", firm::PosBank);
    const QDate due = ServerDate().addDays(30);
    sale.plan = {{{"TRANSDATE", due}, {"DCTYPE", "A"}, {"ACTID", firm::Customer}, {"TOTAL", 20}},
                 {{"TRANSDATE", due.addDays(30)}, {"DCTYPE", "A"}, {"ACTID", firm::Customer}, {"TOTAL", 16}}};
    sale.rows = {{.table = "INVOICEPAYMENTBANK",
                  .rows = {{{"ITEMNO", 1}, {"BANKID", firm::PosBank}, {"TOTAL", 10}},
                           {{"ITEMNO", 2}, {"BANKID", firm::PosBank}, {"TOTAL", 26}}},
                  .name = "qryInvPayBank"}};
    saveDocument(sale);
    db().execute("DELETE FROM LOGS");
    saveDocument(sale);
    EXPECT_THAT(rows("SELECT TABLENAME, ITEMNO FROM LOGS WHERE ACTION = 'Delete' AND TABLENAME <> 'INVOICEITEM' "
                     "ORDER BY IDY"),
                ElementsAre("DCPLAN|2", "DCPLAN|1", "INVOICEPAYMENTBANK|2", "INVOICEPAYMENTBANK|1"));
}

TEST_F(DocumentSave, AnOrdersRowsByItsKindOrItsKeyGetItsNumberAndOwnKeysAndAChangeReplacesOrEmptiesThem) {
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 3, 10}});
    order.header.set("DELIVERYDATE", ServerDate());
    order.rows = {
        {"DCPLANORDERS", {{{"ITEMNO", 1}, {"TRANSDATE", ServerDate()}, {"TOTAL", 36}}}, "ROOTID"},
        {"STOCKRESERVE",
         {{{"STOCKID", firm::Pen}, {"QENTRY", 3}, {"ROOTRECEIPTITEMNO", 1}}},
         "ROOTID",
         "STOCKRESERVEID"},
        {"PPROCONFVALUES", {{{"ORDERSITEMNO", 1}, {"ITEMID", 7}, {"ITEMTYPE", 1}}}, "ORDERSID"},
    };
    const SavedDocument saved = saveDocument(order);
    const QString key = QString::number(saved.id);
    EXPECT_EQ(rows("SELECT ROOT, ROOTID, ITEMNO, TOTAL FROM DCPLANORDERS"), QStringList{"103|" + key + "|1|36.00"});
    const QStringList reserved = rows("SELECT ROOT, ROOTID, ROOTRECEIPTNO, STOCKRESERVEID FROM STOCKRESERVE");
    ASSERT_EQ(reserved.size(), 1);
    EXPECT_TRUE(reserved[0].startsWith("103|" + key + "|" + saved.number + "|")) << reserved[0].toStdString();
    EXPECT_NE(reserved[0].section('|', 3).toInt(), 0) << "the reservation draws a key of its own";
    EXPECT_EQ(rows("SELECT ORDERSID, ITEMID FROM PPROCONFVALUES"), QStringList{key + "|7"});

    DocumentDraft change = loadDraft(103, saved.id);
    change.rows = {{"DCPLANORDERS",
                    {{{"ITEMNO", 1}, {"TRANSDATE", ServerDate()}, {"TOTAL", 20}},
                     {{"ITEMNO", 2}, {"TRANSDATE", ServerDate()}, {"TOTAL", 16}}},
                    "ROOTID"},
                   {"STOCKRESERVE", {}, "ROOTID", "STOCKRESERVEID"},
                   {"PPROCONFVALUES", {{{"ORDERSITEMNO", 1}, {"ITEMID", 8}, {"ITEMTYPE", 1}}}, "ORDERSID"}};
    saveDocument(change);
    EXPECT_EQ(rows("SELECT ITEMNO, TOTAL FROM DCPLANORDERS ORDER BY ITEMNO"), (QStringList{"1|20.00", "2|16.00"}));
    EXPECT_EQ(count("STOCKRESERVE"), 0) << "a table given without rows is emptied";
    EXPECT_EQ(rows("SELECT ORDERSID, ITEMID FROM PPROCONFVALUES"), QStringList{key + "|8"});
}

/// A document entered on a screen is noted in the change log under the screen's code, row by row, as the screens'
/// queries note it; one that a writer makes alone, or a company that keeps no change log, notes nothing.
TEST_F(DocumentSave, AScreensDraftIsNotedInTheChangeLogUnderItsFormAndLeavesWhatTheScreenDoesNotStore) {
    const auto logged = [] {
        QStringList noted;
        for (const QString& row : rows("SELECT TAG, TABLENAME, ACTION, ITEMNO, TRANS FROM LOGS ORDER BY IDY"))
            noted << row.section('\r', 0, 0);
        return noted;
    };
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 3, 10}, {firm::Notebook, 1, 25}});
    order.formCode = 103;
    order.captions = {{"RECEIPTNO", "Fiş No"}};
    order.keptColumns = {"ACCCHECK"};
    order.rows = {{.table = "DCPLANORDERS",
                   .rows = {{{"ITEMNO", 1}, {"TRANSDATE", ServerDate()}, {"TOTAL", 66}}},
                   .byColumn = "ROOTID",
                   .name = "qryDCPlanOrders"}};
    const SavedDocument saved = saveDocument(order);
    EXPECT_THAT(logged(), ElementsAre("103|ORDERSITEM|Insert|1|qryDetail", "103|ORDERSITEM|Insert|2|qryDetail",
                                      "103|DCPLANORDERS|Insert|1|qryDCPlanOrders", "103|ORDERS|Insert||qryMaster"));
    EXPECT_TRUE(rows("SELECT TRANS FROM LOGS WHERE TABLENAME = 'ORDERS'")
                    .value(0)
                    .contains(QString("Fiş No[RECEIPTNO]").leftJustified(30) + "= " + saved.number))
        << "a column under its screen's caption";
    EXPECT_EQ(count("ORDERS", "ACCCHECK IS NULL"), 1) << "left to the table";

    db().execute("DELETE FROM LOGS");
    order.lines[0]["QUANTITY"] = 4;
    order.lines[0].remove("TOTAL");
    order.rows[0].rows[0]["TOTAL"] = 78; // its plan follows, or the change is refused
    saveDocument(order);
    EXPECT_THAT(logged(), ElementsAre("103|ORDERSITEM|Delete|2|qryDetail", "103|ORDERSITEM|Delete|1|qryDetail",
                                      "103|DCPLANORDERS|Delete|1|qryDCPlanOrders", "103|ORDERSITEM|Insert|1|qryDetail",
                                      "103|ORDERSITEM|Insert|2|qryDetail", "103|DCPLANORDERS|Insert|1|qryDCPlanOrders",
                                      "103|ORDERS|Update||qryMaster"))
        << "what it replaces, as deleted";
    EXPECT_TRUE(rows("SELECT TRANS FROM LOGS WHERE ACTION = 'Update'").value(0).contains("='66'>'78'"))
        << "a change notes what it changed of the header";
    EXPECT_EQ(count("ORDERS", "ACCCHECK IS NULL"), 1) << "nor does a change write it";

    db().execute("DELETE FROM LOGS");
    DocumentDraft written = draftOf(103, firm::Customer, {{firm::Pen, 1, 10}});
    saveDocument(written);
    DocumentDraft unlogged = draftOf(103, firm::Customer, {{firm::Pen, 1, 10}});
    unlogged.formCode = 103;
    session().glbNoLogs = true;
    saveDocument(unlogged);
    session().glbNoLogs = false;
    EXPECT_EQ(count("LOGS"), 0);
}

/// A screen's draft is noted as the screen's queries note it: under its views, with their looked-up columns in their
/// places, a worked-out amount to all its digits, a new header without its seal, and its rows in the screen's order.
TEST_F(DocumentSave, AScreensDraftIsNotedAsItsViewsReadItAndInTheOrderThatItsScreenWritesIt) {
    const auto logged = [] {
        QStringList noted;
        for (const QString& row : rows("SELECT TABLENAME, ACTION, ITEMNO FROM LOGS ORDER BY IDY"))
            noted << row;
        return noted;
    };
    const auto textOf = [](const QString& table, const QString& action) {
        return rows("SELECT TRANS FROM LOGS WHERE TABLENAME = :T AND ACTION = :A ORDER BY IDY", {table, action})
            .value(0);
    };
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
    saveDocument(dispatch);
    db().execute("DELETE FROM LOGS");

    DocumentDraft invoice = draftOf(101, firm::Customer, {{firm::Pen, 0.1 + 0.2, 10}, {firm::Pen, 1, 10}});
    invoice.formCode = 101;
    invoice.headerLogTable = "VE_INVOICE";
    invoice.linesLogTable = "VE_INVOICEITEM";
    invoice.captions = {{"ACTNO", "Müşteri No"}};
    invoice.header.set("ACTNO", "120.001").set("BANKID", firm::PosBank);
    for (Record& line : invoice.lines)
        line.set("STOCKNO", "KALEM").set("STOCKNAME", "Kurşun Kalem");
    invoice.plan = {{{"TRANSDATE", ServerDate()}, {"DCTYPE", "A"}, {"ACTID", firm::Customer}, {"TOTAL", 15.6}}};
    invoice.rows = {{.table = "INVOICEPAYMENTBANK",
                     .rows = {{{"ITEMNO", 1}, {"BANKID", firm::PosBank}, {"BANKNO", "108.001"}, {"TOTAL", 5}}},
                     .name = "qryInvPayBank",
                     .logTable = "VE_INVOICEPAYMENTBANK"}};
    invoice.links = {{.table = "DELIVERYTRANS",
                      .rows = {{{"RECEIPTID", dispatch.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 1}}},
                      .name = "qryDeliveryTrans"}};
    saveDocument(invoice);
    EXPECT_THAT(logged(), ElementsAre("VE_INVOICEITEM|Insert|1", "VE_INVOICEITEM|Insert|2", "DCPLAN|Insert|1",
                                      "VE_INVOICEPAYMENTBANK|Insert|1", "DELIVERYTRANS|Insert|1", "VE_INVOICE|Insert|"))
        << "the links before the header";
    const QString payment = textOf("VE_INVOICEPAYMENTBANK", "Insert");
    EXPECT_TRUE(payment.contains(QString("BANKNO").leftJustified(30) + "= 108.001")) << payment.toStdString();
    EXPECT_LT(payment.indexOf("BANKNO"), payment.indexOf("BANKID")) << "other rows as their view reads them too";
    const QString line = textOf("VE_INVOICEITEM", "Insert");
    EXPECT_TRUE(line.contains(QString("STOCKNO").leftJustified(30) + "= KALEM")) << line.toStdString();
    EXPECT_LT(line.indexOf("STOCKNAME"), line.indexOf("STOCKID")) << "in the view's order";
    EXPECT_TRUE(line.contains("= 0,30000000000000004")) << "as worked out";
    EXPECT_EQ(rows("SELECT QUANTITY FROM INVOICEITEM WHERE ITEMNO = 1"), QStringList{"0.3"}) << "as the table keeps it";
    const QString header = textOf("VE_INVOICE", "Insert");
    EXPECT_TRUE(header.contains("Müşteri No[ACTNO]")) << header.toStdString();
    EXPECT_FALSE(header.contains("CHECKMD5SUM"));
    EXPECT_EQ(count("INVOICE", "CHECKMD5SUM <> ''"), 1) << "sealed all the same";

    db().execute("DELETE FROM LOGS");
    invoice.lines[1]["QUANTITY"] = 2;
    invoice.lines[1].remove("TOTAL");
    invoice.plan[0]["TOTAL"] = 27.6; // as its screen's single row takes the total
    saveDocument(invoice);
    EXPECT_THAT(logged(), ElementsAre("DELIVERYTRANS|Delete|1", "VE_INVOICEITEM|Delete|2", "VE_INVOICEITEM|Delete|1",
                                      "DCPLAN|Delete|1", "VE_INVOICEPAYMENTBANK|Delete|1", "VE_INVOICEITEM|Insert|1",
                                      "VE_INVOICEITEM|Insert|2", "DCPLAN|Insert|1", "VE_INVOICEPAYMENTBANK|Insert|1",
                                      "DELIVERYTRANS|Insert|1", "VE_INVOICE|Update|"))
        << "the links, then the lines from the last, then the plan and the other rows";
    EXPECT_TRUE(textOf("VE_INVOICEPAYMENTBANK", "Delete").contains("BANKNAME")) << "a stored row as its view reads it";
    EXPECT_TRUE(textOf("VE_INVOICEITEM", "Delete").contains(QString("STOCKNAME").leftJustified(40) + "='Kurşun Kalem'"))
        << "a stored line as its view reads it";
}

/// The note of a screen's document is stamped and noted as the screens write theirs: a changed text goes and comes
/// again under its key, an unchanged one stays, and one taken off goes.
TEST_F(DocumentSave, TheNoteOfAScreensDraftIsStampedAndNotedAsItsScreenWritesIt) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.formCode = 101;
    const auto notesLogged = [] {
        const QStringList noted = rows("SELECT ACTION, SUBSTRING(TRANS, 1, 8) FROM LOGS WHERE TABLENAME = 'NOTES' "
                                       "ORDER BY IDY");
        db().execute("DELETE FROM LOGS");
        return noted;
    };
    const auto stored = [] {
        return rows(
            "SELECT N.NOTESID, N.NOTES, CASE WHEN N.INSERTUSERID > 0 AND N.EDITDATE IS NOT NULL THEN 1 END FROM "
            "INVOICE I "
            "JOIN NOTES N ON N.NOTESID = I.NOTEID");
    };
    sale.notes = "Kapıda teslim";
    saveDocument(sale);
    EXPECT_EQ(notesLogged(), QStringList{"Insert|qryNotes"});
    const QStringList first = stored();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].endsWith("|Kapıda teslim|1")) << first[0].toStdString();

    saveDocument(sale);
    EXPECT_EQ(notesLogged(), QStringList{}) << "unchanged";
    sale.notes = "Depodan teslim";
    saveDocument(sale);
    EXPECT_EQ(notesLogged(), (QStringList{"Delete|qryNotes", "Insert|qryNotes"}));
    EXPECT_EQ(stored(), QStringList{first[0].section('|', 0, 0) + "|Depodan teslim|1"}) << "under its key";
    sale.notes.clear();
    saveDocument(sale);
    EXPECT_EQ(notesLogged(), QStringList{"Delete|qryNotes"});
    EXPECT_EQ(count("NOTES"), 0);
    EXPECT_EQ(count("INVOICE", "NOTEID = 0"), 1);

    // A new document copied from another, with the other's note key, has a note of its own and leaves the other's.
    DocumentDraft original = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    original.notes = "Kapıda teslim";
    const int noteOfOriginal = saveDocument(original).header["NOTEID"].toInt();
    for (const QString& note : {QString("Depodan teslim"), QString()}) {
        DocumentDraft copy = original;
        copy.id = 0;
        copy.notes = note;
        copy.header.set("RECEIPTNO", "");
        saveDocument(copy);
    }
    EXPECT_EQ(rows("SELECT NOTES FROM NOTES WHERE NOTESID = :ID", {noteOfOriginal}), QStringList{"Kapıda teslim"});
    EXPECT_EQ(count("NOTES"), 2);
}

/// Rows of one table in two entries of the draft, cheques and notes: a change replaces each entry's stored rows and
/// notes them under its own name.
TEST_F(DocumentSave, AChangeNotesTheStoredRowsOfEachEntryOfATableUnderTheEntrysName) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.formCode = 101;
    sale.posting = PostingMode::None;
    const auto paper = [](int type, double total) {
        return Record{{"CSTYPE", type}, {"CASHID", firm::OtherCashBox}, {"TOTAL", total}, {"DUEDATE", ServerDate()}};
    };
    sale.rows = {{.table = "INVOICEPAYMENTCS",
                  .rows = {paper(1, 20)},
                  .ownKey = "ITEMNO",
                  .name = "qryInvPayCek",
                  .among = "CSTYPE = 1"},
                 {.table = "INVOICEPAYMENTCS",
                  .rows = {paper(2, 16)},
                  .ownKey = "ITEMNO",
                  .name = "qryInvPaySenet",
                  .among = "CSTYPE = 2"}};
    saveDocument(sale);
    db().execute("DELETE FROM LOGS");
    saveDocument(sale);
    EXPECT_EQ(
        rows("SELECT ACTION, SUBSTRING(TRANS, 1, 12) FROM LOGS WHERE TABLENAME = 'INVOICEPAYMENTCS' ORDER BY IDY"),
        (QStringList{"Delete|qryInvPayCek", "Delete|qryInvPaySen", "Insert|qryInvPayCek", "Insert|qryInvPaySen"}));
    EXPECT_EQ(rows("SELECT CSTYPE, TOTAL FROM INVOICEPAYMENTCS ORDER BY CSTYPE"), (QStringList{"1|20", "2|16"}));
}

TEST_F(DocumentSave, AChangeOfAScreensDraftNotesTheLinkRowsThatItReplacesAsDeleted) {
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
    saveDocument(dispatch);
    DocumentDraft back = draftOf(120, firm::Customer, {{firm::Pen, 1, 10}});
    back.formCode = 120;
    back.links = {{.table = "DELIVERYTRANS",
                   .rows = {{{"RECEIPTID", dispatch.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 1}}},
                   .name = "qryDeliveryTrans"}};
    saveDocument(back);
    db().execute("DELETE FROM LOGS");
    saveDocument(back);
    EXPECT_EQ(rows("SELECT TABLENAME, ACTION, SUBSTRING(TRANS, 1, 16) FROM LOGS WHERE TABLENAME = 'DELIVERYTRANS' "
                   "ORDER BY IDY"),
              (QStringList{"DELIVERYTRANS|Delete|qryDeliveryTrans", "DELIVERYTRANS|Insert|qryDeliveryTrans"}));
    EXPECT_EQ(count("DELIVERYTRANS", "ROOT = 120"), 1) << "replaced, and the dispatch given back keeps its own";

    // Rows that name the document as their target, and the lines logged with them.
    const firm::Row pens{{"STOCKID", firm::Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"CURRPRICE", 10}, {"STATUS", 2}};
    const books::StoredDocument instalments(112, {{"ACTID", firm::Customer}}, {pens});
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.formCode = 101;
    sale.rows = {
        {.table = "ROOTTRANS",
         .rows =
             {{{"ROOT", 112}, {"ROOTID", instalments.id()}, {"ROOTITEMNO", 1}, {"TROOTITEMNO", 1}, {"QUANTITY", 3}}},
         .byColumn = "TROOTID",
         .name = "qryRootTrans"}};
    saveDocument(sale);
    db().execute("DELETE FROM LOGS");
    saveDocument(sale);
    EXPECT_EQ(rows("SELECT TABLENAME, ACTION, ITEMNO FROM LOGS WHERE TAG = 101 AND TABLENAME IN ('ROOTTRANS', "
                   "'INVOICEITEM') ORDER BY IDY"),
              (QStringList{"INVOICEITEM|Delete|1", "ROOTTRANS|Delete|", "INVOICEITEM|Insert|1", "ROOTTRANS|Insert|"}));
}

/// The header as a kind's step after the posting saw it, of a screen that the test gives its rules.
Record& headerSeen() {
    static Record seen;
    return seen;
}

constexpr int seeingForm = 99003;

const KindRulesRegistration seeing{
    {.formCode = seeingForm, .afterPosting = [](const WrittenDocument& written, const DocumentInSave&) {
         headerSeen() = Record::of(written.header);
     }}};

TEST_F(DocumentSave, AKindsStepSeesTheStoredHeaderAndAnUntypedDocumentNumberTakesTheNumber) {
    DocumentDraft offer = draftOf(111, firm::Customer, {{firm::Pen, 3, 10}});
    offer.formCode = seeingForm;
    const SavedDocument saved = saveDocument(offer);
    const Record& seen = headerSeen();
    EXPECT_EQ(seen["RECEIPTID"].toInt(), saved.id);
    EXPECT_EQ(seen["RECEIPTNO"].toString(), saved.number);
    EXPECT_DOUBLE_EQ(seen["TOTAL"].toDouble(), 36) << "written with its totals";
    EXPECT_EQ(rows("SELECT DOCUMENTNO FROM SALESOFFER"), QStringList{saved.number});

    DocumentDraft typed = draftOf(111, firm::Customer, {{firm::Pen, 1, 10}});
    typed.formCode = seeingForm;
    typed.header.set("DOCUMENTNO", "M-7");
    saveDocument(typed);
    EXPECT_EQ(rows("SELECT DOCUMENTNO FROM SALESOFFER WHERE RECEIPTID = " + QString::number(typed.id)),
              QStringList{"M-7"});
}

/// An empty document number takes the document's number as the sale's screen gives it: typed there, or of stock lines
/// that code saves as the screen would (converted, taken over from an import, posted from received data), but in an
/// e-ledger's books, where that screen redraws its numbers; code that stores its own documents (a text file, a
/// register) and a draft that names no screen give none.
TEST_F(DocumentSave, AnEmptyDocumentNumberTakesTheNumberAsTheScreenGivesIt) {
    const struct {
        DraftOrigin origin;
        int formCode;
        bool eLedger, takes;
    } cases[] = {{DraftOrigin::Screen, 101, false, true},    {DraftOrigin::Screen, 101, true, false},
                 {DraftOrigin::Screen, 0, false, false},     {DraftOrigin::Import, 0, false, true},
                 {DraftOrigin::Integration, 0, false, true}, {DraftOrigin::Conversion, 0, false, true},
                 {DraftOrigin::Conversion, 0, true, false},  {DraftOrigin::TextFile, 0, false, false},
                 {DraftOrigin::Register, 0, false, false},   {DraftOrigin::BonusCounter, 0, false, false}};
    for (const auto& [origin, formCode, eLedger, takes] : cases) {
        SCOPED_TRACE(testing::Message() << int(origin) << " on " << formCode << (eLedger ? " in an e-ledger" : ""));
        DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
        sale.origin = origin;
        sale.formCode = formCode;
        sale.header.set("DOCUMENTNO", "");
        session().edefterSirketi = eLedger;
        const SavedDocument saved = saveDocument(sale);
        session().edefterSirketi = false;
        const QStringList stored =
            rows("SELECT DOCUMENTNO, RECEIPTNO FROM INVOICE WHERE RECEIPTID = " + QString::number(saved.id))
                .value(0)
                .split('|');
        EXPECT_EQ(stored.value(0), takes ? stored.value(1) : QString());
    }
}

/// A draft saved as its screen would, without plan rows, gets the plan that the invoice screen builds: the rows of the
/// account's terms, else one row of the total on the due date.
TEST_F(DocumentSave, ADraftSavedAsItsScreenWouldGetsTheScreensPlanFromItsTotalsEachRowUnderAKeyOfItsOwn) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.origin = DraftOrigin::Conversion;
    sale.header.set("DUEDATE", QDateTime(ServerDate().addDays(30), {}));
    const SavedDocument saved = saveDocument(sale);
    EXPECT_EQ(
        rows("SELECT ROOT, ROOTID, DCTYPE, ACTID, DATEDIFF(DAY, :DAY, TRANSDATE), TOTAL FROM DCPLAN WHERE ROOTID = :ID",
             {ServerDate(), saved.id}),
        QStringList{QString("101|%1|A|%2|30|36.00").arg(saved.id).arg(firm::Customer)});

    insert("GLBPAYMENT", {{"GLBPAYMENTID", 1}, {"DESCRIPTION", "Yarısı peşin"}});
    insert("GLBPAYMENTITEM", {{"GLBPAYMENTID", 1}, {"ITEMNO", 1}, {"RATE", 50}, {"DAY", 0}});
    insert("GLBPAYMENTITEM", {{"GLBPAYMENTID", 1}, {"ITEMNO", 2}, {"RATE", 50}, {"DAY", 60}});
    DocumentDraft onTerms = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    onTerms.header.set("GLBPAYMENTID", 1);
    onTerms.origin = DraftOrigin::Import;
    const SavedDocument second = saveDocument(onTerms);
    EXPECT_EQ(rows("SELECT DATEDIFF(DAY, :DAY, TRANSDATE), TOTAL FROM DCPLAN WHERE ROOTID = :ID ORDER BY TRANSDATE",
                   {ServerDate(), second.id}),
              (QStringList{"0|6.00", "60|6.00"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT DCPLANID) FROM DCPLAN WHERE ROOTID IN (:A, :B)", saved.id, second.id)
                  .toInt(),
              3)
        << "a payment finds its row";
}

/// A plan that its screen built before the new document had its key names the document by the key that the save
/// draws; a description given otherwise is stored as given, and a stored document's plan keeps its descriptions.
TEST_F(DocumentSave, APlanMadeBeforeTheKeyNamesTheDocumentByItWhereAGivenDescriptionIsKeptAsGiven) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.header.set("DESCRIPTION", "Mart");
    const auto planned = [](const QString& description, double total) {
        return Record{{"TRANSDATE", ServerDate()}, {"DESCRIPTION", description}, {"TOTAL", total}};
    };
    sale.plan = {planned("Fatura : 0-Mart", 10), planned("Fatura : 0- KDV Tutarı", 6), planned("Peşinat", 5),
                 planned("Fatura : 17-Mart", 5), planned(" Fatura : 0-Mart", 5),       planned("", 5)};
    const int id = saveDocument(sale).id;
    const QString key = QString::number(id);
    const QString descriptions = "SELECT DESCRIPTION FROM DCPLAN ORDER BY ITEMNO";
    EXPECT_THAT(rows(descriptions), ElementsAre("Fatura : " + key + "-Mart", "Fatura : " + key + "- KDV Tutarı",
                                                "Peşinat", "Fatura : 17-Mart", " Fatura : 0-Mart", ""));

    DocumentDraft change = loadDraft(101, id);
    change.header.set("DESCRIPTION", "Nisan");
    change.plan[2].set("DESCRIPTION", "Fatura : 0-Mart");
    saveDocument(change);
    EXPECT_THAT(rows(descriptions), ElementsAre("Fatura : " + key + "-Mart", "Fatura : " + key + "- KDV Tutarı",
                                                "Fatura : 0-Mart", "Fatura : 17-Mart", " Fatura : 0-Mart", ""))
        << "a change stores its plan as given";
}

/// Whose screen builds no plan though its kind keeps one, a return's, a retail slip's or a restaurant's bill's, gets
/// none saved as that screen would; nor does a draft of code that brings no plan rows.
TEST_F(DocumentSave, ADraftSavedAsAScreenThatBuildsNoPlanGetsNone) {
    const struct {
        int kind, account, salesType;
        DraftOrigin origin;
    } drafts[] = {{104, firm::Customer, 0, DraftOrigin::Import},
                  {204, firm::Supplier, 0, DraftOrigin::Conversion},
                  {101, firm::Customer, 1, DraftOrigin::Integration},
                  {101, firm::Customer, 3, DraftOrigin::Import},
                  {101, firm::Customer, 0, DraftOrigin::Screen}};
    for (const auto& [kind, account, salesType, origin] : drafts) {
        DocumentDraft document = draftOf(kind, account, {{firm::Pen, 1, 10}});
        document.origin = origin;
        if (salesType != 0)
            document.header.set("SALESTYPE", salesType);
        saveDocument(document);
        EXPECT_EQ(count("DCPLAN"), 0) << kind << " of " << salesType;
    }
}

TEST_F(DocumentSave, APlanRowsPaymentsFollowItToItsNewKeyOnAChangeAndStayWithTheOriginalOfACopy) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.plan = {{{"TRANSDATE", ServerDate().addDays(30)}, {"DCTYPE", "A"}, {"ACTID", firm::Customer}, {"TOTAL", 36}}};
    const SavedDocument saved = saveDocument(sale);
    const int planId = db().scalar("SELECT DCPLANID FROM DCPLAN").toInt();
    insert("DCPLANITEM", {{"DCPLANID", planId}, {"ITEMNO", 1}, {"PAYMENTTOTAL", 10}});

    DocumentDraft copy = loadDraft(101, saved.id);
    copy.id = 0;
    copy.header.remove("RECEIPTNO");
    const SavedDocument copied = saveDocument(copy);
    EXPECT_EQ(rows("SELECT DCPLANID FROM DCPLANITEM"), QStringList{QString::number(planId)})
        << "the original's row is still stored";

    DocumentDraft change = loadDraft(101, saved.id);
    change.lines.front().set("QUANTITY", 2);
    saveDocument(change);
    EXPECT_EQ(rows("SELECT I.PAYMENTTOTAL FROM DCPLANITEM I JOIN DCPLAN P ON P.DCPLANID = I.DCPLANID WHERE P.ROOTID = "
                   ":ID",
                   {saved.id}),
              QStringList{"10.00"});
    EXPECT_EQ(count("DCPLANITEM"), 1);
    EXPECT_NE(copied.id, saved.id);
}

TEST_F(DocumentSave, PaymentsLeftUnderTheKeyOfANewPlanRowGoAndOnesThatCannotGoStopTheSave) {
    const auto saleWithPlan = [] {
        DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
        sale.plan = {
            {{"TRANSDATE", ServerDate().addDays(30)}, {"DCTYPE", "A"}, {"ACTID", firm::Customer}, {"TOTAL", 36}}};
        return sale;
    };
    // The counter gives keys in turn: the next one is that of the plan's row, whose payments were left behind.
    const int planId = GetMaxId("DCPLAN", "DCPLANID") + 1;
    insert("DCPLANITEM", {{"DCPLANID", planId}, {"ITEMNO", 1}, {"PAYMENTTOTAL", 10}});
    DocumentDraft sale = saleWithPlan();
    saveDocument(sale);
    EXPECT_EQ(db().scalar("SELECT DCPLANID FROM DCPLAN").toInt(), planId);
    EXPECT_EQ(count("DCPLANITEM"), 0);

    db().execute("CREATE TRIGGER REFUSE ON DCPLANITEM AFTER DELETE AS RAISERROR('Kilitli', 16, 1)");
    const QStringList before = written();
    DocumentDraft refused = saleWithPlan();
    EXPECT_THROW(saveDocument(refused), Error);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(count("DCPLAN"), 1);
}

TEST_F(DocumentSave, LotsAndSerialNumbersGoWithTheirLinesAndAChangeTakesThemBack) {
    insert("STOCKLOTS", {{"STOCKLOTSID", 501}, {"STOCKID", firm::Pen}, {"LOTNO", "L-1"}});
    insert("STOCKSERIES", {{"STOCKSERIESID", 601}, {"STOCKID", firm::Pen}, {"SERIESNO", "S-1"}, {"STATUS", 0}});
    DocumentDraft entry = draftOf(202, firm::Supplier, {{firm::Pen, 1, 6}});
    entry.lines.push_back(lineOf(firm::Pen, 2, 6));
    entry.lots = {{{"ROOTRECEIPTITEMNO", 1}, {"STOCKLOTSID", 501}, {"QUANTITY", 1}, {"ENTRYEXIT", 1}},
                  {{"ROOTRECEIPTITEMNO", 2}, {"LOTNO", "L-2"}, {"ENTRYEXIT", 1}}};
    entry.serials = {{{"ROOTRECEIPTITEMNO", 1}, {"STOCKSERIESID", 601}, {"ENTRYEXIT", 1}}};
    EXPECT_EQ(lockOrderOf(entry), LockOrder::BooksFirst) << "their movements carry the number";
    const SavedDocument saved = saveDocument(entry);
    const QString ofDocument = QString("ROOT = 202 AND ROOTID = %1").arg(saved.id);
    EXPECT_EQ(rows("SELECT T.ROOTRECEIPTNO, T.DEPOTID, T.QUANTITY, L.LOTNO FROM STOCKLOTSTRANS T JOIN STOCKLOTS L ON "
                   "L.STOCKLOTSID = T.STOCKLOTSID WHERE T." +
                   ofDocument + " ORDER BY L.LOTNO"),
              (QStringList{saved.number + "|31|1|L-1", saved.number + "|31|2|L-2"}))
        << "the new lot is stored, and the rows take their lines' warehouse and quantity";
    EXPECT_EQ(
        rows("SELECT ROOTRECEIPTNO, STOCKID, DEPOTID, ACTID FROM STOCKSERIESTRANS WHERE " + ofDocument),
        QStringList{QString("%1|%2|%3|%4").arg(saved.number).arg(firm::Pen).arg(firm::MainDepot).arg(firm::Supplier)})
        << "a serial number goes into its line's stock and warehouse, from the header's account";
    const QStringList inStock = rows("SELECT STATUS FROM STOCKSERIES WHERE STOCKSERIESID = 601");
    EXPECT_NE(inStock, QStringList{"0"}) << "the serial number's status follows its movements";

    DocumentDraft change = loadDraft(202, saved.id);
    EXPECT_EQ(change.lots.size(), 2u);
    change.serials.clear();
    saveDocument(change);
    EXPECT_EQ(count("STOCKLOTSTRANS", ofDocument), 2) << "replaced, not added";
    EXPECT_EQ(count("STOCKLOTS"), 2);
    EXPECT_EQ(count("STOCKSERIESTRANS", ofDocument), 0);
    EXPECT_NE(rows("SELECT STATUS FROM STOCKSERIES WHERE STOCKSERIESID = 601"), inStock) << "given back";
}

/// The goods' documents: a serial number that comes in is stored by its number, one that goes out is named by its
/// key, and the crates that the goods travel in are link rows with keys of their own, which a change replaces.
TEST_F(DocumentSave, ADispatchOrStockSlipStoresTheSerialsThatComeInAndReplacesItsCratesOnAChange) {
    insert("STOCKSERIES", {{"STOCKSERIESID", 601}, {"STOCKID", firm::Pen}, {"SERIESNO", "S-1"}, {"STATUS", 2}});
    const struct {
        int kind, account, side;
    } cases[] = {{102, firm::Customer, 2}, {202, firm::Supplier, 1}, {302, 0, 1}, {303, 0, 2}};
    for (const auto& [kind, account, side] : cases) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(
            inTransaction([&] {
                DocumentDraft draft = draftOf(kind, account, {{firm::Pen, 1, 10}});
                const bool entry = side == 1;
                draft.serials = {
                    entry
                        ? Record{{"ROOTRECEIPTITEMNO", 1},
                                 {"SERIESNO", "N-1"},
                                 {"DESCRIPTION1", "kutulu"},
                                 {"ENTRYEXIT", 1}}
                        : Record{{"ROOTRECEIPTITEMNO", 1}, {"STOCKSERIESID", 601}, {"COMPANYID", 0}, {"ENTRYEXIT", 2}}};
                draft.links = {{.table = "PSTRONGBOXTRANS",
                                .rows = {{{"PSTRONGBOXID", 5}, {"QUANTITY", 3}, {"ENTRYEXIT", side}},
                                         {{"PSTRONGBOXID", 6}, {"QUANTITY", 1}, {"ENTRYEXIT", side}}},
                                .ownKey = "PSTRONGBOXTRANSID"}};
                const SavedDocument saved = saveDocument(draft);
                const QString ofDocument = QString("ROOT = %1 AND ROOTID = %2").arg(kind).arg(saved.id);
                EXPECT_EQ(rows("SELECT S.SERIESNO, T.COMPANYID, T.STOCKID, T.ENTRYEXIT FROM STOCKSERIESTRANS T "
                               "JOIN STOCKSERIES S ON S.STOCKSERIESID = T.STOCKSERIESID WHERE T." +
                               ofDocument),
                          QStringList{QString("%1|%2|%3|%4")
                                          .arg(entry ? "N-1" : "S-1")
                                          .arg(session().CompanyId)
                                          .arg(firm::Pen)
                                          .arg(side)});
                if (entry)
                    EXPECT_EQ(rows("SELECT DESCRIPTION1, STATUS FROM STOCKSERIES WHERE SERIESNO = 'N-1'"),
                              QStringList{"kutulu|2"});
                const QStringList crates = rows("SELECT PSTRONGBOXTRANSID, ROOTRECEIPTNO FROM "
                                                "PSTRONGBOXTRANS WHERE " +
                                                ofDocument + " ORDER BY PSTRONGBOXID");
                ASSERT_EQ(crates.size(), 2);
                EXPECT_NE(crates[0].section('|', 0, 0), crates[1].section('|', 0, 0)) << "a key each";
                EXPECT_EQ(crates[0].section('|', 1), saved.number);

                draft = loadDraft(kind, saved.id);
                saveDocument(draft);
                EXPECT_EQ(count("PSTRONGBOXTRANS", ofDocument), 2) << "a change of the stored draft keeps them";

                draft.links.clear();
                draft.serials.clear();
                saveDocument(draft);
                EXPECT_EQ(count("PSTRONGBOXTRANS", ofDocument), 0) << "a change without crates has none";
                EXPECT_EQ(count("STOCKSERIESTRANS", ofDocument), 0);
                throw Abort();
            }),
            Abort);
    }
}

/// The posting describes a line's movement as the screens' views give it the line: one whose description only repeats
/// its stock's name is described by the document's number and kind, another by its own description.
TEST_F(DocumentSave, TheTextsThatADraftGivesBesideItsTableDescribeItsMovements) {
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 1, 10}, {firm::Pen, 2, 10}});
    dispatch.lines[0].set("DESCRIPTION", "Kurşun Kalem").set("STOCKNAME", "Kurşun Kalem");
    dispatch.lines[1].set("DESCRIPTION", "Kırmızı").set("STOCKNAME", "Kurşun Kalem");
    const SavedDocument saved = saveDocument(dispatch);
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM STOCKTRANS WHERE ROOT = 102 ORDER BY ROOTRECEIPTITEMNO"),
              (QStringList{saved.number + "-Satış İrsaliyesi", "Kırmızı"}));
    EXPECT_EQ(count("DELIVERYITEM", "RECEIPTID = " + QString::number(saved.id)), 2) << "and are not written";
}

TEST_F(DocumentSave, AfterTheCommitTheTablesProcedureRunsAndItsFailureLeavesTheDocumentStored) {
    db().execute("CREATE PROCEDURE VE_INVOICEPROC @RECEIPTIDSENDER INT AS "
                 "UPDATE INVOICE SET DESCRIPTION = 'işlendi' WHERE RECEIPTID = @RECEIPTIDSENDER");
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    const SavedDocument saved = saveDocument(sale);
    EXPECT_EQ(saved.notices, QStringList{});
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM INVOICE WHERE RECEIPTID = :ID", {saved.id}), QStringList{"işlendi"});

    // Inside the caller's transaction, what follows the commit is the caller's.
    SavedDocument inside;
    inTransaction([&] {
        DocumentDraft draft = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
        inside = saveDocument(draft);
    });
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM INVOICE WHERE RECEIPTID = :ID", {inside.id}), QStringList{""});
    afterDocumentCommit(inside);
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM INVOICE WHERE RECEIPTID = :ID", {inside.id}), QStringList{"işlendi"});

    db().execute("DROP PROCEDURE VE_INVOICEPROC");
    db().execute("CREATE PROCEDURE VE_INVOICEPROC @RECEIPTIDSENDER INT AS RAISERROR('Yapılamadı', 16, 1)");
    DocumentDraft next = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    const SavedDocument stored = saveDocument(next);
    ASSERT_EQ(stored.notices.size(), 1);
    EXPECT_TRUE(stored.notices[0].startsWith("Sql Procedure Çalıştırmada Hata. Procedure İsmi : VE_INVOICEPROC\r"))
        << stored.notices[0].toStdString();
    EXPECT_EQ(count("INVOICE", QString("RECEIPTID = %1").arg(stored.id)), 1);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 97);
}

/// The voucher follows the commit in a transaction of its own. A program that ends between the two leaves the note that
/// the document's transaction made, and its next start tells the gap, once; the voucher's transaction takes the note
/// away, and the note of a workstation that still runs is its own.
TEST_F(DocumentSave, ASaveEndedBeforeItsVoucherLeavesAGapThatTheNextStartTells) {
    struct ProgramEnded {};
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.makesVoucher = true;
    whenShown("TfrmMuhFisTmp", [](Screen) { throw ProgramEnded{}; });
    EXPECT_THROW(saveDocument(sale), ProgramEnded);
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(count("ACCRECEIPT"), 0);
    EXPECT_EQ(takePendingVouchers(), QStringList{}) << "this workstation's voucher may still be under review";

    sql::Connection(address()).execute("KILL " + QString::number(db().processId()));
    expectLogged("DB bağlantı hatası");
    timCheckConnectionTimer();
    ASSERT_TRUE(db().isOpen());
    const QString number = rows("SELECT RECEIPTNO FROM INVOICE").value(0);
    const QStringList told = takePendingVouchers();
    ASSERT_EQ(told.size(), 1);
    EXPECT_THAT(told[0].toStdString(), testing::HasSubstr(number.toStdString()));
    EXPECT_EQ(takePendingVouchers(), QStringList{}) << "told once";

    DocumentDraft next = draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    next.makesVoucher = true;
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    const SavedDocument stored = saveDocument(next);
    EXPECT_EQ(stored.notices, QStringList{});
    EXPECT_EQ(count("ACCRECEIPTITEM", QString("ROOTID = %1").arg(stored.id)) > 0, true);
    EXPECT_EQ(count("PENDINGVOUCHER"), 0) << "the voucher's transaction took its note away";
}

/// A note names the process of the connection that made it and the moment that process logged on. A connection opened
/// again, even on the same program and thread, notes its own moment, so its live note is not taken for the earlier
/// one's.
TEST_F(DocumentSave, APendingVoucherNoteCarriesTheLoginTimeOfItsOwnConnection) {
    struct ProgramEnded {};
    const auto noteOf = [&](double quantity) {
        DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, quantity, 10}});
        sale.makesVoucher = true;
        whenShown("TfrmMuhFisTmp", [](Screen) { throw ProgramEnded{}; });
        EXPECT_THROW(saveDocument(sale), ProgramEnded);
        return db().scalar("SELECT TOP 1 LOGINTIME FROM PENDINGVOUCHER ORDER BY ROOTID DESC").toDateTime();
    };
    const auto loggedOn = [] {
        return db().scalar("SELECT login_time FROM master.dbo.sysprocesses WHERE spid = @@SPID").toDateTime();
    };
    const QDateTime first = noteOf(1);
    EXPECT_EQ(first, loggedOn());
    // The server lists whole seconds: the next connection logs on in a later one.
    while (db().scalar("SELECT DATEDIFF(second, :AT, GETDATE())", first).toInt() < 1)
        QThread::msleep(20);

    db().open(db().address());
    const QDateTime second = noteOf(2);
    EXPECT_EQ(second, loggedOn());
    EXPECT_NE(second, first);
    const QStringList told = takePendingVouchers();
    ASSERT_EQ(told.size(), 1) << "only the closed connection's note is left behind";
    EXPECT_EQ(count("PENDINGVOUCHER"), 1);
}

/// A document posted to the ledger is changed by nobody while it has its voucher, as its screen refuses to edit it:
/// the voucher would hold the old amounts. Once the voucher is deleted, the change is saved and its voucher made anew.
TEST_F(DocumentSave, APostedDocumentChangesOnlyOnceItsVoucherIsDeleted) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    sale.makesVoucher = true;
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    const SavedDocument saved = saveDocument(sale);
    const auto voucher = [] { return rows("SELECT RECEIPTNO, DEBIT FROM ACCRECEIPT"); };
    ASSERT_THAT(voucher(), ElementsAre("1|36.00"));

    DocumentDraft change = loadDraft(101, saved.id);
    change.lines[0]["QUANTITY"] = 5;
    change.lines[0]["TOTAL"] = 50;
    change.makesVoucher = true;
    try {
        saveDocument(change);
        ADD_FAILURE() << "a posted document was changed";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "Kayıt Muhasebeleşmiş!");
    }
    EXPECT_THAT(rows("SELECT QUANTITY FROM INVOICEITEM"), ElementsAre("3"));
    EXPECT_THAT(rows("SELECT TOTAL, ACCCHECK FROM INVOICE"), ElementsAre("36.00|1"));
    EXPECT_THAT(voucher(), ElementsAre("1|36.00"));

    ASSERT_TRUE(MuhasebeGeriYeni({.Root = 101, .RootId = saved.id}));
    change = loadDraft(101, saved.id);
    change.lines[0]["QUANTITY"] = 5;
    change.lines[0]["TOTAL"] = 50;
    change.makesVoucher = true;
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    EXPECT_EQ(saveDocument(change).notices, QStringList{});
    EXPECT_THAT(voucher(), ElementsAre("1|60.00"));
    EXPECT_THAT(rows("SELECT TOTAL, ACCCHECK FROM INVOICE"), ElementsAre("60.00|1"));
}

TEST_F(DocumentSave, AnInvoiceClosesTheDispatchThatItTakesAndAReturnDispatchLeavesItOpen) {
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
    const SavedDocument dispatched = saveDocument(dispatch);
    const struct {
        const char* name;
        int kind;
        QString dispatchStatus;
        double pensOnHand;
    } cases[] = {
        {"an invoice of the dispatch, which moved the goods", 101, "3", 97},
        {"a return of the dispatch, whose link is its own", 120, "2", 100},
    };
    for (const auto& taking : cases) {
        SCOPED_TRACE(taking.name);
        EXPECT_THROW(
            inTransaction([&] {
                DocumentDraft draft = draftOf(taking.kind, firm::Customer, {{firm::Pen, 3, 10}});
                draft.links.push_back(
                    {"DELIVERYTRANS",
                     {{{"RECEIPTID", dispatched.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 3}}}});
                saveDocument(draft);
                EXPECT_EQ(rows("SELECT STATUS FROM DELIVERY WHERE RECEIPTID = :ID", {dispatched.id}),
                          QStringList{taking.dispatchStatus});
                EXPECT_DOUBLE_EQ(onHand("KALEM"), taking.pensOnHand);
                throw Abort();
            }),
            Abort);
    }
}

/// What a return dispatch takes back of an order's dispatch is owed on the order again, where the company says so, as
/// the return's screen makes it owed: a change owes what it returns then, and a delete owes nothing again.
TEST_F(DocumentSave, AReturnDispatchOfAnOrdersDispatchOpensTheOrderAgain) {
    setSwitch("YESNO_IADEIRSSIPARISDUZELT_120");
    DocumentDraft order = draftOf(103, firm::Customer, {{firm::Pen, 5, 10}});
    const SavedDocument ordered = saveDocument(order);
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 5, 10}});
    dispatch.links.push_back(
        {"ORDERSTRANS", {{{"RECEIPTID", ordered.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 5}}}});
    const SavedDocument dispatched = saveDocument(dispatch);
    const auto orderLine = [] { return rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM"); };
    ASSERT_THAT(orderLine(), ElementsAre("5|3"));

    DocumentDraft back = draftOf(120, firm::Customer, {{firm::Pen, 2, 10}});
    back.links.push_back(
        {"DELIVERYTRANS", {{{"RECEIPTID", dispatched.id}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}}}});
    const SavedDocument returned = saveDocument(back);
    EXPECT_THAT(orderLine(), ElementsAre("3|2"));

    DocumentDraft change = loadDraft(120, returned.id);
    change.lines[0]["QUANTITY"] = 1;
    change.lines[0].remove("TOTAL");
    change.links[0].rows[0]["QUANTITY"] = 1;
    saveDocument(change);
    EXPECT_THAT(orderLine(), ElementsAre("4|2"));
    EXPECT_EQ(count("ORDERSTRANS", "QUANTITY < 0"), 1) << "the return's order link is made anew, not added";

    withdrawDocument({.kind = 120, .id = returned.id});
    EXPECT_THAT(orderLine(), ElementsAre("5|3"));
}

/// Goods sent to a subcontractor stay ours in the subcontractors' warehouse, and what they send back leaves it; what
/// the subcontractor makes of them uses them up there.
TEST_F(DocumentSave, ASubcontractingDispatchMovesTheGoodsIntoTheSubcontractorsWarehouseAndItsReturnTakesThemOut) {
    setParameter("DEPOTID_FASON_IMALAT", QString::number(firm::BranchDepot));
    for (const int kind : {102, 120, 202})
        insert("DOCUMENTTYPE", {{"ROOT", kind}, {"DOCUMENTTYPEID", kind * 10}, {"CUTINGTYPE", true}});
    const auto subcontracting = [](int kind, double quantity, int stock = firm::Pen) {
        DocumentDraft draft = draftOf(kind, kind == 202 ? firm::Supplier : firm::Customer, {{stock, quantity, 10}});
        draft.header["RECEIPTTYPE"] = kind * 10;
        return draft;
    };
    DocumentDraft sent = subcontracting(102, 5);
    saveDocument(sent);
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::MainDepot), 95);
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::BranchDepot), 5);
    DocumentDraft back = subcontracting(120, 2);
    saveDocument(back);
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::MainDepot), 97);
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::BranchDepot), 3);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 100) << "nothing left the firm";

    sent.lines.front()["QUANTITY"] = 4;
    saveDocument(sent);
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::BranchDepot), 2) << "a change moves again what it sends";

    insert("STOCKMIXEDPACKAGE", {{"STOCKID", firm::Notebook}, {"STOCKIDOTHER", firm::Pen}, {"QUANTITY", 2}});
    DocumentDraft made = subcontracting(202, 1, firm::Notebook);
    saveDocument(made);
    EXPECT_DOUBLE_EQ(onHand("DEFTER", firm::MainDepot), 51);
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::BranchDepot), 0) << "the notebook's two pens";
    EXPECT_DOUBLE_EQ(onHand("KALEM", firm::MainDepot), 98);
}

TEST_F(DocumentSave, AChangeIntoAnotherKindOfItsTableTakesBackWhatItDidAsTheKindItWas) {
    DocumentDraft dispatch = draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
    const SavedDocument sent = saveDocument(dispatch);
    ASSERT_DOUBLE_EQ(onHand("KALEM"), 97);

    DocumentDraft turned = loadDraft(102, sent.id);
    turned.kind = 202;
    turned.header["TRANSTYPE"] = 202;
    turned.header["ACTID"] = firm::Supplier;
    saveDocument(turned);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 103) << "the goods came in, and the dispatch's exit is gone";
    EXPECT_EQ(count("STOCKTRANS", QString("ROOT = 102 AND ROOTID = %1").arg(sent.id)), 0);
}

/// A producer receipt of goods worth 1000, less 2 % stoppage, 1 % insurance and 0.25 % pasture fund that its header
/// gives.
DocumentDraft producerReceipt() {
    DocumentDraft draft{.kind = 219};
    draft.header = {{"ACTID", firm::Supplier},
                    {"TRANSDATE", ServerDate()},
                    {"RECEIPTTYPE", typeOf(219)},
                    {"DEPOTID", firm::MainDepot},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1},
                    {"STOPPAGERATE", 2},
                    {"INSURANCERATE", 1},
                    {"STOPPAGETOTAL", 20},
                    {"INSURANCETOTAL", 10},
                    {"PASTUREFUNDRATE", 0.25},
                    {"PASTUREFUNDTOTAL", 2.5},
                    {"DISCOUNTTOTAL1", 32.5}};
    for (const double quantity : {60, 40})
        draft.lines.push_back({{"STOCKID", firm::Pen},
                               {"QUANTITY", quantity},
                               {"PRICE", 10},
                               {"VAT", 0},
                               {"DEPOTID", firm::MainDepot},
                               {"CURRCODE", session().SystemDoviz},
                               {"CURREXC", 1}});
    return draft;
}

TEST_F(DocumentSave, AProducerReceiptPaysTheGoodsLessTheDeductionsAndReportsTheirGrossToTheTaxOffice) {
    DocumentDraft receipt = producerReceipt();
    receipt.lines[1]["VAT"] = 20; // which produce bought from a farmer does not carry
    const SavedDocument saved = saveDocument(receipt);
    EXPECT_DOUBLE_EQ(saved.total, 967.5);
    EXPECT_EQ(rows("SELECT BABSTOTAL FROM MUSTAHSIL"), QStringList{"1000.00"}) << "the goods, before the deductions";
    EXPECT_EQ(rows("SELECT VAT, STOPPAGERATE, STOPPAGETOTAL, INSURANCETOTAL, PASTUREFUNDTOTAL FROM MUSTAHSILITEM "
                   "ORDER BY ITEMNO"),
              (QStringList{"0.00|2.00|10.00|5.00|1.50", "0.00|2.00|10.00|5.00|1.00"}))
        << "each line an equal share, and the pasture fund of its own goods, as the writer gave none";
    EXPECT_DOUBLE_EQ(balanceOf("320.001"), -967.5);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 200);
}

/// An expense of 100 and its VAT, on the supplier's account or paid from the cash box; its money goes from the header.
TEST_F(DocumentSave, AnItemisedExpenseReceiptPostsItsMoneyFromTheHeaderAndKeepsItsPlan) {
    for (const int kind : {803, 705}) {
        SCOPED_TRACE(kind);
        DocumentDraft receipt{.kind = kind};
        receipt.header = {{"TRANSDATE", ServerDate()},
                          {"TRANSCODE", ItemisedReceiptCode},
                          {"RECEIPTTYPE", typeOf(kind)},
                          {"CURRCODE", session().SystemDoviz},
                          {"CURREXC", 1},
                          {"PAYMENTTYPE", kind == 803 ? 5000 : 5001}};
        receipt.header[kind == 803 ? "ACTID" : "CASHID"] = kind == 803 ? firm::Supplier : firm::CashBox;
        for (const double price : {30, 20})
            receipt.lines.push_back({{"EXPREVID", firm::Rent},
                                     {"QUANTITY", 2},
                                     {"PRICE", price},
                                     {"VAT", 20},
                                     {"CURRCODE", session().SystemDoviz},
                                     {"CURREXC", 1}});
        if (kind == 803) {
            receipt.plan = {{{"TRANSDATE", ServerDate().addDays(30)}, {"TOTAL", 120}}};
            completePlanRows(receipt.header, kind, receipt.plan);
        }
        const SavedDocument saved = saveDocument(receipt);
        EXPECT_DOUBLE_EQ(saved.total, 120);
        EXPECT_EQ(saved.number, QString("%1-00001").arg(kind));
        EXPECT_DOUBLE_EQ(balanceOf("770.001"), kind == 803 ? 100 : 200);
        EXPECT_DOUBLE_EQ(balanceOf(kind == 803 ? "320.001" : "100.001"), -120);
        if (kind == 803) {
            EXPECT_EQ(count("ACTTRANS", "ROOT = 803"), 1) << "one movement of the account for the whole receipt";
            DocumentDraft change = loadDraft(kind, saved.id);
            change.header["DESCRIPTION"] = "Kira";
            saveDocument(change);
            EXPECT_EQ(count("ACTTRANS", "ROOT = 803"), 1) << "changed by code, as it is stored";
        }
    }
    EXPECT_EQ(rows("SELECT DCTYPE, ACTID, TOTAL FROM DCPLAN WHERE ROOT = 803"),
              QStringList{QString("B|%1|120.00").arg(firm::Supplier)})
        << "the side and the account that the receipt's screen gives its plan";
}

/// The other income and expense receipts: 100 and its VAT, out of or into a bank, a cash box or an account, and again
/// at twice the amount once changed.
TEST_F(DocumentSave, EachIncomeAndExpenseKindPostsItsLinesToTheirCardsAndItsMoneyToTheHeadersCard) {
    const struct {
        int kind;
        const char* column; ///< of the header's card
        int card;
        const char* cardNumber;
        int lineCard;
        const char* lineCardNumber;
        double cardBalance; ///< of the header's card, debit less credit; the lines' card has minus 100 / 120 of it
        int paymentType;
    } cases[] = {
        {611, "BANKID", firm::Bank, "102.001", firm::Rent, "770.001", -120, 5001},
        {613, "BANKID", firm::Bank, "102.001", firm::Service, "602.001", 120, 5001},
        {709, "CASHID", firm::CashBox, "100.001", firm::Service, "602.001", 120, 5001},
        {802, "ACTID", firm::Customer, "120.001", firm::Service, "602.001", 120, 5000},
        {804, "ACTID", firm::Supplier, "320.001", firm::Rent, "770.001", 120, 5000},
        {806, "ACTID", firm::Customer, "120.001", firm::Service, "602.001", -120, 5000},
    };
    for (const auto& kindCase : cases) {
        SCOPED_TRACE(kindCase.kind);
        const bool onAccount = kindCase.paymentType == 5000;
        EXPECT_THROW(
            inTransaction([&] {
                DocumentDraft receipt{.kind = kindCase.kind};
                receipt.header = {{"TRANSDATE", ServerDate()},
                                  {"RECEIPTTYPE", typeOf(kindCase.kind)},
                                  {"TRANSCODE", ItemisedReceiptCode},
                                  {"CURRCODE", session().SystemDoviz},
                                  {"CURREXC", 1},
                                  {"PAYMENTTYPE", kindCase.paymentType},
                                  {kindCase.column, kindCase.card}};
                for (const double price : {30, 20})
                    receipt.lines.push_back({{"EXPREVID", kindCase.lineCard},
                                             {"QUANTITY", 2},
                                             {"PRICE", price},
                                             {"VAT", 20},
                                             {"CURRCODE", session().SystemDoviz},
                                             {"CURREXC", 1}});
                if (onAccount) {
                    receipt.plan = {{{"TRANSDATE", ServerDate().addDays(30)}, {"TOTAL", 120}}};
                    completePlanRows(receipt.header, kindCase.kind, receipt.plan);
                }
                const SavedDocument saved = saveDocument(receipt);
                EXPECT_EQ(saved.number, QString("%1-00001").arg(kindCase.kind));
                EXPECT_DOUBLE_EQ(saved.total, 120);
                EXPECT_DOUBLE_EQ(balanceOf(kindCase.cardNumber), kindCase.cardBalance);
                EXPECT_DOUBLE_EQ(balanceOf(kindCase.lineCardNumber), -kindCase.cardBalance * 100 / 120);
                EXPECT_EQ(count("DCPLAN", QString("ROOT = %1 AND TOTAL = 120").arg(kindCase.kind)), onAccount ? 1 : 0);

                DocumentDraft change = loadDraft(kindCase.kind, saved.id); // itemised, as stored
                change.lines[0]["PRICE"] = 80;
                change.lines[0].remove("TOTAL");
                if (onAccount)
                    change.plan.at(0)["TOTAL"] = 240; // as its screen's single row takes the total
                saveDocument(change);
                EXPECT_DOUBLE_EQ(balanceOf(kindCase.cardNumber), kindCase.cardBalance * 2) << "made anew, not added";
                EXPECT_DOUBLE_EQ(balanceOf(kindCase.lineCardNumber), -kindCase.cardBalance * 200 / 120);
                throw Abort();
            }),
            Abort);
    }
}

/// A currency that comes without a rate takes the day's, as its screen fills it in; where the day has none, a draft
/// cannot be asked for it as the screen asks the clerk, and is refused with nothing stored.
TEST_F(DocumentSave, ACurrencyWithoutARateTakesTheDaysOrIsRefusedWhereTheDayHasNone) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    for (Record* row : {&sale.header, &sale.lines[0]}) {
        row->set("CURRCODE", "USD");
        row->remove("CURREXC");
    }
    const int id = saveDocument(sale).id;
    EXPECT_EQ(rows("SELECT H.CURREXC, I.CURREXC FROM INVOICE H JOIN INVOICEITEM I ON I.RECEIPTID = H.RECEIPTID "
                   "WHERE H.RECEIPTID = :ID",
                   {id}),
              QStringList{"40|40"});

    DocumentDraft inEuros = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    inEuros.header.set("CURRCODE", "EUR").remove("CURREXC");
    const int stored = count("INVOICE");
    try {
        saveDocument(inEuros);
        ADD_FAILURE() << "saved";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.message(),
                  "EUR için " + ServerDate().toString("dd.MM.yyyy") + " tarihli döviz kuru bulunamadı.");
    }
    EXPECT_EQ(count("INVOICE"), stored);
}

TEST_F(DocumentSave, AChargeTakenOffAPurchaseLineGivesTheLineItsOwnCostAgain) {
    DocumentDraft purchase = draftOf(201, firm::Supplier, {{firm::Pen, 3, 10}});
    const SavedDocument bought = saveDocument(purchase);
    DocumentDraft freight{.kind = 803};
    freight.header = {{"ACTID", firm::Supplier},    {"TRANSCODE", ItemisedReceiptCode},  {"TRANSDATE", ServerDate()},
                      {"RECEIPTTYPE", typeOf(803)}, {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1}};
    freight.lines = {{{"EXPREVID", firm::Rent},
                      {"QUANTITY", 1},
                      {"PRICE", 30},
                      {"VAT", 20},
                      {"CURRCODE", session().SystemDoviz},
                      {"CURREXC", 1}}};
    freight.links = {{"INVOICETRANS",
                      {{{"RECEIPTID", bought.id},
                        {"ITEMNO", 1},
                        {"ROOTRECEIPTITEMNO", 1},
                        {"QUANTITY", 3},
                        {"QUANTITYTRANS", 30}}}}};
    const SavedDocument charged = saveDocument(freight);
    const auto freightOfPens = [&] {
        return rows("SELECT FREIGHTPRICE FROM STOCKTRANS WHERE ROOT = 201 AND ROOTID = :ID", {bought.id});
    };
    EXPECT_EQ(freightOfPens(), QStringList{"-10"}) << "as one typed on the receipt's screen";
    EXPECT_THAT(rows("SELECT ROOT, TROOT, COSTQTY, COSTVALUE FROM COSTTRANS"), ElementsAre("201|803|3|10"));

    DocumentDraft change = loadDraft(803, charged.id);
    change.links.clear();
    saveDocument(change);
    EXPECT_EQ(count("INVOICETRANS"), 0);
    EXPECT_EQ(freightOfPens(), QStringList{"0"});
}

// A retail sale is posted by the database's procedure whoever writes it, as its kind decides: a slip written by code,
// the slip loaded again and changed, and a restaurant's bill.
TEST_F(DocumentSave, ARetailSalePaidAtOnceIsPostedByTheDatabaseOnceAndAgainOnAChange) {
    DocumentDraft sale = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    drafts::paidAtOnce(sale);
    const SavedDocument sold = saveDocument(sale);
    const auto accountRows = [](int id) {
        return rows("SELECT TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS WHERE ROOT = 101 AND ROOTID = :ID ORDER BY ITEMNO",
                    {id});
    };
    EXPECT_EQ(accountRows(sold.id), (QStringList{"3553|36.00", "3519|-36.00"}));
    EXPECT_DOUBLE_EQ(balanceOf("100.001"), 36);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 97);

    DocumentDraft change = loadDraft(101, sold.id);
    change.formCode = 105; // the retail slip's screen, which alone changes a retail sale
    change.lines[0]["QUANTITY"] = 5;
    change.lines[0].remove("TOTAL");
    for (const char* column : {"CASHTOTAL", "CASHTRANSTOTAL"})
        change.header[column] = 60;
    saveDocument(change);
    EXPECT_EQ(accountRows(sold.id), (QStringList{"3553|60.00", "3519|-60.00"})) << "made anew, not added";
    EXPECT_DOUBLE_EQ(balanceOf("100.001"), 60);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 95);

    DocumentDraft bill = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    drafts::paidAtOnce(bill);
    bill.header.remove("SALESRECEIPT");
    bill.origin = DraftOrigin::Restaurant;
    EXPECT_EQ(accountRows(saveDocument(bill).id), (QStringList{"3553|36.00", "3519|-36.00"}));
}

/// A retail slip's return, paid back at once from the cash box: the posting engine, not the database's procedure.
TEST_F(DocumentSave, ARetailReturnPaidBackAtOnceIsPostedByTheEngineOnceAndAgainOnAChange) {
    addDefaultDocumentType(105, "Perakende");
    DocumentDraft refund = draftOf(104, firm::Customer, {{firm::Pen, 3, 10}});
    drafts::paidAtOnce(refund);
    refund.header["RECEIPTTYPE"] = typeOf(105);
    const SavedDocument refunded = saveDocument(refund);
    const auto accountRows = [] {
        return rows("SELECT TRANSTYPE, DEBIT - CREDIT FROM ACTTRANS WHERE ROOT = 104 ORDER BY ITEMNO");
    };
    EXPECT_EQ(refunded.number, "105-00001") << "numbered in the retail slip's series";
    EXPECT_THAT(accountRows(), ElementsAre("3524|-36.00", "3518|36.00")) << "a return paid back, not a sale";
    EXPECT_DOUBLE_EQ(balanceOf("120.001"), 0) << "what the customer gave back is paid back";
    EXPECT_DOUBLE_EQ(balanceOf("100.001"), -36);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 103);

    DocumentDraft change = drafts::retailChangeOf(104, refunded.id);
    saveDocument(change);
    EXPECT_THAT(accountRows(), ElementsAre("3524|-60.00", "3518|60.00")) << "made anew, not added";
    EXPECT_DOUBLE_EQ(balanceOf("120.001"), 0);
    EXPECT_DOUBLE_EQ(balanceOf("100.001"), -60);
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 105);
}

TEST_F(DocumentSave, APostingThatTheDatabaseRefusesFailsTheSaveWithItsTextAndLeavesNothing) {
    db().execute("CREATE TRIGGER REFUSE ON ACTTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    DocumentDraft receipt = producerReceipt();
    try {
        saveDocument(receipt);
        ADD_FAILURE() << "saved";
    } catch (const PostingFailed& failure) {
        EXPECT_TRUE(failure.message().contains("Kilitli")) << failure.message();
    }
    EXPECT_EQ(count("MUSTAHSIL") + count("MUSTAHSILITEM") + count("STOCKTRANS", "ROOT = 219"), 0);
    EXPECT_EQ(receipt.id, 0);
    db().execute("DROP TRIGGER REFUSE");
}

/// A write of the save that the database refuses, whether it goes alone or with the statement after it: the save
/// fails with the database's words, as the type that its callers catch (a movement's as the posting's), stores nothing
/// and leaves no transaction open, and the same sale is saved once the refusal is gone.
TEST_F(DocumentSave, AWriteThatTheDatabaseRefusesFailsTheSaveWithItsWordsAndStoresNothing) {
    struct Refused {
        const char* table;
        bool byPosting;
    };
    const auto stored = [] {
        return written() + rows("SELECT (SELECT COUNT(*) FROM DCPLAN), (SELECT COUNT(*) FROM LOGS), (SELECT COUNT(*) "
                                "FROM LOGFILE), (SELECT COUNT(*) FROM PENDINGVOUCHER)");
    };
    const auto sale = [] {
        DocumentDraft draft = draftOf(101, firm::Customer, {{firm::Pen, 3, 10}, {firm::Notebook, 2, 25}});
        draft.plan = {
            {{"TRANSDATE", ServerDate().addDays(30)}, {"DCTYPE", "A"}, {"ACTID", firm::Customer}, {"TOTAL", 96}}};
        return draft;
    };
    for (const Refused& refused :
         {Refused{"INVOICEITEM", false}, {"DCPLAN", false}, {"INVOICE", false}, {"STOCKTRANS", true}}) {
        SCOPED_TRACE(refused.table);
        db().execute(
            QString("CREATE TRIGGER REFUSE ON %1 AFTER INSERT AS RAISERROR('Kilitli', 16, 1)").arg(refused.table));
        const QStringList before = stored();
        DocumentDraft draft = sale();
        try {
            saveDocument(draft);
            ADD_FAILURE() << "saved";
        } catch (const PostingFailed& failure) {
            EXPECT_TRUE(refused.byPosting) << failure.message().toStdString();
            EXPECT_EQ(failure.message(), "Kilitli");
        } catch (const sql::SqlError& failure) {
            EXPECT_FALSE(refused.byPosting) << failure.message().toStdString();
            EXPECT_EQ(failure.message(), "Kilitli");
        }
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(draft.id, 0);
        db().execute("DROP TRIGGER REFUSE");
        DocumentDraft again = sale();
        EXPECT_GT(saveDocument(again).id, 0);
    }

    // Inside a caller's transaction, which its screen opens, the refusal of the movements comes with the caller's
    // next statement or its commit, still as the posting's, and the transaction can no longer commit.
    db().execute("CREATE TRIGGER REFUSE ON STOCKTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    const QStringList before = stored();
    EXPECT_THROW(inTransaction([&] {
                     DocumentDraft draft = sale();
                     saveDocument(draft);
                 }),
                 PostingFailed);
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(stored(), before);
    db().execute("DROP TRIGGER REFUSE");
}

/// What the save asks the budgets to work out again: the budgets of the lines as written, the port's own choice here.
class RecordedBudgets final : public BudgetUpdater {
public:
    explicit RecordedBudgets(QStringList& recalculated) : recalculated(recalculated) {}

    void collectBudgets(int, QStringList& budgets, TupQuery&, DataSet* lines) override {
        for (const auto& line : lines->rows())
            if (!budgets.contains(line["BUDGETID"].AsString()))
                budgets << line["BUDGETID"].AsString();
    }
    void recalculate(int, const QStringList& budgets, TupQuery*, bool) override {
        recalculated = budgets;
        recalculated.sort();
    }

private:
    QStringList& recalculated;
};

TEST_F(DocumentSave, AChangeWorksOutAgainTheBudgetsThatItsStoredLinesCountedInAsWellAsItsOwn) {
    QStringList recalculated;
    const auto connected = budgetUpdater.connectFor<RecordedBudgets>(recalculated);
    for (const auto& [kind, account] : {std::pair{101, firm::Customer}, {203, firm::Supplier}}) {
        DocumentDraft document = draftOf(kind, account, {{firm::Pen, 3, 10}, {firm::Notebook, 1, 25}});
        document.header.set("DELIVERYDATE", ServerDate());
        document.lines[0].set("BUDGETID", 1);
        document.lines[1].set("BUDGETID", 3);
        const SavedDocument saved = saveDocument(document);
        EXPECT_THAT(recalculated, ElementsAre("1", "3")) << kind;

        DocumentDraft moved = loadDraft(kind, saved.id);
        moved.lines[0]["BUDGETID"] = 2;
        moved.lines.pop_back();
        saveDocument(moved);
        EXPECT_THAT(recalculated, ElementsAre("1", "2", "3")) << kind << ": the line moved and the line taken off";
    }
}

/// A kind's rules say whether its document number is its number, whoever writes it as its screen would: a transfer's
/// is, though code writes it, and a stock-to-stock slip's is typed by hand, though its screen or an import saves it.
TEST_F(DocumentSave, AKindsRulesSayWhetherAnEmptyDocumentNumberTakesTheNumber) {
    const struct {
        int kind, formCode;
        DraftOrigin origin;
        const char* table;
        bool takes;
    } cases[] = {{304, 0, DraftOrigin::Screen, "STOCKTRANSREC", true},
                 {305, 305, DraftOrigin::Screen, "STOCKVIRMAN", false},
                 {305, 0, DraftOrigin::Import, "STOCKVIRMAN", false}};
    for (const auto& [kind, formCode, origin, table, takes] : cases) {
        SCOPED_TRACE(testing::Message() << kind << " on " << formCode);
        DocumentDraft slip{.kind = kind, .origin = origin, .formCode = formCode};
        slip.makesVoucher = false;
        slip.header = {{"TRANSDATE", ServerDate()}, {"DOCUMENTNO", ""}, {"DEPOTID", firm::MainDepot}};
        const Record pens{{"STOCKID", firm::Pen}, {"QUANTITY", 1}};
        if (kind == 304)
            slip.lines = {Record(pens).set("DEPOTIDEXIT", firm::MainDepot).set("DEPOTIDENTRY", firm::BranchDepot)};
        else
            slip.lines = {Record(pens).set("TRANSTYPE", 3550).set("DEPOTID", firm::MainDepot),
                          Record(pens).set("TRANSTYPE", 3549).set("DEPOTID", firm::MainDepot)};
        const SavedDocument saved = saveDocument(slip);
        EXPECT_EQ(rows(QString("SELECT DOCUMENTNO FROM %1 WHERE RECEIPTID = %2").arg(table).arg(saved.id)),
                  QStringList{takes ? saved.number : QString()});
    }
}

/// A transfer and a stock-to-stock slip make their movements by their own rules; a change merges its new ones into
/// those stored, so that a movement that stays keeps its number even after others of the same day.
TEST_F(DocumentSave, AKindThatMakesItsOwnMovementsKeepsTheirNumbersAcrossAChange) {
    const auto own = [](int kind) {
        DocumentDraft draft{.kind = kind};
        draft.makesVoucher = false;
        draft.header = {{"TRANSDATE", ServerDate()}};
        return draft;
    };
    const Record pens{{"STOCKID", firm::Pen}, {"QUANTITY", 3}};
    const struct {
        const char* name;
        DocumentDraft draft;
        const char* movements; ///< stock, warehouse, in and out, of 3 pens and then of 5
    } cases[] = {
        {"transfer",
         [&] {
             DocumentDraft transfer = own(304);
             transfer.lines = {Record(pens).set("DEPOTIDEXIT", firm::MainDepot).set("DEPOTIDENTRY", firm::BranchDepot)};
             return transfer;
         }(),
         "41|31|0|%1;41|32|%1|0"},
        {"stock to stock",
         [&] {
             DocumentDraft exchange = own(305);
             exchange.header.set("DEPOTID", firm::MainDepot);
             exchange.lines = {
                 Record(pens).set("TRANSTYPE", 3550).set("DEPOTID", firm::MainDepot),
                 Record{
                     {"STOCKID", firm::Notebook}, {"QUANTITY", 3}, {"TRANSTYPE", 3549}, {"DEPOTID", firm::MainDepot}}};
             return exchange;
         }(),
         "41|31|0|%1;42|31|3|0"},
    };
    for (const auto& [name, draft, movements] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(inTransaction([&] {
                         DocumentDraft document = draft;
                         const SavedDocument saved = saveDocument(document);
                         const QString ofSlip =
                             QString("FROM STOCKTRANS WHERE ROOT = %1 AND ROOTID = %2").arg(draft.kind).arg(saved.id);
                         const auto moved = [&] {
                             return rows("SELECT STOCKID, DEPOTID, QENTRY, QEXIT " + ofSlip +
                                         " ORDER BY STOCKID, DEPOTID")
                                 .join(';');
                         };
                         EXPECT_EQ(moved(), QString(movements).arg(3));
                         const QStringList numbers = rows("SELECT ITEMNO " + ofSlip + " ORDER BY STOCKID, DEPOTID");
                         DocumentDraft entry = draftOf(302, 0, {{firm::Pen, 1, 10}, {firm::Notebook, 1, 25}});
                         saveDocument(entry); // the next numbers of the day

                         DocumentDraft change = loadDraft(draft.kind, saved.id);
                         change.lines[0]["QUANTITY"] = 5;
                         saveDocument(change);
                         EXPECT_EQ(moved(), QString(movements).arg(5));
                         EXPECT_EQ(rows("SELECT ITEMNO " + ofSlip + " ORDER BY STOCKID, DEPOTID"), numbers)
                             << "the movements that stay keep their numbers";
                         throw Abort();
                     }),
                     Abort);
    }
}

/// The stored header as the withdraw step of a screen that the test gives its rules saw it, which refuses a change.
Record& storedSeen() {
    static Record seen;
    return seen;
}

constexpr int refusingForm = 99004;

const KindRulesRegistration refusing{{.formCode = refusingForm, .withdraw = [](const auto& stored) {
                                          if (stored.why != Withdrawal::Change)
                                              return;
                                          storedSeen() = stored.header;
                                          throw SaveRefused("onaylanmış");
                                      }}};

/// A kind's step on the stored document refuses a change before anything of it is written.
TEST_F(DocumentSave, AChangeThatTheStoredDocumentRefusesLeavesItAsStored) {
    DocumentDraft transfer{.kind = 304, .formCode = refusingForm};
    transfer.header = {{"TRANSDATE", ServerDate()}, {"APPROVE", true}};
    transfer.lines = {{{"STOCKID", firm::Pen},
                       {"QUANTITY", 3},
                       {"DEPOTIDEXIT", firm::MainDepot},
                       {"DEPOTIDENTRY", firm::BranchDepot}}};
    const SavedDocument saved = saveDocument(transfer);
    const double entered = onHand("KALEM", firm::BranchDepot);
    DocumentDraft change = loadDraft(304, saved.id);
    change.formCode = refusingForm;
    change.header["APPROVE"] = false;
    change.lines[0]["QUANTITY"] = 7;
    EXPECT_THROW(saveDocument(change), SaveRefused);
    EXPECT_TRUE(storedSeen()["APPROVE"].toBool()) << "the header as stored, not as the draft gives it";
    EXPECT_EQ(rows("SELECT QUANTITY FROM STOCKTRANSRECITEM"), QStringList{"3"});
    EXPECT_EQ(onHand("KALEM", firm::MainDepot), 97);
    EXPECT_EQ(onHand("KALEM", firm::BranchDepot), entered);
}

/// A production slip's product that follows lots enters as a lot of its own, which the header names before it is
/// written, at the cost of the components that leave.
TEST_F(DocumentSave, AProductionSlipEntersItsProductAsALotOfItsOwnAtTheCostOfItsComponents) {
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID = :ID", firm::Notebook);
    setCounter("STOCKLOTNO", "L004");
    DocumentDraft slip{.kind = 306};
    slip.makesVoucher = false;
    slip.header = {{"TRANSDATE", ServerDate()},
                   {"STOCKID", firm::Notebook},
                   {"QUANTITY", 10},
                   {"TOTAL", 90},
                   {"DEPOTID", firm::MainDepot}};
    slip.lines = {{{"STOCKID", firm::Paper}, {"QUANTITY", 2}, {"TOTAL", 60}, {"DEPOTID", firm::MainDepot}},
                  {{"STOCKID", firm::Pen}, {"QUANTITY", 5}, {"TOTAL", 30}, {"DEPOTID", firm::MainDepot}}};
    const SavedDocument saved = saveDocument(slip);
    const QString lot = rows("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTNO = 'L005'").value(0);
    ASSERT_FALSE(lot.isEmpty());
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM STOCKLOTS"),
              QStringList{saved.number + " Fiş Nolu İmalat Fişi İle Üretilmiş"});
    EXPECT_EQ(rows("SELECT STOCKLOTSID, LOTNO FROM WORKPRO"), QStringList{lot + "|L005"});
    EXPECT_THAT(rows("SELECT STOCKID, QENTRY, QEXIT, TOTAL, STOCKLOTSID FROM STOCKTRANS WHERE ROOT = 306 ORDER BY "
                     "STOCKID"),
                ElementsAre("41|0|5|30.00|0", "42|10|0|90.00|" + lot, "43|0|2|60.00|0"));

    DocumentDraft change = loadDraft(306, saved.id);
    change.header["QUANTITY"] = 12;
    saveDocument(change);
    EXPECT_EQ(count("STOCKLOTS"), 1) << "a change keeps the slip's lot";
    EXPECT_EQ(onHand("DEFTER"), 62);
}

/// What the rules of a screen of offers that numbers, completes and posts its documents by steps of its own saw.
struct OwnStepsSeen {
    QStringList numbersAsked;
    QStringList postings; ///< the key and the lines that the posting saw
};

OwnStepsSeen& ownStepsSeen() {
    static OwnStepsSeen seen;
    return seen;
}

constexpr int ownStepsForm = 99001;

const KindRulesRegistration ownSteps{{
    .formCode = ownStepsForm,
    .number =
        [](const QString& taken, const DocumentInSave& offer) {
            ownStepsSeen().numbersAsked << taken;
            return taken.isEmpty() ? "T-" + offer.header["ACTID"].AsString() : taken + "-1";
        },
    .beforeHeader =
        [](const DocumentInSave& offer) {
            if (offer.header["DESCRIPTION"].AsString() == "kapalı")
                throw SaveRefused("Teklif kapalı.");
            offer.header["DOCUMENTNO"] =
                offer.header["RECEIPTNO"].AsString() + "/" + offer.header["RECEIPTID"].AsString();
        },
    .posts =
        [](const TRootRecord& offer, const DocumentInSave& in) {
            ownStepsSeen().postings << QString("%1|%2|%3").arg(offer.RootId).arg(offer.RootNo).arg(in.lines.rowCount());
        },
}};

/// A kind's rules number the document by their own rule with the books held, give the header what needs its number
/// and key just before it is written, and make its movements from the document as written; a refusal there leaves
/// nothing.
TEST_F(DocumentSave, AKindsOwnStepsNumberTheDocumentCompleteItsHeaderWithItsKeyAndMakeItsMovements) {
    ownStepsSeen() = {};
    const auto offerOf = [](const QString& number = {}) {
        DocumentDraft offer = draftOf(111, firm::Customer, {{firm::Pen, 3, 10}, {firm::Notebook, 1, 25}});
        offer.formCode = ownStepsForm;
        offer.posting = PostingMode::Own;
        offer.header.set("RECEIPTNO", number);
        return offer;
    };
    DocumentDraft first = offerOf();
    const SavedDocument drawn = saveDocument(first);
    EXPECT_EQ(drawn.number, "T-61");
    EXPECT_TRUE(drawn.notices.isEmpty());
    DocumentDraft second = offerOf("T-61");
    const SavedDocument replaced = saveDocument(second);
    EXPECT_EQ(replaced.number, "T-61-1");
    EXPECT_EQ(replaced.notices, QStringList{"Aynı Fiş No'ya ait başka kayıt var.\rYenisi veriliyor."});
    EXPECT_EQ(ownStepsSeen().numbersAsked, (QStringList{"", "T-61"}));
    EXPECT_THAT(rows("SELECT RECEIPTID, RECEIPTNO, DOCUMENTNO FROM SALESOFFER ORDER BY RECEIPTID"),
                ElementsAre(QString("%1|T-61|T-61/%1").arg(drawn.id), QString("%1|T-61-1|T-61-1/%1").arg(replaced.id)));

    DocumentDraft change = loadDraft(111, drawn.id);
    change.formCode = ownStepsForm;
    change.posting = PostingMode::Own;
    change.lines.pop_back();
    saveDocument(change);
    EXPECT_EQ(ownStepsSeen().numbersAsked.size(), 2) << "a change that keeps its number is not numbered again";
    EXPECT_EQ(ownStepsSeen().postings,
              (QStringList{QString("%1|T-61|2").arg(drawn.id), QString("%1|T-61-1|2").arg(replaced.id),
                           QString("%1|T-61|1").arg(drawn.id)}));

    DocumentDraft refused = offerOf();
    refused.header.set("DESCRIPTION", "kapalı");
    EXPECT_THROW(saveDocument(refused), SaveRefused);
    EXPECT_EQ(count("SALESOFFER"), 2);
    EXPECT_EQ(count("SALESOFFERITEM"), 3);
    EXPECT_EQ(ownStepsSeen().postings.size(), 3) << "refused before its posting";
}

/// A vehicle slip is of no kind that movements come from: the draft names its table, and its kind's rule the number
/// that it takes with the books held.
TEST_F(DocumentSave, ADocumentOfNoKindOfMovementsIsSavedIntoTheTableThatItsDraftNames) {
    DocumentDraft slip{.kind = 892, .posting = PostingMode::None, .numbered = false};
    slip.header = {{"TRANSDATE", ServerDate()}, {"ROOT", 892}};
    slip.lines = {{{"VEHICLEID", 4}, {"COUNTERSTART", 100}, {"COUNTEREND", 160}}};
    EXPECT_THROW(saveDocument(slip), Error) << "no table of its kind";
    slip.table = "VEHICLETR";
    const SavedDocument saved = saveDocument(slip);
    ASSERT_FALSE(saved.number.isEmpty());
    EXPECT_EQ(rows("SELECT T.RECEIPTNO, T.ROOT, I.ITEMNO, I.COUNTEREND FROM VEHICLETR T JOIN VEHICLETRITEM I ON "
                   "I.RECEIPTID = T.RECEIPTID"),
              QStringList{saved.number + "|892|1|160"});
    DocumentDraft change = slip;
    change.lines[0]["COUNTEREND"] = 175;
    saveDocument(change);
    EXPECT_EQ(
        rows("SELECT T.RECEIPTNO, I.COUNTEREND FROM VEHICLETR T JOIN VEHICLETRITEM I ON I.RECEIPTID = T.RECEIPTID"),
        QStringList{saved.number + "|175"})
        << "a change keeps its number";
}

/// A production package is keyed and numbered by columns of its own table, which its lines share: a change replaces
/// the lines of that package alone, and the withdraw deletes it by the same key.
TEST_F(DocumentSave, ADocumentOfNoKindIsKeyedAndNumberedByTheColumnsOfItsTable) {
    const auto package = [](const QString& number, double quantity) {
        DocumentDraft draft{.kind = 8081, .table = "PPACKAGE", .posting = PostingMode::None, .numbered = false};
        draft.header = {{"PPACKAGENO", number}, {"TRANSDATE", ServerDate()}, {"STATUS", 2}};
        draft.lines = {{{"STOCKID", 1}, {"QUANTITY", quantity}}, {{"STOCKID", 2}, {"QUANTITY", 1}}};
        return draft;
    };
    DocumentDraft one = package("P-1", 4), two = package("P-2", 6);
    const SavedDocument first = saveDocument(one);
    const SavedDocument second = saveDocument(two);
    EXPECT_EQ(first.number, "P-1");
    EXPECT_NE(first.id, second.id);
    DocumentDraft change = package("P-1", 5);
    change.id = first.id;
    change.lines.pop_back();
    saveDocument(change);
    const QString packed = "SELECT P.PPACKAGENO, I.ITEMNO, I.QUANTITY FROM PPACKAGE P JOIN PPACKAGEITEM I ON "
                           "I.PPACKAGEID = P.PPACKAGEID ORDER BY P.PPACKAGENO, I.ITEMNO";
    EXPECT_EQ(rows(packed), (QStringList{"P-1|1|5", "P-2|1|6", "P-2|2|1"}));
    withdrawDocument({.kind = 8081, .id = second.id, .table = "PPACKAGE"});
    EXPECT_EQ(rows(packed), QStringList{"P-1|1|5"});
}

/// A money slip of each kind: the header's card and the lines' cards, the amount between them.
struct MoneySlipCase {
    int kind;
    const char* headerColumn;
    int headerCard;
    QString headerNo;
    const char* lineColumn;
    int lineCard;
    QString lineNo;
    bool posts = true;
};

DocumentDraft moneySlipOf(const MoneySlipCase& slip, double amount) {
    DocumentDraft draft{.kind = slip.kind};
    draft.header = {{"TRANSDATE", ServerDate()},
                    {slip.headerColumn, slip.headerCard},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1},
                    {"TOTAL", amount},
                    {"CURRTOTAL", amount}};
    draft.lines = {{{slip.lineColumn, slip.lineCard},
                    {"TOTAL", amount},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1},
                    {"CURRTOTAL", amount}}};
    return draft;
}

TEST_F(DocumentSave, EveryMoneySlipMovesItsAmountBetweenItsCardsAndAChangeMovesItAgain) {
    db().execute("UPDATE BANK SET BILLTYPE = 1410");
    using firm::Bank, firm::CashBox, firm::Customer, firm::PosBank;
    const MoneySlipCase cases[] = {
        {403, "ACTID", Customer, "120.001", "CASHID", CashBox, "100.001"},
        {404, "ACTID", Customer, "120.001", "BANKID", Bank, "102.001"},
        {406, "ACTID", Customer, "120.001", "CASHID", CashBox, "100.001"},
        {407, "ACTID", Customer, "120.001", "BANKID", Bank, "102.001"},
        {408, "ACTID", Customer, "120.001", "ACTID", firm::OtherCustomer, "120.002"},
        {420, "ACTID", Customer, "120.001", "CASHID", CashBox, "100.001"},
        {421, "ACTID", Customer, "120.001", "CASHID", CashBox, "100.001"},
        {602, "BANKID", Bank, "102.001", "ACTID", Customer, "120.001"},
        {603, "BANKID", Bank, "102.001", "ACTID", Customer, "120.001"},
        {604, "BANKID", Bank, "102.001", "BANKID", PosBank, "108.001"},
        {605, "BANKID", PosBank, "108.001", "ACTID", Customer, "120.001"},
        {606, "BANKID", PosBank, "108.001", "ACTID", Customer, "120.001"},
        {615, "BANKID", Bank, "102.001", "ACTID", firm::Supplier, "320.001", false},
        {703, "CASHID", CashBox, "100.001", "ACTID", Customer, "120.001"},
        {704, "CASHID", CashBox, "100.001", "BANKID", Bank, "102.001"},
        {707, "CASHID", CashBox, "100.001", "ACTID", Customer, "120.001"},
        {708, "CASHID", CashBox, "100.001", "BANKID", Bank, "102.001"},
        {710, "CASHID", CashBox, "100.001", "CASHID", firm::OtherCashBox, "100.002"},
        {882, "CASHID", CashBox, "100.001", "WORKERID", firm::Worker, "335.001"},
        {883, "EXPREVID", firm::Rent, "770.001", "WORKERID", firm::Worker, "335.001"},
        {884, "BANKID", Bank, "102.001", "WORKERID", firm::Worker, "335.001"},
    };
    for (const MoneySlipCase& slip : cases) {
        SCOPED_TRACE(slip.kind);
        // Each kind on its own: what it wrote goes back with the transaction.
        EXPECT_THROW(inTransaction([&] {
                         DocumentDraft draft = moneySlipOf(slip, 75);
                         const SavedDocument saved = saveDocument(draft);
                         // Without a type: the kind's counter, or the key where the kind has none.
                         EXPECT_THAT(saved.number, testing::AnyOf(QString("000001"), QString::number(saved.id)));
                         const double moved = slip.posts ? 75 : 0;
                         EXPECT_DOUBLE_EQ(std::abs(balanceOf(slip.headerNo)), moved);
                         EXPECT_DOUBLE_EQ(balanceOf(slip.headerNo) + balanceOf(slip.lineNo), 0);

                         draft.header["TOTAL"] = draft.header["CURRTOTAL"] = 80;
                         draft.lines[0]["TOTAL"] = draft.lines[0]["CURRTOTAL"] = 80;
                         saveDocument(draft);
                         EXPECT_DOUBLE_EQ(std::abs(balanceOf(slip.lineNo)), slip.posts ? 80 : 0);
                         EXPECT_DOUBLE_EQ(balanceOf(slip.headerNo) + balanceOf(slip.lineNo), 0);
                         throw Abort();
                     }),
                     Abort);
    }
}

/// What the type of a money slip says of its movements: a transfer turned round, a salary accrual that posts to the
/// accounts instead of the workers.
TEST_F(DocumentSave, AMoneySlipsTypeTurnsATransferRoundAndKeepsAnAccrualOffTheWorkers) {
    insert("DOCUMENTTYPE", {{"ROOT", 408}, {"DOCUMENTTYPEID", 77}, {"DOCUMENTTYPE", "TERS"}, {"REVERSETRANS", 1}});
    const MoneySlipCase transfer{408, "ACTID", firm::Customer, "120.001", "ACTID", firm::OtherCustomer, "120.002"};
    DocumentDraft plain = moneySlipOf(transfer, 40);
    saveDocument(plain);
    const double plainSide = balanceOf("120.001");
    DocumentDraft reversed = moneySlipOf(transfer, 40);
    reversed.header["RECEIPTTYPE"] = 77;
    saveDocument(reversed);
    EXPECT_DOUBLE_EQ(std::abs(plainSide), 40);
    EXPECT_DOUBLE_EQ(balanceOf("120.001"), 0) << "the reversed transfer takes back what the plain one moved";

    insert("DOCUMENTTYPE", {{"ROOT", 883}, {"DOCUMENTTYPEID", 78}, {"DOCUMENTTYPE", "CARİ"}, {"ACTENT", 1}});
    const MoneySlipCase accrual{883, "EXPREVID", firm::Rent, "770.001", "WORKERID", firm::Worker, "335.001"};
    DocumentDraft toWorkers = moneySlipOf(accrual, 50);
    saveDocument(toWorkers);
    EXPECT_DOUBLE_EQ(std::abs(balanceOf("335.001")), 50);
    DocumentDraft toAccounts = moneySlipOf(accrual, 50);
    toAccounts.header["RECEIPTTYPE"] = 78;
    const SavedDocument accrued = saveDocument(toAccounts);
    EXPECT_EQ(count("WORKERTRANS", QString("ROOT = 883 AND ROOTID = %1").arg(accrued.id)), 0);
}

/// A line of one rent, an expense, at the price.
Record expenseLineOf(double price) {
    return {{"ACTIONCODE", "EXPREV"},
            {"EXPREVID", firm::Rent},
            {"QUANTITY", 1},
            {"PRICE", price},
            {"VAT", 20},
            {"CURRCODE", session().SystemDoviz},
            {"CURREXC", 1}};
}

/// A purchase of two goods and an expense line, as the imports and the conversions draft it: the expense is part of
/// what the goods cost, and a change shares it again.
TEST_F(DocumentSave, APurchaseSharesItsExpensesAmongItsGoodsAndAChangeSharesThemAgain) {
    DocumentDraft purchase = draftOf(201, firm::Supplier, {{firm::Pen, 50, 6}, {firm::Paper, 4, 25}});
    purchase.lines[0]["ACTIONCODE"] = "STOCK"; // the paper's line names no kind, as an import may give it
    purchase.lines.push_back(expenseLineOf(40));
    const SavedDocument saved = saveDocument(purchase);
    const auto shares = [] { return rows("SELECT MINUSCOST FROM INVOICEITEM WHERE STOCKID > 0 ORDER BY ITEMNO"); };
    const auto costs = [] { return rows("SELECT STOCKID, COSTVALUE FROM COSTTRANS ORDER BY STOCKID"); };
    EXPECT_THAT(shares(), ElementsAre("30", "10"));
    EXPECT_THAT(costs(), ElementsAre("41|0.6", "43|2.5"));

    DocumentDraft change = loadDraft(201, saved.id);
    change.lines[2]["QUANTITY"] = 2;
    change.lines[2].remove("TOTAL");
    saveDocument(change);
    EXPECT_THAT(shares(), ElementsAre("60", "20"));
    EXPECT_THAT(costs(), ElementsAre("41|1.2", "43|5"));

    change = loadDraft(201, saved.id);
    change.lines.pop_back();
    saveDocument(change);
    EXPECT_THAT(shares(), ElementsAre("0", "0")) << "no expense left to share";
    EXPECT_EQ(count("COSTTRANS"), 0);
}

/// An expense line of nothing is still the purchase's expense: its goods' shares become nothing, in place of the goods
/// surplus that a line held, and each has its cost movement of nothing.
TEST_F(DocumentSave, APurchasesExpenseOfNothingSharesNothingAmongItsGoods) {
    DocumentDraft purchase = draftOf(201, firm::Supplier, {{firm::Pen, 10, 10}, {firm::Paper, 10, 10}});
    purchase.lines[0]["MINUSCOST"] = 7;
    purchase.lines.push_back(expenseLineOf(0));
    saveDocument(purchase);
    EXPECT_THAT(rows("SELECT MINUSCOST FROM INVOICEITEM WHERE STOCKID > 0 ORDER BY ITEMNO"), ElementsAre("0", "0"));
    EXPECT_THAT(rows("SELECT ROOTRECEIPTITEMNO, STOCKID, COSTQTY, COSTVALUE FROM COSTTRANS ORDER BY 1"),
                ElementsAre("1|41|10|0", "2|43|10|0"));
}

/// An invoice's fixed assets are sold, or bought, on their cards; a change that drops one takes the invoice off it.
TEST_F(DocumentSave, AnInvoicesFixedAssetsFollowItOnTheirCards) {
    insert("FIXTURE", {{"FIXTUREID", 7}, {"FIXTURENO", "MASA"}, {"FIXTURENAME", "Masa"}, {"STATUS", 2}});
    for (const auto& [kind, account, side] : {std::tuple{101, firm::Customer, "SAL"}, {201, firm::Supplier, "PUR"}}) {
        SCOPED_TRACE(kind);
        DocumentDraft invoice = draftOf(kind, account, {{firm::Pen, 1, 10}});
        invoice.header["DOCUMENTNO"] = "D-1";
        invoice.lines.push_back({{"ACTIONCODE", "FIXTURE"},
                                 {"FIXTUREID", 7},
                                 {"QUANTITY", 1},
                                 {"PRICE", 500},
                                 {"VAT", 20},
                                 {"CURRCODE", session().SystemDoviz},
                                 {"CURREXC", 1}});
        const SavedDocument saved = saveDocument(invoice);
        EXPECT_EQ(count("FIXTURE", QString("%1PRICE = 500 AND %1NO = 'D-1' AND %1ACTID = %2 AND STATUS = %3")
                                       .arg(side)
                                       .arg(account)
                                       .arg(kind == 101 ? 3 : 2)),
                  1);

        DocumentDraft change = loadDraft(kind, saved.id);
        change.lines.pop_back();
        saveDocument(change);
        EXPECT_EQ(count("FIXTURE", QString("%1PRICE IS NULL AND %1ACTID IS NULL AND STATUS = 2").arg(side)), 1);
    }
}

} // namespace
} // namespace kavrel
