#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/event.h"
#include "platform/ui/screen.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/trading/trading_test.h"

#include <functional>
#include <gmock/gmock.h>
#include <utility>

namespace kavrel {
namespace {

/// What another workstation does once a save has checked its draft: it commits on a connection of its own, while the
/// save is under way: run once, as the save completes the draft inside its transaction.
std::function<void()> meanwhile;

const KindRulesRegistration anotherWorkstation{{.kinds = {503, 504}, .complete = [](const DocumentInSave&) {
                                                    if (meanwhile)
                                                        std::exchange(meanwhile, nullptr)();
                                                }}};

class ChequeDrafts : public TradingTest {
protected:
    static int paperNumbered(const QString& number) {
        return db().scalar("SELECT CSID FROM CS WHERE CSNO = :NO", number).toInt();
    }
    static QStringList historyOf(const QString& number) {
        return rows("SELECT ITEMNO, ROOT FROM CSTRANS WHERE CSID = " + QString::number(paperNumbered(number)) +
                    " ORDER BY ITEMNO");
    }
    static QString refusalOf(DocumentDraft draft) {
        try {
            saveDocument(draft);
        } catch (const SaveRefused& refusal) {
            return refusal.message();
        }
        return "saved";
    }
    static DocumentDraft movementOf(int kind, const Record& header, const QStringList& papers) {
        const QDateTime today(QDate::currentDate(), QTime());
        DocumentDraft movement{.kind = 504, .origin = DraftOrigin::Import};
        movement.header = {
            {"TRANSDATE", today}, {"TRANSTYPE", kind}, {"CURRCODE", "TL"}, {"CURREXC", 1}, {"CURRDATE", today}};
        for (const auto& [column, value] : header.columns())
            movement.header[column] = value;
        for (const QString& paper : papers)
            movement.lines.push_back({{"CSID", paperNumbered(paper)},
                                      {"TOTAL", db().scalar("SELECT TOTAL FROM CS WHERE CSNO = :NO", paper)},
                                      {"CURREXC", 1},
                                      {"CURRDATE", today}});
        return movement;
    }
    /// The payments of the papers' plans, by the number of the paper that each plan is of.
    static QStringList planPayments() {
        return rows("SELECT C.CSNO, I.PAYMENTTOTAL FROM DCPLANITEM I JOIN DCPLAN P ON P.DCPLANID = I.DCPLANID "
                    "JOIN CS C ON C.CSID = P.CSID ORDER BY C.CSNO");
    }
};

TEST_F(ChequeDrafts, AnEntryWhosePaperMovedOnIsNotWithdrawnAndAChangeKeepsThatPapersHistoryAndPayments) {
    CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MC-1"}, {"DUEDAY", "30"}, {"TOTAL", "1000"}});
    entry.addLine({{"CSNO", "MC-2"}, {"DUEDAY", "60"}, {"TOTAL", "500"}});
    entry.save();
    const int id = entry["RECEIPTID"].AsInteger();
    CardDriver endorsed = openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Ciro Etme"}, {"ACTNO", "320.001"}});
    endorsed.addLine({{"CSNO", "MC-1"}});
    endorsed.save();
    ASSERT_THAT(historyOf("MC-1"), testing::ElementsAre("1|503", "2|504"));
    ASSERT_THAT(planPayments(), testing::ElementsAre("MC-1|1000.00"));

    const QStringList stored = rows("SELECT RECEIPTID FROM CSRECEIPT") + rows("SELECT CSNO, LASTPOSITION FROM CS");
    try {
        withdrawDocument({.kind = 503, .id = id});
        ADD_FAILURE() << "withdrawn";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.message(), "MC-1 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!");
    }
    EXPECT_EQ(rows("SELECT RECEIPTID FROM CSRECEIPT") + rows("SELECT CSNO, LASTPOSITION FROM CS"), stored);

