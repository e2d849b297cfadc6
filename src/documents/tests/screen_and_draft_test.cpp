#include "core/documents/document_kinds.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/receipts/itemised_receipts.h"
#include "documents/requests/request_status.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/tests/draft_fixture.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/invoices/written_by_code.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <functional>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

/// A document typed on its screen, and the same written from its draft by code.
struct SameDocument {
    const char* name;
    int kind;
    const char* account;
    TradeLines goods;
    /// Lines of other cards, as the screen's line takes them (its kind, card and price).
    std::vector<CardDriver::Entries> others = {};
    DraftOrigin origin = DraftOrigin::Import;
    /// Of a retail slip: its screen and form code, its type's payment (5000 on account, 5001 paid at once), and how
    /// its payment window is paid, by card where `byCard`; null for the kind's screen.
    const char* slipForm = nullptr;
    int slipCode = 0;
    int payment = 5001;
    std::function<void(Screen)> pays = {};
    bool byCard = false;
    /// What the lines are taken from, stored before the document: its key.
    std::function<int()> sources = {};
    /// The rows that taking the lines over gives the screen's link tables, by the tables' names; a row without its
    /// RECEIPTID names the stored source.
    std::vector<std::pair<QString, Record>> taken = {};
    /// Its delete takes back what it took unasked: an expense that it carries onto earlier invoices.
    bool takenUnasked = false;
    /// Of a kind that the trading screens do not type: its own screen with the document typed, not saved, and the
    /// windows that its save shows answered.
    std::function<CardDriver(ScreenScript&)> typed = {};
    /// Of a kind that a screen of its own types as the trading screens do (an order): that screen's name.
    const char* form = nullptr;
    /// What else the writer of code gives its draft, as the typed document (by its key) stored it.
    std::function<void(DocumentDraft&, int)> besides = {};
    /// Columns that each save draws anew from its counters (a paper's number), compared without their values.
    std::vector<OwnColumns> drawn = {};
    /// What is done with the stored document once it is saved, before it is deleted: its goods taken off shelves.
    std::function<void(int id)> placed = {};
    /// What is typed into the header after the account: a date, a currency, a description.
    std::function<CardDriver::Entries()> header = {};
    /// What lets the stored document go before it is deleted (a request's approvals taken back).
    std::function<void(int id)> freed = {};
    /// What its delete on its screen asks of the lines that it took over there, before it asks whether to delete it.
    const char* askedOnDelete = nullptr;
    /// The header's columns that its writer gives beside its account, its date and what is typed into the header,
    /// which the save would otherwise complete: the document type and warehouse of a slip, as the register and the
    /// restaurant name theirs, an instalment sale's type and what its payment window paid at once, and the warehouses
    /// that a transfer names.
    QStringList givenHeader = {};
    /// The screen whose withdraw alone deletes such a document where it is not the slip's: an instalment sale's.
    int withdrawnFrom = 0;
    /// A sale that spends and earns bonus points beside a retail slip's: the switch on, the customer's points and a
    /// definition of 5 percent.
    bool earnsPoints = false;
};

/// A header that is typed with the same entries in every run.
std::function<CardDriver::Entries()> typedHeader(CardDriver::Entries entries) {
    return [entries = std::move(entries)] { return entries; };
}

/// The link of a line that takes over the first line of its source whole, as the screen's link table holds it and as
/// a draft gives it: `besides` names the source where it is not the one stored last.
Record firstLineTaken(double quantity, Record besides = {}) {
    return besides.set("ITEMNO", 1).set("ROOTRECEIPTITEMNO", 1).set("QUANTITY", quantity);
}

/// Pens typed on a document whose one line is the first line of a stored source, taken over whole through the link
/// table of the source's kind.
SameDocument ofPensTakenOver(const char* name, int kind, const char* account, double pens, std::function<int()> sources,
                             const char* linkTable, Record besides = {}) {
    return SameDocument{.name = name,
                        .kind = kind,
                        .account = account,
                        .goods = {{"KALEM", pens}},
                        .sources = std::move(sources),
                        .taken = {{linkTable, firstLineTaken(pens, std::move(besides))}}};
}

class ScreenAndDraft : public TradingTest, public testing::WithParamInterface<SameDocument> {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        addDefaultDocumentType(105, "Perakende");
        setDocumentType(105, {{"PAYMENTTYPE", 5001}, {"CASHID", firm::CashBox}, {"ACTID", firm::Customer}});
        insert("FIXTURE", {{"FIXTUREID", 7},
                           {"FIXTURENO", "MASA"},
                           {"FIXTURENAME", "Masa"},
                           {"FIXTURETYPE", 117},
                           {"VATSALES", 20},
                           {"VATPURCHASE", 20},
                           {"STATUS", 2}});
    }

    /// A purchase passes its prices on to its stocks, and a delete leaves them: they are put back as they were.
    struct KeptPrices {
        QStringList rows = CompanyTest::rows("SELECT STOCKID, GRADEID, STOCKPRICETYPEID, PRICE FROM STOCKPRICE");

        void putBack() const {
            db().execute("DELETE FROM STOCKPRICE");
            for (const QString& row : rows) {
                const QStringList values = row.split('|');
                insert("STOCKPRICE", {{"STOCKID", values[0].toInt()},
                                      {"GRADEID", values[1].toInt()},
                                      {"STOCKPRICETYPEID", values[2].toInt()},
                                      {"CURRCODE", session().SystemDoviz},
                                      {"PRICE", values[3].toDouble()}});
            }
        }
    };

    int source = 0; ///< the key of the stored source of the document's lines

    /// A retail slip's type takes its payment, and the customer has points to spend, which the slips spend and earn.
    void prepareFor(const SameDocument& document) {
        if (document.slipForm)
            setDocumentType(105, {{"PAYMENTTYPE", document.payment}});
        if (document.earnsPoints)
            insert("BONUSDEF", {{"BONUSDEFID", 1},
                                {"STATUS", 2},
                                {"BONUSRATE", 5},
                                {"STARTDATE", ServerDate().addDays(-1)},
                                {"FINISHDATE", ServerDate().addDays(1)}});
        if (document.slipForm || document.earnsPoints) {
            setSwitch("YESNO_BONUS");
            insert("BONUSTRANS",
                   {{"ROOT", 0}, {"ROOTID", 0}, {"ITEMNO", 1}, {"ACTID", firm::Customer}, {"GETPOINT", 50}});
        }
        if (document.sources)
            source = document.sources();
        // Its prices pass on to the stocks' purchase prices, told once for the document.
        if (document.kind == 201 &&
            std::ranges::any_of(document.goods, [](const TradeLine& line) { return line.price.has_value(); }))
            expectMessage("Olarak Değiştirildi");
    }

    /// The document typed on its screen and saved there: its key.
    int typeAndSave(const SameDocument& document, CardDriver& screen) {
        if (document.slipForm) {
            screen.add();
            for (const TradeLine& line : document.goods)
                enterLine(screen, line);
            if (document.byCard) {
                db().execute("UPDATE BANK SET BILLTYPE = 1410 WHERE BANKID = :ID", firm::Bank); // a card terminal too
                screen.edit("rgOdemeSekli").setEditValue(1);
            }
            if (document.pays)
                whenShown("TfrmSatisFisiSonuc", document.pays);
        }
        for (const CardDriver::Entries& line : document.others)
            screen.addLine(line);
        for (const auto& [table, row] : document.taken) {
            auto& links = screen.card().get<DataSet>(table);
            links.Append();
            for (const auto& [column, value] : row.columns())
                links[column] = value;
            if (!row.has("RECEIPTID"))
                links["RECEIPTID"] = source;
            links.Post();
        }
        screen.save();
        // A slip done starts the next one at once.
        EXPECT_TRUE(document.slipForm || !screen.editing());
        return document.slipForm ? db().scalar("SELECT MAX(RECEIPTID) FROM INVOICE").toInt()
                                 : screen["RECEIPTID"].AsInteger();
    }

    CardDriver screenOf(const SameDocument& document) {
        if (document.form) {
            CardDriver screen = openCard(document.form, document.kind);
            screen.add().enter({{"ACTNO", document.account}});
            if (document.header)
                screen.enter(document.header());
            for (const TradeLine& line : document.goods)
                enterLine(screen, line);
            return screen;
        }
        return document.slipForm ? openCard(document.slipForm, document.slipCode)
               : document.typed  ? document.typed(*this)
                                 : draft(document.kind, document.account, document.goods,
                                        document.header ? document.header() : CardDriver::Entries{});
    }

    /// What a writer of code leaves to the save of a line, which names its card by its key alone, with its quantity and
    /// price: the kind of its card (ACTIONCODE), which follows from the key, the amounts that the save works out, what
    /// the screen's line takes of its card (its unit, name, further quantities, warehouse, price type and special
    /// consumption tax) and its marks; and of its money all but its price: its VAT rate and whether the price includes
    /// it, which its card gives, its currency and rate, which the header gives, its price and total in that currency,
    /// and what the totals work out (net price, VAT, discounts, due date, costs).
    static const QStringList& workedOut() {
        static const QStringList money{"VAT",
                                       "VATINOUT",
                                       "CURRCODE",
                                       "CURRDATE",
                                       "CURREXC",
                                       "CURRPRICE",
                                       "CURRTOTAL",
                                       "CURRPRICETRANS",
                                       "NETPRICE",
                                       "VATTOTAL",
                                       "DISCOUNTTOTAL",
                                       "DISCOUNTCURRTOTAL",
                                       "DISCOUNTTOTALOUTVAT",
                                       "TAKEUPTAXSUMITEM",
                                       "DUEDATE",
                                       "COSTPRICE"};
        static const QStringList columns =
            QStringList{"ACTIONCODE",  "MINUSCOST", "TOTAL",      "NETTOTAL",  "TAXPRIVATE", "TAXPRIVATETOTAL",
                        "DESCRIPTION", "UNITID",    "QUANTITY2",  "QUANTITY3", "DEPOTID",    "STOCKPRICETYPEID",
                        "STATUS",      "OTVRATE",   "MULTIPLIER", "TRANSCODE", "PROJECTID",  "DEPOTIDREQ"} +
            money;
        return columns;
    }

    /// What a writer of code leaves to the save of a new header, which names its account and date and what was typed
    /// into it: what the screen gives a new document as its account, document type and date are named.
    static const QStringList& headerLeftToTheSave() {
        static const QStringList columns{"TRANSTYPE",    "RECEIPTTYPE", "SID",        "DEPOTID",    "DEPOTIDEXIT",
                                         "DEPOTIDENTRY", "EXPORTENTRY", "TAKEUPDIV",  "TAKEUPMULT", "BUDGETID",
                                         "MANUELVAT",    "PAYMENTTYPE", "CASHID",     "EMPLOYEEID", "TAXNO",
                                         "TAXOFFICE",    "ADDRESSID",   "EINVTYPE",   "EDESTYPE",   "DELIVERYADDRESSID",
                                         "DUEDAY",       "DUEDATE",     "DUEOPSDATE", "CURRCODE",   "CURRDATE",
                                         "CURREXC",      "DESCRIPTION"};
        return columns;
    }

    /// The stored document as a writer of code gives it.
    static DocumentDraft writtenByCode(const SameDocument& document, int id) {
        DocumentDraft written = asWrittenByCode(document.kind, id, document.origin, workedOut());
        QStringList typed = document.givenHeader;
        if (document.header)
            for (const auto& [field, value] : document.header())
                typed << field;
        for (const QString& column : headerLeftToTheSave())
            if (!typed.contains(column))
                written.header.remove(column);
        // A slip is posted by the database's retail procedure, which its kind chooses whoever writes it. The screen
        // has drawn the next slip's number already: the writer gives the slip its own, as the register does.
        if (document.slipForm) {
            written.header["RECEIPTNO"] = db().scalar("SELECT RECEIPTNO FROM INVOICE WHERE RECEIPTID = :ID", id);
            // The further cards, as the restaurant's bill gives them.
            TableRows cards{.table = "INVOICEPAYMENTBANK"};
            for (const QString& row : rows("SELECT ITEMNO, BANKID, PARTCOUNT, TOTAL FROM INVOICEPAYMENTBANK WHERE "
                                           "RECEIPTID = :ID",
                                           {id})) {
                const QStringList values = row.split('|');
                cards.rows.push_back({{"ITEMNO", values[0].toInt()},
                                      {"BANKID", values[1].toInt()},
                                      {"PARTCOUNT", values[2].toInt()},
                                      {"TOTAL", values[3].toDouble()}});
            }
            if (!cards.rows.empty())
                written.rows.push_back(std::move(cards));
        }
        if (document.besides)
            document.besides(written, id);
        return written;
    }

    /// Deleted from its screen, as a clerk deletes it: a retail slip once the next one is given up and the saved one is
    /// found in the list.
    void deleteOnScreen(const SameDocument& document, CardDriver& screen, int id) {
        if (document.freed)
            document.freed(id);
        if (document.slipForm) {
            answer(Yes).to("Vazgeçmek");
            screen.cancel().toList().goTo("RECEIPTID", id);
        }
        answer(Yes).to("Silmek");
        // and though its lines were taken from elsewhere, but for offers and what it carries onto earlier invoices
        if (document.askedOnDelete)
            answer(Yes).to(document.askedOnDelete);
        if (!document.takenUnasked &&
            (document.askedOnDelete ||
             std::ranges::any_of(document.taken, [](const auto& taken) { return taken.first != "tmpTeklifTrans"; })))
            answer(Yes).to("Kaydı Silmek");
        screen.remove();
    }
};

