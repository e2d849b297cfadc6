#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/invoices/written_by_code.h"
#include "tests/support/trading/saved_rows.h"
#include "tests/support/trading/trading_test.h"

#include <functional>
#include <gmock/gmock.h>
#include <map>

namespace kavrel {
namespace {

/// A slip typed on its screen, not saved yet, and the same written from its draft by code.
struct SameSlip {
    const char* name;
    int kind;
    std::function<CardDriver()> typed;
    /// Whether the company has the kind's voucher follow its save, which the test then takes as it is reviewed.
    bool withVoucher = false;
    /// Whether the company closes open items as documents are saved, with a collection of 60 from the customer open.
    bool closesBalances = false;
    /// What is stored before the slip is typed, such as the papers that a movement slip moves.
    std::function<void()> given = {};
    /// How the writer of code gives the header otherwise than it is stored, such as without its totals.
    std::function<void(Record&)> writtenHeader = {};
    /// Of the columns that its screen fills on a line and the writers of code leave out (`leftOutOfLines`), those that
    /// this case's writer gives as they are stored; and those that it leaves out as well.
    QStringList keptOnLines = {};
    QStringList alsoLeftOut = {};
};

/// Of a kind's lines, what its screen fills as a line is typed and the writers of code leave out, which the save then
/// fills as the screen does: the transfers of a card's collections and the cash closing name a line's card by its own
/// key and give its amount in the company's money; the text files and the imports give what their files hold.
QStringList leftOutOfLines(int kind) {
    static const QStringList moneySlips{"CARDID", "CURRTOTAL"};
    static const QStringList papers{"DUEDATE", "DUEOPSDATE", "SELFENDORSE", "REVRISK", "CURRTOTAL"};
    static const QStringList debitsAndCredits{"DUEDATE", "CURRCODE", "CURRDEBIT", "CURRCREDIT"};
    static const std::map<int, QStringList> ofKind{
        {707, moneySlips},
        {703, moneySlips},
        {408, moneySlips},
        {604, moneySlips},
        {710, moneySlips},
        {602, moneySlips},
        {603, moneySlips},
        {615, moneySlips},
        {414, debitsAndCredits},
        {415, debitsAndCredits},
        {711, debitsAndCredits},
        {901, {"CURRCODE", "CURRDEBIT", "CURRCREDIT", "EDEFTEROT"}},
        {852, {"DUEDATE", "DUEDAY", "TRANSTYPE", "MULTIPLIER", "CURRDEBIT", "CURRCREDIT"}},
        {503, papers},
        {507, papers},
        {511, papers},
        {504, {"ACTID"}},
    };
    const auto found = ofKind.find(kind);
    return found == ofKind.end() ? QStringList{} : found->second;
}

/// A writer that gives the header without the columns, which the slip works out from its lines.
std::function<void(Record&)> without(const QStringList& columns) {
    return [=](Record& header) {
        for (const QString& column : columns)
            header.remove(column);
    };
}

/// A writer that gives the header's columns wrong.
std::function<void(Record&)> wrongly(const std::vector<std::pair<QString, double>>& columns) {
    return [=](Record& header) {
        for (const auto& [column, value] : columns)
            header.set(column, value);
    };
}

/// The draft that code writes of the stored slip, with the header as the case's writer gives it.
DocumentDraft writtenByCode(const SameSlip& slip, int id) {
    QStringList leftOut = leftOutOfLines(slip.kind) + slip.alsoLeftOut;
    for (const QString& kept : slip.keptOnLines)
        leftOut.removeAll(kept);
    DocumentDraft written = asWrittenByCode(slip.kind, id, DraftOrigin::Import, leftOut);
    if (slip.writtenHeader)
        slip.writtenHeader(written.header);
    return written;
}

class ScreenAndDraft : public TradingTest, public testing::WithParamInterface<SameSlip> {
protected:
    /// The company's settings for the slip: its kind's voucher following the save, open items closed as they are.
    static void settingsOf(const SameSlip& slip) {
        if (slip.withVoucher)
            setSwitch(QString("YESNO_AUTOACC_%1").arg(slip.kind));
        if (slip.closesBalances) {
            setSwitch("YESNO_OTOBAKIYEKAPA");
            openCard("frmFISPARACLASS_406", 406)
                .add()
                .enter({{"ACTNO", "120.001"}})
                .addLine({{"CASHNO", "100.001"}, {"TOTAL", "60"}})
                .save();
        }
    }
};

TEST_P(ScreenAndDraft, WriteTheSameRows) {
    const SameSlip& slip = GetParam();
    const auto reviewVoucher = [&] {
        if (slip.withVoucher)
            whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    };
    settingsOf(slip);
    reviewVoucher();
    if (slip.given)
        slip.given();
    const QStringList before = savedDocumentRows();
    CardDriver screen = slip.typed();
    screen.save().screenshot(slip.name);
    ASSERT_FALSE(screen.editing());
    ASSERT_NE(savedDocumentRows(), before);
    // With the cards whose balances the save changes, which the save by code then starts from as well.
    const QStringList typed = savedDocumentRows(cardTables()) + rows("SELECT ROOT, TROOT, TOTAL FROM ACTREMTRANS");
    // Of a slip, the lines' amounts are what was typed.
    DocumentDraft written = writtenByCode(slip, screen["RECEIPTID"].AsInteger());

    if (slip.withVoucher) {
        answer(Yes).to("Muhasebe Fişi Silinsin mi");
        screen.click("btnMuhKayitSil");
    }
    answer(Yes).to("Silmek");
    if (slip.kind == 415)
        answer(Yes).to("Detayındaki cari bilgiler");
    screen.remove();
    {
        SCOPED_TRACE("deleting the typed one leaves nothing of it");
        expectSameRows(before, savedDocumentRows());
    }
    reviewVoucher();
    saveDocument(written);
    expectSameRows(typed, savedDocumentRows(cardTables()) + rows("SELECT ROOT, TROOT, TOTAL FROM ACTREMTRANS"));
}

/// The same slip deleted from its screen, as a clerk deletes it with its voucher, and by the withdraw of documents
/// leaves the same rows: those from before it was saved.
TEST_P(ScreenAndDraft, DeleteTheSameRows) {
    const SameSlip& slip = GetParam();
    const auto reviewVoucher = [&] {
        if (slip.withVoucher)
            whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    };
    settingsOf(slip);
    if (slip.given)
        slip.given();
    const auto saved = [](const QStringList& alsoOf = {}) {
        return savedDocumentRows(alsoOf) + rows("SELECT ROOT, TROOT, TOTAL FROM ACTREMTRANS");
    };
    const QStringList before = saved();
    reviewVoucher();
    CardDriver screen = slip.typed();
    screen.save();
    ASSERT_FALSE(screen.editing());
    DocumentDraft written = writtenByCode(slip, screen["RECEIPTID"].AsInteger());

    if (slip.withVoucher) {
        answer(Yes).to("Muhasebe Fişi Silinsin mi");
        if (slip.kind == 852) // the general slip's voucher goes by its button first
            screen.click("btnMuhKayitSil");
    }
    answer(Yes).to("Silmek");
    if (slip.kind == 415)
        answer(Yes).to("Detayındaki cari bilgiler");
    screen.remove();
    const QStringList byScreen = saved();
    {
        SCOPED_TRACE("deleted from its screen");
        expectSameRows(before, byScreen);
    }
    // and the cards' balances as the delete left them
    const QStringList cardsByScreen = saved(cardTables());
    reviewVoucher();
    const int stored = saveDocument(written).id;
    withdrawDocument({.kind = slip.kind, .id = stored, .deletesVoucher = slip.withVoucher});
    SCOPED_TRACE("deleted by the withdraw");
    expectSameRows(cardsByScreen, saved(cardTables()));
}

class SlipsWrittenByCode : public TradingTest {};

/// A cash collection that code writes with a line that gives an empty description and one that gives none: the one
/// keeps its empty description, the other takes its type's, as the line typed on the screen does.
TEST_F(SlipsWrittenByCode, ALineThatGivesAnEmptyDescriptionKeepsIt) {
    db().execute("UPDATE DOCUMENTTYPE SET DEFAULTDESC = 'Kasa tahsilatı' WHERE DOCUMENTTYPEID = 10707");
    const auto idOf = [](const char* card, const char* number) {
        return db().scalar(QString("SELECT %1ID FROM %1 WHERE %1NO = :NO").arg(card), number).toInt();
    };
    DocumentDraft collection{.kind = 707, .origin = DraftOrigin::Import};
    collection.header = {{"TRANSDATE", QDateTime(QDate::currentDate(), QTime())},
                         {"TRANSTYPE", 707},
                         {"RECEIPTTYPE", 10707},
                         {"CASHID", idOf("CASH", "100.001")}};
    collection.lines = {{{"ACTID", idOf("ACT", "120.001")}, {"TOTAL", 75}, {"DESCRIPTION", ""}},
                        {{"ACTID", idOf("ACT", "120.002")}, {"TOTAL", 5}}};
    saveDocument(collection);
    EXPECT_THAT(rows("SELECT ITEMNO, DESCRIPTION, CURRTOTAL FROM CASHRECEIPTITEM ORDER BY ITEMNO"),
                testing::ElementsAre("1||75", "2|Kasa tahsilatı|5"));
}

/// A money slip of the kind: its header, then lines of a card each with their amounts.
std::function<CardDriver()> moneySlip(int kind, const CardDriver::Entries& header,
                                      const std::vector<CardDriver::Entries>& lines,
                                      const QString& form = "frmFISPARACLASS") {
    return [=] {
        CardDriver slip = openCard(QString("%1_%2").arg(form).arg(kind), kind);
        slip.add().enter(header);
        for (const CardDriver::Entries& line : lines)
            slip.addLine(line);
        return slip;
    };
}

/// The company's cash collections take the description of their document type on each new line.
void collectionsDescribedByTheirType() {
    db().execute("UPDATE DOCUMENTTYPE SET DEFAULTDESC = 'Kasa tahsilatı' WHERE DOCUMENTTYPEID = 10707");
}

/// A project, P1, and a transaction code of cash slips, KT.
void aProjectAndATransactionCode() {
    CompanyTest::insert("PROJECT", {{"PROJECTID", 7}, {"PROJECTNO", "P1"}, {"PROJECTNAME", "Bina"}, {"PARENTID", -1}});
    CompanyTest::insert("GLBSPECDEF",
                        {{"ROOT", "VE_CASHRECEIPT"}, {"ROOTFIELD", "TRANSCODE"}, {"ITEMNO", 1}, {"CODE", "KT"}});
}

/// A cheque or note slip of the screen: its header, then a paper a line.
std::function<CardDriver()> chequeSlip(const QString& form, int code, const CardDriver::Entries& header,
                                       const std::vector<CardDriver::Entries>& papers) {
    return [=] {
        CardDriver slip = openCard(form, code).add().enter(header);
        for (const CardDriver::Entries& paper : papers)
            slip.addLine(paper);
        return slip;
    };
}

/// Two customer's cheques, MC-1 and MC-2, brought into the portfolio on the screen.
void chequesInThePortfolio() {
    CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MC-1"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}});
    entry.addLine({{"CSNO", "MC-2"}, {"DUEDAY", "0"}, {"TOTAL", "250.5"}});
    entry.save();
}

/// A slip of the screen with its lines.
std::function<CardDriver()> slipOn(const QString& form, int code, const std::vector<CardDriver::Entries>& lines) {
    return [=] {
        CardDriver slip = openCard(form, code);
        slip.add();
        for (const CardDriver::Entries& line : lines)
            slip.addLine(line);
        return slip;
    };
}

/// 100 into the cash box, 60 from the customer and 40 of service income on the ledger alone.
std::function<CardDriver()> generalSlip() {
    return slipOn("frmGenelFis", 852,
                  {{{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "100"}},
                   {{"TRANSCODE", "Cari"}, {"CARDNO", "120.001"}, {"CREDIT", "60"}},
                   {{"TRANSCODE", "Muhasebe Fişi"}, {"CARDNO", "602.001"}, {"CREDIT", "40"}}});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScreenAndDraft,
    testing::Values(
        SameSlip{"CashCollection", 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}, {"DESCRIPTION", "Tahsilat"}},
                           {{{"ACTNO", "120.001"}, {"TOTAL", "75"}},
                            {{"ACTNO", "120.002"}, {"TOTAL", "20,5"}, {"DESCRIPTION", "Elden"}}})},
        // A line that the writer gives no description takes its type's, as a new line on the screen does.
        SameSlip{.name = "CashCollectionOfTheTypesDescription",
                 .kind = 707,
                 .typed = moneySlip(707, {{"EDTCARDNO", "100.001"}},
                                    {{{"ACTNO", "120.001"}, {"TOTAL", "75"}}, {{"ACTNO", "120.002"}, {"TOTAL", "5"}}}),
                 .given = collectionsDescribedByTheirType,
                 .alsoLeftOut = {"DESCRIPTION"}},
        // A line that the writer gives no project or transaction code takes the header's, as a new line does.
        SameSlip{.name = "CashCollectionOfAProject",
                 .kind = 707,
                 .typed = moneySlip(707, {{"EDTCARDNO", "100.001"}, {"TRANSCODE", "KT"}, {"PROJECTNO", "P1"}},
                                    {{{"ACTNO", "120.001"}, {"TOTAL", "75"}}}),
                 .given = aProjectAndATransactionCode,
                 .alsoLeftOut = {"TRANSCODE", "PROJECTID"}},
        // A line of an account kept in dollars is in dollars at the day's rate, as its card's number typed gives it.
        SameSlip{.name = "CashCollectionOfADollarAccount",
                 .kind = 707,
                 .typed = moneySlip(707, {{"EDTCARDNO", "100.001"}}, {{{"ACTNO", "120.002"}, {"TOTAL", "80"}}}),
                 .given = [] { db().execute("UPDATE ACT SET CURRCODE = 'USD' WHERE ACTNO = '120.002'"); },
                 .alsoLeftOut = {"CURRCODE", "CURREXC"}},
        SameSlip{"CashPayment", 703,
                 moneySlip(703, {{"EDTCARDNO", "100.001"}}, {{{"ACTNO", "320.001"}, {"TOTAL", "300"}}})},
        SameSlip{"CashCollectionInDollars", 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}},
                           {{{"ACTNO", "120.001"}, {"TOTAL", "400"}}})},
        SameSlip{"AccountTransfer", 408,
                 moneySlip(408, {{"ACTNO", "120.001"}}, {{{"ACTNO", "120.002"}, {"TOTAL", "40"}}}, "frmCariVirman")},
        SameSlip{"BankTransfer", 604,
                 moneySlip(604, {{"BANKNO", "102.001"}}, {{{"BANKNO", "108.001"}, {"TOTAL", "60"}}}, "frmBankaVirman")},
        SameSlip{"DebitCreditNote", 414,
                 slipOn("frmCariDekont", 414,
                        {{{"ACTNO", "120.001"}, {"DEBIT", "300"}}, {{"ACCNO", "602.001"}, {"CREDIT", "300"}}})},
        SameSlip{"CashTransfer", 710,
                 moneySlip(710, {{"EDTCARDNO", "100.001"}}, {{{"CASHNO", "100.002"}, {"TOTAL", "50"}}})},
        SameSlip{"IncomingTransfer", 602,
                 moneySlip(602, {{"EDTCARDNO", "102.001"}}, {{{"ACTNO", "120.001"}, {"TOTAL", "250"}}})},
        // A writer of code that gives the header no totals, or wrong ones, stores what the screen stores.
        SameSlip{"CashCollectionWithoutHeaderTotals",
                 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}},
                           {{{"ACTNO", "120.001"}, {"TOTAL", "75"}}, {{"ACTNO", "120.002"}, {"TOTAL", "20,5"}}}),
                 false,
                 false,
                 {},
                 without({"TOTAL", "CURRTOTAL"})},
        SameSlip{"CashPaymentOfOneLineWithWrongTotals",
                 703,
                 moneySlip(703, {{"EDTCARDNO", "100.001"}}, {{{"ACTNO", "320.001"}, {"TOTAL", "300"}}}),
                 false,
                 false,
                 {},
                 wrongly({{"TOTAL", 999}, {"CURRTOTAL", 5}})},
        SameSlip{"CashCollectionInDollarsWithoutHeaderTotals",
                 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}},
                           {{{"ACTNO", "120.001"}, {"TOTAL", "400"}}, {{"ACTNO", "120.002"}, {"TOTAL", "30"}}}),
                 false,
                 false,
                 {},
                 without({"TOTAL", "CURRTOTAL"})},
        SameSlip{"CashCollectionOfALineInEurosWithoutHeaderTotals",
                 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}},
                           {{{"ACTNO", "120.001"}, {"CURRCODE", "EUR"}, {"CURREXC", "45"}, {"CURRTOTAL", "2"}},
                            {{"ACTNO", "120.002"}, {"TOTAL", "10"}}}),
                 false,
                 false,
                 {},
                 without({"TOTAL", "CURRTOTAL"})},
        // A line that gives its amount in its currency alone has its amount at its rate.
        SameSlip{
            .name = "CashCollectionOfALineInEurosWithoutItsAmount",
            .kind = 707,
            .typed = moneySlip(707, {{"EDTCARDNO", "100.001"}},
                               {{{"ACTNO", "120.001"}, {"CURRCODE", "EUR"}, {"CURREXC", "45,333"}, {"CURRTOTAL", "2"}},
                                {{"ACTNO", "120.002"}, {"TOTAL", "10"}}}),
            .keptOnLines = {"CURRTOTAL"},
            .alsoLeftOut = {"TOTAL"}},
        SameSlip{"CashCollectionInThirdsWithoutHeaderTotals",
                 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}},
                           {{{"ACTNO", "120.001"}, {"TOTAL", "0,333333"}},
                            {{"ACTNO", "120.001"}, {"TOTAL", "0,333333"}},
                            {{"ACTNO", "120.002"}, {"TOTAL", "0,333333"}}}),
                 false,
                 false,
                 {},
                 without({"TOTAL", "CURRTOTAL"}),
                 // the screen worked the lines' 0,3333 out of the 0,333333 typed, before it kept 0,33 of them
                 {"CURRTOTAL"}},
        SameSlip{"CashCollectionSummingToNothingWithWrongTotals",
                 707,
                 moneySlip(707, {{"EDTCARDNO", "100.001"}},
                           {{{"ACTNO", "120.001"}, {"TOTAL", "50"}}, {{"ACTNO", "120.002"}, {"TOTAL", "-50"}}}),
                 false,
                 false,
                 {},
                 wrongly({{"TOTAL", 50}, {"CURRTOTAL", 50}})},
        SameSlip{"OutgoingTransferWithAFeeWithoutHeaderTotals",
                 603,
                 moneySlip(603, {{"BANKNO", "102.001"}, {"EXPREVNO", "770.001"}, {"EXPREVTOTAL", "7,5"}},
                           {{{"ACTNO", "320.001"}, {"TOTAL", "1000"}}, {{"ACTNO", "120.002"}, {"TOTAL", "500"}}},
                           "frmBankaHavale"),
                 false,
                 false,
                 {},
                 without({"TOTAL", "CURRTOTAL"})},
        SameSlip{"PaymentOrderWithoutHeaderTotals",
                 615,
                 moneySlip(615, {{"BANKNO", "102.001"}},
                           {{{"ACTNO", "320.001"}, {"TOTAL", "300"}}, {{"ACTNO", "320.001"}, {"TOTAL", "45,25"}}},
                           "frmBankaTalimat"),
                 false,
                 false,
                 {},
                 without({"TOTAL", "CURRTOTAL"})},
        SameSlip{"ImportFileWithoutHeaderTotals",
                 752,
                 moneySlip(752, {{"ACTNO", "320.001"}, {"IMPORTTYPE", "Geçici"}},
                           {{{"STOCKNO", "KALEM"},
                             {"QUANTITY", "100"},
                             {"CURRCODE", "USD"},
                             {"CURREXC", "30"},
                             {"CURRPRICE", "10"}},
                            {{"STOCKNO", "DEFTER"},
                             {"QUANTITY", "3"},
                             {"CURRCODE", "USD"},
                             {"CURREXC", "30"},
                             {"CURRPRICE", "0,333333"}}},
                           "frmFImport"),
                 false,
                 false,
                 {},
                 without({"KDVLICOST", "KDVSIZCOST", "TOTAL", "CURRTOTAL"})},
        SameSlip{"DebitCreditNoteWithoutItsSums",
                 414,
                 slipOn("frmCariDekont", 414,
                        {{{"ACTNO", "120.001"}, {"DEBIT", "300"}}, {{"ACCNO", "602.001"}, {"CREDIT", "300"}}}),
                 false,
                 false,
                 {},
                 without({"DEBITSUM", "CREDITSUM"})},
        SameSlip{"VoucherWithWrongSums",
                 901,
                 slipOn("frmMUHFIS", 901,
                        {{{"ACCNO", "770.001"}, {"DEBIT", "40"}}, {{"ACCNO", "100.001"}, {"CREDIT", "40"}}}),
                 false,
                 false,
                 {},
                 wrongly({{"DEBIT", 4}, {"CREDIT", 0}})},
        SameSlip{"GeneralSlipWithoutItsSums", 852, generalSlip(), false, false, {}, without({"DEBIT", "CREDIT"})},
        // A line that gives the days to its due date falls due that many days after its date.
        SameSlip{.name = "GeneralSlipOfALineDueLater",
                 .kind = 852,
                 .typed = slipOn("frmGenelFis", 852,
                                 {{{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "100"}},
                                  {{"TRANSCODE", "Cari"}, {"CARDNO", "120.001"}, {"CREDIT", "100"}, {"DUEDAY", "30"}}}),
                 .keptOnLines = {"DUEDAY"}},
        // A line of an account kept in dollars is in dollars, as the card typed on the line gives it.
        SameSlip{.name = "GeneralSlipOfADollarAccount",
                 .kind = 852,
                 .typed = slipOn("frmGenelFis", 852,
                                 {{{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "80"}},
                                  {{"TRANSCODE", "Cari"}, {"CARDNO", "120.002"}, {"CREDIT", "80"}}}),
                 .given = [] { db().execute("UPDATE ACT SET CURRCODE = 'USD' WHERE ACTNO = '120.002'"); },
                 .alsoLeftOut = {"CURRCODE", "CURREXC"}},
        SameSlip{"GeneralSlip", 852, generalSlip()}, SameSlip{"GeneralSlipWithItsVoucher", 852, generalSlip(), true},
        SameSlip{"AccountCarryOver", 415,
                 slipOn("frmCariDevir", 415,
                        {{{"ACTNO", "120.001"}, {"DEBIT", "100"}},
                         {{"ACTNO", "120.002"}, {"CREDIT", "30,5"}, {"DESCRIPTION", "Açılış"}}})},
        SameSlip{"AccountCarryOverWhereOpenItemsClose", 415,
                 slipOn("frmCariDevir", 415, {{{"ACTNO", "120.001"}, {"DEBIT", "100"}}}), false, true},
        // A line of an account kept in dollars takes its currency, and the day's rate where the writer gives none;
        // one typed in dollars has its amount in them at its rate.
        SameSlip{.name = "AccountCarryOverOfADollarAccount",
                 .kind = 415,
                 .typed = slipOn("frmCariDevir", 415, {{{"ACTNO", "120.002"}, {"CREDIT", "80"}}}),
                 .given = [] { db().execute("UPDATE ACT SET CURRCODE = 'USD' WHERE ACTNO = '120.002'"); },
                 .alsoLeftOut = {"CURREXC"}},
        SameSlip{.name = "DebitCreditNoteInDollars",
                 .kind = 414,
                 .typed = slipOn("frmCariDekont", 414,
                                 {{{"ACTNO", "120.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40"}, {"DEBIT", "400"}},
                                  {{"ACCNO", "602.001"}, {"CREDIT", "400"}}}),
                 .keptOnLines = {"CURRCODE"}},
        // A line that the writer gives by its amounts in its currency alone has its amounts at its rate.
        SameSlip{
            .name = "DebitCreditNoteGivenInItsCurrencyAlone",
            .kind = 414,
            .typed = slipOn("frmCariDekont", 414,
                            {{{"ACTNO", "120.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40,25"}, {"CURRDEBIT", "10,5"}},
                             {{"ACCNO", "602.001"}, {"CREDIT", "422,63"}}}),
            .keptOnLines = {"CURRCODE", "CURRDEBIT", "CURRCREDIT"},
            .alsoLeftOut = {"DEBIT", "CREDIT"}},
        SameSlip{.name = "GeneralSlipGivenInItsCurrencyAlone",
                 .kind = 852,
                 .typed = slipOn("frmGenelFis", 852,
                                 {{{"TRANSCODE", "Kasa"}, {"CARDNO", "100.001"}, {"DEBIT", "422,63"}},
                                  {{"TRANSCODE", "Cari"},
                                   {"CARDNO", "120.001"},
                                   {"CURRCODE", "USD"},
                                   {"CURREXC", "40,25"},
                                   {"CURRCREDIT", "10,5"}}}),
                 .keptOnLines = {"CURRDEBIT", "CURRCREDIT"},
                 .alsoLeftOut = {"DEBIT", "CREDIT"}},
        SameSlip{.name = "DebitCreditNoteOfTheCompanysDescription",
                 .kind = 414,
                 .typed = slipOn("frmCariDekont", 414,
                                 {{{"ACTNO", "120.001"}, {"DEBIT", "300"}}, {{"ACCNO", "602.001"}, {"CREDIT", "300"}}}),
                 .given = [] { CompanyTest::setParameter("DEFAULTACIKLAMA_414", "Vade farkı"); },
                 .alsoLeftOut = {"DESCRIPTION"}},
        SameSlip{
            .name = "DebitCreditNoteOfAProject",
            .kind = 414,
            .typed =
                [] {
                    CardDriver note = openCard("frmCariDekont", 414);
                    note.add().enter({{"PROJECTNO", "P1"}});
                    note.addLine({{"ACTNO", "120.001"}, {"DEBIT", "300"}});
                    return note.addLine({{"ACCNO", "602.001"}, {"CREDIT", "300"}});
                },
            .given = aProjectAndATransactionCode,
            .alsoLeftOut = {"PROJECTID"}},
        SameSlip{"CashCarryOver", 711, slipOn("frmKasaDevir", 711, {{{"CASHNO", "100.002"}, {"DEBIT", "80"}}})},
        // An expense paid in cash, which the vouchers' own rule numbers.
        SameSlip{"Voucher", 901,
                 slipOn("frmMUHFIS", 901,
                        {{{"ACCNO", "770.001"}, {"DEBIT", "40"}}, {{"ACCNO", "100.001"}, {"CREDIT", "40"}}})},
        SameSlip{"CustomerChequesEntered", 503,
                 chequeSlip("frmCekMusGiris", 503, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                            {{{"CSNO", "MC-1"}, {"KESIDECI", "Ece Yapı"}, {"DUEDAY", "30"}, {"TOTAL", "1000"}},
                             {{"CSNO", "MC-2"}, {"DUEDAY", "75"}, {"TOTAL", "250.5"}}})},
        SameSlip{"OwnChequeIssued", 507,
                 chequeSlip("frmCekFirCik", 507, {{"ACTNO", "320.001"}, {"BANKNO", "102.001"}},
                            {{{"CSNO", "FC-1"}, {"DUEDAY", "45"}, {"TOTAL", "800"}}})},
        SameSlip{"CustomerNoteEntered", 511,
                 chequeSlip("frmSenMusGir", 511, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                            {{{"CSNO", "MS-1"}, {"DUEDAY", "60"}, {"TOTAL", "400"}}})},
        // A paper that the writer gives by its amount in its currency alone is worth that at the slip's rate.
        SameSlip{.name = "CustomerNoteInDollarsGivenInThemAlone",
                 .kind = 511,
                 .typed = chequeSlip(
                     "frmSenMusGir",
                     511, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}, {"CURRCODE", "USD"}, {"CURREXC", "40,25"}},
                     {{{"CSNO", "MS-1"}, {"DUEDAY", "60"}, {"CURRTOTAL", "10,5"}}}),
                 .keptOnLines = {"CURRTOTAL"},
                 .alsoLeftOut = {"TOTAL"}},
        // A paper that the writer gives its due date, and not the days to it, has them counted.
        SameSlip{.name = "CustomerNoteOfADueDate",
                 .kind = 511,
                 .typed = chequeSlip("frmSenMusGir", 511, {{"ACTNO", "120.001"}, {"CASHNO", "100.001"}},
                                     {{{"CSNO", "MS-1"}, {"DUEDAY", "60"}, {"TOTAL", "400"}}}),
                 .keptOnLines = {"DUEDATE"},
                 .alsoLeftOut = {"DUEDAY"}},
        SameSlip{"CustomerChequesEndorsed", 504,
                 chequeSlip("frmCekMusHar", 504, {{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}},
                            {{{"CSNO", "MC-1"}}, {{"CSNO", "MC-2"}}}),
                 false, false, chequesInThePortfolio},
        SameSlip{"CustomerChequeCollectedInCash", 504,
                 chequeSlip("frmCekMusHar", 504, {{"TRANSTYPE", "Tahsil Kasa"}, {"CASHNO", "100.002"}},
                            {{{"CSNO", "MC-2"}}}),
                 false, false, chequesInThePortfolio}),
    [](const testing::TestParamInfo<SameSlip>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavrel
