#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "documents/saving/tests/draft_fixture.h"
#include "platform/data/database.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using firm::typeOf;

class DocumentKinds : public TradingTest {
protected:
    /// A document of the kind for the account, dated today, of the firm's type, with one line: pens at 10, VAT 20.
    static DocumentDraft draftOf(int kind, int account, double pens) {
        return drafts::draftOf(kind, account, {{firm::Pen, pens, 10}});
    }

    /// Three pens from the main warehouse into the branch's.
    static DocumentDraft transferOfPens() {
        DocumentDraft transfer{.kind = 304};
        transfer.header = {{"TRANSDATE", ServerDate()}, {"DEPOTID", firm::MainDepot}};
        transfer.lines = {{{"STOCKID", firm::Pen},
                           {"QUANTITY", 3},
                           {"DEPOTIDEXIT", firm::MainDepot},
                           {"DEPOTIDENTRY", firm::BranchDepot}}};
        return transfer;
    }

    /// The pattern with the figure in it; empty for an empty pattern.
    static QString filled(const char* pattern, double figure) {
        return *pattern ? QString(pattern).arg(figure) : QString();
    }
};

/// A return may take back what was sold, however its quantities add up, and not a millionth more.
TEST_F(DocumentKinds, AReturnTakesBackWhatWasSoldToTheBinaryNoiseOfASumAndNoMore) {
    setSwitch("YESNO_SATISFATIADEKONT");
    struct Case {
        const char* name;
        double sold;
        std::vector<double> returns; ///< the last is the one that is tried
        bool refused;
    };
    for (const Case& tried :
         {Case{"0.1 and 0.7 of 0.8", 0.8, {0.1, 0.7}, false}, Case{"a millionth more, at once", 10, {10.000004}, true},
          Case{"a millionth more, in two", 10, {6, 4.000001}, true}}) {
        SCOPED_TRACE(tried.name);
        DocumentDraft sale = draftOf(101, firm::Customer, tried.sold);
        const int sold = saveDocument(sale).id;
        const auto giveBack = [&](double quantity) {
            DocumentDraft refund = draftOf(104, firm::Customer, quantity);
            refund.links.push_back(
                {"INVOICETRANS",
                 {{{"RECEIPTID", sold}, {"ITEMNO", 1}, {"ROOTRECEIPTITEMNO", 1}, {"QUANTITY", quantity}}}});
            saveDocument(refund);
        };
        for (size_t n = 0; n + 1 < tried.returns.size(); ++n)
            giveBack(tried.returns[n]);
        const int before = count("INVOICE", "TRANSTYPE = 104");
        if (tried.refused)
            EXPECT_THROW(giveBack(tried.returns.back()), SaveRefused);
        else
            EXPECT_NO_THROW(giveBack(tried.returns.back()));
        EXPECT_EQ(count("INVOICE", "TRANSTYPE = 104"), before + (tried.refused ? 0 : 1));
    }
}

/// What a kind of the shape of `draftOf` writes of its own: the tables of its header and lines, and its movements.
struct KindRows {
    const char* name;
    int kind;
    int account;
    const char* header; ///< its master table
    const char* lines;  ///< that of its lines
    /// Its stock movement of the pens, "TRANSTYPE|QENTRY|QEXIT" with %1 for the quantity; empty for none.
    const char* stock;
    /// Its money movements as `movementsOf` gives them, with %1 for the amount; empty for none.
    const char* money;
    /// What a line of 10 a pen adds to the amount: its VAT of 20 %, which produce bought from a farmer does not carry.
    double vat = 1.2;
};