TEST_P(ScreenAndDraft, WriteTheSameRows) {
    const SameDocument& document = GetParam();
    const KeptPrices prices;
    prepareFor(document);
    const QStringList before = savedDocumentRows();
    CardDriver screen = screenOf(document);
    const int id = typeAndSave(document, screen);
    ASSERT_NE(savedDocumentRows(), before);
    // With the cards whose balances and points the save changes, which the save by code then starts from as well.
    const QStringList typed = savedDocumentRows(cardTables());
    DocumentDraft written = writtenByCode(document, id);
    if (document.slipForm || document.typed) {
        if (document.freed)
            document.freed(id);
        withdrawDocument({.kind = document.kind,
                          .id = id,
                          .formCode = document.slipForm ? document.slipCode : document.withdrawnFrom});
    } else
        deleteOnScreen(document, screen, id);
    prices.putBack();
    {
        SCOPED_TRACE("deleting the typed one leaves nothing of it");
        expectSameRows(before, savedDocumentRows());
    }
    saveDocument(written);
    expectSameRows(withoutOwnColumns(typed, document.drawn),
                   withoutOwnColumns(savedDocumentRows(cardTables()), document.drawn));
}

/// The same document deleted from its screen and by the withdraw of documents leaves the same rows: those from before
/// it was saved, and its sources as they were.
TEST_P(ScreenAndDraft, DeleteTheSameRows) {
    const SameDocument& document = GetParam();
    const KeptPrices prices;
    prepareFor(document);
    const QStringList before = savedDocumentRows();
    CardDriver screen = screenOf(document);
    const int typed = typeAndSave(document, screen);
    DocumentDraft written = writtenByCode(document, typed);
    if (document.placed) {
        document.placed(typed);
        answer(Yes).to("Raf hareketleri mevcut");
    }
    deleteOnScreen(document, screen, typed);
    prices.putBack();
    const QStringList byScreen = savedDocumentRows();
    {
        SCOPED_TRACE("deleted from its screen");
        expectSameRows(before, byScreen);
    }
    // and the cards' balances and points as the delete left them
    const QStringList cardsByScreen = savedDocumentRows(cardTables());

    const int stored = saveDocument(written).id;
    if (document.placed)
        document.placed(stored);
    if (document.freed)
        document.freed(stored);
    withdrawDocument({.kind = document.kind, .id = stored, .formCode = document.withdrawnFrom});
    prices.putBack();
    SCOPED_TRACE("deleted by the withdraw");
    expectSameRows(cardsByScreen, savedDocumentRows(cardTables()));
}

const CardDriver::Entries expense{{"ACTIONCODE", "Gider"}, {"CARDNO", "770.001"}, {"PRICE", "40"}};
const CardDriver::Entries expenseOfNothing{{"ACTIONCODE", "Gider"}, {"CARDNO", "770.001"}, {"PRICE", "0"}};
const CardDriver::Entries income{{"ACTIONCODE", "Gelir"}, {"CARDNO", "602.001"}, {"PRICE", "40"}};
const CardDriver::Entries asset{{"ACTIONCODE", "Demirbaş"}, {"CARDNO", "MASA"}, {"PRICE", "500"}};

/// A production delivery of 3 pens for the customer, ready to be shipped.
int deliveryOfPens() {
    CompanyTest::insert("PDELIVERY", {{"PDELIVERYID", 5},
                                      {"PDELIVERYNO", "SV-1"},
                                      {"TRANSDATE", ServerDate()},
                                      {"ACTID", firm::Customer},
                                      {"DEPOTIDEXIT", firm::MainDepot},
                                      {"DELIVERYSTATUS", 15076}});
    CompanyTest::insert("PDELIVERYITEM", {{"PDELIVERYID", 5}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"QUANTITY", 3}});
    return 5;
}

/// An approved purchase request of 10 pens, whose state its links give.
int requestOfPens() {
    CompanyTest::insert(
        "REQUEST",
        {{"RECEIPTID", 9}, {"RECEIPTNO", "322-00001"}, {"TRANSDATE", ServerDate()}, {"STATUS", 2}, {"APPROVE", true}});
    CompanyTest::insert("REQUESTITEM",
                        {{"RECEIPTID", 9}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"QUANTITY", 10}, {"STATUS", 2}});
    TupMemoryData noted({{"RECEIPTID", ftInteger}, {"ITEMNO", ftInteger}});
    noted.append({{"RECEIPTID", 9}, {"ITEMNO", 1}});
    const DocumentSeeding seeding; // the request's state as its links give it
    seedDocuments([&] { dnSetTalepReqStatus(noted); });
    return 9;
}

/// A dispatch of 3 pens to the customer, and a sale of 10 pens to the customer, saved on their screens: the first
/// documents of their tables.
int dispatchOfPens() { return issue(102, "120.001", {{"KALEM", 3}})["RECEIPTID"].AsInteger(); }

int saleOfPens() { return sell("120.001", {{"KALEM", 10}})["RECEIPTID"].AsInteger(); }

/// The exit's pens taken off the first shelf, as the take-off writes them.
void takenOffAShelf(int id) {
    CompanyTest::insert("STOREHOUSETRANS", {{"STOREHOUSEID", 1},
                                            {"ITEMNO", 1},
                                            {"ROOT", 303},
                                            {"ROOTID", id},
                                            {"ROOTRECEIPTITEMNO", 1},
                                            {"STOCKID", firm::Pen},
                                            {"DEPOTID", firm::MainDepot},
                                            {"TRANSDATE", ServerDate()},
                                            {"QEXIT", 3}});
}

/// Sales orders of the default type reserve what their lines order.
int ordersReserveStock() {
    TradingTest::setDocumentType(kind::SalesOrder, {{"STOCKAUTOREZERVE", true}});
    return 0;
}

/// Two open purchase offers of 10 pens, each made for line 1 of the same purchase request: an order that takes the
/// first closes both. The first's key.
int competingOffersOfPens() {
    for (const int offer : {11, 12}) {
        CompanyTest::insert("PURCHOFFER", {{"RECEIPTID", offer},
                                           {"RECEIPTNO", QString("213-%1").arg(offer)},
                                           {"TRANSTYPE", kind::PurchaseOffer},
                                           {"TRANSDATE", ServerDate()},
                                           {"ACTID", firm::Supplier},
                                           {"STATUS", 2},
                                           {"APPROVE", true}});
        CompanyTest::insert("PURCHOFFERITEM", {{"RECEIPTID", offer},
                                               {"ITEMNO", 1},
                                               {"ACTIONCODE", "STOCK"},
                                               {"STOCKID", firm::Pen},
                                               {"QUANTITY", 10},
                                               {"PRICE", 1},
                                               {"STATUS", 2}});
        CompanyTest::insert("REQUESTTRANS", {{"RECEIPTID", 70},
                                             {"ITEMNO", 1},
                                             {"TRANSITEMNO", offer},
                                             {"ROOT", kind::PurchaseOffer},
                                             {"ROOTID", offer},
                                             {"ROOTRECEIPTITEMNO", 1},
                                             {"QUANTITY", 10}});
    }
    return 11;
}

/// The slip's payment window, paid in cash with change, with points and cash, or by two cards.
void inCash(Screen window) {
    window.edit("EDTODEME").setEditValue(150);
    window.click("BTNTamam");
}

void withPoints(Screen window) {
    window.edit("edtBONUS").setEditValue(20);
    window.edit("EDTODEME").setEditValue(100);
    window.click("BTNTamam");
}

void byTwoCards(Screen window) {
    window.edit("edtBANKID").setEditValue(firm::PosBank);
    window.edit("EDTODEME").setEditValue(0);
    CardDriver(window).addRow("grdInvPayBanka", {{"BANKNO", "102.001"}, {"TOTAL", "40"}});
    window.edit("edtBANKTOTAL").setEditValue(80);
    window.click("BTNTamam");
}

/// Ten pens on a retail slip of the screen and form code, of a type that takes the payment, paid in its window.
SameDocument retailSlip(const char* name, const char* form, int code, int payment,
                        std::function<void(Screen)> pays = {}, bool byCard = false) {
    SameDocument slip{name, 101,  "",      {{"KALEM", 10}}, {},    DraftOrigin::Import,
                      form, code, payment, std::move(pays), byCard};
    slip.givenHeader = {"RECEIPTTYPE", "DEPOTID"};
    return slip;
}

/// The retail slips' type has a sale's voucher follow its save.
int vouchersFollowSales() {
    TradingTest::setDocumentType(105, {{"AUTOACC", true}});
    return 0;
}

/// A transfer of three pens from the main warehouse to the branch, which makes its own movements.
CardDriver typedTransfer(ScreenScript&) {
    CardDriver slip = openCard("frmStokTransfer", kind::StockTransfer);
    slip.add().enter({{"DEPOTIDEXIT", "Merkez Depo"}, {"DEPOTIDENTRY", "Şube Depo"}});
    slip.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "3"}}).command("UstPanel");
    return slip;
}

/// Five pens turned into five notebooks in the main warehouse.
CardDriver typedStockToStock(ScreenScript&) {
    CardDriver slip = openCard("frmStokVirman", 305);
    slip.add().enter({{"DEPOTID", "Merkez Depo"}});
    slip.addLine({{"STOCKNO", "KALEM"}, {"TRANSTYPE", "Çıkış"}, {"QUANTITY", "5"}}).command("UstPanel");
    slip.addLine({{"STOCKNO", "DEFTER"}, {"QUANTITY", "5"}}).command("UstPanel");
    return slip;
}

/// A request of six pens that the branch asks of the main warehouse.
CardDriver typedMaterialRequest(ScreenScript&) {
    CardDriver request = openCard("frmStokTalep", 315);
    request.add().enter({{"DEPOTIDREQ", "Şube Depo"}});
    request.addLine({{"STOCKNO", "KALEM"}, {"QUANTITY", "6"}, {"DEPOTID", "Merkez Depo"}}).command("UstPanel");
    return request;
}

/// Ten pens sold in instalments: 20 in cash at once and the rest in two notes.
CardDriver typedInstalmentSale(ScreenScript& script) {
    TradingTest::setDocumentType(
        112, {{"CASHID", firm::CashBox}, {"CASHIDS", firm::OtherCashBox}, {"CASHIDC", firm::OtherCashBox}});
    CardDriver sale = openCard("frmTaksitliSatis_101", 112);
    sale.add();
    sale.enter({{"ACTNO", "120.001"}});
    enterLine(sale, {"KALEM", 10});
    script.whenShown("TfrmFaturaOdeme", [](Screen window) {
        window.edit("edtNakit").setEditValue(20);
        window.edit("edtSPARTCOUNT").setEditValue(2);
        window.click("btnKaydet");
    });
    return sale;
}

/// The sale's plan and papers as the screen stored them, which the writer gives beside its header and lines, and the
/// number that the screen drew.
void instalmentPlan(DocumentDraft& draft, int typed) {
    draft.header["RECEIPTNO"] = db().scalar("SELECT RECEIPTNO FROM INVOICE WHERE RECEIPTID = :ID", typed);
    const auto stored = [&](const QString& table, const QStringList& drawn) {
        std::vector<Record> rows =
            Record::allOf(TupQuery("SELECT * FROM " + table + " WHERE RECEIPTID = :ID ORDER BY 1", typed));
        for (Record& row : rows)
            for (const QString& column : QStringList{"RECEIPTID", "INSERTDATE", "EDITDATE"} + drawn)
                row.remove(column);
        return rows;
    };
    draft.rows.push_back({.table = "INVOICEPAYMENT", .rows = stored("INVOICEPAYMENT", {})});
    draft.rows.push_back(
        {.table = "INVOICEPAYMENTCS", .rows = stored("INVOICEPAYMENTCS", {"ITEMNO"}), .ownKey = "ITEMNO"});
}

/// A purchase of ten pens at 10 on an earlier invoice, whose goods a receipt's freight is carried onto.
int purchaseOfPens() {
    const DocumentSeeding seeding;
    seedDocuments([] {
        CompanyTest::insert("INVOICE", {{"RECEIPTID", 9},
                                        {"RECEIPTNO", "201-00009"},
                                        {"TRANSTYPE", 201},
                                        {"TRANSDATE", ServerDate()},
                                        {"ACTID", firm::Supplier},
                                        {"STATUS", 2}});
        CompanyTest::insert(
            "INVOICEITEM",
            {{"RECEIPTID", 9}, {"ITEMNO", 1}, {"STOCKID", firm::Pen}, {"QUANTITY", 10}, {"PRICE", 10}, {"STATUS", 2}});
    });
    CompanyTest::insert("STOCKTRANS", {{"ITEMNO", 99},
                                       {"ROOT", 201},
                                       {"ROOTID", 9},
                                       {"ROOTRECEIPTITEMNO", 1},
                                       {"TRANSTYPE", 201},
                                       {"TRANSDATE", ServerDate()},
                                       {"STOCKID", firm::Pen},
                                       {"DEPOTID", firm::MainDepot},
                                       {"QENTRY", 10},
                                       {"PRICE", 10},
                                       {"TOTAL", 100}});
    return 9;
}