    // Changed on its screen, and then by code from the stored draft, plan and all: the paper that moved on keeps its
    // first row and its plan's payment, and the slip sums its papers again.
    entry.change().clickCell("DBGDetail", 1, "TOTAL").type("600\n");
    entry.save();
    DocumentDraft change = loadDraft(503, id);
    change.lines[1]["TOTAL"] = 700;
    change.lines[1]["CURRTOTAL"] = 700;
    saveDocument(change);
    EXPECT_THAT(historyOf("MC-1"), testing::ElementsAre("1|503", "2|504"));
    EXPECT_THAT(historyOf("MC-2"), testing::ElementsAre("1|503"));
    EXPECT_THAT(planPayments(), testing::ElementsAre("MC-1|1000.00"));
    EXPECT_THAT(rows("SELECT TOTAL FROM DCPLAN ORDER BY TOTAL"), testing::ElementsAre("700.00", "1000.00"));
    EXPECT_THAT(rows("SELECT TOTAL FROM CSRECEIPT"), testing::ElementsAre("1700.00"));
    EXPECT_EQ(balanceOf("120.001"), -1700);
}

/// Written by code with the books' voucher following the save, a slip gets the voucher of its kind, as from its screen.
TEST_F(ChequeDrafts, ASlipWrittenByCodeGetsTheVoucherOfItsKind) {
    setDocumentType(503, {{"AUTOACC", true}});
    DocumentDraft entry{.kind = 503, .origin = DraftOrigin::Import};
    entry.header = {{"TRANSDATE", QDateTime(QDate::currentDate(), QTime())},
                    {"RECEIPTTYPE", firm::typeOf(503)},
                    {"ACTID", firm::Customer},
                    {"CASHID", firm::CashBox},
                    {"CURRCODE", "TL"},
                    {"CURREXC", 1}};
    entry.lines = {{{"CSNO", "MC-7"},
                    {"BANKCHEQUENO", "A-77"},
                    {"DUEDATE", QDateTime(QDate::currentDate().addDays(30), QTime())},
                    {"TOTAL", 1000},
                    {"CURRCODE", "TL"},
                    {"CURREXC", 1},
                    {"CURRTOTAL", 1000}}};
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
    const SavedDocument saved = saveDocument(entry);
    EXPECT_TRUE(saved.notices.isEmpty()) << saved.notices.join('\n').toStdString();
    EXPECT_THAT(voucherOf(503, saved.id), testing::ElementsAre("100.001 B 1000", "120.001 A 1000"));
    EXPECT_EQ(count("PENDINGVOUCHER"), 0);
    EXPECT_EQ(balanceOf("120.001"), -1000);
    EXPECT_THAT(rows("SELECT CSNO, LASTPOSITION FROM CS"), testing::ElementsAre("MC-7|1500"));
}

/// Where the company closes balances automatically after a save, a slip is still matched by hand: a closing would
/// first take away the plan payments that the slip made.
TEST_F(ChequeDrafts, AnEndorsementWrittenByCodeKeepsThePaymentOfItsPapersPlan) {
    setSwitch("YESNO_OTOBAKIYEKAPA");
    CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MC-1"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}});
    entry.save();
    const QDateTime today(QDate::currentDate(), QTime());
    DocumentDraft endorsement{.kind = 504, .origin = DraftOrigin::Import};
    endorsement.header = {{"TRANSDATE", today}, {"TRANSTYPE", 2300}, {"ACTID", firm::Supplier},
                          {"CURRCODE", "TL"},   {"CURREXC", 1},      {"CURRDATE", today}};
    endorsement.lines = {{{"CSID", paperNumbered("MC-1")}, {"TOTAL", 1000}, {"CURREXC", 1}, {"CURRDATE", today}}};
    saveDocument(endorsement);
    EXPECT_THAT(historyOf("MC-1"), testing::ElementsAre("1|503", "2|504"));
    EXPECT_THAT(planPayments(), testing::ElementsAre("MC-1|1000.00"));
    EXPECT_EQ(balanceOf("320.001"), 1000);
}

/// A slip written by code is refused where its screen refuses it, with the screen's words, and nothing of it stays: a
/// paper sent for collection without a bank's account of papers, a paper on two lines, a change that lets go of a paper
/// or changes it after it has moved on, and a cheque of a drawer on the black list.
TEST_F(ChequeDrafts, ASlipWrittenByCodeIsRefusedWhereItsScreenRefusesIt) {
    CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MC-1"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}});
    entry.addLine({{"CSNO", "MC-2"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}});
    entry.save();
    const auto stored = [] {
        return rows("SELECT RECEIPTID, TRANSTYPE, BANKID FROM CSRECEIPTTRANS ORDER BY RECEIPTID") +
               rows("SELECT CSNO, TOTAL, LASTPOSITION FROM CS ORDER BY CSNO") +
               rows("SELECT CSID, ROOT, ROOTID FROM CSTRANS ORDER BY CSID, ITEMNO");
    };

    DocumentDraft sent = movementOf(2301, {{"BANKID", firm::Bank}}, {"MC-1", "MC-2"});
    const QString noAccount = "Tahsile gönderilen çek bankanın Tahsildeki Çek/Senet Hesabına gider. Bu banka hesabına "
                              "bağlı bir Tahsildeki Çek/Senet Hesabı tanımlayınız.";
    EXPECT_THAT(checkDraft(sent), testing::Contains(SaveFinding{.text = noAccount}));
    QStringList before = stored();
    EXPECT_EQ(refusalOf(sent), noAccount);
    DocumentDraft twice = movementOf(2300, {{"ACTID", firm::Supplier}}, {"MC-1", "MC-1"});
    EXPECT_EQ(refusalOf(twice), "MC-1 Nolu ÇEK: Bordroda bir kez yer alabilir.");
    EXPECT_EQ(stored(), before);
    firm::addCollectionAccount();
    const int sentId = saveDocument(sent).id;
    EXPECT_THAT(rows("SELECT BANKID FROM CSRECEIPTTRANS"),
                testing::ElementsAre(QString::number(firm::CollectionAccount)))
        << "the papers wait at the bank's account of papers";
    EXPECT_THAT(rows("SELECT DOCUMENTNO FROM CSRECEIPTTRANS"), testing::ElementsAre("000001")) << "known by its number";

    // The entry lets go of neither paper, nor changes one, now that they have moved.
    before = stored();
    DocumentDraft dropped = loadDraft(503, entry["RECEIPTID"].AsInteger());
    dropped.lines.erase(dropped.lines.begin());
    EXPECT_EQ(refusalOf(dropped), "MC-1 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!");
    DocumentDraft changed = loadDraft(503, entry["RECEIPTID"].AsInteger());
    changed.lines[1]["TOTAL"] = changed.lines[1]["CURRTOTAL"] = 900;
    EXPECT_EQ(refusalOf(changed), "MC-2 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!");
    EXPECT_EQ(stored(), before);

    // Collected from the account of papers, the money goes into the deposit account that it belongs to.
    DocumentDraft collected = movementOf(2304, {{"BANKID", firm::CollectionAccount}}, {"MC-1"});
    const int collectedId = saveDocument(collected).id;
    EXPECT_THAT(rows("SELECT BANKID FROM CSRECEIPTTRANS ORDER BY RECEIPTID"),
                testing::ElementsAre(QString::number(firm::CollectionAccount), QString::number(firm::Bank)));
    before = stored();
    DocumentDraft letGo = loadDraft(504, sentId);
    letGo.lines.erase(letGo.lines.begin());
    EXPECT_EQ(refusalOf(letGo), "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!");
    // Nor does it change at all while MC-1 stands elsewhere, as its screen does not begin to change it.
    letGo = loadDraft(504, sentId);
    letGo.lines.pop_back();
    EXPECT_EQ(refusalOf(letGo), "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!");
    EXPECT_EQ(stored(), before);
    withdrawDocument({.kind = 504, .id = collectedId});
    saveDocument(letGo);
    EXPECT_THAT(rows("SELECT CSNO, LASTPOSITION FROM CS ORDER BY CSNO"),
                testing::ElementsAre("MC-1|1503", "MC-2|1500"));

    // A drawer on the black list: the rule "921" refuses the cheque, "920" leaves the question to the caller.
    insert("CSKESIDE", {{"KESIDECI", "Ayşe Yılmaz"}, {"BLACKLIST", true}});
    const QDateTime today(QDate::currentDate(), QTime());
    DocumentDraft drawn{.kind = 503, .origin = DraftOrigin::Import};
    drawn.header = {
        {"TRANSDATE", today}, {"ACTID", firm::Customer}, {"CASHID", firm::CashBox}, {"CURRCODE", "TL"}, {"CURREXC", 1}};
    drawn.lines = {{{"CSNO", "MC-9"},
                    {"KESIDECI", "Ayşe Yılmaz"},
                    {"DUEDATE", today},
                    {"TOTAL", 90},
                    {"CURRCODE", "TL"},
                    {"CURREXC", 1},
                    {"CURRTOTAL", 90}}};
    const QString blacklisted = "Kara Listede Bulunan Keşideciye Ait Çek Girişi Yaptınız.\r\nKeşideci:Ayşe Yılmaz";
    setParameter("STOKMIKTARKONTROL_BLACKLIST", "920");
    EXPECT_THAT(checkDraft(drawn),
                testing::ElementsAre(SaveFinding{.weight = SaveFinding::Weight::Asks, .text = blacklisted + " \r\n"}));
    setParameter("STOKMIKTARKONTROL_BLACKLIST", "921");
    before = stored();
    EXPECT_EQ(refusalOf(drawn), blacklisted);
    EXPECT_EQ(stored(), before);
}

/// A slip written by code meets its account's risk as on its screen: refused over the limit where the company refuses,
/// saved where it only warns, and a change that adds nothing passes. A paper in the company's own money is at the rate
/// of 1, on its entry and on its endorsement.
TEST_F(ChequeDrafts, ASlipWrittenByCodeMeetsItsAccountsRiskAndTakesOwnMoneyAtTheRateOfOne) {
    db().execute("UPDATE ACT SET DEBITRISK = 1000 WHERE ACTID = :ID", firm::Customer);
    db().execute("UPDATE ACT SET CREDITRISK = 500 WHERE ACTID = :ID", firm::Supplier);
    const QDateTime today(QDate::currentDate(), QTime());
    DocumentDraft entry{.kind = 503, .origin = DraftOrigin::Import};
    entry.header = {
        {"TRANSDATE", today}, {"ACTID", firm::Customer}, {"CASHID", firm::CashBox}, {"CURRCODE", "TL"}, {"CURREXC", 1}};
    entry.lines = {{{"CSNO", "MC-R"},
                    {"DUEDATE", today},
                    {"TOTAL", 1200},
                    {"CURRCODE", "TL"},
                    {"CURREXC", 1.5},
                    {"CURRTOTAL", 800}}};
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "921");
    EXPECT_THAT(refusalOf(entry).toStdString(), testing::HasSubstr(" Carisine Tanımlanan Borç Riski aşıldı."));
    EXPECT_EQ(count("CSRECEIPT") + count("CS") + count("ACTTRANS"), 0);

    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "920");
    const int id = saveDocument(entry).id;
    EXPECT_THAT(rows("SELECT CURREXC, CURRTOTAL, TOTAL FROM CSRECEIPTITEM"), testing::ElementsAre("1|1200|1200.00"));
    EXPECT_THAT(rows("SELECT CURREXC, CURRTOTAL FROM CS"), testing::ElementsAre("1|1200"));
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "921");
    EXPECT_EQ(refusalOf(loadDraft(503, id)), "saved") << "the change adds nothing to the account";

    // Endorsed to the supplier, the paper adds to what the company owes it.
    DocumentDraft endorsed = movementOf(2300, {{"ACTID", firm::Supplier}}, {"MC-R"});
    endorsed.lines[0]["CURREXC"] = 1.5;
    endorsed.lines[0]["TOTAL"] = 1800;
    EXPECT_THAT(refusalOf(endorsed).toStdString(), testing::HasSubstr(" Carisine Tanımlanan Alacak Riski aşıldı."));
    EXPECT_EQ(count("CSRECEIPTTRANS"), 0);
    setParameter("STOKMIKTARKONTROL_RISKKONTROL", "920");
    const SavedDocument saved = saveDocument(endorsed);
    EXPECT_THAT(rows("SELECT CURREXC, TOTAL FROM CSRECEIPTTRANSITEM"), testing::ElementsAre("1|1200.00"));
    EXPECT_THAT(saved.notices, testing::Contains("Çek TL Çeki olduğu için Döviz Kuru 1 Yapıldı"));
    EXPECT_EQ(balanceOf("320.001"), 1200);
}