// Each kind is saved new and changed from its draft alone: its own rows land in its own tables, its movements are of
// its own types and sides, and a change replaces both rather than adding to them.
TEST_F(DocumentKinds, EachKindWritesItsOwnTablesAndMovesByItsOwnTypes) {
    const KindRows cases[] = {
        {"sales invoice", 101, firm::Customer, "INVOICE", "INVOICEITEM", "3521|0|%1", "ACT 120.001 B %1 3522"},
        {"sales return", 104, firm::Customer, "INVOICE", "INVOICEITEM", "3523|%1|0", "ACT 120.001 A %1 3524"},
        {"purchase invoice", 201, firm::Supplier, "INVOICE", "INVOICEITEM", "3500|%1|0", "ACT 320.001 A %1 3501"},
        {"purchase return", 204, firm::Supplier, "INVOICE", "INVOICEITEM", "3502|0|%1", "ACT 320.001 B %1 3503"},
        {"producer receipt", 219, firm::Supplier, "MUSTAHSIL", "MUSTAHSILITEM", "3563|%1|0", "ACT 320.001 A %1 3563",
         1},
        {"sales dispatch", 102, firm::Customer, "DELIVERY", "DELIVERYITEM", "3521|0|%1", ""},
        {"purchase dispatch", 202, firm::Supplier, "DELIVERY", "DELIVERYITEM", "3500|%1|0", ""},
        {"sales return dispatch", 120, firm::Customer, "DELIVERY", "DELIVERYITEM", "3523|%1|0", ""},
        {"purchase return dispatch", 220, firm::Supplier, "DELIVERY", "DELIVERYITEM", "3502|0|%1", ""},
        {"stock entry", 302, 0, "STOCKRECEIPT", "STOCKRECEIPTITEM", "3578|%1|0", ""},
        {"stock exit", 303, 0, "STOCKRECEIPT", "STOCKRECEIPTITEM", "3579|0|%1", ""},
        {"sales order", 103, firm::Customer, "ORDERS", "ORDERSITEM", "", ""},
        {"purchase order", 203, firm::Supplier, "ORDERS", "ORDERSITEM", "", ""},
        {"sales offer", 111, firm::Customer, "SALESOFFER", "SALESOFFERITEM", "", ""},
        {"purchase offer", 213, firm::Supplier, "PURCHOFFER", "PURCHOFFERITEM", "", ""},
        {"material request", 315, 0, "STOCKREQ", "STOCKREQITEM", "", ""},
        {"purchase request", 322, 0, "REQUEST", "REQUESTITEM", "", ""},
    };
    for (const KindRows& kindCase : cases) {
        SCOPED_TRACE(kindCase.name);
        EXPECT_THROW(inTransaction([&] {
                         const auto expect = [&](int id, double pens, double amount) {
                             const QString of = QString(" WHERE RECEIPTID = %1").arg(id);
                             EXPECT_EQ(count(kindCase.header, of.mid(7)), 1);
                             EXPECT_THAT(rows(QString("SELECT STOCKID, QUANTITY FROM %1").arg(kindCase.lines) + of),
                                         testing::ElementsAre(QString("%1|%2").arg(firm::Pen).arg(pens)));
                             const QStringList stock =
                                 rows("SELECT TRANSTYPE, QENTRY, QEXIT FROM STOCKTRANS WHERE ROOT = :ROOT AND "
                                      "ROOTID = :ID",
                                      {kindCase.kind, id});
                             EXPECT_EQ(stock.join(';'), filled(kindCase.stock, pens));
                             EXPECT_EQ(movementsOf(kindCase.kind, id).join(';'), filled(kindCase.money, amount));
                         };
                         DocumentDraft draft = draftOf(kindCase.kind, kindCase.account, 3);
                         const SavedDocument saved = saveDocument(draft);
                         expect(saved.id, 3, 30 * kindCase.vat);

                         DocumentDraft change = loadDraft(kindCase.kind, saved.id);
                         change.lines[0]["QUANTITY"] = 5;
                         change.lines[0].remove("TOTAL");
                         EXPECT_FALSE(saveDocument(change).created);
                         expect(saved.id, 5, 50 * kindCase.vat);
                         throw Abort();
                     }),
                     Abort);
    }
}

/// Set while a test's drafts ask for the provider's number, as a register day's e-document sales do.
bool& asksForTheProvidersNumber() {
    static bool asks = false;
    return asks;
}

const KindRulesRegistration providersNumber{
    {.eDocumentNumber = [](const DocumentDraft&) { return asksForTheProvidersNumber(); }}};