/// Producer receipts of the default type withhold 2 % stoppage, 1 % insurance, 0.2 % exchange fee and 0.25 % pasture
/// fund.
int producerDeductions() {
    TradingTest::setDocumentType(
        kind::ProducerReceipt,
        {{"STOPPAGERATE", 2}, {"INSURANCERATE", 1}, {"BORSARATE", 0.2}, {"PASTUREFUNDRATE", 0.25}});
    return 0;
}

/// A writer that gives a producer receipt's deductions in its header alone, as a file of receipts gives them.
void linesWithoutTheirDeductions(DocumentDraft& draft, int) {
    for (Record& line : draft.lines)
        for (const char* column : {"STOPPAGERATE", "STOPPAGETOTAL", "INSURANCERATE", "INSURANCETOTAL", "BORSARATE",
                                   "BORSATOTAL", "PASTUREFUNDRATE", "PASTUREFUNDTOTAL"})
            line.remove(column);
}

/// A text file that gives its lines' money as the stored document holds it: the save keeps what the file gives.
void moneyAsTheFileGivesIt(DocumentDraft& draft, int id) {
    const QStringList money{"VAT", "VATINOUT", "CURRCODE", "CURRDATE", "CURREXC", "CURRPRICE", "CURRTOTAL"};
    TupQuery stored("SELECT ITEMNO, " + money.join(", ") + " FROM INVOICEITEM WHERE RECEIPTID = :ID", id);
    for (Record& line : draft.lines) {
        ASSERT_TRUE(stored.Locate("ITEMNO", line["ITEMNO"]));
        for (const QString& column : money)
            line.set(column, stored[column].value());
    }
}

/// The header, the lines and the plan of the draft.
std::vector<Record*> draftedRows(DocumentDraft& draft) {
    std::vector<Record*> rows{&draft.header};
    for (std::vector<Record>* records : {&draft.lines, &draft.plan})
        for (Record& row : *records)
            rows.push_back(&row);
    return rows;
}

/// A company of e-documents whose producer receipts go out as e-producer receipts, numbered in the series of their
/// type's group, to a farmer of a national id.
int eProducerReceipts() {
    session().iseDocCompany = true;
    CompanyTest::insert("EINVENTEGRATOR", {{"UNIID", 3},
                                           {"ENTEGRATORCODE", "DTP_eMustahsil"},
                                           {"EMUSTAHSILREGISTERDATE", QDate(2020, 1, 1)},
                                           {"SERIEFROMGROUP", true}});
    TradingTest::setDocumentType(219, {{"EGROWER", true}, {"ESERI", "MUS"}});
    db().execute("UPDATE ACT SET TCNO = '10000000146' WHERE ACTID = :ID", firm::Supplier);
    return 0;
}

/// An import that leaves the document's number to the save, which the stored one follows.
void leavesTheDocumentNumber(DocumentDraft& draft, int) { draft.header["DOCUMENTNO"] = ""; }

/// A purchase request of ten pens, needed tomorrow, whose first stage the session's employee approves on its screen.
CardDriver typedApprovedRequest(ScreenScript&) {
    session().EmployeeId = 7;
    CardDriver request = openCard("frmSatinalmaTalepleri", kind::PurchaseRequest);
    request.add();
    enterLine(request, {"KALEM", 10, 6, {{"REQUIREDDATE", ServerDate().addDays(1).toString("dd.MM.yyyy")}}});
    request.click("cbOnay1");
    return request;
}

/// A writer that gives the request's approval alone, without who gave it and when.
void approvalWithoutApproverOrDate(DocumentDraft& draft, int) {
    draft.header.remove("APPROVEEMPLOYEE2");
    draft.header.remove("APPROVEDATE2");
}

/// An approved request cannot go: its approval is taken back as the stored request's data, before the delete.
void approvalTakenBack(int id) {
    const DocumentSeeding seeding;
    seedDocuments([id] {
        db().execute("UPDATE REQUEST SET APPROVE2 = 0, APPROVEEMPLOYEE2 = 0, APPROVEDATE2 = NULL WHERE RECEIPTID = :ID",
                     id);
    });
}

/// An import that names the warehouse in the header alone.
void linesNamingNoWarehouse(DocumentDraft& draft, int) {
    for (Record& line : draft.lines)
        line.remove("DEPOTID");
}

/// An import that gives its header, lines and plan no currency: the screen's new document is in the company's money
/// at a rate of 1.
void draftedWithoutCurrency(DocumentDraft& draft, int) {
    for (Record* row : draftedRows(draft))
        for (const char* column : {"CURRCODE", "CURRDATE", "CURREXC"})
            row->remove(column);
}

/// An import in dollars that gives no rate: the screen reads the day's.
void draftedWithoutRate(DocumentDraft& draft, int) {
    for (Record* row : draftedRows(draft))
        row->remove("CURREXC");
}

/// The rent and the service are accounted in dollars: a line of their card takes the dollar at the day's rate.
int cardsKeptInDollars() {
    db().execute("UPDATE EXPREV SET CURRCODE = 'USD' WHERE EXPREVID IN (:RENT, :SERVICE)", firm::Rent, firm::Service);
    return 0;
}

/// The supplier's contract sells pens at 10, and a purchase dearer than its contract notes the difference per unit.
int pensContractedAt10() {
    CompanyTest::insert("ACTSTOCKCONT", {{"ACTID", firm::Supplier},
                                         {"STOCKID", firm::Pen},
                                         {"GRADEID", 0},
                                         {"CONTSTARTDATE", session().glbPeriodStart},
                                         {"PRICE", 10},
                                         {"CURRCODE", session().SystemDoviz}});
    CompanyTest::setSwitch("YESNO_OTOFIYATFARKI2");
    return 0;
}

/// An import that gives no price difference: the screen notes what the lines lie above their contract.
void draftedWithoutPriceDifferences(DocumentDraft& draft, int) {
    for (Record& line : draft.lines)
        for (const char* column : {"DIFFPRICEUNIT", "DIFFPRICEPER", "DIFFPRICETOTAL"})
            line.remove(column);
}

/// The customer pays in 30 days.
int customerPaysIn30Days() {
    db().execute("UPDATE ACT SET PAYMENTDAY = 30 WHERE ACTID = :ID", firm::Customer);
    return 0;
}

/// An import that gives no due date: the screen's header falls due after the account's days, and its lines with it.
void draftedWithoutDueDate(DocumentDraft& draft, int) {
    for (const char* column : {"DUEDAY", "DUEDATE", "DUEOPSDATE"})
        draft.header.remove(column);
}

/// An import whose plan of one row gives another amount: the screen's single row takes the invoice's total.
void planRowOfAnotherAmount(DocumentDraft& draft, int) {
    draft.plan.at(0)["TOTAL"] = 1;
    draft.plan.at(0)["CURRTOTAL"] = 1;
}

/// A document on account whose VAT falls due on a day of its own, described: its plan is a row of the rest and a row
/// of the VAT, each described by the document's key.
CardDriver::Entries describedWithItsVatDueApart() {
    return {{"DESCRIPTION", "Mart"}, {"DUEDATEVAT", ServerDate().addDays(10).toString("dd.MM.yyyy")}};
}

/// An import that gives no plan, stored under the key that the typed document had: the save builds the plan, whose
/// rows name the document by that key.
void planLeftToTheSave(DocumentDraft& draft, int typed) {
    draft.plan.clear();
    draft.newKey = typed;
}

/// An import that names no warehouse, in its header or its lines: the screen's new document takes its type's.
void draftedWithoutWarehouse(DocumentDraft& draft, int) {
    draft.header.remove("DEPOTID");
    linesNamingNoWarehouse(draft, 0);
}

/// An import or a received e-document that gives its discounts as rates alone, without their amounts.
void discountRatesAlone(DocumentDraft& draft, int) {
    for (Record* row : draftedRows(draft))
        for (const char* column : {"DISCOUNTTOTAL", "DISCOUNTTOTAL1", "DISCOUNTTOTAL2", "CURRDISCOUNTTOTAL1",
                                   "DISCOUNTTOTALOUTVAT", "DISCOUNTCURRTOTAL"})
            row->remove(column);
}

/// An open order of ten pens, of the customer or from the supplier, stored before the document that takes three of
/// them.
int openOrderOfPens(int kind, int account) {
    DocumentDraft order = drafts::draftOf(kind, account, {{firm::Pen, 10, 10}});
    order.header["STATUS"] = 2;
    order.lines[0]["STATUS"] = 2;
    return saveDocument(order).id;
}

int orderOfPens() { return openOrderOfPens(kind::SalesOrder, firm::Customer); }

int purchaseOrderOfPens() { return openOrderOfPens(kind::PurchaseOrder, firm::Supplier); }

/// A purchase dispatch of three pens from the supplier, saved on its screen.
int purchaseDispatchOfPens() { return issue(202, "320.001", {{"KALEM", 3}})["RECEIPTID"].AsInteger(); }

/// Return dispatches take back what their dispatches delivered, and the pen follows lots: ten pens entered in lot L5,
/// of which a dispatch by code sends three to the customer, of the open order of ten. The dispatch's key.
int dispatchOfPensInALot() {
    CompanyTest::setSwitch("YESNO_IADEIRSSIPARISDUZELT_120");
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID = :ID", firm::Pen);
    DocumentDraft entry = drafts::draftOf(302, 0, {{firm::Pen, 10, 6}});
    entry.lots = {{{"ROOTRECEIPTITEMNO", 1}, {"ENTRYEXIT", 1}, {"LOTNO", "L5"}, {"QUANTITY", 10}}};
    saveDocument(entry);
    const int ordered = orderOfPens();
    DocumentDraft sent = drafts::draftOf(kind::SalesDispatch, firm::Customer, {{firm::Pen, 3, 10}});
    sent.links = {{"ORDERSTRANS", {firstLineTaken(3, {{"RECEIPTID", ordered}})}}};
    sent.lots = {{{"ROOTRECEIPTITEMNO", 1},
                  {"ENTRYEXIT", 2},
                  {"STOCKLOTSID", db().scalar("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTNO = 'L5'")},
                  {"QUANTITY", 3}}};
    return saveDocument(sent).id;
}

/// The return of that dispatch, whose line its screen takes over, though it names no card kind: the take-over asks for
/// no lots.
CardDriver typedReturnOfTheDispatch(ScreenScript& script) {
    CardDriver back = draft(kind::SalesReturnDispatch, "120.001", {});
    script.whenShown("TfrmDeliverySelect",
                     [](Screen picker) { picker.clickCell("dbgSecilen", 0, "SEC").click("BtnTamam"); });
    back.chooseFromMenu("DBGDetail", "miIrsaliye");
    EXPECT_THAT(back.lines({"ACTIONCODE", "CARDNO", "QUANTITY"}), testing::ElementsAre("Stok|KALEM|3"));
    return back;
}

/// A writer that gives of each line the columns that were typed in it, or that the take-over of its source copied, as
/// the typed document stored them, and what `besides` says.
std::function<void(DocumentDraft&, int)> givingOfItsLines(QStringList columns,
                                                          std::function<void(DocumentDraft&, int)> besides = {}) {
    return [columns = std::move(columns), besides = std::move(besides)](DocumentDraft& draft, int typed) {
        const DocumentDraft stored = loadDraft(draft.kind, typed);
        for (size_t place = 0; place < draft.lines.size() && place < stored.lines.size(); ++place)
            for (const QString& column : columns)
                draft.lines[place].set(column, stored.lines[place][column]);
        if (besides)
            besides(draft, typed);
    };
}

/// A writer that gives each line the value in the column, as it stands.
std::function<void(DocumentDraft&, int)> givingEachLine(const char* column, Value value,
                                                        std::function<void(DocumentDraft&, int)> besides = {}) {
    return [column, value = std::move(value), besides = std::move(besides)](DocumentDraft& draft, int typed) {
        for (Record& line : draft.lines)
            line.set(column, value);
        if (besides)
            besides(draft, typed);
    };
}

/// A writer that gives the return its lines and their dispatch links alone: no lots, no marks, no order links.
void returnOfItsLinesAlone(DocumentDraft& draft, int) {
    draft.header.remove("GLBALERTID");
    for (Record& line : draft.lines)
        line.remove("GLBALERTID");
    draft.lots.clear();
    std::erase_if(draft.links, [](const TableRows& links) { return links.table == "ORDERSTRANS"; });
}

/// A dispatch of three pens that go in three blue crates.
CardDriver typedDispatchInCrates(ScreenScript&) {
    CardDriver dispatch = draft(kind::SalesDispatch, "120.001", {{"KALEM", 3}});
    auto& crates = dispatch.card().get<DataSet>("tmpPStrongBoxTrans");
    crates.append({{"PSTRONGBOXID", 5}, {"QUANTITY", 3}, {"DESCRIPTION", "mavi"}});
    return dispatch;
}

/// A writer that gives each crate and how many, and no more; and a row of no crate, which the crates' window leaves
/// out.
void cratesAlone(DocumentDraft& draft, int) {
    for (TableRows& links : draft.links) {
        if (links.table != "PSTRONGBOXTRANS")
            continue;
        links.ownKey.clear();
        for (Record& crate : links.rows)
            for (const char* column : {"ACTID", "ENTRYEXIT", "PSTRONGBOXTRANSID"})
                crate.remove(column);
        links.rows.push_back({{"PSTRONGBOXID", 0}, {"QUANTITY", 1}});
    }
}