/// An own cheque written by code takes the next leaf of the cheque book that its line names, as on its screen, and
/// the book keeps the last number and serial that it gave.
TEST_F(ChequeDrafts, AnOwnChequeWrittenByCodeTakesTheNextLeafOfItsBook) {
    insert("CSBOOK", {{"CSBOOKID", 5},
                      {"CSBOOKNO", "FC000099"},
                      {"CSBOOKNAME", "Defter"},
                      {"BANKID", firm::Bank},
                      {"BANKCHEQUENO", "0099"},
                      {"DESCRIPTION", "Defter"},
                      {"STATUS", 2}});
    const QDateTime today(QDate::currentDate(), QTime());
    DocumentDraft issue{.kind = 507, .origin = DraftOrigin::Import};
    issue.header = {
        {"TRANSDATE", today}, {"ACTID", firm::Supplier}, {"BANKID", firm::Bank}, {"CURRCODE", "TL"}, {"CURREXC", 1}};
    for (int leaf = 0; leaf < 2; ++leaf)
        issue.lines.push_back({{"CSBOOKID", 5},
                               {"DUEDATE", QDateTime(QDate(today.date().year(), 12, 31), QTime())},
                               {"TOTAL", 300},
                               {"CURRCODE", "TL"},
                               {"CURREXC", 1},
                               {"CURRTOTAL", 300}});
    saveDocument(issue);
    EXPECT_THAT(rows("SELECT CSNO, BANKCHEQUENO, BANKNAME FROM CS ORDER BY CSNO"),
                testing::ElementsAre("FC000100|0100|Vadesiz Hesap", "FC000101|0101|Vadesiz Hesap"));
    EXPECT_THAT(rows("SELECT CSBOOKNO, BANKCHEQUENO FROM CSBOOK"), testing::ElementsAre("FC000101|0101"));
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO FROM CSRECEIPT"), testing::ElementsAre("000001|000001"));
    EXPECT_EQ(balanceOf("102.001"), -600);
}