// The writers that make documents on their own (a register's day, staged documents, a bulk conversion, the producer
// receipt) ask the save for the number of the company's default provider: each kind takes it from the provider of its
// own way out, in the series of its type, and a document number left empty follows it.
TEST_F(DocumentKinds, EachKindOfEDocumentTakesTheNumberOfItsOwnProvidersSeries) {
    db().execute("UPDATE ACT SET TCNO = '11111111110' WHERE ACTID = :ID", firm::Customer);
    const auto plainCompany = qScopeGuard([] {
        session().iseDocCompany = false;
        asksForTheProvidersNumber() = false;
    });
    // Each way out has its provider, which takes its series from the type's code or from its group: a provider of
    // another way would give the type's other series.
    const struct {
        const char* name;
        int kind;
        int account;
        const char* table;
        const char* provider;   ///< ENTEGRATORCODE
        const char* registered; ///< the date column of its registration
        bool fromGroup;
        const char* series;
        int counted = 1; ///< the number's place in its series
    } cases[] = {
        {"e-archive sale", 101, firm::Customer, "INVOICE", "DTP_eArsiv", "EARSIVREGISTERDATE", true, "ARS"},
        // a return goes out by the sale's provider and counts on in the invoices' series
        {"e-archive return", 104, firm::Customer, "INVOICE", "", "", true, "ARS", 2},
        {"e-dispatch", 102, firm::Customer, "DELIVERY", "DTP_eIrsaliye", "EIRSALIYEREGISTERDATE", false, "IRS"},
        {"e-producer receipt", 219, firm::Supplier, "MUSTAHSIL", "DTP_eMustahsil", "EMUSTAHSILREGISTERDATE", true,
         "MUS"},
    };
    int provider = 0;
    for (const auto& kindCase : cases) {
        if (*kindCase.provider)
            insert("EINVENTEGRATOR", {{"UNIID", ++provider},
                                      {"ENTEGRATORCODE", kindCase.provider},
                                      {kindCase.registered, QDate(2020, 1, 1)},
                                      {"SERIEFROMGROUP", kindCase.fromGroup},
                                      {"SERIEFROMRECEIPTTYPE", !kindCase.fromGroup}});
        setDocumentType(kindCase.kind, {{"DOCUMENTTYPE", kindCase.fromGroup ? "ZZZ" : kindCase.series},
                                        {"ESERI", kindCase.fromGroup ? kindCase.series : "YYY"},
                                        {"EARS", kindCase.table == QString("INVOICE")}});
    }
    for (const auto& kindCase : cases) {
        SCOPED_TRACE(kindCase.name);
        // The series counts within the year of the document's date, today's.
        const QString number = kindCase.series + QString::number(ServerDate().year()) +
                               QString("%1").arg(kindCase.counted, 9, 10, QChar('0'));
        DocumentDraft draft = draftOf(kindCase.kind, kindCase.account, 3);
        // The producer receipt's screen asks for it of an e-producer receipt that has not gone out, in a company of
        // e-documents; the others ask as the register's day does.
        session().iseDocCompany = kindCase.kind == 219;
        asksForTheProvidersNumber() = kindCase.kind != 219;
        if (kindCase.kind == 219)
            draft.header["EGROWER"] = true;
        draft.header["DOCUMENTNO"] = "";
        const SavedDocument saved = saveDocument(draft);
        EXPECT_EQ(saved.number, number);
        EXPECT_EQ(
            rows(QString("SELECT RECEIPTNO, DOCUMENTNO FROM %1 WHERE RECEIPTID = :ID").arg(kindCase.table), {saved.id}),
            QStringList{number + '|' + number});
    }
}

// Where the sale's document type, or the company for transfers, has vouchers made as documents are saved, a sale typed
// on its screen or imported is noted as waiting for its voucher until the voucher is made. The register's day has its
// voucher made for the day as a whole, and a weighbridge's, a text file's and the bonus counter's sales and a retail
// slip typed at the counter get none as they are saved, whoever writes their drafts; nor does a warehouse transfer.
TEST_F(DocumentKinds, TheVoucherFollowsASaveAsTheKindAndWhereTheDraftComesFromDecide) {
    setDocumentType(101, {{"AUTOACC", true}});
    setSwitch("YESNO_AUTOACC_304");
    const struct {
        const char* name;
        int kind;
        DraftOrigin origin;
        bool atTheCounter; ///< paid at once, as a retail slip
        bool voucher;
    } cases[] = {
        {"typed on its screen", 101, DraftOrigin::Screen, false, true},
        {"imported", 101, DraftOrigin::Import, false, true},
        {"the register's day", 101, DraftOrigin::Register, false, false},
        {"a workstation's invoice of its register's sales", 101, DraftOrigin::RegisterInvoices, false, false},
        {"a weighbridge's", 101, DraftOrigin::Weighbridge, false, false},
        {"a text file's", 101, DraftOrigin::TextFile, false, false},
        {"the bonus counter's", 101, DraftOrigin::BonusCounter, true, false},
        {"a retail slip", 101, DraftOrigin::Screen, true, false},
        {"a warehouse transfer", 304, DraftOrigin::Import, false, false},
    };
    for (const auto& kindCase : cases) {
        SCOPED_TRACE(kindCase.name);
        EXPECT_THROW(inTransaction([&] {
                         DocumentDraft draft =
                             kindCase.kind == 304 ? transferOfPens() : draftOf(101, firm::Customer, 3);
                         draft.origin = kindCase.origin;
                         draft.header["STATUS"] = 2; // a text file's approved
                         if (kindCase.atTheCounter)
                             drafts::paidAtOnce(draft);
                         const SavedDocument saved = saveDocument(draft);
                         EXPECT_EQ(saved.makesVoucher, kindCase.voucher);
                         EXPECT_EQ(count("PENDINGVOUCHER",
                                         QString("ROOT = %1 AND ROOTID = %2").arg(kindCase.kind).arg(saved.id)),
                                   kindCase.voucher ? 1 : 0);
                         throw Abort();
                     }),
                     Abort);
    }
}