/// Three pens typed on the screen of the kind before the pen came to follow lots, which its save then finds: they go
/// without lots, and the line and the header are marked "lots differ".
std::function<CardDriver(ScreenScript&)> typedBeforeThePenFollowedLots(int kind, const char* account) {
    return [kind, account](ScreenScript&) {
        CardDriver document = draft(kind, account, {{"KALEM", 3}});
        db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID = :ID", firm::Pen);
        return document;
    };
}

/// A writer that knows nothing of the mark of lots that differ.
void withoutTheLotsMark(DocumentDraft& draft, int) {
    draft.header.remove("GLBALERTID");
    for (Record& line : draft.lines)
        line.remove("GLBALERTID");
}

/// A project of the firm.
int aProject() {
    CompanyTest::insert("PROJECT", {{"PROJECTID", 5}, {"PROJECTNO", "P-1"}, {"PROJECTNAME", "Fuar"}});
    return 0;
}

/// Invoices have a transaction code to choose.
int aTransactionCode() {
    CompanyTest::insert("GLBSPECDEF",
                        {{"ROOT", "VE_INVOICE"}, {"ROOTFIELD", "TRANSCODE"}, {"ITEMNO", 1}, {"CODE", "K-7"}});
    return 0;
}

/// The pen bears a special consumption tax of 10 % of its price, or of 0.25 a pen.
int penTaxedByRate() {
    db().execute("UPDATE STOCK SET TAXPRIVATE = 10 WHERE STOCKID = :ID", firm::Pen);
    return 0;
}

int penTaxedByTheUnit() {
    db().execute("UPDATE STOCK SET TAXPRIVATETOTAL = 0.25 WHERE STOCKID = :ID", firm::Pen);
    return 0;
}

/// A writer that names each line's stock by its code alone, as a staged line may, the last in small letters, which the
/// screen's line finds as well.
void stocksByTheirCodes(DocumentDraft& draft, int) {
    for (Record& line : draft.lines) {
        const QString code = db().scalar("SELECT STOCKNO FROM STOCK WHERE STOCKID = :ID", line["STOCKID"]).toString();
        line.set("STOCKNO", &line == &draft.lines.back() ? code.toLower() : code);
        line.remove("STOCKID");
    }
}

/// A sale of three lines typed on its screen, whose line of that place (from 0) is deleted before it is saved.
std::function<CardDriver(ScreenScript&)> typedWithALineDeleted(int place) {
    return [place](ScreenScript& script) {
        CardDriver sale = draft(101, "120.001", {{"KALEM", 3}, {"DEFTER", 2}, {"KALEM", 1, 12}});
        script.answer(Yes).to("silinsin");
        sale.clickCell("DBGDetail", place, "QUANTITY").press("Ctrl+Del");
        EXPECT_THAT(sale.lines({"CARDNO"}), testing::SizeIs(2));
        return sale;
    };
}

/// A second company of the database keeps stocks of the firm's codes.
int anotherCompanysStocksOfTheSameCodes() {
    CompanyTest::insert("COMPANY", {{"COMPANYID", 90}, {"COMPANYTYPE", 1}, {"COMPANYNO", "IKINCI"}, {"STATUS", 2}});
    for (const auto& [key, code] : {std::pair{901, "KALEM"}, {902, "DEFTER"}})
        CompanyTest::insert("STOCK", {{"COMPANYID", 90},
                                      {"STOCKID", key},
                                      {"STOCKNO", code},
                                      {"STOCKNAME", "İkinci şirketin"},
                                      {"STOCKTYPE", 900},
                                      {"STATUS", 2}});
    return 0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScreenAndDraft,
    testing::Values(
        SameDocument{"SaleOfGoods", 101, "120.001", {{"KALEM", 3}, {"DEFTER", 2, 22.5}}},
        // three at 3.335 are 10.005, half a kuruş
        SameDocument{"SaleAtHalfAKurus", 101, "120.001", {{"KALEM", 3, 3.335}}},
        SameDocument{"SaleOfAnAsset", 101, "120.001", {{"KALEM", 1, 10}}, {asset}},
        SameDocument{"SaleWithAnIncome", 101, "120.001", {{"KALEM", 3}}, {income}},
        SameDocument{.name = "PurchaseWithDiscountsGivenAsRates",
                     .kind = 201,
                     .account = "320.001",
                     .goods = {{"KALEM", 10, 6, {{"DISCOUNT1", "10"}}}, {"DEFTER", 3, 15, {{"DISCOUNT1", "5"}}}},
                     .besides = discountRatesAlone,
                     .header = typedHeader({{"DISCOUNT1", "2"}})},
        ofPensTakenOver("DispatchOfAnOrder", 102, "120.001", 3, orderOfPens, "tmpOrdersTrans"),
        ofPensTakenOver("InvoiceOfAnOrder", 101, "120.001", 3, orderOfPens, "tmpOrdersTrans"),
        ofPensTakenOver("PurchaseDispatchOfAnOrder", 202, "320.001", 3, purchaseOrderOfPens, "tmpOrdersTrans"),
        ofPensTakenOver("PurchaseOfADispatch", 201, "320.001", 3, purchaseDispatchOfPens, "tmpDeliveryTrans"),
        SameDocument{.name = "SaleFromATextFile",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}, {"DEFTER", 2, 22.5}},
                     .origin = DraftOrigin::TextFile,
                     .besides = moneyAsTheFileGivesIt,
                     // a file that names its document type and warehouse: a text file's document takes nothing of
                     // a type, and one of none is numbered by the kind
                     .givenHeader = {"RECEIPTTYPE", "DEPOTID"}},

        SameDocument{.name = "SalesOffer",
                     .kind = kind::SalesOffer,
                     .account = "120.001",
                     .goods = {{"KALEM", 3, 10}, {"DEFTER", 1}},
                     .form = "frmTeklifler"},
        SameDocument{.name = "PurchaseOffer",
                     .kind = kind::PurchaseOffer,
                     .account = "320.001",
                     .goods = {{"KALEM", 3, 5}},
                     .form = "frmTeklifler"},
        SameDocument{.name = "BankExpenseReceipt",
                     .kind = kind::BankExpense,
                     .account = "",
                     .goods = {{"770.001", 1, 15}},
                     .header = typedHeader({{"BANKNO", "102.001"}})},
        SameDocument{"PurchaseWithAnExpense", 201, "320.001", {{"KALEM", 50}, {"KAGIT", 4, 25}}, {expense}},
        SameDocument{
            "PurchaseWithAnExpenseOfNothing", 201, "320.001", {{"KALEM", 5}, {"KAGIT", 4, 25}}, {expenseOfNothing}},
        SameDocument{"PurchaseOfAnAsset", 201, "320.001", {{"KALEM", 1, 10}}, {asset}},
        SameDocument{"SalesDispatch", 102, "120.001", {{"KALEM", 3}}},
        SameDocument{"PurchaseDispatch", 202, "320.001", {{"KALEM", 3}}},
        SameDocument{"SalesOrder", 103, "120.001", {{"KALEM", 3}}},
        SameDocument{"PurchaseOrder", 203, "320.001", {{"KALEM", 3}}},
        SameDocument{.name = "SalesOrderThatReserves",
                     .kind = kind::SalesOrder,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .sources = ordersReserveStock,
                     .form = "frmOrders"},
        SameDocument{.name = "PurchaseOrderOfAnOffer",
                     .kind = kind::PurchaseOrder,
                     .account = "320.001",
                     .goods = {{"KALEM", 3}},
                     .sources = competingOffersOfPens,
                     .taken = {{"tmpTeklifTrans", firstLineTaken(3)}},
                     .form = "frmOrders"},
        SameDocument{"SalesReturn", 104, "120.001", {{"KALEM", 2}}},
        SameDocument{"PurchaseReturn", 204, "320.001", {{"KALEM", 2}}},
        SameDocument{"SalesReturnDispatch", 120, "120.001", {{"KALEM", 2}}},
        SameDocument{.name = "ProducerReceiptOfThreeLines",
                     .kind = kind::ProducerReceipt,
                     .account = "320.001",
                     .goods = {{"KAGIT", 100, 10}, {"KALEM", 3, 0.35}, {"DEFTER", 1, 0.5}},
                     .sources = producerDeductions,
                     .besides = linesWithoutTheirDeductions},
        SameDocument{"StockEntry", 302, "", {{"KALEM", 3}}}, SameDocument{"StockExit", 303, "", {{"KALEM", 3}}},
        SameDocument{.name = "ExpenseReceipt", .kind = 803, .account = "320.001", .goods = {{"770.001", 2, 50}}},
        SameDocument{.name = "ExpenseReceiptOfACardKeptInDollars",
                     .kind = 803,
                     .account = "320.001",
                     .goods = {{"770.001", 2, 50}},
                     .sources = cardsKeptInDollars},
        SameDocument{.name = "SaleWithAnIncomeLineOfACardKeptInDollars",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .others = {{{"ACTIONCODE", "Gelir"}, {"CARDNO", "602.001"}, {"QUANTITY", "1"}, {"PRICE", "300"}}},
                     .sources = cardsKeptInDollars},
        SameDocument{.name = "FreightCarriedOntoAPurchase",
                     .kind = 803,
                     .account = "320.001",
                     .goods = {{"770.001", 1, 100}},
                     .sources = purchaseOfPens,
                     .taken = {{"tmpInvoiceTrans", firstLineTaken(10, {{"QUANTITYTRANS", 100}})}},
                     .takenUnasked = true},
        SameDocument{.name = "InstalmentSale",
                     .kind = 101,
                     .account = "",
                     .typed = typedInstalmentSale,
                     .besides = instalmentPlan,
                     .drawn = {{"CS", {"CSNO"}}, {"CSTRANS", {"ITEMNO"}}, {"INVOICEPAYMENTCS", {"ITEMNO"}}},
                     .givenHeader = {"RECEIPTTYPE", "PAYMENTTYPE", "CASHID"},
                     .withdrawnFrom = 112},
        retailSlip("RetailSlipInCash", "frmSatisFisi_101", 105, 5001, inCash),
        retailSlip("RetailSlipWithPoints", "frmSatisFisi_101", 105, 5001, withPoints),
        SameDocument{.name = "RetailSlipWhereVouchersFollowSales",
                     .kind = 101,
                     .account = "",
                     .goods = {{"KALEM", 10}},
                     .slipForm = "frmSatisFisi_101",
                     .slipCode = 105,
                     .payment = 5001,
                     .pays = inCash,
                     .sources = vouchersFollowSales,
                     .givenHeader = {"RECEIPTTYPE", "DEPOTID"}},
        retailSlip("RetailSlipByTwoCards", "frmSatisFisi_101", 105, 5001, byTwoCards, true),
        retailSlip("CustomersRetailSlipOnAccount", "frmSatisFisiOzel_101", 125, 5000),
        ofPensTakenOver("DispatchOfAProductionDelivery", 102, "120.001", 3, deliveryOfPens, "tmpPDeliveryTrans",
                        {{"RECEIPTID", 5}}),
        ofPensTakenOver("PurchaseDispatchOfARequest", 202, "320.001", 3, requestOfPens, "tmpTalepTrans",
                        {{"RECEIPTID", 9}}),
        ofPensTakenOver("InvoiceOfADispatch", 101, "120.001", 3, dispatchOfPens, "tmpDeliveryTrans"),
        ofPensTakenOver("ReturnOfAnInvoiceLine", 104, "120.001", 2, saleOfPens, "tmpInvoiceTrans"),
        SameDocument{.name = "StockExitFromAShelf",
                     .kind = 303,
                     .account = "",
                     .goods = {{"KALEM", 3}},
                     .placed = takenOffAShelf},
        SameDocument{.name = "WarehouseTransfer",
                     .kind = kind::StockTransfer,
                     .account = "",
                     .typed = typedTransfer,
                     .givenHeader = {"DEPOTIDEXIT", "DEPOTIDENTRY"}},
        SameDocument{.name = "MaterialRequest",
                     .kind = 315,
                     .account = "",
                     .typed = typedMaterialRequest,
                     .besides = givingOfItsLines({"DEPOTID"})},
        SameDocument{.name = "PurchaseRequestApprovedWithoutItsApprover",
                     .kind = kind::PurchaseRequest,
                     .account = "",
                     .typed = typedApprovedRequest,
                     .besides = approvalWithoutApproverOrDate,
                     .freed = approvalTakenBack},
        SameDocument{
            .name = "StockToStock", .kind = 305, .account = "", .typed = typedStockToStock, .givenHeader = {"DEPOTID"}},
        SameDocument{.name = "EProducerReceipt",
                     .kind = kind::ProducerReceipt,
                     .account = "320.001",
                     .goods = {{"KAGIT", 10, 10}},
                     .sources = eProducerReceipts,
                     .besides = leavesTheDocumentNumber},
        SameDocument{.name = "PurchaseIntoTheHeadersWarehouse",
                     .kind = 201,
                     .account = "320.001",
                     .goods = {{"KALEM", 3, 10}},
                     .besides = linesNamingNoWarehouse,
                     .header = typedHeader({{"DEPOTID", "Şube Depo"}})},
        SameDocument{.name = "PurchaseDearerThanItsContract",
                     .kind = 201,
                     .account = "320.001",
                     .goods = {{"KALEM", 3, 12.5}, {"DEFTER", 1, 30}},
                     .sources = pensContractedAt10,
                     .besides = draftedWithoutPriceDifferences},
        SameDocument{.name = "SaleWithoutItsCurrency",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .besides = draftedWithoutCurrency},
        SameDocument{.name = "PurchaseInDollarsWithoutItsRate",
                     .kind = 201,
                     .account = "320.001",
                     .goods = {{"KALEM", 3, 10}},
                     .besides = draftedWithoutRate,
                     .header = typedHeader({{"CURRCODE", "USD"}})},
        SameDocument{.name = "SaleWithoutItsDueDate",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .sources = customerPaysIn30Days,
                     .besides = draftedWithoutDueDate},
        SameDocument{.name = "SaleWithAPlanRowOfAnotherAmount",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .besides = planRowOfAnotherAmount},
        SameDocument{.name = "SaleWhosePlanNamesItsKey",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .besides = planLeftToTheSave,
                     .header = describedWithItsVatDueApart},
        SameDocument{.name = "ExpenseReceiptWhosePlanNamesItsKey",
                     .kind = 803,
                     .account = "320.001",
                     .goods = {{"770.001", 2, 50}},
                     .besides = planLeftToTheSave,
                     .header = describedWithItsVatDueApart},
        SameDocument{.name = "SalePaidAtOnceWithPoints",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .besides = planLeftToTheSave,
                     .header = typedHeader({{"PAYMENTTYPE", "Kapalı"}, {"CASHNO", "100.001"}, {"BONUS", "20"}}),
                     .givenHeader = {"CASHID"},
                     .earnsPoints = true},
        SameDocument{.name = "SaleWithoutAWarehouse",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .besides = draftedWithoutWarehouse},
        SameDocument{.name = "ReturnDispatchOfAnOrdersLot",
                     .kind = kind::SalesReturnDispatch,
                     .account = "120.001",
                     .sources = dispatchOfPensInALot,
                     .typed = typedReturnOfTheDispatch,
                     // what the take-over copies of the dispatch's line
                     .besides = givingOfItsLines({"DESCRIPTION", "UNITID", "STOCKPRICETYPEID"}, returnOfItsLinesAlone),
                     .askedOnDelete = "İrsaliyeden Gelen Satırlar var"},
        SameDocument{.name = "DispatchInCrates",
                     .kind = kind::SalesDispatch,
                     .account = "120.001",
                     .typed = typedDispatchInCrates,
                     .besides = cratesAlone},
        SameDocument{.name = "PurchaseOfAStockThatFollowsLotsWithoutThem",
                     .kind = 201,
                     .account = "320.001",
                     .typed = typedBeforeThePenFollowedLots(201, "320.001"),
                     .besides = withoutTheLotsMark},
        SameDocument{.name = "SaleOfAStockThatFollowsLotsWithoutThem",
                     .kind = 101,
                     .account = "120.001",
                     .typed = typedBeforeThePenFollowedLots(101, "120.001"),
                     .besides = withoutTheLotsMark},
        SameDocument{.name = "PurchaseOfStocksGivenByTheirCodes",
                     .kind = 201,
                     .account = "320.001",
                     .goods = {{"KALEM", 3}, {"DEFTER", 2}},
                     .besides = stocksByTheirCodes},
        SameDocument{.name = "SaleOfAMiddleLineDeletedBeforeItsSave",
                     .kind = 101,
                     .account = "120.001",
                     .typed = typedWithALineDeleted(1)},
        SameDocument{.name = "SaleOfALastLineDeletedBeforeItsSave",
                     .kind = 101,
                     .account = "120.001",
                     .typed = typedWithALineDeleted(2)},
        SameDocument{.name = "PurchaseOfStocksGivenByCodesThatAnotherCompanyKeepsToo",
                     .kind = 201,
                     .account = "320.001",
                     .goods = {{"KALEM", 3}, {"DEFTER", 2}},
                     .sources = anotherCompanysStocksOfTheSameCodes,
                     .besides = stocksByTheirCodes},
        SameDocument{.name = "SaleOfAStockTaxedByRate",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 4, 10}},
                     .sources = penTaxedByRate},
        SameDocument{.name = "SaleOfAStockTaxedByTheUnit",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 4, 10}},
                     .sources = penTaxedByTheUnit},
        SameDocument{.name = "SaleOfATransactionCode",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}, {"DEFTER", 1}},
                     .sources = aTransactionCode,
                     .header = typedHeader({{"TRANSCODE", "K-7"}})},
        SameDocument{.name = "SaleOfAProject",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}},
                     .sources = aProject,
                     .header = typedHeader({{"PROJECTNO", "P-1"}})},
        // the whole rest of a source's line, which closes it
        ofPensTakenOver("DispatchOfAWholeOrder", 102, "120.001", 10, orderOfPens, "tmpOrdersTrans"),
        ofPensTakenOver("PurchaseDispatchOfAWholeRequest", 202, "320.001", 10, requestOfPens, "tmpTalepTrans",
                        {{"RECEIPTID", 9}}),
        ofPensTakenOver("ReturnOfAWholeInvoiceLine", 104, "120.001", 10, saleOfPens, "tmpInvoiceTrans"),
        // two lines of the same stock, at two prices
        SameDocument{"SaleOfTwoLinesOfTheSameStock", 101, "120.001", {{"KALEM", 3}, {"KALEM", 2, 12.5}}},
        SameDocument{"PurchaseOfTwoLinesOfTheSameStock", 201, "320.001", {{"KALEM", 3, 10}, {"KALEM", 2, 12.5}}},
        // a discount of the whole line, beside a line at its list price
        SameDocument{"SaleOfALineDiscountedToNothing",
                     101,
                     "120.001",
                     {{"KALEM", 3, 10, {{"DISCOUNT1", "100"}}}, {"DEFTER", 1}}},
        SameDocument{"PurchaseOfALineDiscountedToNothing",
                     201,
                     "320.001",
                     {{"KALEM", 3, 10, {{"DISCOUNT1", "100"}}}, {"DEFTER", 1, 16}},
                     {expense}},
        SameDocument{.name = "SaleWithTextsAtTheirWidth",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 2, {}, {{"DESCRIPTION", QString(150, 'y')}}}},
                     .besides = givingOfItsLines({"DESCRIPTION"}),
                     .header = typedHeader({{"DESCRIPTION", QString(100, 'x')}, {"DOCUMENTNO", QString(50, '7')}})},
        // a writer that gives a line's currency blank and its rate as 0, which the screen's line fills in, or its VAT
        // rate as 0, which the screen's line keeps where it is typed
        SameDocument{.name = "SaleOfLinesWhoseCurrencyIsGivenBlank",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3}, {"DEFTER", 1}},
                     .besides = givingEachLine("CURRCODE", QString(" "), givingEachLine("CURREXC", 0))},
        SameDocument{.name = "SaleOfALineOfNoVat",
                     .kind = 101,
                     .account = "120.001",
                     .goods = {{"KALEM", 3, 10, {{"VAT", "0"}}}, {"DEFTER", 1}},
                     .besides = givingOfItsLines({"VAT"})}),
    [](const testing::TestParamInfo<SameDocument>& info) { return std::string(info.param.name); });