/// A note collected in cash in parts stays in the portfolio until its parts reach its amount to the kuruş, and no part
/// is more than what is left of it; the last part collects it, in its history as on its card.
TEST_F(ChequeDrafts, ANoteCollectedInPartsIsCollectedByThePartThatCompletesIt) {
    CardDriver entry = openCard("frmSenMusGir", 511).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MS-1"}, {"DUEDAY", "0"}, {"TOTAL", "13,13"}});
    entry.save();
    const QDateTime today(QDate::currentDate(), QTime());
    const auto collected = [&](double part) {
        DocumentDraft collected{.kind = 512, .origin = DraftOrigin::Import};
        collected.header = {{"TRANSDATE", today}, {"TRANSTYPE", 2503}, {"CASHID", firm::CashBox},
                            {"CURRCODE", "TL"},   {"CURREXC", 1},      {"CURRDATE", today}};
        collected.lines = {{{"CSID", paperNumbered("MS-1")}, {"TOTAL", part}, {"CURREXC", 1}, {"CURRDATE", today}}};
        return collected;
    };
    DocumentDraft first = collected(0.79);
    saveDocument(first);
    EXPECT_EQ(refusalOf(collected(12.35)), "MS-1 Nolu SENET: Kalan Ödeme Tutarından Büyük Tutar Girdiniz")
        << "more than is left of the note";
    DocumentDraft last = collected(12.34);
    saveDocument(last);
    EXPECT_THAT(rows("SELECT ROOT, LASTPOSITION FROM CSTRANS ORDER BY ITEMNO"),
                testing::ElementsAre("511|3300", "512|3300", "512|3301"));
    EXPECT_THAT(rows("SELECT LASTPOSITION, PAYMENTTOTAL FROM CS"), testing::ElementsAre("3301|13.13"));
}