// A sale paid at once at the counter and its return (the retail slip, the bonus sale) keep the customer's bonus points:
// what the sale spends, and what each earns by the rule in force (a tenth of the net here, less the share of the total
// that points paid); a change makes them anew. A register's sale keeps none.
TEST_F(DocumentKinds, ASaleAndAReturnPaidAtOnceSpendAndEarnTheCustomersBonusPointsAnewOnEachSave) {
    setSwitch("YESNO_BONUS");
    insert("BONUSDEF", {{"BONUSDEFID", 1},
                        {"BONUSRATE", 10},
                        {"STATUS", 2},
                        {"STARTDATE", session().glbPeriodStart},
                        {"FINISHDATE", session().glbPeriodStart.addYears(1)}});
    addDefaultDocumentType(105, "Perakende");
    const struct {
        const char* name;
        int kind;
        PostingMode posting;
        int spent;
        QStringList points, changed; ///< GETPOINT|USEPOINT of the document, of 3 pens and of 5
        const char* balance;         ///< the customer's, after the change
        DraftOrigin origin = DraftOrigin::Screen;
    } cases[] = {
        {"retail sale", 101, PostingMode::Retail, 6, {"0|6", "2.5|0"}, {"0|6", "4.5|0"}, "-1.5"},
        {"retail return", 104, PostingMode::Engine, 0, {"-3|0"}, {"-5|0"}, "-5"},
        {"register's sale", 101, PostingMode::Retail, 6, {}, {}, "", DraftOrigin::Register},
    };
    for (const auto& kindCase : cases) {
        SCOPED_TRACE(kindCase.name);
        EXPECT_THROW(inTransaction([&] {
                         DocumentDraft draft = draftOf(kindCase.kind, firm::Customer, 3);
                         drafts::paidAtOnce(draft);
                         draft.header["BONUS"] = kindCase.spent;
                         if (kindCase.kind == 104)
                             draft.header["RECEIPTTYPE"] = typeOf(105);
                         draft.posting = kindCase.posting;
                         draft.origin = kindCase.origin;
                         const SavedDocument saved = saveDocument(draft);
                         const auto points = [&] {
                             return rows("SELECT CAST(GETPOINT AS FLOAT), CAST(USEPOINT AS FLOAT) FROM BONUSTRANS "
                                         "WHERE ACTID = :ACT AND ROOT = :ROOT AND ROOTID = :ID ORDER BY ITEMNO",
                                         {firm::Customer, kindCase.kind, saved.id});
                         };
                         EXPECT_EQ(points(), kindCase.points);

                         DocumentDraft change = drafts::retailChangeOf(kindCase.kind, saved.id);
                         change.posting = kindCase.posting;
                         change.origin = kindCase.origin;
                         if (kindCase.kind == 101)
                             change.formCode = 105; // the retail slip's screen, which alone changes a retail sale
                         saveDocument(change);
                         EXPECT_EQ(points(), kindCase.changed) << "made anew, not added";
                         EXPECT_EQ(rows("SELECT CAST(BONUS AS FLOAT) FROM ACT WHERE ACTID = :ID", {firm::Customer}),
                                   QStringList{kindCase.balance});
                         throw Abort();
                     }),
                     Abort);
    }
}

/// A money slip of one line: the header's card on one side, the line's on the other.
struct MoneySlipRows {
    int kind;
    const char* header; ///< its master table
    const char* headerColumn;
    int headerCard;
    const char* lineColumn;
    int lineCard;
    /// Its money movements as `movementsOf` gives them, with %1 for the amount: which card is debited and which
    /// credited, under which type; empty for a kind that moves nothing.
    const char* money;
};