const char* const planOffTheTotal = "Ödeme/Tahsilat Planı Toplamı ile Fiş Toplamına Eşit Değil.";
const char* const cardsWithoutHeadersCard =
    "K.Kart Tutar veya Pos Tutar'a değer girilmeden \rKredi Kartlarına kayıt girilmez. "
    "\rLütfen Kredi Kart kayıtlarını siliniz.";

/// A draft that code saves as its screen would, holding what that screen refuses where it is typed or saved.
struct RefusedDraft {
    const char* name;
    int kind;
    std::function<void(DocumentDraft&)> holds;
    const char* refusal;
};

/// The draft takes the pen of a dispatch of three pens that another invoice has taken already.
void invoicedDispatch(DocumentDraft& draft) {
    DocumentDraft dispatch = drafts::draftOf(102, firm::Customer, {{firm::Pen, 3, 10}});
    const int dispatched = saveDocument(dispatch).id;
    const TableRows link{"DELIVERYTRANS", {firstLineTaken(3, {{"RECEIPTID", dispatched}})}};
    DocumentDraft invoice = drafts::draftOf(101, firm::Customer, {{firm::Pen, 3, 10}});
    invoice.links.push_back(link);
    saveDocument(invoice);
    draft.lines.resize(1);
    draft.lines[0]["QUANTITY"] = 3;
    draft.links.push_back(link);
}

/// A collection of 50 from the customer into the cash box, in place of the draft.
DocumentDraft cashCollection() {
    DocumentDraft draft{.kind = 707, .origin = DraftOrigin::Import};
    draft.header = {{"TRANSDATE", ServerDate()},
                    {"CASHID", firm::CashBox},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1},
                    {"TOTAL", 50},
                    {"CURRTOTAL", 50}};
    draft.lines = {{{"ACTID", firm::Customer},
                    {"TOTAL", 50},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1},
                    {"CURRTOTAL", 50}}};
    return draft;
}

/// An income or expense receipt of one line of rent, paid at once from its header, in place of the draft; its header
/// names no cash box or bank.
DocumentDraft itemisedReceipt(int kind) {
    DocumentDraft draft{.kind = kind, .origin = DraftOrigin::Import};
    draft.header = {{"TRANSDATE", ServerDate()},         {"TRANSCODE", ItemisedReceiptCode},
                    {"RECEIPTTYPE", firm::typeOf(kind)}, {"PAYMENTTYPE", 5001},
                    {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1}};
    draft.lines = {{{"EXPREVID", firm::Rent},
                    {"QUANTITY", 1},
                    {"PRICE", 10},
                    {"VAT", 20},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1}}};
    return draft;
}

/// Two pens and a notebook from the main warehouse to the branch's, which an import saves, of the firm's type.
DocumentDraft transferOfPensAndANotebook() {
    DocumentDraft draft{.kind = kind::StockTransfer, .origin = DraftOrigin::Import};
    draft.header = {{"TRANSDATE", ServerDate()},
                    {"RECEIPTTYPE", firm::typeOf(kind::StockTransfer)},
                    {"DEPOTIDEXIT", firm::MainDepot},
                    {"DEPOTIDENTRY", firm::BranchDepot}};
    for (const auto& [stock, quantity] : {std::pair{firm::Pen, 2}, {firm::Notebook, 1}})
        draft.lines.push_back({{"STOCKID", stock},
                               {"QUANTITY", quantity},
                               {"DEPOTIDEXIT", firm::MainDepot},
                               {"DEPOTIDENTRY", firm::BranchDepot}});
    return draft;
}

/// A purchase request of the pen, in place of the draft, of these approvals (APPROVE2 to APPROVE).
DocumentDraft requestApproved(std::initializer_list<const char*> approvals) {
    DocumentDraft draft{.kind = kind::PurchaseRequest};
    draft.header = {{"TRANSDATE", ServerDate()},
                    {"STATUS", 2},
                    {"DEPOTIDREQ", firm::MainDepot},
                    {"CURRCODE", session().SystemDoviz},
                    {"CURREXC", 1}};
    for (const char* approval : approvals)
        draft.header[approval] = true;
    draft.lines = {drafts::lineOf(firm::Pen, 2, 10).set("STATUS", 2)};
    return draft;
}

/// The draft's plan: rows of the amounts, due today.
std::function<void(DocumentDraft&)> plannedAs(std::vector<double> amounts) {
    return [amounts](DocumentDraft& draft) {
        for (const double amount : amounts)
            draft.plan.push_back({{"TRANSDATE", ServerDate()}, {"TOTAL", amount}});
    };
}

/// The pen, then the desk, a fixed asset, on a line of each quantity.
std::function<void(DocumentDraft&)> fixedAssetOnLines(std::vector<double> quantities) {
    return [quantities](DocumentDraft& draft) {
        CompanyTest::insert(
            "FIXTURE",
            {{"FIXTUREID", 7}, {"FIXTURENO", "MASA"}, {"FIXTURENAME", "Masa"}, {"FIXTURETYPE", 117}, {"STATUS", 2}});
        draft.lines.resize(1);
        for (const double quantity : quantities)
            draft.lines.push_back({{"ACTIONCODE", "FIXTURE"},
                                   {"FIXTUREID", 7},
                                   {"QUANTITY", quantity},
                                   {"PRICE", 500},
                                   {"VAT", 20},
                                   {"CURRCODE", session().SystemDoviz},
                                   {"CURREXC", 1}});
    };
}

/// An order's plan of 20 against its total of 30.
void orderPlannedShort(DocumentDraft& draft) {
    draft.header["DELIVERYDATE"] = ServerDate();
    draft.rows.push_back({"DCPLANORDERS", {{{"ITEMNO", 1}, {"TRANSDATE", ServerDate()}, {"TOTAL", 20}}}, "ROOTID"});
}

/// Where the company asks every line of a sales dispatch for an order link: the draft's line of this place (from 0)
/// ships none, the other ships the pens of an order.
std::function<void(DocumentDraft&)> lineOfNoOrder(std::size_t unlinked) {
    return [unlinked](DocumentDraft& draft) {
        CompanyTest::setSwitch("YESNO_NOORDERSRECORD_102");
        DocumentDraft order =
            drafts::draftOf(kind::SalesOrder, firm::Customer, {{firm::Pen, 2, 10}, {firm::Notebook, 1, 5}});
        const int ordered = saveDocument(order).id;
        const int linked = unlinked == 0 ? 2 : 1;
        draft.links = {{"ORDERSTRANS",
                        {{{"RECEIPTID", ordered},
                          {"ITEMNO", linked},
                          {"ROOTRECEIPTITEMNO", linked},
                          {"QUANTITY", std::as_const(draft.lines[linked - 1])["QUANTITY"]}}}}};
    };
}