TEST_F(ChequeDrafts, AMovementIsWithdrawnOnlyWhileItsPapersStandWhereItPutThemAndPutsThemBack) {
    CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
    entry.addLine({{"CSNO", "MC-1"}, {"DUEDAY", "0"}, {"TOTAL", "1000"}});
    entry.save();
    CardDriver collateral =
        openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Teminata Gönderme"}, {"BANKNO", "108.001"}});
    collateral.addLine({{"CSNO", "MC-1"}});
    collateral.save();
    CardDriver back =
        openCard("frmCekMusHar", 504).add().enter({{"TRANSTYPE", "Portföye İade"}, {"CASHNO", "100.001"}});
    back.addLine({{"CSNO", "MC-1"}});
    back.save();
    const auto positions = [] {
        return rows("SELECT T.LASTPOSITION FROM CSTRANS T WHERE T.CSID = " + QString::number(paperNumbered("MC-1")) +
                    " ORDER BY T.TRANSDATE, T.ROOT, T.ROOTID") +
               rows("SELECT LASTPOSITION FROM CS");
    };
    ASSERT_THAT(positions(), testing::ElementsAre("1500", "1504", "1500", "1500"));
    // Numbered by the counter of their kind of slip, whatever their kind of movement.
    EXPECT_EQ(collateral["RECEIPTNO"].AsString() + " " + back["RECEIPTNO"].AsString(), "000001 000002");

    const auto refusalOf = [](int id) {
        try {
            withdrawDocument({.kind = 504, .id = id});
        } catch (const SaveRefused& refusal) {
            return refusal.message();
        }
        return QString("withdrawn");
    };
    const int first = collateral["RECEIPTID"].AsInteger();
    EXPECT_EQ(refusalOf(first), "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!");
    {
        SCOPED_TRACE("the right to change moved papers passes over where the paper stands, not over a later slip");
        const Override mayChange(session().glbCSAccess, true);
        EXPECT_EQ(refusalOf(first), "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!");
    }
    EXPECT_THAT(positions(), testing::ElementsAre("1500", "1504", "1500", "1500"));

    const QString ofSecond = "ROOT = 504 AND ROOTID = " + back["RECEIPTID"].AsString();
    answer(Yes).to("Silmek");
    back.remove();
    EXPECT_THAT(positions(), testing::ElementsAre("1500", "1504", "1504"));
    EXPECT_EQ(count("CSRECEIPTTRANS"), 1);
    EXPECT_EQ(count("CASHTRANS", ofSecond) + count("CSTRANS", ofSecond), 0);
    EXPECT_EQ(balanceOf("108.001"), 1000);
}

/// The refusals that protect a slip's papers hold under the books' lock: another workstation moves a paper on after the
/// draft has been checked, and the save refuses with the message of the check and changes nothing.
TEST_F(ChequeDrafts, APaperMovedOnAfterTheCheckIsRefusedByTheSaveItself) {
    const auto enter = [](const QString& paper) {
        CardDriver entry = openCard("frmCekMusGiris", 503).add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.001"}});
        entry.addLine({{"CSNO", paper}, {"DUEDAY", "0"}, {"TOTAL", "1000"}});
        return entry.save()["RECEIPTID"].AsInteger();
    };
    enter("MC-1");
    const int entry = enter("MC-2");
    DocumentDraft endorsed = movementOf(2300, {{"ACTID", firm::Supplier}}, {"MC-1"});
    const int endorsement = saveDocument(endorsed).id;
    const auto stored = [] {
        return rows("SELECT I.RECEIPTID, C.CSNO, I.TOTAL FROM CSRECEIPTTRANSITEM I JOIN CS C ON C.CSID = I.CSID "
                    "ORDER BY I.RECEIPTID, C.CSNO") +
               rows("SELECT CSNO, TOTAL, LASTPOSITION FROM CS ORDER BY CSNO") +
               rows("SELECT C.CSNO, T.ROOT, T.ROOTID, T.LASTPOSITION FROM CSTRANS T JOIN CS C ON C.CSID = T.CSID "
                    "ORDER BY C.CSNO, T.ITEMNO") +
               rows("SELECT ROOT, ACTID, DEBIT, CREDIT FROM ACTTRANS ORDER BY ROOT, ITEMNO");
    };

    struct {
        const char* name;
        int kind, id;
        std::function<void(DocumentDraft&)> change;
        /// The paper that the other workstation's slip moves on, and where it moves it to.
        QString paper;
        int position;
        QString refusal;
    } const cases[] = {
        {"the entry changes the amount of a paper that is then endorsed", 503, entry,
         [](DocumentDraft& draft) { draft.lines[0]["TOTAL"] = draft.lines[0]["CURRTOTAL"] = 900; }, "MC-2", 1502,
         "MC-2 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!"},
        {"the endorsement lets go of a paper that is then collected", 504, endorsement,
         [](DocumentDraft& draft) { draft.lines.clear(); }, "MC-1", 1508,
         "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!"},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.name);
        const int paper = paperNumbered(change.paper);
        const int before = db().scalar("SELECT LASTPOSITION FROM CS WHERE CSID = :ID", paper).toInt();
        const auto movedElsewhere = [&, address = address()] {
            sql::Connection other(address);
            sql::Transaction elsewhere(other);
            other.execute("INSERT INTO CSTRANS (COMPANYID, CSID, TRANSDATE, ITEMNO, LASTPOSITION, ROOT, ROOTID, ACTID) "
                          "SELECT COMPANYID, CSID, TRANSDATE, 9, :POSITION, 504, 777, 0 FROM CS WHERE CSID = :ID",
                          change.position, paper);
            other.execute("UPDATE CS SET LASTPOSITION = :POSITION WHERE CSID = :ID", change.position, paper);
            elsewhere.commit();
        };
        const auto putBack = [&] {
            db().execute("DELETE FROM CSTRANS WHERE ROOTID = 777");
            db().execute("UPDATE CS SET LASTPOSITION = :POSITION WHERE CSID = :ID", before, paper);
        };
        movedElsewhere();
        const QStringList moved = stored();
        putBack();

        DocumentDraft draft = loadDraft(change.kind, change.id);
        change.change(draft);
        EXPECT_TRUE(checkDraft(draft).empty()) << "the paper stands where the slip put it as the draft is checked";
        meanwhile = movedElsewhere;
        EXPECT_EQ(refusalOf(draft), change.refusal);
        EXPECT_FALSE(meanwhile) << "the other workstation moved the paper during the save";
        EXPECT_EQ(stored(), moved);
        putBack();
    }
}

