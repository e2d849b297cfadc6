#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "forms/base/form_ports.h"
#include "platform/sql/server/link.h"
#include "platform/ui/forms/kept_forms.h"
#include "posting/accounts/ledger_accounts.h"
#include "posting/engine/posting_engine.h"
#include "posting/vouchers/document_tables.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_builder.h"
#include "posting/vouchers/voucher_checks.h"
#include "posting/vouchers/voucher_locks.h"
#include "posting/vouchers/voucher_store.h"
#include "posting/vouchers/voucher_window.h"
#include "tests/support/database/announcements.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/trading/trading_test.h"

#include <QApplication>
#include <QImage>
#include <thread>

namespace kavrel {
namespace {

using namespace firm;
using enum LedgerSide;
using testing::ElementsAre;
using testing::HasSubstr;

const Row customer{{"ACTID", Customer}};
const Row pens{{"STOCKID", Pen}, {"QUANTITY", 10}, {"PRICE", 10}, {"VAT", 20}};

class Vouchers : public TradingTest {
protected:
    StoredDocument sale{101, customer, {pens}};

    static void storeVoucher(int id, const QString& number, const QDate& date, int type = OffsetVoucher) {
        insert("ACCRECEIPT",
               {{"RECEIPTID", id}, {"RECEIPTNO", number}, {"TRANSDATE", date}, {"TRANSTYPE", type}, {"STATUS", 2}});
    }
    static QStringList vouchers() { return rows("SELECT RECEIPTNO, DEBIT FROM ACCRECEIPT WHERE DEBIT > 0"); }
    void fill(VoucherBuilder& voucher, double debit = 5, double credit = 5) {
        voucher.SatirYazVal(sale.header, Debit, account("120.001"), debit);
        voucher.SatirYazVal(sale.header, Credit, account("600.001"), credit);
    }
};

TEST_F(Vouchers, RowsJoinTheDaysVoucherOrGetTheNextNumberAndLeaveAgain) {
    storeVoucher(1, "9", ServerDate());
    storeVoucher(2, "10", ServerDate());
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    EXPECT_THAT(vouchers(), ElementsAre("11|120.00"));
    expectMessage("Bu Evrağın Muhasebe Fişi Oluşmuş!");
    EXPECT_FALSE(FisParaMuhasebe(sale.root, true));

    setSwitch("YESNO_YENIFIS", false);
    insert("ACCRECEIPTROOT", {{"ROOTID", 101}, {"DOCUMENTTYPEID", typeOf(101)}, {"RECEIPTID", 11}});
    const StoredDocument second(101, customer, {pens});
    ASSERT_TRUE(FisParaMuhasebe(second.root, true));
    EXPECT_THAT(vouchers(), ElementsAre("11|240.00"));
    EXPECT_EQ(ledgerBalanceOf("120"), 240);

    EXPECT_TRUE(MuhasebeGeriYeni(sale.root));
    EXPECT_THAT(rows("SELECT ITEMNO FROM ACCRECEIPTITEM"), ElementsAre("4", "5", "6"));
    EXPECT_THAT(rows("SELECT ACCCHECK, SIGN(ACCRECEIPTID) FROM INVOICE"), ElementsAre("0|0", "1|1"));
    postingUndo->deleteVoucher({.Root = 101}, second.id(), second.header);
    EXPECT_EQ(count("ACCRECEIPT"), 2);
    EXPECT_EQ(ledgerBalanceOf("120"), 0);
}

TEST_F(Vouchers, ARowIsDescribedByTheNumberThatItsDocumentHoldsAsTheRowIsMade) {
    VoucherBuilder voucher(sale.root, true);
    const QString number = sale.header["RECEIPTNO"].AsString(), first = voucher.SatirAciklama2();
    EXPECT_THAT(first.toStdString(), HasSubstr(number.toStdString() + "-"));
    change(sale.header, {{"RECEIPTNO", "F-77"}});
    const QString second = voucher.SatirAciklama2();
    EXPECT_THAT(second.toStdString(), HasSubstr("F-77-"));
    EXPECT_EQ(second, QString(first).replace(number, "F-77"));
    change(sale.header, {{"RECEIPTNO", number}});
    EXPECT_EQ(voucher.SatirAciklama2(), first);
}

TEST_F(Vouchers, ANewVoucherTakesTheHighestWholeNumberOfTheDayAndTypePlusOne) {
    const struct {
        QStringList numbers; ///< of the day's vouchers, the last one the latest
        const char* next;
    } cases[] = {
        {{}, "1"},
        {{"120", "7"}, "121"},
        {{"0150", "+160", " 170", "99"}, "171"},
        {{"58", "61", "57"}, "62"},
        {{"15", "A-3"}, "16"},
        {{"4", "-2"}, "5"},
        {{"99999999999999999999", "5"}, "6"},
        {{"9223372036854775807"}, "9223372036854775808"},
        {{"-7", "-3"}, "-2"},
        {{"X"}, "1"},
    };
    for (const auto& [numbers, next] : cases) {
        seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPT"); });
        int id = 100;
        for (const QString& number : numbers)
            storeVoucher(++id, number, ServerDate());
        // Neither another day's voucher nor another type's counts.
        storeVoucher(++id, "900", ServerDate().addDays(-1));
        storeVoucher(++id, "800", ServerDate(), OffsetVoucher + 1);
        ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
        EXPECT_THAT(vouchers(), ElementsAre(QString(next) + "|120.00")) << numbers.join(' ').toStdString();
        ASSERT_TRUE(MuhasebeGeriYeni(sale.root));
    }
}

// Past the largest whole number that the server keeps, a voucher takes the number after it once; a second one is
// refused, and stores nothing, rather than take the same number again; a number typed for it is taken.
TEST_F(Vouchers, NoNumberIsGivenTwicePastTheLargestWholeNumber) {
    storeVoucher(101, "9223372036854775807", ServerDate());
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    const StoredDocument second(101, customer, {pens});
    expectMessage("Bu tarihte 9223372036854775808 numaralı bir fiş zaten var; fişe sıradaki numara verilemez");
    EXPECT_FALSE(FisParaMuhasebe(second.root, true));
    EXPECT_THAT(vouchers(), ElementsAre("9223372036854775808|120.00"));
    EXPECT_EQ(count("ACCRECEIPTITEM"), 3);
    EXPECT_THAT(rows("SELECT ACCCHECK FROM INVOICE ORDER BY RECEIPTID"), ElementsAre("1", "0"));

    VoucherBuilder typed(second.root, true);
    fill(typed);
    typed.header.RECEIPTNO = "12";
    ASSERT_TRUE(typed.finish());
    EXPECT_THAT(vouchers(), ElementsAre("9223372036854775808|120.00", "12|5.00"));
}

// The server keeps each voucher's number as a whole number, whatever writes it: a new voucher follows the numbers of
// the day as they stand after a voucher was entered, renumbered, corrected, deleted or moved to another day.
TEST_F(Vouchers, TheNextNumberFollowsEveryChangeOfTheDaysNumbers) {
    const auto next = [&] {
        EXPECT_TRUE(FisParaMuhasebe(sale.root, true));
        const QStringList posted = vouchers();
        EXPECT_TRUE(MuhasebeGeriYeni(sale.root));
        return posted.value(0).section(u'|', 0, 0).toStdString();
    };
    storeVoucher(101, "7", ServerDate());
    EXPECT_EQ(next(), "8");
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET RECEIPTNO = '000120' WHERE RECEIPTID = 101"); });
    EXPECT_EQ(next(), "121");
    storeVoucher(102, "X-500", ServerDate());
    EXPECT_EQ(next(), "121");
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET RECEIPTNO = '300' WHERE RECEIPTID = 102"); });
    EXPECT_EQ(next(), "301");
    seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPT WHERE RECEIPTID = 102"); });
    EXPECT_EQ(next(), "121");
    seedDocuments(
        [&] { db().execute("UPDATE ACCRECEIPT SET TRANSDATE = DATEADD(DAY, -1, TRANSDATE) WHERE RECEIPTID = 101"); });
    EXPECT_EQ(next(), "1");
}

// What the voucher reads under the lock goes to the server with the lock, and what it writes, with its record log's
// entry, with the commit: a voucher of its own, one that takes the number of its kind and rows that join the day's open
// voucher hold the books for the one exchange after the lock's.
TEST_F(Vouchers, EachVoucherHoldsTheBooksForOneExchange) {
    std::vector<qint64> exchanges;
    db().observeLockHolds([&](const sql::LockHold& hold) {
        if (hold.resource.endsWith("/BOOKS"))
            exchanges.push_back(hold.exchanges);
    });
    const auto post = [&](const StoredDocument& document) {
        exchanges.clear();
        EXPECT_TRUE(FisParaMuhasebe(document.root, true));
        return exchanges;
    };
    // The first voucher of a workstation also reads the definitions of the tables that it writes.
    post(sale);
    ASSERT_TRUE(MuhasebeGeriYeni(sale.root));
    EXPECT_THAT(post(sale), ElementsAre(1));
    insert("ACCRECEIPTROOT", {{"ROOTID", 101}, {"DOCUMENTTYPEID", typeOf(101)}, {"RECEIPTID", 7}});
    const StoredDocument numbered(101, customer, {pens});
    EXPECT_THAT(post(numbered), ElementsAre(1));
    setSwitch("YESNO_YENIFIS", false);
    const StoredDocument joining(101, customer, {pens});
    EXPECT_THAT(post(joining), ElementsAre(1));
    db().observeLockHolds({});
    EXPECT_THAT(rows("SELECT RECEIPTNO, DEBIT FROM ACCRECEIPT ORDER BY RECEIPTID"),
                ElementsAre("1|120.00", "7|240.00"));
    EXPECT_THAT(rows("SELECT ITEMNO FROM ACCRECEIPTITEM WHERE RECEIPTID = (SELECT MAX(RECEIPTID) FROM ACCRECEIPT)"),
                ElementsAre("1", "2", "3", "4", "5", "6"));
}

// What the caller reads first once its voucher is stored goes behind the voucher's COMMIT and reads what it stored; a
// voucher that is refused leaves the reading to be asked as ever.
TEST_F(Vouchers, WhatTheCallerReadsOnceTheVoucherIsStoredGoesBehindItsCommit) {
    const sql::Connection::Batch mark{"SELECT ACCCHECK FROM INVOICE WHERE RECEIPTID = :ID", {sale.id()}};
    const auto readAfter = [&](bool stored) {
        {
            const ReadingsAfterVoucher reading({mark});
            EXPECT_EQ(FisParaMuhasebe(sale.root, true), stored);
        }
        const qint64 before = db().statementCount();
        const int marked = db().run(mark.first, mark.second).results.at(0).rows.at(0).at(0).toInt();
        return std::pair(db().statementCount() - before, marked);
    };
    EXPECT_EQ(readAfter(true), std::pair(qint64(0), 1));
    expectMessage(DocumentHasVoucher);
    EXPECT_EQ(readAfter(false).second, 1);
}

// The voucher's writes go with the statement after them; one that the server refuses still leaves nothing.
TEST_F(Vouchers, AWriteThatTheServerRefusesLeavesNoVoucher) {
    for (const char* table : {"ACCRECEIPT", "ACCRECEIPTITEM", "INVOICE"}) {
        db().execute(QString("CREATE TRIGGER REFUSE ON %1 AFTER %2 AS RAISERROR('Kilitli', 16, 1)")
                         .arg(table, QString(table) == "INVOICE" ? "UPDATE" : "INSERT"));
        expectMessage("Kilitli");
        EXPECT_FALSE(FisParaMuhasebe(sale.root, true)) << table;
        EXPECT_EQ(count("ACCRECEIPT") + count("ACCRECEIPTITEM"), 0) << table;
        EXPECT_EQ(ledgerBalanceOf("120"), 0) << table;
        EXPECT_THAT(rows("SELECT ACCCHECK FROM INVOICE"), ElementsAre("0")) << table;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGFILE WHERE TRANS = 'MuhFisOlus'").toInt(), 0) << table;
        db().execute("DROP TRIGGER REFUSE");
    }
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    EXPECT_THAT(vouchers(), ElementsAre("1|120.00"));
}

// In its own transaction a voucher's header, its rows and the mark of its document are written without a savepoint
// before each: all of them belong to the transaction itself, none to a subtransaction of a savepoint. (The first
// voucher of a workstation also reads the definitions of the tables that it writes, between its writes.)
TEST_F(Vouchers, AVoucherOfItsOwnWritesWithoutASavepointAtEachWrite) {
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    ASSERT_TRUE(MuhasebeGeriYeni(sale.root));
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    sql::Link server(address());
    const sql::Rows writers = server.read(R"(SELECT COUNT(DISTINCT written), COUNT(*) FROM (
        SELECT xmin::text AS written FROM dbo."ACCRECEIPT"
        UNION ALL SELECT xmin::text FROM dbo."ACCRECEIPTITEM"
        UNION ALL SELECT xmin::text FROM dbo."INVOICE" WHERE "ACCRECEIPTID" > 0) AS rows)");
    EXPECT_EQ(writers.integer(0, 1), 5) << "the header, three rows and the invoice's mark";
    EXPECT_EQ(writers.integer(0, 0), 1);
}

TEST_F(Vouchers, TheDocumentsVouchersAreLookedForOnceUnderTheLockAndARefusalLeavesNothing) {
    int lookups = 0;
    db().observeEmittedSql([&](const QString& sql) {
        lookups += sql.contains(R"(dbo."ACCRECEIPTITEM")") && sql.contains(R"(min(_t1."ITEMNO"))");
    });
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    EXPECT_EQ(lookups, 1);
    db().observeEmittedSql({});

    // The checks keep their order: a second voucher of the document is refused for that, even when it is empty too.
    VoucherBuilder empty(sale.root, true);
    expectMessage(DocumentHasVoucher);
    EXPECT_FALSE(empty.save());
    EXPECT_EQ(empty.refusal, DocumentHasVoucher);
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(count("ACCRECEIPT"), 1);
}

// What the books do not guard is asked before they are locked, so that no other workstation waits for it: the number
// of the voucher's kind and its key. The first statement under the lock looks for the document's vouchers.
TEST_F(Vouchers, TheKindsNumberAndTheKeyAreDrawnBeforeTheBooksAreLocked) {
    QStringList order;
    db().observeEmittedSql([&](const QString& sql) {
        if (sql.contains(R"(dbo."ACCRECEIPTROOT")"))
            order += "number of the kind";
        else if (sql.contains(R"(UPDATE dbo."FIELDMAXVALUE")") && sql.contains(R"(max(_t4."RECEIPTID"))"))
            order += "key";
        else if (sql.contains(R"(dbo."ACCRECEIPTITEM")") && sql.contains(R"(min(_t1."ITEMNO"))"))
            order += "under the lock";
    });
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    db().observeEmittedSql({});
    EXPECT_THAT(order, ElementsAre("number of the kind", "key", "under the lock"));
    EXPECT_THAT(vouchers(), ElementsAre("1|120.00"));
    EXPECT_EQ(db().scalar("SELECT ACCRECEIPTID FROM INVOICE"), db().scalar("SELECT RECEIPTID FROM ACCRECEIPT"));

    // A voucher that joins the day's open one draws no key, and one that is refused stores nothing under its key.
    setSwitch("YESNO_YENIFIS", false);
    insert("ACCRECEIPTROOT", {{"ROOTID", 101}, {"DOCUMENTTYPEID", typeOf(101)}, {"RECEIPTID", 1}});
    order.clear();
    const StoredDocument second(101, customer, {pens});
    db().observeEmittedSql([&](const QString& sql) {
        if (sql.contains(R"(UPDATE dbo."FIELDMAXVALUE")") && sql.contains(R"(max(_t4."RECEIPTID"))"))
            order += "key";
    });
    ASSERT_TRUE(FisParaMuhasebe(second.root, true));
    db().observeEmittedSql({});
    EXPECT_THAT(order, testing::IsEmpty());
    EXPECT_THAT(vouchers(), ElementsAre("1|240.00"));
    setSwitch("YESNO_YENIFIS", true);
    expectMessage(DocumentHasVoucher);
    EXPECT_FALSE(FisParaMuhasebe(second.root, true));
    EXPECT_EQ(count("ACCRECEIPT"), 1);
}

TEST_F(Vouchers, AFaultyVoucherIsRefusedWithItsReason) {
    db().execute("UPDATE ACC SET ACCCOSTCENTERREQ = 1 WHERE ACCNO = '770.001'");
    const int parent = db().scalar("SELECT ACCID FROM ACC WHERE ACCNO = '120'").toInt();
    const struct {
        std::function<void(VoucherBuilder&)> spoil;
        const char* reason;
        bool shownInBulk = false;
    } faults[] = {
        {[](auto& voucher) {
             voucher.rows[0].ACCID = 0;
             voucher.rows[0].ROOTRECEIPTITEMNO = 2;
         },
         "Hesap Kodu Yazılmamış Satırlar Var! (2. satır: 120.001 Akın Kırtasiye)"},
        {[](auto& voucher) {
             voucher.rows[1].ACCID = 0;
             voucher.rows[1].DESCRIPTION = "Kurşun Kalem";
         },
         "Hesap Kodu Yazılmamış Satırlar Var! (1. satır: Kurşun Kalem)"},
        {[=](auto& voucher) { voucher.rows[0].ACCID = parent; }, "120 Bu Hesabın Alt Hesabı Var"},
        {[](auto& voucher) { voucher.rows[0].ACCID = account("770.001"); }, "Masraf Merkezi"},
        {[](auto& voucher) { voucher.rows[0].add(-6); }, "- Değer"},
        {[](auto& voucher) { voucher.rows[0].add(0.01); }, "Fiş Bakiyesi Eşit Değil."},
        {[](auto& voucher) { voucher.rows[1].FISREF = 2; }, "1 Nolu EDefter Fiş Ref", true},
        {[](auto& voucher) { voucher.rows.clear(); }, "Boş Fiş", true},
        {[](auto& voucher) { voucher.header = {.TRANSTYPE = 0}; }, "Tarih ve/veya Tip alan(lar)ı", true},
    };
    for (const auto& fault : faults) {
        VoucherBuilder voucher(sale.root, true);
        fill(voucher);
        fault.spoil(voucher);
        if (fault.shownInBulk)
            expectMessage(fault.reason);
        EXPECT_FALSE(voucher.finish());
        EXPECT_THAT(voucher.refusal.toStdString(), HasSubstr(fault.reason));
    }
    EXPECT_EQ(count("ACCRECEIPT"), 0);
}

// A sub-account is any other account of the period whose number begins with the account's, in the letters'
// own order: 1200 counts under 120, and small and capital letters are the same.
TEST_F(Vouchers, SubAccountsAreThoseWhoseNumbersBeginWithTheAccounts) {
    const QStringList chart = {"Z5",  "Z50",   "Z500.01", "Z501",   "Z51",   "Z8.1",  "Z8.1.2",
                               "Z81", "Z9",    "Z9A",     "Zış",    "ZIŞ.1", "Zİ",    "Zi1",
                               "Z2İ", "Z2i.1", "Z7..",    "Z7...1", "Z3 A",  "Z3 AB", "Z6"};
    std::map<QString, int> ids;
    for (const QString& number : chart) {
        ids[number] = 900 + static_cast<int>(ids.size());
        insert("ACC", {{"ACCID", ids[number]}, {"ACCNO", number}});
    }
    // The same numbers elsewhere do not count.
    insert("ACC", {{"ACCID", 990}, {"ACCNO", "Z60"}, {"CPERIODID", PeriodId + 1}});
    insert("ACC", {{"ACCID", 991}, {"ACCNO", "Z601"}, {"COMPANYID", CompanyId + 1}});
    insert("ACC", {{"ACCID", 992}, {"ACCNO", "Z8.1.3"}, {"CPERIODID", PeriodId + 1}});
    const auto hasSubAccounts = [&](const QString& number) {
        VoucherBuilder voucher(sale.root, true);
        fill(voucher);
        for (VoucherRow& row : voucher.rows)
            row.ACCID = ids.at(number);
        return KayitKontrol(voucher, accountsOn(voucher)).join(' ').contains("Bu Hesabın Alt Hesabı Var");
    };
    QStringList parents;
    for (const QString& number : chart)
        if (hasSubAccounts(number))
            parents << number;
    EXPECT_THAT(parents, ElementsAre("Z5", "Z50", "Z8.1", "Z9", "Zış", "Zİ", "Z2İ", "Z7..", "Z3 A"));
}

TEST_F(Vouchers, AGroupThatFailsTakesTheOthersWithIt) {
    db().execute("CREATE TRIGGER REFUSE ON ACCRECEIPT AFTER INSERT AS "
                 "IF EXISTS (SELECT 1 FROM inserted WHERE DEBIT = 7) RAISERROR('Olmaz', 16, 1)");
    VoucherBuilder voucher(sale.root, true);
    fill(voucher);
    ++voucher.FisRefId;
    fill(voucher, 7, 7);
    expectMessage("Hata : Olmaz");
    EXPECT_FALSE(voucher.finish());
    EXPECT_EQ(count("ACCRECEIPT"), 0);
    EXPECT_EQ(count("INVOICE", "ACCCHECK = 1"), 0);
}

TEST_F(Vouchers, AVoucherOpenElsewhereTakesNoRows) {
    setSwitch("YESNO_YENIFIS", false);
    storeVoucher(1, "1", ServerDate());
    sql::Connection other(address());
    other.execute(R"(INSERT INTO USERSTCONN (COMPANYID, ROOT, ROOTID, SPID, INSERTUSERID, EDITDATE)
                     SELECT 11, 901, 1, @@SPID, 21, login_time FROM master.dbo.sysprocesses WHERE spid = @@SPID)");
    expectMessage("UYARI! Bu fiş 'AYSE' kullanıcısı tarafından açılmış");
    EXPECT_FALSE(FisParaMuhasebe(sale.root, true));
}

TEST_F(Vouchers, AReversedBalanceWarnsOrStops) {
    db().execute("UPDATE ACC SET ACCTYPE = 1000 WHERE ACCNO = '600.001'");
    const QString warning =
        R"("600.001 Mal Satışları", Bakiye Tipi : "Borç" olduğu halde "100,00" Kadar "Alacak Bakiyesi" Veriyor.)";
    setParameter("MUHFISTERSBAKIYE", "921");
    expectMessage(warning);
    expectMessage("Geçici Muhasebe Fişi Oluşturulmadı.");
    EXPECT_FALSE(FisParaMuhasebe(sale.root, true));
    setParameter("MUHFISTERSBAKIYE", "920");
    expectMessage(warning);
    EXPECT_TRUE(FisParaMuhasebe(sale.root, true));
}

/// Inside its caller's transaction, which holds the books, the builder opens no window: it leaves its refusal and
/// its warnings to the caller, who tells them once the transaction has ended.
TEST_F(Vouchers, InsideItsCallersTransactionAVoucherOnlyRefusesOrKeepsItsWarnings) {
    db().execute("UPDATE ACC SET ACCTYPE = 1000 WHERE ACCNO = '600.001'");
    const QString warning =
        R"("600.001 Mal Satışları", Bakiye Tipi : "Borç" olduğu halde "5,00" Kadar "Alacak Bakiyesi" Veriyor.)";
    const auto saved = [&](const QString& check) {
        setParameter("MUHFISTERSBAKIYE", check);
        VoucherBuilder voucher(sale.root, true);
        voucher.NewSlip = true;
        fill(voucher);
        voucher.prepare();
        bool stored = false;
        inTransaction([&] { stored = voucher.save(); });
        return std::tuple(stored, voucher.refusal, voucher.warnings);
    };
    EXPECT_EQ(saved("921"), std::tuple(false, warning + " Geçici Muhasebe Fişi Oluşturulmadı.", QStringList()));
    EXPECT_THAT(vouchers(), testing::IsEmpty());
    EXPECT_EQ(saved("920"), std::tuple(true, QString(), QStringList{warning}));
    EXPECT_THAT(vouchers(), ElementsAre("1|5.00"));
}

/// A row whose amount rounds to nothing is dropped, unless the voucher keeps such rows as empty lines.
TEST_F(Vouchers, AnEmptyRowIsDroppedUnlessTheVoucherKeepsIt) {
    for (const bool keeps : {false, true}) {
        VoucherBuilder voucher(TRootRecord{.TransDate = ServerDate().startOfDay()}, true);
        voucher.NewSlip = true;
        voucher.keepsEmptyRows = keeps;
        for (const auto& [number, side, amount] :
             {std::tuple("120.001", Debit, 5.0), std::tuple("600.001", Credit, 5.0),
              std::tuple("100.001", Debit, 0.004)}) {
            VoucherRow& row = voucher.rows.emplace_back();
            row.ACCID = account(number);
            row.BA = side;
            row.CURRCODE = "TL";
            row.setAmount(amount);
        }
        voucher.prepare();
        ASSERT_TRUE(voucher.save()) << voucher.refusal.toStdString();
        EXPECT_EQ(count("ACCRECEIPTITEM", "RECEIPTID = " + QString::number(voucher.savedId)), keeps ? 3 : 2);
    }
    EXPECT_THAT(rows("SELECT DEBIT, CREDIT FROM ACCRECEIPTITEM WHERE ITEMNO = 3"), ElementsAre("0.00|0.00"));
}

TEST_F(Vouchers, ClosedDaysTakeNoVouchers) {
    const QDate today = ServerDate();
    const auto reason = [&](int days, bool closing = false) {
        return whyVoucherIsLocked(today.addDays(days).startOfDay(), closing).left(7);
    };
    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = :DAY WHERE COMPANYID = 12", today.addDays(-5));
    EXPECT_THAT((QStringList{reason(-4), reason(-4, true)}), ElementsAre("", ""));
    storeVoucher(1, "1", today.addDays(-3), ClosingVoucher);
    storeVoucher(2, "1", today.addDays(-2), OpeningVoucher);
    EXPECT_THAT((QStringList{reason(-5), reason(-4), reason(-3), reason(-3, true), reason(-1, true)}),
                ElementsAre("Onaylı ", "Kapanış", "", "Bu kapa", ""));

    session().edefterSirketi = true;
    ASSERT_TRUE(FisParaMuhasebe(sale.root, true));
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1"); });
    EXPECT_TRUE(MuhFisindeIslemYap(sale.root.TransDate));
    expectMessage("E-Defter oluşturulmuş");
    EXPECT_FALSE(MuhFisindeIslemYap(sale.root.TransDate, false, 101, sale.id()));

    ASSERT_TRUE(FisParaMuhasebe(StoredDocument(101, customer, {pens}).root, true));
    EXPECT_EQ(db().scalar("SELECT MAX(TRANSDATE) FROM ACCRECEIPT").toDate(), today.addDays(1));
}

TEST_F(Vouchers, WhatEachVoucherReadsOfTheDefinitionsIsKeptUntilAnotherWorkstationChangesIt) {
    const QDateTime day = ServerDate().addDays(-4).startOfDay();
    const auto readings = [&] {
        return QStringList{whyVoucherIsLocked(day, false).left(7),
                           QString::number(GetAccIdTransType("ACCVAT", "RATE", 20, VatOnSales, sale.root)),
                           documentTableOf(101).table + '.' + documentTableOf(101).idField};
    };
    const QStringList first = readings();
    ASSERT_THAT(first, ElementsAre("", QString::number(account("391.020")), "INVOICE.RECEIPTID"));
    const qint64 before = db().statementCount();
    EXPECT_EQ(readings(), first);
    EXPECT_EQ(db().statementCount() - before, 1) << "only the latest closing voucher is asked for again";

    sql::Connection other(db().address());
    const QStringList tables{"COMPANY", "ACCVAT", "TRANSROOT"};
    std::vector<quint64> marks;
    for (const QString& table : tables)
        marks.push_back(db().rowsChangeMark({table}));
    other.execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = :DAY WHERE COMPANYID = 12", day.addDays(1));
    other.execute("UPDATE ACCVAT SET ACCID = NULL WHERE RATE = 20 AND TRANSTYPE = :KIND", VatOnSales);
    other.execute("UPDATE TRANSROOT SET MASTERIDFIELD = 'INVOICEID' WHERE ROOT = 101");
    for (size_t table = 0; table < marks.size(); ++table)
        changedMark(db(), {tables[table]}, marks[table]);
    EXPECT_THAT(readings(), ElementsAre("Onaylı ", "0", "INVOICE.INVOICEID"));
}

TEST_F(Vouchers, TheKindsNumberIsKeptUntilAnotherWorkstationChangesIt) {
    insert("ACCRECEIPTROOT", {{"ROOTID", 101}, {"DOCUMENTTYPEID", typeOf(101)}, {"RECEIPTID", 7}});
    int readings = 0;
    db().observeEmittedSql([&](const QString& sql) { readings += sql.contains(R"(dbo."ACCRECEIPTROOT")"); });
    const auto post = [&](int expectedReadings) {
        readings = 0;
        EXPECT_TRUE(FisParaMuhasebe(StoredDocument(101, customer, {pens}).root, true));
        EXPECT_EQ(readings, expectedReadings);
    };
    post(1);
    post(0);
    sql::Connection other(db().address());
    const quint64 before = db().rowsChangeMark({"ACCRECEIPTROOT"});
    other.execute("UPDATE ACCRECEIPTROOT SET RECEIPTID = 30 WHERE ROOTID = 101");
    changedMark(db(), {"ACCRECEIPTROOT"}, before);
    post(1);
    db().execute("DELETE FROM ACCRECEIPTROOT");
    post(1);
    db().observeEmittedSql({});
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM ACCRECEIPT ORDER BY RECEIPTID"), ElementsAre("7", "8", "30", "31"));
}

TEST_F(Vouchers, TheUserCorrectsTheVoucherBeforeItIsSaved) {
    whenShown("TfrmMuhFisTmp", [](Screen window) { window.press("Esc"); });
    EXPECT_FALSE(FisParaMuhasebe(sale.root, false));

    db().execute("DELETE FROM STOCKCARDACC");
    whenShown("TfrmMuhFisTmp", [&](Screen window) {
        EXPECT_THAT(window.rows({}, {"ACCNO", "DEBIT", "CREDIT"}),
                    ElementsAre("120.001|120,00|0,00", "|0,00|100,00", "391.020|0,00|20,00"));
        expectMessage("Hesap Kodu Yazılmamış");
        window.click("BTNKaydet");

        window.clickCell({}, 1, "ACCNO").type("601.001\n").clickCell({}, 1, "CREDIT").type("90\n").press("Down");
        EXPECT_EQ(window.text("REMAINDER") + window.text("REMAINDERNAME"), "10,00Borç");
        window.screenshot("voucher_window");
        expectMessage("Fiş Bakiyesi Eşit Değil.");
        window.click("BTNKaydet");

        window.clickCell({}, 2, "CURRCREDIT").type("30\n").fill("EDTNO", "77").press("F6");
    });
    EXPECT_TRUE(FisParaMuhasebe(sale.root, false));
    EXPECT_THAT(voucherOf(101, sale.id()), ElementsAre("120.001 B 120", "601.001 A 90", "391.020 A 30"));
    EXPECT_THAT(vouchers(), ElementsAre("77|120.00"));
}

// A voucher of its own takes the counter's next key, drawn in the exchange that takes the lock of the books but in a
// transaction of its own, which the voucher's refusal under the lock leaves drawn: above a key stored past the
// counter too, and where the counter is still to be made, as the key procedure draws it.
TEST_F(Vouchers, AVouchersKeyIsTheCountersNextDrawnApartFromItsTransaction) {
    const auto post = [&](const StoredDocument& document) {
        EXPECT_TRUE(FisParaMuhasebe(document.root, true));
        return db().scalar("SELECT MAX(RECEIPTID) FROM ACCRECEIPTITEM WHERE ROOTID = :ID", document.id()).toInt();
    };
    const int first = post(sale);
    EXPECT_EQ(GetMaxId("ACCRECEIPT", "RECEIPTID"), first + 1) << "the counter stands at the voucher's key";
    const StoredDocument posted(101, customer, {pens});
    const int second = post(posted);
    EXPECT_EQ(second, first + 2);
    expectMessage(DocumentHasVoucher);
    EXPECT_FALSE(FisParaMuhasebe(posted.root, true));
    EXPECT_EQ(GetMaxId("ACCRECEIPT", "RECEIPTID"), second + 2) << "the refused voucher's key stays drawn";
    const auto postNew = [&] { return post(StoredDocument(101, customer, {pens})); };

    storeVoucher(second + 50, "X", ServerDate());
    EXPECT_GT(postNew(), second + 50);
    db().execute("DELETE FROM FIELDMAXVALUE WHERE TABLENAME = 'ACCRECEIPT'");
    const int made = postNew();
    EXPECT_GT(made, second + 50);
    EXPECT_EQ(GetMaxId("ACCRECEIPT", "RECEIPTID"), made + 1);
}

// The review has read the voucher's accounts: its save reads them again with the books' other questions, under
// their lock, and asks about sub-accounts by the numbers that the review read; again where a number changed since.
TEST_F(Vouchers, AReviewedVoucherReadsItsAccountsWithTheBooksQuestions) {
    qint64 exchanges = 0;
    const auto saveCounted = [&](Screen window) {
        const qint64 before = db().statementCount();
        window.click("BTNKaydet");
        exchanges = db().statementCount() - before;
    };
    // The first voucher of a workstation also reads the definitions of the tables that it writes.
    whenShown("TfrmMuhFisTmp", saveCounted);
    ASSERT_TRUE(FisParaMuhasebe(sale.root, false));
    ASSERT_TRUE(MuhasebeGeriYeni(sale.root));
    whenShown("TfrmMuhFisTmp", saveCounted);
    ASSERT_TRUE(FisParaMuhasebe(sale.root, false));
    EXPECT_EQ(exchanges, 2) << "the lock with the questions and the voucher's key, the writes with the commit";

    const StoredDocument renumbered(101, customer, {pens});
    insert("ACC", {{"ACCID", 950}, {"ACCNO", "600.009.1"}});
    whenShown("TfrmMuhFisTmp", [&](Screen window) {
        db().execute("UPDATE ACC SET ACCNO = '600.009' WHERE ACCID = :ID", account("600.001"));
        expectMessage("600.009 Bu Hesabın Alt Hesabı Var.");
        window.click("BTNKaydet");
        window.press("Esc");
    });
    EXPECT_FALSE(FisParaMuhasebe(renumbered.root, false));
    EXPECT_THAT(voucherOf(101, renumbered.id()), testing::IsEmpty());
}

TEST_F(Vouchers, EachReviewShowsItsOwnVoucherAndAClosedOneLeavesNothing) {
    VoucherBuilder large(sale.root, false);
    const QString accounts[] = {"100.001", "102.001", "108.001", "120.001", "120.002",
                                "600.001", "601.001", "602.001", "602.002", "391.020"};
    for (int row = 0; row < 10; ++row)
        large.SatirYazVal(sale.header, row < 5 ? Debit : Credit, account(accounts[row]), 1000.5 + 10 * row);
    // The rows are costly to paint, and nothing changes between showing them and the user's first key.
    struct GridPaintings : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* viewport = qobject_cast<QWidget*>(watched);
            const bool ofRows = viewport && viewport->parentWidget() &&
                                viewport->parentWidget()->inherits("QAbstractScrollArea") && Control::of(viewport) &&
                                Control::of(viewport)->Name == "DBGDetail";
            count += event->type() == QEvent::Paint && ofRows;
            return false;
        }
    } paintings;
    qApp->installEventFilter(&paintings);
    whenShown("TfrmMuhFisTmp", [&](Screen window) {
        settleEvents();
        EXPECT_EQ(paintings.count, 1);
        qApp->removeEventFilter(&paintings);
        EXPECT_EQ(window.rows().size(), 10);
        EXPECT_EQ(window.text("DEBIT") + "|" + window.text("REMAINDER"), "5.102,50|250,00");
        window.screenshot("voucher_window_ten_rows");
        window.click("BTNKapat");
    });
    EXPECT_FALSE(large.finish());
    EXPECT_EQ(count("ACCRECEIPT") + count("ACCRECEIPTITEM") + count("INVOICE", "ACCCHECK = 1"), 0);

    whenShown("TfrmMuhFisTmp", [](Screen window) {
        EXPECT_THAT(
            window.rows({}, {"ACCNO", "DEBIT", "CREDIT", "ACTNO", "ACTNAME"}),
            ElementsAre("120.001|120,00|0,00|120.001|Akın Kırtasiye", "600.001|0,00|100,00||", "391.020|0,00|20,00||"));
        EXPECT_EQ(window.text("DEBIT") + "|" + window.text("REMAINDER"), "120,00|0,00");
        window.click("BTNKaydet");
    });
    EXPECT_TRUE(FisParaMuhasebe(sale.root, false));
    EXPECT_THAT(voucherOf(101, sale.id()), ElementsAre("120.001 B 120", "600.001 A 100", "391.020 A 20"));
}