/// A sales dispatch of lines of a production's delivery plan, where the company asks for them to be matched to their
/// orders.
void productionPlansOfNoOrder(DocumentDraft& draft) {
    CompanyTest::setSwitch("YESNO_URETIMSEVKSIPESLE_102");
    draft.links = {{"PDELIVERYTRANS", {{{"RECEIPTID", 1}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}}}}};
}

/// The draft paid at once, its header given these columns besides.
std::function<void(DocumentDraft&)> paidAtOnce(std::vector<std::pair<QString, Value>> columns) {
    return [columns](DocumentDraft& draft) {
        draft.header["PAYMENTTYPE"] = 5001;
        for (const auto& [column, value] : columns)
            draft.header[column] = value;
    };
}

/// A further card payment of an invoice whose header has no card account.
void cardRowWithoutTheHeadersCard(DocumentDraft& draft) {
    draft.header.remove("BANKID");
    draft.rows.push_back({.table = "INVOICEPAYMENTBANK",
                          .rows = {{{"ITEMNO", 1}, {"BANKID", firm::PosBank}, {"PARTCOUNT", 1}, {"TOTAL", 10}}}});
}

/// The firm's document type of the draft's kind takes its lines, of stock or all of them (by the column), only as they
/// are chosen from other documents: the draft's pen is taken from a stored dispatch where `linked`.
std::function<void(DocumentDraft&)> linesOnlyFromSources(const char* column, bool pensLinked = false) {
    return [column, pensLinked](DocumentDraft& draft) {
        db().execute(QString("UPDATE DOCUMENTTYPE SET %1 = 1 WHERE DOCUMENTTYPEID = :ID").arg(column),
                     firm::typeOf(draft.kind));
        if (!pensLinked)
            return;
        DocumentDraft dispatch = drafts::draftOf(102, firm::Customer, {{firm::Pen, 2, 10}});
        draft.lines[0]["ITEMNO"] = 1;
        draft.links = {{"DELIVERYTRANS", {firstLineTaken(2, {{"RECEIPTID", saveDocument(dispatch).id}})}}};
    };
}

/// The firm's document type of the kind, added where the firm has none, says yes in the column: it takes its lines
/// only from other documents (NOTRANSRECORD, NOTRANSNORECORD, as the kind's screen reads them), it carries the lots
/// onto the header's account (LOTACTTRANS).
void typeSays(int kind, const char* column) {
    if (CompanyTest::count("DOCUMENTTYPE", QString("DOCUMENTTYPEID = %1").arg(firm::typeOf(kind))) == 0)
        TradingTest::addDefaultDocumentType(kind, QString::number(kind));
    db().execute(QString("UPDATE DOCUMENTTYPE SET %1 = 1 WHERE DOCUMENTTYPEID = :ID").arg(column), firm::typeOf(kind));
}

/// In place of the draft, a purchase request of the pen and the notebook that an import saves, of the firm's type,
/// which takes every line from other documents; the lines of these places (from 0) name the production order line
/// that they ask for.
std::function<void(DocumentDraft&)> requestOfLinesFromSources(std::vector<std::size_t> sourced) {
    return [sourced](DocumentDraft& draft) {
        typeSays(kind::PurchaseRequest, "NOTRANSNORECORD");
        draft = requestApproved({});
        draft.origin = DraftOrigin::Import;
        draft.header["RECEIPTTYPE"] = firm::typeOf(kind::PurchaseRequest);
        draft.lines.push_back(drafts::lineOf(firm::Notebook, 1, 5).set("STATUS", 2));
        for (const std::size_t place : sourced)
            draft.lines[place].set("ROOT", 8021).set("ROOTID", 1).set("ROOTRECEIPTITEMNO", 1);
    };
}

/// In place of the draft, a transfer of two pens and a notebook from the main warehouse to the branch's that an
/// import saves, of the firm's type, which takes the transfer's lines only from other documents; the lines of these
/// places (from 0) carry the line of a sales order of them.
std::function<void(DocumentDraft&)> transferOfLinesFromSources(std::vector<std::size_t> sourced) {
    return [sourced](DocumentDraft& draft) {
        typeSays(kind::StockTransfer, "NOTRANSRECORD");
        draft = transferOfPensAndANotebook();
        for (const std::size_t place : sourced) {
            DocumentDraft order = drafts::draftOf(kind::SalesOrder, firm::Customer,
                                                  {{std::as_const(draft.lines[place])["STOCKID"].toInt(), 2, 10}});
            draft.lines[place].set("ORDERSID", saveDocument(order).id).set("ORDERSITEMNO", 1);
        }
    };
}

/// The draft's line of this place (from 0) takes the pens of a stored transfer of two pens and a notebook to the
/// branch's warehouse; the other line is typed beside it.
std::function<void(DocumentDraft&)> lineBesideATransfer(std::size_t linked) {
    return [linked](DocumentDraft& draft) {
        DocumentDraft transfer = transferOfPensAndANotebook();
        const int transferred = saveDocument(transfer).id;
        draft.lines[linked]["ITEMNO"] = int(linked) + 1;
        draft.links = {{"STOCKTRANSRECTRANS",
                        {{{"RECEIPTID", transferred},
                          {"ITEMNO", 1},
                          {"ROOTRECEIPTITEMNO", int(linked) + 1},
                          {"QUANTITY", std::as_const(draft.lines[linked])["QUANTITY"]}}}}};
    };
}

/// The lines of these places (from 0) in lira, priced 5 and in their currency 5.01.
std::function<void(DocumentDraft&)> liraLinesOfTwoPrices(std::vector<std::size_t> places) {
    return [places](DocumentDraft& draft) {
        for (const std::size_t place : places)
            draft.lines[place].set("CURRCODE", "TL").set("CURREXC", 1).set("PRICE", 5).set("CURRPRICE", 5.01);
    };
}

class RefusedAsOnItsScreen : public TradingTest, public testing::WithParamInterface<RefusedDraft> {};

TEST_P(RefusedAsOnItsScreen, WithItsWordsAndNothingStored) {
    const RefusedDraft& refused = GetParam();
    const int account = refused.kind == 201 ? firm::Supplier : firm::Customer;
    DocumentDraft draft = drafts::draftOf(refused.kind, account, {{firm::Pen, 2, 10}, {firm::Notebook, 1, 5}});
    draft.origin = DraftOrigin::Import;
    refused.holds(draft);
    const QStringList before = savedDocumentRows();
    try {
        saveDocument(draft);
        ADD_FAILURE() << "saved";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.message(), refused.refusal);
    }
    expectSameRows(before, savedDocumentRows());
}