/// A movement whose paper has moved on is not changed by code, as its screen does not begin to change it; with the
/// right to change moved papers it may be, but not given a day past a later slip of its kind that moved the paper: the
/// paper would go back to where that slip took it from. Nor does the entry of a paper take a day past the paper's
/// movements, whatever the user may change: the paper would be in the portfolio again, to be moved a second time.
TEST_F(ChequeDrafts, ASlipIsNotChangedOnceItsPaperMovedOnNorDatedPastTheMovementsThatFollowIt) {
    // All on the year's first day: the paper given as collateral, then back in the portfolio.
    const QDateTime first = session().glbPeriodStart;
    DocumentDraft entry{.kind = 503, .origin = DraftOrigin::Import};
    entry.header = {
        {"TRANSDATE", first}, {"ACTID", firm::Customer}, {"CASHID", firm::CashBox}, {"CURRCODE", "TL"}, {"CURREXC", 1}};
    entry.lines = {{{"CSNO", "MC-1"},
                    {"DUEDATE", first.addDays(60)},
                    {"TOTAL", 1000},
                    {"CURRCODE", "TL"},
                    {"CURREXC", 1},
                    {"CURRTOTAL", 1000}}};
    const int entered = saveDocument(entry).id;
    const auto moved = [&](int kind, const Record& header) {
        DocumentDraft movement = movementOf(kind, header, {"MC-1"});
        movement.header["TRANSDATE"] = movement.header["CURRDATE"] = first;
        return saveDocument(movement).id;
    };
    const int collateral = moved(2302, {{"BANKID", firm::PosBank}});
    moved(2310, {{"CASHID", firm::CashBox}});
    const auto stored = [] {
        return rows("SELECT RECEIPTID, TRANSDATE, DESCRIPTION FROM CSRECEIPTTRANS ORDER BY RECEIPTID") +
               rows("SELECT TRANSDATE FROM CSRECEIPT") + rows("SELECT CSNO, LASTPOSITION FROM CS") +
               rows("SELECT ROOT, ROOTID, TRANSDATE, LASTPOSITION FROM CSTRANS ORDER BY ITEMNO");
    };
    const QStringList before = stored();
    ASSERT_THAT(rows("SELECT CSNO, LASTPOSITION FROM CS"), testing::ElementsAre("MC-1|1500"));

    DocumentDraft described = loadDraft(504, collateral);
    described.header["DESCRIPTION"] = "Teminat";
    EXPECT_EQ(refusalOf(described), "MC-1 Nolu ÇEK Hareket Görmüş Bordroyu Silemezsiniz!");
    const Override mayChange(session().glbCSAccess, true);
    DocumentDraft redated = loadDraft(504, collateral);
    redated.header["TRANSDATE"] = first.addDays(1);
    EXPECT_EQ(refusalOf(redated), "MC-1 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!");
    DocumentDraft late = loadDraft(503, entered);
    late.header["TRANSDATE"] = first.addDays(1);
    EXPECT_EQ(refusalOf(late), "MC-1 Nolu ÇEK Hareket Görmüş Değiştiremezsiniz!");
    EXPECT_EQ(stored(), before);
    saveDocument(described);
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM CSRECEIPTTRANS ORDER BY RECEIPTID"), testing::ElementsAre("Teminat", ""));
    EXPECT_THAT(rows("SELECT CSNO, LASTPOSITION FROM CS"), testing::ElementsAre("MC-1|1500"));
}

} // namespace
} // namespace kavrel