// The side of each card and the type of each movement are the kind's own: a collection that posted as a payment would
// move as much between the same cards.
TEST_F(DocumentKinds, EachMoneySlipDebitsAndCreditsItsCardsByItsKindAndAChangeMovesThemAgain) {
    db().execute("UPDATE BANK SET BILLTYPE = 1410");
    using firm::Bank, firm::CashBox, firm::Customer, firm::PosBank, firm::Worker;
    const MoneySlipRows cases[] = {
        {403, "ACTRECEIPT", "ACTID", Customer, "CASHID", CashBox, "ACT 120.001 B %1 3518;CASH 100.001 A %1 3518"},
        {404, "ACTRECEIPT", "ACTID", Customer, "BANKID", Bank, "ACT 120.001 B %1 3512;BANK 102.001 A %1 3512"},
        {406, "ACTRECEIPT", "ACTID", Customer, "CASHID", CashBox, "ACT 120.001 A %1 3519;CASH 100.001 B %1 3519"},
        {407, "ACTRECEIPT", "ACTID", Customer, "BANKID", Bank, "ACT 120.001 A %1 3511;BANK 102.001 B %1 3511"},
        {408, "ACTRECEIPT", "ACTID", Customer, "ACTID", firm::OtherCustomer,
         "ACT 120.001 B %1 3538;ACT 120.002 A %1 3538"},
        {420, "ACTRECEIPT", "ACTID", Customer, "CASHID", CashBox, "ACT 120.001 A %1 3519;CASH 100.001 B %1 3519"},
        {421, "ACTRECEIPT", "ACTID", Customer, "CASHID", CashBox, "ACT 120.001 B %1 3518;CASH 100.001 A %1 3518"},
        {602, "BANKRECEIPT", "BANKID", Bank, "ACTID", Customer, "ACT 120.001 A %1 3511;BANK 102.001 B %1 3511"},
        {603, "BANKRECEIPT", "BANKID", Bank, "ACTID", Customer, "ACT 120.001 B %1 3512;BANK 102.001 A %1 3512"},
        {604, "BANKRECEIPT", "BANKID", Bank, "BANKID", PosBank, "BANK 102.001 B %1 3537;BANK 108.001 A %1 3537"},
        {605, "BANKRECEIPT", "BANKID", PosBank, "ACTID", Customer, "ACT 120.001 A %1 3572;BANK 108.001 B %1 3572"},
        {606, "BANKRECEIPT", "BANKID", PosBank, "ACTID", Customer, "ACT 120.001 B %1 3573;BANK 108.001 A %1 3573"},
        {703, "CASHRECEIPT", "CASHID", CashBox, "ACTID", Customer, "ACT 120.001 B %1 3518;CASH 100.001 A %1 3518"},
        {704, "CASHRECEIPT", "CASHID", CashBox, "BANKID", Bank, "CASH 100.001 A %1 3520;BANK 102.001 B %1 3520"},
        {707, "CASHRECEIPT", "CASHID", CashBox, "ACTID", Customer, "ACT 120.001 A %1 3519;CASH 100.001 B %1 3519"},
        {708, "CASHRECEIPT", "CASHID", CashBox, "BANKID", Bank, "CASH 100.001 B %1 3517;BANK 102.001 A %1 3517"},
        {710, "CASHRECEIPT", "CASHID", CashBox, "CASHID", firm::OtherCashBox,
         "CASH 100.001 B %1 3536;CASH 100.002 A %1 3536"},
        {882, "WORKERRECEIPT", "CASHID", CashBox, "WORKERID", Worker,
         "CASH 100.001 A %1 3581;WORKER 335.001 B %1 3581"},
        {883, "WORKERRECEIPT", "EXPREVID", firm::Rent, "WORKERID", Worker,
         "EXPREV 770.001 B %1 3542;WORKER 335.001 A %1 3559"},
        {884, "WORKERRECEIPT", "BANKID", Bank, "WORKERID", Worker, "BANK 102.001 A %1 3582;WORKER 335.001 B %1 3582"},
        {615, "BANKDIRECTION", "BANKID", Bank, "ACTID", firm::Supplier, ""}, // an instruction that the bank carries out
    };
    for (const MoneySlipRows& slip : cases) {
        SCOPED_TRACE(slip.kind);
        EXPECT_THROW(
            inTransaction([&] {
                const auto amounts = [&](DocumentDraft& draft, double amount) {
                    for (Record* row : {&draft.header, &draft.lines[0]})
                        (*row)["TOTAL"] = (*row)["CURRTOTAL"] = amount;
                };
                DocumentDraft draft{.kind = slip.kind};
                draft.header = {{"TRANSDATE", ServerDate()},
                                {slip.headerColumn, slip.headerCard},
                                {"CURRCODE", session().SystemDoviz},
                                {"CURREXC", 1}};
                draft.lines = {{{slip.lineColumn, slip.lineCard}, {"CURRCODE", session().SystemDoviz}, {"CURREXC", 1}}};
                amounts(draft, 75);
                const SavedDocument saved = saveDocument(draft);
                const QString of = QString("RECEIPTID = %1").arg(saved.id);
                EXPECT_EQ(count(slip.header, of), 1);
                EXPECT_EQ(count(QString(slip.header) + "ITEM", of), 1);
                EXPECT_EQ(movementsOf(slip.kind, saved.id).join(';'), filled(slip.money, 75));

                DocumentDraft change = loadDraft(slip.kind, saved.id);
                amounts(change, 80);
                saveDocument(change);
                EXPECT_EQ(count(QString(slip.header) + "ITEM", of), 1);
                EXPECT_EQ(movementsOf(slip.kind, saved.id).join(';'), filled(slip.money, 80)) << "made anew, not added";
                throw Abort();
            }),
            Abort);
    }
}

/// The step before the posting of the retail sales of a screen that the test gives its rules.
std::function<void(int id)>& retailStep() {
    static std::function<void(int)> step;
    return step;
}

constexpr int retailStepForm = 99101;

const KindRulesRegistration retailSteps{
    {.kinds = {101}, .formCode = retailStepForm, .afterLines = [](const WrittenDocument& sale, const DocumentInSave&) {
         if (retailStep())
             retailStep()(sale.id);
     }}};

// A kind's step before the posting (a restaurant's invoice takes its key as its document number, a fiscal register
// prints it) sees the stored sale before any of its movements; what it writes stays, and its refusal leaves nothing.
TEST_F(DocumentKinds, ARetailSalesStepBeforeThePostingSeesItStoredUnmovedAndItsRefusalLeavesNothing) {
    const auto clear = qScopeGuard([] { retailStep() = nullptr; });
    const auto saleWith = [](std::function<void(int)> step) {
        DocumentDraft sale = draftOf(101, firm::Customer, 3);
        drafts::paidAtOnce(sale);
        sale.posting = PostingMode::Retail;
        sale.formCode = retailStepForm;
        retailStep() = std::move(step);
        return sale;
    };
    QStringList seen;
    DocumentDraft numbered = saleWith([&](int id) {
        seen = rows("SELECT (SELECT COUNT(*) FROM INVOICE WHERE RECEIPTID = :ID), (SELECT COUNT(*) FROM INVOICEITEM "
                    "WHERE RECEIPTID = :ID), (SELECT COUNT(*) FROM STOCKTRANS WHERE ROOT = 101 AND ROOTID = :ID)",
                    {id});
        db().execute("UPDATE INVOICE SET DOCUMENTNO = :NO WHERE RECEIPTID = :ID", QString::number(id), id);
    });
    const SavedDocument saved = saveDocument(numbered);
    EXPECT_EQ(seen, QStringList{"1|1|0"});
    EXPECT_EQ(rows("SELECT DOCUMENTNO FROM INVOICE WHERE RECEIPTID = :ID", {saved.id}),
              QStringList{QString::number(saved.id)});
    EXPECT_DOUBLE_EQ(onHand("KALEM"), 97);

    const auto written = [] {
        return rows("SELECT (SELECT COUNT(*) FROM INVOICE), (SELECT COUNT(*) FROM INVOICEITEM), (SELECT COUNT(*) FROM "
                    "STOCKTRANS), (SELECT COUNT(*) FROM ACTTRANS), (SELECT COUNT(*) FROM CASHTRANS)");
    };
    const QStringList before = written();
    DocumentDraft refused = saleWith([](int) { throw SaveRefused("Yazarkasa fişi basılamadı."); });
    EXPECT_THROW(saveDocument(refused), SaveRefused);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(refused.id, 0) << "the draft stays new";
}

} // namespace
} // namespace kavrel