INSTANTIATE_TEST_SUITE_P(
    Drafts, RefusedAsOnItsScreen,
    testing::Values(
        RefusedDraft{"AHeadersTextPastItsWidth", 101,
                     [](DocumentDraft& draft) { draft.header["DESCRIPTION"] = QString(101, 'x'); },
                     "DESCRIPTION en çok 100 karakter olabilir."},
        RefusedDraft{"ADocumentNumberPastItsWidth", 201,
                     [](DocumentDraft& draft) { draft.header["DOCUMENTNO"] = QString(51, '7'); },
                     "DOCUMENTNO en çok 50 karakter olabilir."},
        RefusedDraft{"ALastLinesTextPastItsWidth", 101,
                     [](DocumentDraft& draft) { draft.lines[1]["DESCRIPTION"] = QString(150, 'y') + "ğ"; },
                     "2. satırın DESCRIPTION en çok 150 karakter olabilir."},
        RefusedDraft{
            "ADocumentNumberPastTheWidthOfItsAssetsCard", 101,
            [](DocumentDraft& draft) {
                CompanyTest::insert("FIXTURE", {{"FIXTUREID", 7},
                                                {"FIXTURENO", "MASA"},
                                                {"FIXTURENAME", "Masa"},
                                                {"FIXTURETYPE", 117},
                                                {"STATUS", 2}});
                draft.header["DOCUMENTNO"] = QString(31, '7');
                draft.lines[1] = {
                    {"ACTIONCODE", "FIXTURE"},           {"FIXTUREID", 7}, {"QUANTITY", 1}, {"PRICE", 500}, {"VAT", 20},
                    {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1}};
            },
            "Demirbaş kartının Satış Belge No alanına yazılacak Evrak No en çok 30 karakter olabilir."},
        RefusedDraft{"AFixedAssetOfMoreThanOnePiece", 101, fixedAssetOnLines({3}),
                     "Demirbaş amortisman hesabı yapılabilmesi için \r"
                     "Miktarı 1 adetten fazla olanları yeni satır olarak eklemelisiniz!"},
        RefusedDraft{"AFixedAssetOnTwoLines", 101, fixedAssetOnLines({1, 1}), "'Masa' Eklenmiş."},
        RefusedDraft{"ALotNumberPastItsWidth", 201,
                     [](DocumentDraft& draft) {
                         draft.lots = {{{"ROOTRECEIPTITEMNO", 2}, {"LOTNO", QString(31, 'L')}, {"ENTRYEXIT", 1}}};
                     },
                     "2. satırın LOTNO en çok 30 karakter olabilir."},
        RefusedDraft{"ASerialNumberPastItsWidth", 201,
                     [](DocumentDraft& draft) {
                         draft.serials = {{{"ROOTRECEIPTITEMNO", 1}, {"SERIESNO", QString(31, 'S')}, {"ENTRYEXIT", 1}}};
                     },
                     "1. satırın SERIESNO en çok 30 karakter olabilir."},
        RefusedDraft{"ASerialNumberTypedTwice", 201,
                     [](DocumentDraft& draft) {
                         const Record serial{{"ROOTRECEIPTITEMNO", 1}, {"SERIESNO", "S-1"}, {"ENTRYEXIT", 1}};
                         draft.serials = {serial, serial};
                     },
                     "Seri No Seri eklenmiş: S-1"},
        RefusedDraft{
            "ExitLotsShortOfTheirLine", 101,
            [](DocumentDraft& draft) {
                CompanyTest::insert("STOCKLOTS", {{"STOCKLOTSID", 901}, {"STOCKID", firm::Notebook}, {"LOTNO", "L-9"}});
                draft.lots = {{{"ROOTRECEIPTITEMNO", 2}, {"STOCKLOTSID", 901}, {"QUANTITY", 0.5}, {"ENTRYEXIT", 2}}};
            },
            "2 Sıradaki 'DEFTER' Nolu Stoğun Lot Miktarı Eksik  Çıkılan Miktar : 1 Lot Miktar : 0,5"},
        RefusedDraft{"ALineOfNoQuantity", 101, [](DocumentDraft& draft) { draft.lines[1]["QUANTITY"] = 0; },
                     "Satır Miktar 0 Olamaz"},
        RefusedDraft{"ALineThatGivesNoQuantity", 201, [](DocumentDraft& draft) { draft.lines[0].remove("QUANTITY"); },
                     "Satır Miktar 0 Olamaz"},
        RefusedDraft{"ALastLineOfAStockCodeThatNamesNoStock", 201,
                     [](DocumentDraft& draft) {
                         draft.lines[1].remove("STOCKID");
                         draft.lines[1]["STOCKNO"] = "YOK-1";
                     },
                     "Tanımlı Kayıt Bulunamadı.\rSatır No : 2  Stok No : YOK-1"},
        RefusedDraft{
            "ALastLineOfACodePastItsColumnsWidthWhoseFirstCharactersNameAStock", 201,
            [](DocumentDraft& draft) {
                db().execute("UPDATE STOCK SET STOCKNO = :NO WHERE STOCKID = :ID", QString(50, 'D'), firm::Notebook);
                draft.lines[1].remove("STOCKID");
                draft.lines[1]["STOCKNO"] = QString(51, 'D');
            },
            "Tanımlı Kayıt Bulunamadı.\rSatır No : 2  Stok No : DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD"},
        RefusedDraft{"ALineOfTheCodeOfAStockOutOfUse", 201,
                     [](DocumentDraft& draft) {
                         db().execute("UPDATE STOCK SET STATUS = 3 WHERE STOCKID = :ID", firm::Notebook);
                         draft.lines[1].remove("STOCKID");
                         draft.lines[1]["STOCKNO"] = "DEFTER";
                     },
                     "Tanımlı Kayıt Bulunamadı.\rSatır No : 2  Stok No : DEFTER"},
        RefusedDraft{"AnInvoiceOfADispatchInvoicedAlready", 101, invoicedDispatch,
                     "İlgili İrsaliyeye ait fatura oluşturulmuş!\rLütfen Başka bir irsaliye seçiniz!"},
        RefusedDraft{"AStockLineOfNoSourceOnATypeOfStockLinesFromSources", 101, linesOnlyFromSources("NOTRANSRECORD"),
                     "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"ALastStockLineOfNoSourceOnATypeOfStockLinesFromSources", 101,
                     linesOnlyFromSources("NOTRANSRECORD", true),
                     "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"AStockLineTakenFromNoDocumentOnATypeOfStockLinesFromSources", 101,
                     [](DocumentDraft& draft) {
                         linesOnlyFromSources("NOTRANSRECORD", true)(draft);
                         draft.lines[1]["ITEMNO"] = 2;
                         draft.links[0].rows.push_back(
                             {{"RECEIPTID", 0}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 2}, {"QUANTITY", 1}});
                     },
                     "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"AnInvoicesLastLineBesideTheLinesOfATransfer", 101, lineBesideATransfer(0),
                     "Stok Transfer Fişinden Seçim Yapılmış, İlave Stok Seçemezsiniz"},
        RefusedDraft{"ADispatchsFirstLineBesideTheLinesOfATransfer", 102, lineBesideATransfer(1),
                     "Stok Transfer Fişinden Seçim Yapılmış, İlave Stok Seçemezsiniz"},
        RefusedDraft{"ALastLineInLiraOfTwoPrices", 101, liraLinesOfTwoPrices({1}),
                     "DEFTER Nolu stoğun doviz fiyatı TL oldğundan, Fiyat ve doviz fiyatı aynı olmalıdır"},
        RefusedDraft{"APurchasesLinesInLiraOfTwoPrices", 201, liraLinesOfTwoPrices({0, 1}),
                     "KALEM Nolu stoğun doviz fiyatı TL oldğundan, Fiyat ve doviz fiyatı aynı olmalıdır\n"
                     "DEFTER Nolu stoğun doviz fiyatı TL oldğundan, Fiyat ve doviz fiyatı aynı olmalıdır"},
        RefusedDraft{"ADispatchsLastLineOfNoOrder", 102, lineOfNoOrder(1),
                     "Sipariş Seçimi Yapılmayan Kayıt Var. İşlem Yapamazsınız"},
        RefusedDraft{"ADispatchsFirstLineOfNoOrder", 102, lineOfNoOrder(0),
                     "Sipariş Seçimi Yapılmayan Kayıt Var. İşlem Yapamazsınız"},
        RefusedDraft{"ADispatchsFirstLineOfNoOrderAndItsLastOfAnotherQuantityThanItsOrderCloses", 102,
                     [](DocumentDraft& draft) {
                         lineOfNoOrder(0)(draft);
                         CompanyTest::setSwitch("YESNO_SIPARISSECIMMIKTAR_102");
                         draft.links[0].rows[0]["QUANTITY"] = 3;
                     },
                     "Sevk Miktar İle Kapatılan Sipariş Miktarları Farklı\rStok Adı : Çizgili Defter\rSevk Miktar 1:"
                     "\rKapatılan Miktar : 3"},
        RefusedDraft{"ADispatchOfProductionPlansMatchedToNoOrder", 102, productionPlansOfNoOrder,
                     "Sevk İşlemlerinden Seçim Yaptınız.Sipariş Eşleştirmeden İşlem Yapamazsınız."},
        RefusedDraft{"ASalesCardPaymentWithoutTheHeadersCard", 101, cardRowWithoutTheHeadersCard,
                     cardsWithoutHeadersCard},
        RefusedDraft{"APurchasesCardPaymentWithoutTheHeadersCard", 201, cardRowWithoutTheHeadersCard,
                     cardsWithoutHeadersCard},
        RefusedDraft{"ASalePaidAtOnceWithoutItsCashBox", 101, paidAtOnce({}), "Kasa Seçiniz"},
        // Its cards pay the whole of its 30: it needs no cash box, but their bank.
        RefusedDraft{"APurchasePaidAtOnceByCardWithoutItsBank", 201, paidAtOnce({{"BANKTOTAL", 30}}),
                     "Banka Seçmek Zorundasınız"},
        RefusedDraft{"ASaleWithoutItsCustomer", 101, [](DocumentDraft& draft) { draft.header["ACTID"] = Null; },
                     "Müşteri Ref. - [ACTID]   Alanını Boş Geçemezsiniz."},
        RefusedDraft{"ADispatchWithoutItsSupplier", 202, [](DocumentDraft& draft) { draft.header.remove("ACTID"); },
                     "Satıcı Ref. - [ACTID]   Alanını Boş Geçemezsiniz."},
        // Of a total of 30: a kuruş short, and rows that sum to it but are stored a kuruş above it.
        RefusedDraft{"APlanAKurusShortOfTheTotal", 101, plannedAs({20, 9.99}), planOffTheTotal},
        RefusedDraft{"APlanStoredAKurusAboveTheTotal", 201, plannedAs({10.005, 10.005, 9.99}), planOffTheTotal},
        RefusedDraft{"AnOrderPlannedShortOfItsTotal", 103, orderPlannedShort, planOffTheTotal},
        RefusedDraft{"ACashCollectionWithoutItsCashBox", 707,
                     [](DocumentDraft& draft) {
                         draft = cashCollection();
                         draft.header.remove("CASHID");
                     },
                     "Kasa Ref. - [CASHID]   Alanını Boş Geçemezsiniz."},
        RefusedDraft{"ACashCollectionFromNoAccount", 707,
                     [](DocumentDraft& draft) {
                         draft = cashCollection();
                         draft.lines[0]["ACTID"] = 0;
                     },
                     "Cari Ref. - [ACTID]   Alanını Boş Geçemezsiniz."},
        RefusedDraft{"ACashCollectionOfNoAmount", 707,
                     [](DocumentDraft& draft) {
                         draft = cashCollection();
                         draft.lines[0]["TOTAL"] = draft.lines[0]["CURRTOTAL"] = 0;
                     },
                     "Tutar - [TOTAL]   Alanını Boş Geçemezsiniz."},
        RefusedDraft{"ACashExpenseWithoutItsCashBox", kind::CashExpense,
                     [](DocumentDraft& draft) { draft = itemisedReceipt(kind::CashExpense); }, "Kasa Seçiniz"},
        RefusedDraft{"ABankIncomeWithoutItsBank", kind::BankIncome,
                     [](DocumentDraft& draft) { draft = itemisedReceipt(kind::BankIncome); }, "Banka Seçiniz"},
        RefusedDraft{"AReturnDispatchOfALotThatItsDispatchDidNotMove", kind::SalesReturnDispatch,
                     [](DocumentDraft&) {
                         CompanyTest::setSwitch("YESNO_IADEIRSSIPARISDUZELT_120");
                         db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID = :ID", firm::Pen);
                     },
                     "Lot Seçiniz\rSatır No\tMiktar\tLot Miktar\tStok Adı\r1\t2\t0\tKurşun Kalem"},
        RefusedDraft{"ARequestsFirstLineOfNoSourceOnATypeOfLinesFromSources", 322, requestOfLinesFromSources({1}),
                     "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"ARequestsLastLineOfNoSourceOnATypeOfLinesFromSources", 322, requestOfLinesFromSources({0}),
                     "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"ATransfersFirstLineOfNoSourceOnATypeOfLinesFromSources", kind::StockTransfer,
                     transferOfLinesFromSources({1}), "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"ATransfersLastLineOfNoSourceOnATypeOfLinesFromSources", kind::StockTransfer,
                     transferOfLinesFromSources({0}), "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz"},
        RefusedDraft{"ATransferOfTheAccountsLotsWithoutItsAccount", kind::StockTransfer,
                     [](DocumentDraft& draft) {
                         typeSays(kind::StockTransfer, "LOTACTTRANS");
                         draft = transferOfPensAndANotebook();
                     },
                     "Evrak türü cari transfer olduğundan Cari Seçiniz."},
        RefusedDraft{"ARequestsSecondApprovalBeforeItsFirst", 322,
                     [](DocumentDraft& draft) { draft = requestApproved({"APPROVE3"}); },
                     "Bağlı olduğunuz Departman Onay Mekanizması Aşamalı. Önceki Onay İşaretlenmemiş! \rAşama Sayısı : "
                     "0"},
        RefusedDraft{"ARequestsFirstApprovalTakenBackUnderItsSecond", 322,
                     [](DocumentDraft& draft) {
                         DocumentDraft approved = requestApproved({"APPROVE2", "APPROVE3"});
                         draft = loadDraft(kind::PurchaseRequest, saveDocument(approved).id);
                         draft.header["APPROVE2"] = false;
                     },
                     "Sonraki Onay İşaretlenmiş. \rBu Onayı Kaldıramazsınız!"}),
    [](const testing::TestParamInfo<RefusedDraft>& info) { return std::string(info.param.name); });

/// Of a document type that takes its lines only as they are chosen from other documents, a writer of code stores a
/// line of its own only where the type asks that of stock lines alone, and a change keeps the lines stored before.
class LinesFromSources : public TradingTest {};

TEST_F(LinesFromSources, AStoredLineStaysAndAnIncomeLineNeedsASourceOnlyWhereEveryLineDoes) {
    DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
    const int id = saveDocument(sale).id;
    const auto change = [id](bool addsIncome) {
        DocumentDraft change = loadDraft(101, id);
        change.origin = DraftOrigin::Import;
        change.header["DESCRIPTION"] = "değişti";
        if (addsIncome)
            change.lines.push_back({{"ACTIONCODE", "EXPREV"},
                                    {"EXPREVID", firm::Service},
                                    {"QUANTITY", 1},
                                    {"PRICE", 5},
                                    {"VAT", 20},
                                    {"CURRCODE", session().SystemDoviz},
                                    {"CURREXC", 1}});
        return change;
    };
    linesOnlyFromSources("NOTRANSRECORD")(sale);
    DocumentDraft withIncome = change(true);
    saveDocument(withIncome);
    EXPECT_EQ(count("INVOICEITEM"), 2);

    linesOnlyFromSources("NOTRANSNORECORD")(sale);
    DocumentDraft kept = change(false);
    saveDocument(kept);
    DocumentDraft withMoreIncome = change(true);
    try {
        saveDocument(withMoreIncome);
        ADD_FAILURE() << "an income line of no source saved";
    } catch (const SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz");
    }
    EXPECT_EQ(count("INVOICEITEM"), 2);
}

/// A purchase request's or a transfer's lines that name their sources are stored on a type that takes its lines from
/// other documents; so are lines of none where the type asks that only of what the kind's screen does not ask it of
/// (a request's stock lines, a transfer's every line).
TEST_F(LinesFromSources, ARequestsAndATransfersLinesOfTheirSourcesOrOfATypeThatTheirScreenDoesNotAsk) {
    struct Case {
        const char* name;
        std::function<void(DocumentDraft&)> draft;
        const char* otherColumn;
        const char* linesTable;
    };
    for (const Case& one :
         {Case{"request", requestOfLinesFromSources({0, 1}), "NOTRANSRECORD", "REQUESTITEM"},
          Case{"transfer", transferOfLinesFromSources({0, 1}), "NOTRANSNORECORD", "STOCKTRANSRECITEM"}}) {
        SCOPED_TRACE(one.name);
        DocumentDraft sourced;
        one.draft(sourced);
        const int id = saveDocument(sourced).id;
        EXPECT_EQ(count(one.linesTable, QString("RECEIPTID = %1").arg(id)), 2);

        db().execute("UPDATE DOCUMENTTYPE SET NOTRANSRECORD = 0, NOTRANSNORECORD = 0 WHERE DOCUMENTTYPEID = :ID",
                     sourced.header["RECEIPTTYPE"]);
        typeSays(sourced.kind, one.otherColumn);
        DocumentDraft ofNoSource = sourced;
        for (Record& line : ofNoSource.lines)
            for (const char* column : {"ROOT", "ROOTID", "ROOTRECEIPTITEMNO", "ORDERSID", "ORDERSITEMNO"})
                line.remove(column);
        const int typed = saveDocument(ofNoSource).id;
        EXPECT_EQ(count(one.linesTable, QString("RECEIPTID = %1").arg(typed)), 2);
    }
}

/// The transfer whose lines a document takes moved the goods already: an invoice of them that code saves moves
/// nothing, as its screen's does not.
TEST_F(LinesFromSources, AnInvoiceOfATransfersLinesMovesNothing) {
    DocumentDraft invoice = drafts::draftOf(101, firm::Customer, {{firm::Pen, 2, 10}, {firm::Notebook, 1, 5}});
    invoice.origin = DraftOrigin::Import;
    lineBesideATransfer(0)(invoice);
    invoice.lines[1]["ITEMNO"] = 2;
    invoice.links[0].rows.push_back({{"RECEIPTID", std::as_const(invoice.links[0].rows[0])["RECEIPTID"]},
                                     {"ITEMNO", 2},
                                     {"ROOTRECEIPTITEMNO", 2},
                                     {"QUANTITY", 1}});
    const int id = saveDocument(invoice).id;
    EXPECT_EQ(count("INVOICEITEM", QString("RECEIPTID = %1").arg(id)), 2);
    for (const char* movements : {"STOCKTRANS", "ACTTRANS"})
        EXPECT_EQ(count(movements, QString("ROOT = 101 AND ROOTID = %1").arg(id)), 0) << movements;
}

/// A sale that another screen made (a retail sale, an instalment sale, a restaurant's bill) changes only from its own
/// place, whoever else writes it; an instalment sale goes only from its own screen too.
class SalesOfTheirOwnPlace : public TradingTest {
protected:
    static int storedSale(int salesType) {
        DocumentDraft sale = drafts::draftOf(101, firm::Customer, {{firm::Pen, 1, 10}});
        const int id = saveDocument(sale).id;
        seedDocuments(
            [&] { db().execute("UPDATE INVOICE SET SALESTYPE = :TYPE WHERE RECEIPTID = :ID", salesType, id); });
        return id;
    }