TEST_F(Vouchers, TheWindowKeptForTheNextVoucherShowsItAsANewWindowWould) {
    VoucherBuilder large(sale.root, false);
    const QString accounts[] = {"100.001", "102.001", "108.001", "120.001", "120.002",
                                "600.001", "601.001", "602.001", "602.002", "391.020"};
    for (int row = 0; row < 10; ++row)
        large.SatirYazVal(sale.header, row < 5 ? Debit : Credit, account(accounts[row]), 1000.5 + 10 * row);
    // All that a user may leave behind in a review that they close.
    whenShown("TfrmMuhFisTmp", [](Screen window) {
        window.fill("DESCRIPTION", "Yazılan").clickHeader({}, "ACCNO").clickCell({}, 9, "DESCRIPTION").type("Satır");
        window.grid().column("ACCNAME").Width = 300;
        window.grid().setFilterText(window.grid().column("ACCNO"), "60");
        window.grid().dataSet()->Delete();
        window.form().widget()->resize(700, 400);
        window.form().widget()->setWindowState(Qt::WindowMaximized);
        window.focus("DOCUMENTNO").type("12").click("BTNKapat");
    });
    EXPECT_FALSE(large.finish());
    ASSERT_TRUE(isFormKept("TfrmMuhFisTmp"));

    int reviews = 0;
    // Finishes a voucher of three rows for the document, and answers what its review showed when it opened.
    const auto review = [&](const StoredDocument& document, const std::function<void(Screen&)>& close,
                            bool saves = false) {
        QImage picture;
        whenShown("TfrmMuhFisTmp", [&](Screen window) {
            settleEvents();
            picture = window.screenshot(QString("voucher_window_kept_%1").arg(++reviews));
            EXPECT_THAT(window.rows({}, {"ACCNO", "DEBIT", "CREDIT", "DESCRIPTION"}), testing::SizeIs(3));
            EXPECT_EQ(window.text("DEBIT") + "|" + window.text("DESCRIPTION") + "|" + window.text("DOCUMENTNO"),
                      "120,00||");
            close(window);
        });
        VoucherBuilder voucher(document.root, false);
        fill(voucher, 120, 100);
        voucher.SatirYazVal(document.header, Credit, account("391.020"), 20);
        EXPECT_EQ(voucher.finish(), saves);
        return picture;
    };
    const auto escape = [](Screen& window) { window.press("Esc"); };
    const auto kapat = [](Screen& window) { window.click("BTNKapat"); };
    const auto kaydet = [](Screen& window) { window.click("BTNKaydet"); };
    const QImage kept = review(sale, escape);
    dropKeptForms();
    EXPECT_FALSE(isFormKept("TfrmMuhFisTmp"));
    const QImage made = review(sale, escape);
    EXPECT_FALSE(made.isNull());
    EXPECT_EQ(kept, made) << "the kept window shows what a new one does";
    EXPECT_EQ(review(sale, kapat), made);

    // A layout that another workstation saves is seen by the next review.
    sql::Connection other(db().address());
    const quint64 before = db().rowsChangeMark({"FIELDDISPLAY"});
    other.execute(R"(INSERT INTO FIELDDISPLAY (USERID, TABLENAME, QRYNAME, FIELDNAME, LANGID, CAPTION, WIDTH, VISIBLED)
                     SELECT :USERID, '900016', 'DBGDetailTV', 'DESCRIPTION', 0, 'Satır Notu', 200, 1)",
                  session().UserId);
    changedMark(db(), {"FIELDDISPLAY"}, before);
    const QImage saved = review(
        sale,
        [](Screen& window) {
            EXPECT_EQ(window.grid().column("DESCRIPTION").Caption(), "Satır Notu");
            window.click("BTNKaydet");
        },
        true);
    EXPECT_NE(saved, made);
    EXPECT_TRUE(isFormKept("TfrmMuhFisTmp"));

    const StoredDocument another(101, customer, {pens});
    const QImage afterSaving = review(another, escape);
    dropKeptForms();
    EXPECT_EQ(afterSaving, review(another, escape)) << "a saved review leaves it ready too";
    review(another, kaydet, true);
    EXPECT_THAT(vouchers(), ElementsAre("1|120.00", "2|120.00"));
}

TEST_F(Vouchers, RowsAreTypedIntoAStoredVoucherAndItIsPrinted) {
    struct Printer : RecordPrinter {
        QString formula;
        void chooseAndPrint(const PrintRequest&) override {}
        void printAtOnce(const PrintRequest& request, const QString&, bool) override { formula = request.Formula; }
    };
    const Printer& printer = recordPrinter.connect<Printer>();
    setSwitch("YESNO_MUHFISHESAPDOVIZKULLAN");
    db().execute("UPDATE ACC SET CURRCODE = 'USD' WHERE ACCNO = '102.001'");
    storeVoucher(8, "3", ServerDate());
    TupQuery stored("SELECT * FROM ACCRECEIPT");
    whenShown("TfrmMuhFisTmp", [&](Screen window) {
        DataSet& row = *window.grid().dataSet();
        row.append({{"ACCID", account("102.001")}, {"DEBIT", 3000}, {"CURREXC", 30}});
        expectMessage("Fiş Bakiyesi Eşit Değil.");
        window.click("BTNYaz");
        EXPECT_EQ(printer.formula, "");
        row.append({{"ACCID", account("120.001")}, {"CREDIT", 3000}, {"CURRCREDIT", 50}});
        window.click("BTNYaz");
    });
    EXPECT_TRUE(addRowsToVoucher(stored));
    EXPECT_THAT(rows("SELECT RECEIPTID, CURRCODE, CURREXC, CURRDEBIT, CURRCREDIT FROM ACCRECEIPTITEM"),
                ElementsAre("8|USD|30|100.00|0.00", "8|TL|60|0.00|50.00"));
    EXPECT_EQ(printer.formula, "{ACCRECEIPT.COMPANYID} =11 AND {ACCRECEIPT.RECEIPTID} =8");
    recordPrinter.disconnect();
}

TEST_F(Vouchers, EightWorkstationsPostTheSameCardsInAnyOrder) {
    constexpr int Workstations = 8, Rounds = 4;
    const auto work = [&](int workstation) {
        db().open(address());
        std::vector<Row> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back({{"STOCKID", Pen + (workstation + i) % 3}, {"QUANTITY", 1}, {"PRICE", 10}});
        for (int round = 0; round < Rounds; ++round) {
            const StoredDocument invoice(101, customer, lines);
            postDocument(invoice.root);
            EXPECT_TRUE(FisParaMuhasebe(invoice.root, true));
            postDocument(invoice.root);
        }
        db().close();
    };
    {
        std::vector<std::jthread> workstations;
        for (int workstation = 0; workstation < Workstations; ++workstation)
            workstations.emplace_back([&, workstation] { EXPECT_NO_THROW(work(workstation)); });
    }
    EXPECT_EQ(onHand("KALEM"), 100 - Workstations * Rounds);
    EXPECT_EQ(balanceOf("120.001"), 30 * Workstations * Rounds);
    EXPECT_EQ(ledgerBalanceOf("120.001"), 30 * Workstations * Rounds);
}

} // namespace
} // namespace kavrel