    static QStringList stored(int id) {
        return rows("SELECT DESCRIPTION, TOTAL FROM INVOICE WHERE RECEIPTID = :ID", {id});
    }
};

TEST_F(SalesOfTheirOwnPlace, ChangeOnlyFromThere) {
    struct Place {
        int salesType;
        const char* refusal;
        int formCode;
        DraftOrigin origin;
    };
    for (const Place& place :
         {Place{1, "Perakende Satıştır. Buradan Değiştiremezsiniz", 105, DraftOrigin::Screen},
          Place{1, "Perakende Satıştır. Buradan Değiştiremezsiniz", 0, DraftOrigin::Register},
          Place{2, "Taksitli Satıştır. Buradan Değiştiremezsiniz", 112, DraftOrigin::Screen},
          Place{3, "Bu Fatura Restaurant Menüsünden Oluşmuştur. Değiştiremezsiniz", 0, DraftOrigin::Restaurant}}) {
        const int id = storedSale(place.salesType);
        const QStringList before = stored(id);
        for (const auto& [formCode, origin] : {std::pair{101, DraftOrigin::Screen}, {0, DraftOrigin::Import}}) {
            DocumentDraft change = loadDraft(101, id);
            change.formCode = formCode;
            change.origin = origin;
            change.header["DESCRIPTION"] = "değişti";
            try {
                saveDocument(change);
                ADD_FAILURE() << place.salesType << " changed by " << formCode;
            } catch (const SaveRefused& refused) {
                EXPECT_EQ(refused.message(), place.refusal);
            }
            EXPECT_EQ(stored(id), before);
        }
        DocumentDraft fromThere = loadDraft(101, id);
        fromThere.formCode = place.formCode;
        fromThere.origin = place.origin;
        fromThere.header["DESCRIPTION"] = "değişti";
        saveDocument(fromThere);
        EXPECT_THAT(stored(id), testing::ElementsAre("değişti|12.00")) << place.salesType << " from its place";
    }
}

TEST_F(SalesOfTheirOwnPlace, AnInstalmentSaleGoesOnlyFromItsScreenAndARetailSaleFromHereToo) {
    const int instalment = storedSale(2);
    for (const int formCode : {101, 0}) {
        try {
            withdrawDocument({.kind = 101, .id = instalment, .formCode = formCode});
            ADD_FAILURE() << "deleted by " << formCode;
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.message(), "Taksitli Satıştır. Buradan Silemezsiniz");
        }
    }
    EXPECT_EQ(count("INVOICE"), 1);
    withdrawDocument({.kind = 101, .id = instalment, .formCode = 112});
    EXPECT_EQ(count("INVOICE"), 0);

    withdrawDocument({.kind = 101, .id = storedSale(1), .formCode = 101});
    withdrawDocument({.kind = 101, .id = storedSale(3), .formCode = 0});
    EXPECT_EQ(count("INVOICE") + count("INVOICEITEM"), 0);
}

/// What the company asks of a dispatch's order links holds a dispatch that has them: each line linked, and the
/// lines of a delivery plan matched to their orders.
class OrderLinksOfADispatch : public TradingTest {};

TEST_F(OrderLinksOfADispatch, WhoseLinesShipTheirOrdersIsSaved) {
    DocumentDraft dispatch = drafts::draftOf(102, firm::Customer, {{firm::Pen, 2, 10}, {firm::Notebook, 1, 5}});
    dispatch.origin = DraftOrigin::Import;
    lineOfNoOrder(1)(dispatch);
    TableRows orders = dispatch.links[0];
    orders.rows.push_back(Record(orders.rows[0]).set("ITEMNO", 2).set("ROOTRECEIPTITEMNO", 2).set("QUANTITY", 1));
    productionPlansOfNoOrder(dispatch);
    dispatch.links.push_back(std::move(orders));
    saveDocument(dispatch);
    EXPECT_EQ(count("DELIVERY"), 1);
    EXPECT_THAT(rows("SELECT DQUANTITY, STATUS FROM ORDERSITEM ORDER BY ITEMNO"), testing::ElementsAre("2|3", "1|3"));
}

/// A cancelled purchase dispatch gives its orders back, whoever saves it: a new one and a change alike.
TEST_F(OrderLinksOfADispatch, CancelledOfPurchasesGivesItsOrdersBack) {
    DocumentDraft order = drafts::draftOf(kind::PurchaseOrder, firm::Supplier, {{firm::Pen, 5, 10}});
    const int ordered = saveDocument(order).id;
    const auto dispatchOf = [&](int status) {
        DocumentDraft dispatch = drafts::draftOf(kind::PurchaseDispatch, firm::Supplier, {{firm::Pen, 2, 10}});
        dispatch.origin = DraftOrigin::Import;
        dispatch.header["STATUS"] = status;
        dispatch.links = {
            {"ORDERSTRANS", {{{"RECEIPTID", ordered}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", 2}}}}};
        return dispatch;
    };
    const QString delivered = "SELECT DQUANTITY FROM ORDERSITEM WHERE RECEIPTID = :ID";
    DocumentDraft cancelled = dispatchOf(4);
    saveDocument(cancelled);
    EXPECT_EQ(count("ORDERSTRANS"), 0);
    EXPECT_THAT(rows(delivered, {ordered}), testing::ElementsAre("0"));

    DocumentDraft open = dispatchOf(2);
    const int id = saveDocument(open).id;
    EXPECT_THAT(rows(delivered, {ordered}), testing::ElementsAre("2"));
    DocumentDraft change = loadDraft(kind::PurchaseDispatch, id);
    change.header["STATUS"] = 4;
    saveDocument(change);
    EXPECT_EQ(count("ORDERSTRANS"), 0);
    EXPECT_THAT(rows(delivered, {ordered}), testing::ElementsAre("0"));
}

/// The dispatch of pens in a lot, and the lot.
class ReturnDispatchLots : public TradingTest {
protected:
    ReturnDispatchLots()
        : dispatch(dispatchOfPensInALot()),
          lot(db().scalar("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTNO = 'L5'").toInt()) {}

    /// Two of those pens back, on a return dispatch of these lots; its line marked as one whose lots differ where
    /// `marked`.
    int returned(std::vector<Record> lots, bool marked = false) {
        DocumentDraft back = drafts::draftOf(kind::SalesReturnDispatch, firm::Customer, {{firm::Pen, 2, 10}});
        back.origin = DraftOrigin::Import;
        if (marked)
            back.lines[0]["GLBALERTID"] = 1;
        back.links = {{"DELIVERYTRANS", {firstLineTaken(2, {{"RECEIPTID", dispatch}})}}};
        back.lots = std::move(lots);
        return saveDocument(back).id;
    }

    /// The marks of lots that differ of the return's line and of its header.
    static QStringList marksOf(int id) {
        return rows(
            "SELECT I.GLBALERTID, D.GLBALERTID FROM DELIVERYITEM I JOIN DELIVERY D ON D.RECEIPTID = I.RECEIPTID "
            "WHERE D.RECEIPTID = :ID",
            {id});
    }

    const int dispatch, lot;
};

TEST_F(ReturnDispatchLots, ALineWhoseLotsDoNotAddUpTakesBackThoseOfTheDispatchLineThatItReturns) {
    const QString lotsOf =
        "SELECT STOCKLOTSID, QUANTITY, ENTRYEXIT FROM STOCKLOTSTRANS WHERE ROOT = 120 AND ROOTID = :ID";
    const int refilled = returned({}, true);
    EXPECT_THAT(rows(lotsOf, {refilled}), testing::ElementsAre(QString("%1|2|1").arg(lot)));
    EXPECT_THAT(rows("SELECT QENTRY FROM STOCKTRANS WHERE ROOT = 120 AND STOCKLOTSID = :LOT", {lot}),
                testing::ElementsAre("2"));
    EXPECT_THAT(marksOf(refilled), testing::ElementsAre("0|0"))
        << "its lots add up now: neither the line nor the header is marked as one whose lots differ";

    insert("STOCKLOTS", {{"STOCKLOTSID", 77}, {"STOCKID", firm::Pen}, {"LOTNO", "L77"}});
    const std::vector<Record> addingUp{
        {{"ROOTRECEIPTITEMNO", 1}, {"ENTRYEXIT", 1}, {"STOCKLOTSID", 77}, {"QUANTITY", 2}}};
    EXPECT_THAT(rows(lotsOf, {returned(addingUp)}), testing::ElementsAre("77|2|1"))
        << "lots that add up are left as they are";
}

/// A header is never cleared of the mark: a stored return that had it keeps it when a change takes back the lots of its
/// marked line, as its screen leaves it.
TEST_F(ReturnDispatchLots, AStoredHeaderKeepsTheMarkOfLotsThatDiffer) {
    const int id = returned({}, true);
    {
        const DocumentSeeding seeding;
        seedDocuments([id] { db().execute("UPDATE DELIVERY SET GLBALERTID = 1 WHERE RECEIPTID = :ID", id); });
    }
    DocumentDraft change = loadDraft(kind::SalesReturnDispatch, id);
    change.lots.clear();
    change.lines[0]["GLBALERTID"] = 1;
    saveDocument(change);
    EXPECT_THAT(marksOf(id), testing::ElementsAre("0|1"));
}

/// A dispatch line of pens that moved several lots, and the quantity of it that a return dispatch gives back.
struct LotsGivenBack {
    const char* name;
    /// Of each lot that the dispatch line moved: its number, QUANTITY and QUANTITY2.
    std::vector<std::tuple<const char*, double, double>> moved;
    double returned;
    /// The return's lots: LOTNO, QUANTITY and QUANTITY2.
    std::vector<QString> expected;
};

void PrintTo(const LotsGivenBack& lots, std::ostream* out) { *out << lots.name; }

class ReturnDispatchOfSeveralLots : public TradingTest, public testing::WithParamInterface<LotsGivenBack> {};

/// Of a single lot, the return's line gives its own quantities; of several, each lot taken back is the dispatch's row
/// as it was moved, its second and third quantities too, but for the QUANTITY that the line still lacks.
TEST_P(ReturnDispatchOfSeveralLots, TakeBackEachLotAsTheDispatchMovedIt) {
    const LotsGivenBack& given = GetParam();
    CompanyTest::setSwitch("YESNO_IADEIRSSIPARISDUZELT_120");
    db().execute("UPDATE STOCK SET FOLLOWLOT = 1 WHERE STOCKID = :ID", firm::Pen);
    DocumentDraft entry = drafts::draftOf(302, 0, {{firm::Pen, 20, 6}});
    for (const char* lot : {"L5", "L6"})
        entry.lots.push_back({{"ROOTRECEIPTITEMNO", 1}, {"ENTRYEXIT", 1}, {"LOTNO", lot}, {"QUANTITY", 10}});
    saveDocument(entry);
    double sent = 0;
    DocumentDraft dispatch = drafts::draftOf(kind::SalesDispatch, firm::Customer, {});
    for (const auto& [lot, quantity, second] : given.moved) {
        sent += quantity;
        dispatch.lots.push_back(
            {{"ROOTRECEIPTITEMNO", 1},
             {"ENTRYEXIT", 2},
             {"STOCKLOTSID", db().scalar("SELECT STOCKLOTSID FROM STOCKLOTS WHERE LOTNO = :LOT", QString(lot))},
             {"QUANTITY", quantity},
             {"QUANTITY2", second}});
    }
    dispatch.lines = drafts::draftOf(kind::SalesDispatch, firm::Customer, {{firm::Pen, sent, 10}}).lines;
    const int dispatched = saveDocument(dispatch).id;

    DocumentDraft back = drafts::draftOf(kind::SalesReturnDispatch, firm::Customer, {{firm::Pen, given.returned, 10}});
    back.lines[0]["QUANTITY2"] = 1; // of no lot's share
    back.origin = DraftOrigin::Import;
    back.links = {{"DELIVERYTRANS", {firstLineTaken(given.returned, {{"RECEIPTID", dispatched}})}}};
    const int id = saveDocument(back).id;
    EXPECT_THAT(rows("SELECT L.LOTNO, T.QUANTITY, T.QUANTITY2 FROM STOCKLOTSTRANS T JOIN STOCKLOTS L ON L.STOCKLOTSID "
                     "= T.STOCKLOTSID WHERE T.ROOT = 120 AND T.ROOTID = :ID ORDER BY L.LOTNO",
                     {id}),
                testing::ElementsAreArray(given.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lots, ReturnDispatchOfSeveralLots,
    testing::Values(
        LotsGivenBack{"OneLotGivesTheLinesQuantities", {{"L5", 3, 0.5}}, 2, {"L5|2|1"}},
        LotsGivenBack{"TwoLotsOfEqualQuantities", {{"L5", 2, 0.5}, {"L6", 2, 0.3}}, 4, {"L5|2|0.5", "L6|2|0.3"}},
        LotsGivenBack{"TheLastLotTakenInPart", {{"L5", 3, 0.4}, {"L6", 2, 0.1}}, 4, {"L5|3|0.4", "L6|1|0.1"}},
        LotsGivenBack{"TheFirstLotEnough", {{"L5", 3, 0.4}, {"L6", 2, 0.1}}, 2, {"L5|2|0.4"}}),
    [](const testing::TestParamInfo<LotsGivenBack>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavrel
