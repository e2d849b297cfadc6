#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
#include "finance/books/book_statements.h"
#include "finance/books/final_trial_balance.h"
#include "finance/books/financial_statements.h"
#include "finance/books/income_table.h"
#include "finance/books/journal_numbering.h"
#include "finance/closing/year_end.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "posting/accounts/account_total.h"
#include "posting/vouchers/voucher.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"
#include <QTemporaryDir>

#include <QRegularExpression>
#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace firm;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The cash box takes 500 at the opening and 100 in March, and pays 30 and 100 in May; a voucher of April is cancelled.
class Books : public TradingTest {
protected:
    Books() {
        voucher(1, "100.001", "320.001", 500, OpeningVoucher);
        voucher(3, "100.001", "600.001", 100);
        voucher(4, "100.001", "600.001", 999, OffsetVoucher, 4);
        voucher(5, "770.001", "100.001", 30);
        voucher(5, "770.001", "100.002", 100, OffsetVoucher, 2, "USD");
    }

    static QDate day(int month) { return {session().glbPeriodStart.date().year(), month, 10}; }

    void voucher(int month, const QString& debited, const QString& credited, double total, int type = OffsetVoucher,
                 int status = 2, const QString& currency = "TL") {
        const int id = ++lastId;
        insert("ACCRECEIPT", {{"RECEIPTID", id},
                              {"RECEIPTNO", QString::number(id)},
                              {"ACCBOOKNO", id},
                              {"TRANSDATE", day(month)},
                              {"TRANSTYPE", type},
                              {"STATUS", status},
                              {"DEBIT", total},
                              {"CREDIT", total}});
        for (const bool debit : {true, false}) {
            const QString& number = debit ? debited : credited;
            const double foreign = currency == "TL" ? total : total / UsdRate;
            insert("ACCRECEIPTITEM", {{"RECEIPTID", id},
                                      {"ITEMNO", debit ? 1 : 2},
                                      {"ACCID", db().scalar("SELECT ACCID FROM ACC WHERE COMPANYID = :C AND "
                                                            "CPERIODID = :P AND ACCNO = :NO",
                                                            session().CompanyId, session().CPeriodId, number)},
                                      {"MAINCODE1", number.left(3)},
                                      {"DESCRIPTION", QString("İşlem %1").arg(id)},
                                      {"CURRCODE", currency},
                                      {"DEBIT", debit * total},
                                      {"CREDIT", !debit * total},
                                      {"CURRDEBIT", debit * foreign},
                                      {"CURRCREDIT", !debit * foreign}});
        }
    }

    static QStringList result(const BookStatement& statement, const QStringList& columns) {
        TupQuery query;
        statement.openIn(query);
        EXPECT_EQ(TupQuery(statement.withValues()).rowCount(), query.rowCount());
        QStringList lines;
        for (DataSet& row : query) {
            QStringList cells;
            for (const QString& column : columns)
                cells += row[column].isNumber() && !row[column].IsNull() ? QString::number(row[column].AsFloat())
                                                                         : row[column].AsString();
            lines += cells.join(u'|');
        }
        return lines;
    }

    static Screen openBooks() {
        ExecuteForm(nullptr, "frmMuhRapor", 904);
        return *dispatcher().lastOpened.get();
    }

    QStringList previewPages(Screen preview, const QString& keepAs) {
        const QStringList pages = exportedPages(*this, preview, keepAs);
        preview.close();
        return pages;
    }

    std::string previewText(Screen preview, const QString& keepAs) {
        preview.screenshot(keepAs);
        const QString text = exportedPages(*this, preview).join(u' ').simplified();
        preview.close();
        return text.toStdString();
    }

    int lastId = 0;
};

TEST_F(Books, TheTrialBalanceSumsEachLevel) {
    const BookRange cash{{}, {}, "1", "100.999"};
    const QStringList amounts{"HESAPNO", "ALTHESAPMI", "BORC", "ALACAK", "BORCBAKIYE", "ALACAKBAKIYE"};
    EXPECT_THAT(result(trialBalance(cash), amounts),
                ElementsAre("1|0|600|130|470|0", "10|0|600|130|470|0", "100|0|600|130|470|0", "100.001|1|600|30|570|0",
                            "100.002|1|0|100|0|100"));
    EXPECT_THAT(result(trialBalance(cash, {.split = TrialBalanceOptions::ByMonth, .numberLength = 3}),
                       {"AY", "BORC", "ALACAK"}),
                ElementsAre("1|500|0", "3|100|0", "5|0|130"));
    EXPECT_THAT(result(trialBalance(
                           cash, {.split = TrialBalanceOptions::ByCurrency, .withoutOpening = true, .numberLength = 3}),
                       {"CURRCODE", "BORC", "DOVIZALACAK"}),
                ElementsAre("TL|100|30", "USD|0|2.5"));

    voucher(6, "100.002", "320.001", 100);
    db().execute("UPDATE ACC SET SPECCODE2 = 'K''1' WHERE ACCNO IN ('100.001', '100.002', '102.001')");
    TrialBalanceOptions coded{.hidesIdle = false, .codes = {{"SPECCODE2", "K'1"}}};
    EXPECT_THAT(result(trialBalance({}, coded), {"HESAPNO"}), ElementsAre("100.001", "100.002", "102.001"));
    coded.hidesSettled = true;
    EXPECT_THAT(result(trialBalance({day(3), day(5)}, coded), {"HESAPNO", "BORC"}),
                ElementsAre("100.001|100", "100.002|0"));
}

TEST_F(Books, JournalAndLedgersLeaveCancelledVouchersOut) {
    EXPECT_THAT(result(journal({day(2), day(5)}, 5), {"ACCNO", "TIPI", "TRANSTYPENAME"}),
                ElementsAre("770|B|Mahsup", "770.001|B|Mahsup", "100|A|Mahsup", "100.002|A|Mahsup"));
    EXPECT_THAT(result(generalLedger({day(2), day(5), "100", "100"}), {"ACCNO", "DEBIT", "CREDIT"}),
                ElementsAre("100.001|100|0", "100.001|0|30", "100.002|0|100"));

    const QStringList columns{"ACCNO", "BORCDEVIR", "ALACAKDEVIR", "CREDIT"};
    EXPECT_THAT(result(subsidiaryLedger({day(5), day(6), "100", "600.001"}), columns),
                ElementsAre("100.001|600|0|30", "100.002|0|0|100", "320.001|0|500|", "600.001|0|100|"));
    EXPECT_THAT(result(subsidiaryLedger({day(5), day(6)}, {account("320.001")}), columns),
                ElementsAre("320.001|0|500|"));
    EXPECT_EQ(GetAccountTotal(account("600.001"), day(1), day(12)), 100);
}

TEST_F(Books, ASubsidiaryLedgerCarriesFromTheLastOpeningBeforeItsFirstDay) {
    voucher(7, "100.001", "320.001", 40, OpeningVoucher);
    const QStringList columns{"ACCNO", "BORCDEVIR", "ALACAKDEVIR"};
    EXPECT_THAT(result(subsidiaryLedger({day(5), day(6)}, {account("100.001")}), columns),
                ElementsAre("100.001|600|0"));
    EXPECT_THAT(result(subsidiaryLedger({day(8), day(9)}, {account("100.001")}), columns), ElementsAre("100.001|40|0"));
    // The balances of the chart count from the period's last opening; the fixture's books count from its first.
    seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPTITEM WHERE RECEIPTID = :ID", lastId); });
    seedDocuments([&] { db().execute("DELETE FROM ACCRECEIPT WHERE RECEIPTID = :ID", lastId); });
}

TEST_F(Books, EveryBookIsPrintedAndShown) {
    Screen books = openBooks();
    books.screenshot("books");
    for (const bool dotMatrix : {false, true}) {
        books.edit("cbNoktaVuruslu").setEditValue(dotMatrix);
        const auto printed = [&](const QString& name) {
            books.click("btnYazdir");
            return previewText(*findForm("TfrmReportPreview"), name + (dotMatrix ? "_dot_matrix" : ""));
        };
        books.click("Muavin Defter").fill("ACCNOSTART", "100").fill("STARTDATE", day(2).toString("dd.MM.yyyy"));
        EXPECT_THAT(printed("subsidiary"), HasSubstr("30,00 570,00 B"));
        books.click("Defteri Kebir");
        EXPECT_THAT(printed("general_ledger"),
                    AllOf(HasSubstr("100,00 470,00 B"), HasSubstr("Genel Toplam 730,00 730,00")));
        books.click("Yevmiye Defteri");
        EXPECT_THAT(printed("journal"), HasSubstr("Genel Toplam 730,00 730,00"));
        books.click("Genel Mizan");
        for (int type = 0; type < 6; ++type) {
            books.edit("rgMizanTipi").setEditValue(type);
            EXPECT_THAT(printed(QString("trial_balance_%1").arg(type)),
                        HasSubstr(type == 1 ? "USD" : "Toplam 730,00 730,00"));
        }
    }

    // Only the quantity trial balance adds up quantities, which are of one kind of goods in an account.
    for (const int type : {0, 3}) {
        whenShown("TfrmSorguSonucu", [type](Screen shown) {
            shown.screenshot(QString("trial_balance_on_screen_%1").arg(type));
            EXPECT_THAT(shown.rows({}, {"HESAPNO", "BORCBAKIYE"}), testing::Contains("770|130,00"));
            QStringList fields;
            for (const GridColumn* column : shown.grid().visibleColumns())
                fields << column->FieldName();
            EXPECT_EQ(fields.contains("GIRISMIKTAR"), type == 3) << fields.join(' ').toStdString();
            shown.close();
        });
        books.edit("rgMizanTipi").setEditValue(type);
        books.click("BTNListe");
    }
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM SQLQUERY WHERE LINKNAME = '890401'"), ElementsAre("Mizan"));
}

TEST_F(Books, TheTrialBalanceOnTheScreenTotalsTheVouchersCountingEachAmountOnce) {
    const auto voucherSum = [](const char* side) {
        return db()
            .scalar(QString("SELECT SUM(I.%1) FROM ACCRECEIPTITEM I JOIN ACCRECEIPT H ON H.COMPANYID = I.COMPANYID AND "
                            "H.CPERIODID = I.CPERIODID AND H.RECEIPTID = I.RECEIPTID WHERE H.STATUS = 2")
                        .arg(side))
            .toDouble();
    };
    const auto inKurus = [](double amount) { return std::llround(amount * 100); };
    Screen books = openBooks();
    books.click("Genel Mizan");
    // Rows of every level, and then the accounts of three characters alone.
    for (const char* length : {"", "3"}) {
        whenShown("TfrmSorguSonucu", [&](Screen shown) {
            const GridView& grid = shown.grid();
            EXPECT_TRUE(grid.ShowFooter);
            EXPECT_EQ(inKurus(grid.sum("BORC")), inKurus(voucherSum("DEBIT"))) << length;
            EXPECT_EQ(inKurus(grid.sum("ALACAK")), inKurus(voucherSum("CREDIT"))) << length;
            EXPECT_EQ(inKurus(grid.sum("BORCBAKIYE")), inKurus(grid.sum("ALACAKBAKIYE"))) << length;
            EXPECT_GT(grid.sum("BORCBAKIYE"), 0);
            if (QString(length).isEmpty())
                shown.screenshot("trial_balance_totals");
            shown.close();
        });
        books.fill("HESAPUZUNLUGU", length).click("BTNListe");
    }
}

TEST_F(Books, ABookOfUnnumberedVouchersSaysSoAndIsNotPrintedAsApproved) {
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET ACCBOOKNO = 0 WHERE RECEIPTID = 2"); });
    EXPECT_EQ(unnumberedVouchers({day(2), day(5)}), 1);
    EXPECT_EQ(unnumberedVouchers({day(5), day(5)}), 0);
    Screen books = openBooks();
    const auto printed = [&](const QString& name) {
        books.click("btnYazdir");
        return previewText(*findForm("TfrmReportPreview"), name);
    };
    books.click("Defteri Kebir");
    EXPECT_THAT(printed("general_ledger_unnumbered"), HasSubstr("NUMARALANMAMIŞ DÖKÜM: 1 fişe"));
    books.click("Yevmiye Defteri");
    EXPECT_THAT(printed("journal_unnumbered"), AllOf(HasSubstr("NUMARALANMAMIŞ DÖKÜM: 1 fişe"),
                                                     HasSubstr("Yevmiye No verilmemiş"), HasSubstr("Yevmiye No: 4")));

    books.edit("cbOnayliYazdir").setEditValue(true);
    expectMessage("Tarih aralığında yevmiye numarası verilmemiş 1 fiş var.");
    books.click("btnYazdir");
    EXPECT_EQ(findForm("TfrmReportPreview"), nullptr);

    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET ACCBOOKNO = 2 WHERE RECEIPTID = 2"); });
    std::string approved;
    whenShown("TfrmReportPreview", [&](Screen preview) { approved = previewText(preview, "journal_numbered"); });
    answer(No).to("Yevmiye Rakamlarını Onaylıyormusunuz?");
    books.click("btnYazdir");
    EXPECT_THAT(approved, Not(HasSubstr("NUMARALANMAMIŞ")));
}

/// Voucher numbers start again by day, by day and type, by month or never; journal numbers run over the open vouchers
/// in the order of their date, type and entry, and a cancelled voucher gives up its number.
TEST_F(Books, TheVouchersOfARangeAreNumbered) {
    voucher(5, "100.001", "600.001", 10, CollectionVoucher);
    Screen books = openBooks();
    books.click("Yevmiye Defteri").click("Fiş Numaralandır");
    const auto numbers = [](const char* column) {
        return rows(QString("SELECT %1 FROM ACCRECEIPT WHERE CPERIODID = %2 ORDER BY TRANSDATE, TRANSTYPE, RECEIPTID")
                        .arg(column)
                        .arg(session().CPeriodId));
    };
    const struct {
        int kind, restart, first;
        QStringList voucherNumbers;
    } cases[] = {
        {0, 0, 5, {"000005", "000001", "000001", "000001", "000002", "000003"}},
        {0, 1, 5, {"000005", "000001", "000001", "000001", "000001", "000002"}},
        {0, 2, 1, {"000001", "000001", "000001", "000001", "000002", "000003"}},
        {0, -1, 1234565, {"1234565", "1234566", "1234567", "1234568", "1234569", "1234570"}},
    };
    for (const auto& numbering : cases) {
        books.edit("rgSiralamaTip").setEditValue(numbering.kind);
        books.edit("rgNumaraTipi").setEditValue(numbering.restart);
        books.edit("edNo").setEditValue(numbering.first);
        answer(Yes).to("Numaralandırma İşlemini Yapmak İstediğinize Eminmisiniz?");
        expectMessage("Numarlandırma Tamamlandı!");
        books.click("btnNumarala");
        EXPECT_EQ(numbers("RECEIPTNO"), numbering.voucherNumbers) << numbering.restart;
    }
    books.screenshot("journal_numbering");

    books.edit("rgSiralamaTip").setEditValue(1);
    EXPECT_FALSE(books.edit("rgNumaraTipi").Enabled());
    books.edit("edNo").setEditValue(120);
    answer(Yes).to("Numaralandırma İşlemini Yapmak İstediğinize Eminmisiniz?");
    expectMessage("Numarlandırma Tamamlandı!");
    books.click("btnNumarala");
    EXPECT_THAT(numbers("ACCBOOKNO"), ElementsAre("120", "121", "0", "122", "123", "124"));
    EXPECT_THAT(numbers("RECEIPTNO").first(2), ElementsAre("1234565", "1234566"));
}

/// Monthly numbering starts again in each month, and a January of the next year is a month of its own.
TEST_F(Books, MonthlyNumbersStartAgainInTheSameMonthOfTheNextYear) {
    voucher(1, "100.001", "600.001", 10);
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPT SET TRANSDATE = DATEADD(YEAR, 1, TRANSDATE) WHERE RECEIPTID = :ID", lastId);
    });
    const int year = session().glbPeriodStart.date().year();
    numberVouchers({.from = {year, 1, 1},
                    .to = {year + 1, 1, 31},
                    .target = NumberingTarget::VoucherNumbers,
                    .restart = NumberRestart::Monthly});
    EXPECT_THAT(rows("SELECT RECEIPTNO FROM ACCRECEIPT ORDER BY TRANSDATE, RECEIPTID"),
                ElementsAre("000001", "000001", "000001", "000001", "000002", "000001"));
}

TEST_F(Books, VouchersWithoutTypeOrDateStopTheNumbering) {
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPT SET TRANSTYPE = NULL WHERE RECEIPTID = 2"); });
    seedDocuments([&] {
        db().execute("INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSTYPE) "
                     "VALUES (11, 12, 9, 'T', 4203)");
    });
    Screen books = openBooks();
    books.click("Yevmiye Defteri").click("Fiş Numaralandır");
    const auto framed = [](const QString& heading) {
        const QString stars(heading.size(), u'*');
        return stars + "\r\n" + heading + "\r\n" + stars + "\r\n";
    };
    expectMessage("Numaralandırmaya devam edilemiyor.\r\n\r\n" + framed("Fiş Tipi tanımsız olanlar mevcut : ") +
                  "Fiş No : 2 / Fiş Ref. : 2\r\n" + framed("Fiş Tarihi tanımsız olanlar mevcut : ") +
                  "Fiş No : T / Fiş Ref. : 9\r\n");
    books.click("btnNumarala");
    EXPECT_EQ(db().scalar("SELECT RECEIPTNO FROM ACCRECEIPT WHERE RECEIPTID = 4").toString(), "4");
}

TEST_F(Books, AnELedgerCompanyNumbersOnlyAfterWhatItSent) {
    const ELedgerEntry sent{true, QDate(2026, 2, 28), 800};
    const auto refusal = [&](QDate from, int first) {
        return eLedgerRefusal({from, from.addMonths(1), NumberingTarget::JournalNumbers, NumberRestart::None, first},
                              sent);
    };
    EXPECT_EQ(refusal({2026, 3, 1}, 500), "Numaralandırma kıstaslara uygun değil.\r\n800 değerinden küçük olamaz !");
    EXPECT_EQ(refusal({2026, 3, 1}, 801), "");
    EXPECT_EQ(refusal({2026, 2, 1}, 801),
              "Numaralandırma kıstaslara uygun değil.\r\nBaşlangıç Tarihi son Yevmiye tarihinden küçük olamaz !");
    EXPECT_EQ(refusal({2027, 1, 1}, 1), "");

    db().execute("UPDATE COMPANY SET EDEFTERSIRKETI = 1 WHERE COMPANYID = :ID", session().CompanyId);
    db().execute(
        "INSERT INTO EDEFTERLIST (UNIID, VKNO, PERIODSTART, PERIODEND, DEFTER, DEFTERTURU, LASTYEVMIYE, COMPANYID) "
        "VALUES (1, '1', :START, :END, 'Yevmiye', 'Yevmiye', 3, :COMPANY)",
        day(2).toString("yyyy-MM-01"), day(2).toString("yyyy-MM-") + QString::number(day(2).daysInMonth()),
        session().CompanyId);
    Screen books = openBooks();
    books.click("Yevmiye Defteri").click("Fiş Numaralandır");
    EXPECT_EQ(books.edit("edNo").EditValue().toInt(), 4);
    EXPECT_EQ(books.edit("STARTDATE").EditValue().toDate(), QDate(day(3).year(), 3, 1));
    books.edit("rgSiralamaTip").setEditValue(1);
    books.edit("edNo").setEditValue(2);
    expectMessage("Numaralandırma kıstaslara uygun değil.\r\n3 değerinden küçük olamaz !");
    books.click("btnNumarala");
}

/// What an approved print ends with is kept on the period, and the next approved print goes on from there.
TEST_F(Books, AnApprovedJournalRemembersWhereItEnded) {
    Screen books = openBooks();
    books.click("Yevmiye Defteri").click("Defter Basımı").edit("cbOnayliYazdir").setEditValue(true);
    whenShown("TfrmReportPreview", [](Screen preview) { preview.close(); });
    answer(Yes).to("Yevmiye Rakamlarını Onaylıyormusunuz?");
    books.click("btnYazdir");
    const TupQuery period("SELECT * FROM COMPANY WHERE COMPANYID = :ID", session().CPeriodId);
    EXPECT_EQ(period["LASTAPPROVERECEIPTID"].AsInteger(), 5);
    EXPECT_EQ(period["LASTAPPROVEACCDATE"].AsDate(), day(5));
    EXPECT_EQ(period["LASTAPPROVEACCTOTAL"].AsFloat(), 730);
    EXPECT_EQ(books.text("ACCBOOKNO"), "5");
    books.screenshot("approved_journal");

    // The accountant corrects the approved state by hand.
    books.click("BTNDuzelt").fill("LASTAPPROVEACCTOTAL", "700").click("BTNKaydet");
    EXPECT_EQ(
        db().scalar("SELECT LASTAPPROVEACCTOTAL FROM COMPANY WHERE COMPANYID = :ID", session().CPeriodId).toDouble(),
        700);

    voucher(6, "770.001", "100.001", 40);
    books.click("Fiş Numaralandır").click("Defter Basımı");
    EXPECT_EQ(books.edit("STARTDATE").EditValue().toDate(), day(5).addDays(1));
    std::string printed;
    whenShown("TfrmReportPreview", [&](Screen preview) { printed = previewText(preview, "approved_journal_next"); });
    answer(No).to("Yevmiye Rakamlarını Onaylıyormusunuz?");
    books.click("btnYazdir");
    EXPECT_THAT(printed, AllOf(HasSubstr("Onaylı Defterden Devreden 700,00 700,00"), HasSubstr("Yevmiye No: 6"),
                               Not(HasSubstr("Yevmiye No: 5"))));
}

/// The closing empties the income statement into the result, through 690 into 590 or 591, and then brings every other
/// account back to nothing on a line of its own; the next period's opening voucher copies that second voucher with its
/// sides swapped, so that the new year begins with the balance sheet at which the old one ended.
TEST_F(Books, AYearIsClosedIntoItsResultAndTheNextOpenedFromItsBalanceSheet) {
    const QDate lastDay = session().glbPeriodFinish.date();
    const QStringList balances{"HESAPNO", "BORCBAKIYE", "ALACAKBAKIYE"};
    TrialBalanceOptions leaves{.hidesSettled = true, .numberLength = 7},
        mainAccounts{.hidesSettled = true, .numberLength = 3};
    ASSERT_THAT(result(trialBalance({}, leaves), balances),
                ElementsAre("100.001|570|0", "100.002|0|100", "320.001|0|500", "600.001|0|100", "770.001|130|0"));

    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen closing = *dispatcher().lastOpened.get();
    closing.fill("DESCRIPTION", "Yıl sonu kapanışı");
    expectMessage("Yansıtma kayıtları yapılmamış maliyet hesapları var, önce yansıtma kayıtlarını yapınız:\r"
                  "77 GENEL YÖNETİM GİDERLERİ: 130,00 Borç");
    closing.click("BTNSec");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ACCRECEIPT WHERE TRANSTYPE = :TYPE", {int(ClosingVoucher)}), QStringList{"0"});

    // The general expenses are reflected into the income statement; the year ends with a loss of 30, which has
    // nowhere to go while the chart lacks 591.
    voucher(12, "632", "771", 130);
    db().execute("SELECT * INTO #LOSS FROM ACC WHERE CPERIODID = :P AND ACCNO = '591'; "
                 "DELETE FROM ACC WHERE CPERIODID = :P AND ACCNO = '591'",
                 session().CPeriodId);
    expectMessage("Kapanış için gereken hesaplar hesap planında yok, önce hesap planına ekleyiniz: 591");
    closing.click("BTNSec");
    db().execute("INSERT INTO ACC SELECT * FROM #LOSS");
    answer(Yes).to("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?");
    expectMessage("İşlem Başarıyla Tamamlandı");
    closing.click("BTNSec");
    closing.screenshot("closing_voucher");
    EXPECT_FALSE(closing.control("BTNSec").Enabled());
    const int closingId = closing.edit("RECEIPTID").EditValue().toInt();
    EXPECT_EQ(closing.text("RECEIPTNO"), QString::number(closingId)) << "a voucher of the year is numbered by its key";
    const QString lines = "SELECT C.ACCNO + ' ' + CAST(I.DEBIT AS VARCHAR) + ' ' + CAST(I.CREDIT AS VARCHAR) + ' ' + "
                          "I.CURRCODE + ' ' + CAST(I.CURREXC AS VARCHAR) FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = "
                          "I.ACCID AND C.CPERIODID = I.CPERIODID WHERE I.RECEIPTID = :ID ORDER BY I.ITEMNO";
    const int incomeStatementId = db().scalar("SELECT DISTINCT I.RECEIPTID FROM ACCRECEIPTITEM I JOIN ACC C ON "
                                              "C.ACCID = I.ACCID AND C.CPERIODID = I.CPERIODID WHERE C.ACCNO = '690'")
                                      .toInt();
    EXPECT_THAT(rows(lines, {incomeStatementId}),
                ElementsAre("600.001 100.00 0.00 TL 1", "632 0.00 130.00 TL 1", "770.001 0.00 130.00 TL 1",
                            "771 130.00 0.00 TL 1", "690 260.00 0.00 TL 1", "690 0.00 230.00 TL 1",
                            "690 0.00 30.00 TL 1", "692 30.00 0.00 TL 1", "692 0.00 30.00 TL 1",
                            "591 30.00 0.00 TL 1"));
    EXPECT_THAT(rows(lines, {closingId}), ElementsAre("100.001 0.00 570.00 TL 1", "100.002 100.00 0.00 TL 1",
                                                      "320.001 500.00 0.00 TL 1", "591 0.00 30.00 TL 1"));
    EXPECT_THAT(result(trialBalance({}, leaves), balances), testing::IsEmpty());
    EXPECT_EQ(rows("SELECT TRANSTYPE, DEBIT, CREDIT FROM ACCRECEIPT WHERE RECEIPTID IN (:A, :B) ORDER BY RECEIPTID",
                   {incomeStatementId, closingId}),
              (QStringList{"4203|550.00|550.00", "4204|600.00|600.00"}));
    // The final trial balance and the balance sheet show the year's end with the income statement closed into 591.
    stampUniformChart();
    QStringList remaining;
    for (const FinalTrialBalanceRow& row : finalTrialBalance(lastDay.addYears(-1).addDays(1), lastDay)) {
        EXPECT_EQ(row.problem, "");
        if (row.debitBalance != 0 || row.creditBalance != 0)
            remaining += row.number + ' ' + QString::number(row.debitBalance - row.creditBalance);
    }
    EXPECT_THAT(remaining, ElementsAre("100 470", "320 -500", "591 30"));
    EXPECT_THAT(result(balanceSheet(lastDay), {"HESAPNO", "CARI"}), ElementsAre("100|470", "320|500", "591|-30"));

    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen again = *dispatcher().lastOpened.get();
    expectMessage("Bu Yıla ait Kapanış fişi vardır!");
    again.click("BTNSec");
    again.close();

    // The next period, with the chart of this one but for one account.
    const int oldPeriod = session().CPeriodId, newPeriod = oldPeriod + 100;
    const QDate firstDay = lastDay.addDays(1);
    db().execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, COMPANYNO, PARENTID, STARTDATE, FINISHDATE, STATUS) "
                 "VALUES (:ID, 2, :NO, :COMPANY, :START, :FINISH, 2)",
                 newPeriod, QString::number(firstDay.year()), session().CompanyId, firstDay,
                 firstDay.addYears(1).addDays(-1));
    db().execute("SELECT * INTO #CHART FROM ACC WHERE CPERIODID = :OLD; UPDATE #CHART SET CPERIODID = :NEW; "
                 "INSERT INTO ACC SELECT * FROM #CHART WHERE ACCNO <> '320.001'",
                 oldPeriod, newPeriod);
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPT SET ACCBOOKNO = 7, EDEFTERLOCKED = 1 WHERE RECEIPTID = :ID", closingId);
    });
    session().CPeriodId = newPeriod;
    session().glbPeriodStart = QDateTime(firstDay, {});
    session().glbPeriodFinish = QDateTime(firstDay.addYears(1).addDays(-1), {});
    const auto backToTheOldPeriod = qScopeGuard([&] {
        session().CPeriodId = oldPeriod;
        session().glbPeriodStart = QDateTime(lastDay.addYears(-1).addDays(1), {});
        session().glbPeriodFinish = QDateTime(lastDay, {});
    });

    ExecuteForm(nullptr, "frmMuhAcilis", 923);
    Screen opening = *dispatcher().lastOpened.get();
    expectMessage("Bu Şirket & Döneme ait Kapanış fişi bulunamadı.");
    opening.click("BTNSec");
    opening.edit("COMPANYID").setEditValue(session().CompanyId);
    opening.edit("CPERIODID").setEditValue(oldPeriod);
    opening.fill("DESCRIPTION", "Açılış");
    expectMessage("Bu dönemin hesap planında olmayan hesaplar var, önce hesap planına ekleyiniz: 320.001");
    opening.click("BTNSec");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ACCRECEIPT WHERE CPERIODID = :P", {newPeriod}), QStringList{"0"});

    db().execute("INSERT INTO ACC SELECT * FROM #CHART WHERE ACCNO = '320.001'");
    expectMessage("İşlem Başarıyla Tamamlandı");
    opening.click("BTNSec");
    opening.screenshot("opening_voucher");
    EXPECT_EQ(opening.text("RECEIPTID"), QString::number(closingId));
    EXPECT_THAT(result(trialBalance({}, leaves), balances),
                ElementsAre("100.001|570|0", "100.002|0|100", "320.001|0|500"));
    EXPECT_THAT(result(trialBalance({}, mainAccounts), balances), ElementsAre("100|470|0", "320|0|500", "591|30|0"));
    const TupQuery opened("SELECT * FROM ACCRECEIPT WHERE CPERIODID = :P", newPeriod);
    EXPECT_EQ(opened["TRANSTYPE"].AsInteger(), OpeningVoucher);
    EXPECT_EQ(opened["TRANSDATE"].AsDate(), firstDay);
    // It keeps the closing voucher's number, under a key of its own.
    EXPECT_EQ(opened["RECEIPTNO"].AsString(), QString::number(closingId));
    EXPECT_NE(opened["RECEIPTID"].AsInteger(), closingId);
    EXPECT_EQ(opened["ACCBOOKNO"].AsInteger(), 0);
    EXPECT_FALSE(opened["EDEFTERLOCKED"].AsBoolean());
    EXPECT_EQ(opened["DESCRIPTION"].AsString(), "Açılış");
    EXPECT_EQ(rows("SELECT FORMID, COUNT(*) FROM LOGFILE WHERE TRANS = 'Ekle' AND FORMID IN (923, 924) GROUP BY FORMID "
                   "ORDER BY FORMID"),
              (QStringList{"923|1", "924|2"}))
        << "the record log notes the vouchers of the year under the screens that made them";

    expectMessage("Bu Yıla Açılış Fişi Oluşturulmuş.");
    opening.click("BTNSec");
    opening.close();
    seedDocuments([&] {
        db().execute("DELETE FROM ACCRECEIPTITEM WHERE CPERIODID = :P; DELETE FROM ACCRECEIPT WHERE CPERIODID = :P; "
                     "DELETE FROM ACC WHERE CPERIODID = :P",
                     newPeriod);
    });
}

/// The expenses and the revenues go into 690 on their own sides; 690 and the year's tax in 691 meet in 692, and the net
/// profit goes on to 590; a sub-account of a result account takes its balance.
TEST_F(Books, TheYearsTaxPassesThroughTheNetResult) {
    voucher(12, "632", "771", 130);
    voucher(12, "100.001", "600.001", 1000);
    voucher(12, "691", "370", 200);
    insert("ACC", {{"ACCID", 9590}, {"ACCNO", "590.01"}, {"ACCNAME", "Cari Yıl Kârı"}});
    const YearClosing made = makeClosingVoucher({.day = session().glbPeriodFinish.date(), .description = "Kapanış"});
    EXPECT_THAT(rows("SELECT C.ACCNO + ' ' + CAST(I.DEBIT AS VARCHAR) + ' ' + CAST(I.CREDIT AS VARCHAR) FROM "
                     "ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND C.CPERIODID = I.CPERIODID "
                     "WHERE I.RECEIPTID = :ID AND C.ACCNO LIKE '69%' OR I.RECEIPTID = :ID AND C.ACCNO LIKE '59%' "
                     "ORDER BY I.ITEMNO",
                     {made.incomeStatement.id}),
                ElementsAre("690 260.00 0.00", "690 0.00 1230.00", "690 970.00 0.00", "691 0.00 200.00",
                            "692 200.00 0.00", "692 0.00 970.00", "692 770.00 0.00", "590.01 0.00 770.00"));
    EXPECT_EQ(db().scalar("SELECT I.CREDIT - I.DEBIT FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND "
                          "C.CPERIODID = I.CPERIODID WHERE I.RECEIPTID = :ID AND C.ACCNO = '590.01'",
                          made.balanceSheet.id)
                  .toDouble(),
              -770);
}

/// Every balance in lira is closed: that of lines posted without a currency, and that of a foreign account that has no
/// currency left. A year whose vouchers do not balance is refused, and so is an opening voucher whose sides differ,
/// having written nothing.
TEST_F(Books, EveryBalanceInLiraIsClosedAndUnequalSidesAreRefused) {
    voucher(12, "632", "771", 130);
    db().execute("UPDATE ACC SET CURRCODE = 'USD' WHERE ACCNO = '100.002'");
    voucher(6, "100.002", "320.001", 100, OffsetVoucher, 2, "USD");
    // A valuation difference: lira without currency on the dollar account.
    voucher(6, "100.002", "600.001", 12);
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPTITEM SET CURRCODE = 'USD', CURRDEBIT = 0 WHERE RECEIPTID = :ID AND ITEMNO = 1",
                     lastId);
    });
    // A line posted as the depreciation slip posted it: without a currency or currency amounts.
    voucher(7, "120.001", "320.001", 40);
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPTITEM SET CURRCODE = '', CURRDEBIT = 0, CURRCREDIT = 0 WHERE RECEIPTID = :ID",
                     lastId);
    });
    const QDate lastDay = session().glbPeriodFinish.date();
    const auto closings = [] {
        return rows("SELECT COUNT(*) FROM ACCRECEIPT WHERE TRANSTYPE IN (:A, :B) AND RECEIPTID > 100",
                    {int(ClosingVoucher), int(OffsetVoucher)});
    };

    voucher(8, "100.001", "320.001", 5);
    seedDocuments(
        [&] { db().execute("UPDATE ACCRECEIPTITEM SET CREDIT = 4 WHERE RECEIPTID = :ID AND ITEMNO = 2", lastId); });
    const QString unbalanced = QString("Borç ve alacak toplamları eşit olmayan fişler var, önce bu fişleri "
                                       "düzeltiniz:\r%1 (%2)")
                                   .arg(lastId)
                                   .arg(day(8).toString("dd.MM.yyyy"));
    EXPECT_EQ(whyYearCannotClose(lastDay), unbalanced);
    lastId = 100;
    EXPECT_THROW(makeClosingVoucher({.day = lastDay, .description = "Kapanış"}), Error);
    EXPECT_EQ(closings(), QStringList{"0"});
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET CREDIT = 5 WHERE CREDIT = 4"); });

    const YearClosing made = makeClosingVoucher({.day = lastDay, .description = "Kapanış"});
    const QString lines = "SELECT C.ACCNO + ' ' + CAST(I.DEBIT AS VARCHAR) + ' ' + CAST(I.CREDIT AS VARCHAR) + ' ' + "
                          "I.CURRCODE + ' ' + CAST(I.CURRDEBIT AS VARCHAR) + ' ' + CAST(I.CURRCREDIT AS VARCHAR) FROM "
                          "ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND C.CPERIODID = I.CPERIODID WHERE "
                          "I.RECEIPTID = :ID ORDER BY I.ITEMNO";
    EXPECT_THAT(rows(lines, {made.balanceSheet.id}),
                ElementsAre("100.001 0.00 575.00 TL 0.00 575.00", "100.002 0.00 12.00 USD 0.00 0.00",
                            "120.001 0.00 40.00 TL 0.00 40.00", "320.001 645.00 0.00 TL 645.00 0.00",
                            "591 0.00 18.00 TL 0.00 18.00"));
    EXPECT_EQ(rows("SELECT DEBIT, CREDIT FROM ACCRECEIPT WHERE RECEIPTID = :ID", {made.balanceSheet.id}),
              QStringList{"645.00|645.00"});

    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPTITEM SET CREDIT = 41 WHERE RECEIPTID = :ID AND CREDIT = 40",
                     made.balanceSheet.id);
    });
    const auto openings = [] { return rows("SELECT COUNT(*) FROM ACCRECEIPTITEM"); };
    const QStringList before = openings();
    try {
        makeOpeningVoucher({session().CompanyId, session().CPeriodId, lastDay, "Açılış"}, made.balanceSheet.id);
        ADD_FAILURE() << "an opening voucher whose sides differ was written";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Açılış fişinin borç ve alacak toplamları eşit değil (Borç 646,00, Alacak 645,00); "
                                   "fiş yazılmadı.");
    }
    EXPECT_EQ(openings(), before);
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET CREDIT = 40 WHERE CREDIT = 41"); });
}

/// A closing that carries no currency balances gives the foreign accounts' lines no currency amounts; a line in lira
/// keeps its amount as its currency amount, as every line in lira does, so that the lira accounts' currency balances
/// come back to nothing too.
TEST_F(Books, WithoutCurrenciesTheLiraLinesKeepTheirAmountsInCurrency) {
    voucher(12, "632", "771", 130);
    db().execute("UPDATE ACC SET CURRCODE = 'USD' WHERE ACCNO = '100.002'");
    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen closing = *dispatcher().lastOpened.get();
    closing.fill("DESCRIPTION", "Kapanış");
    closing.edit("cbDovizAktarma").setChecked(true);
    // Nothing is valued in a currency: the question about the valuation is not asked.
    expectMessage("İşlem Başarıyla Tamamlandı");
    closing.click("BTNSec");
    const int closingId = closing.edit("RECEIPTID").EditValue().toInt(),
              offsetId = db().scalar("SELECT RECEIPTID FROM ACCRECEIPT WHERE TRANSTYPE = :TYPE AND RECEIPTID > :LAST",
                                     int(OffsetVoucher), lastId)
                             .toInt();
    closing.close();
    const QString lines = "SELECT C.ACCNO + ' ' + I.CURRCODE + ' ' + CAST(I.DEBIT AS VARCHAR) + ' ' + "
                          "CAST(I.CREDIT AS VARCHAR) + ' ' + CAST(I.CURRDEBIT AS VARCHAR) + ' ' + "
                          "CAST(I.CURRCREDIT AS VARCHAR) + ' ' + CAST(I.CURREXC AS VARCHAR) FROM ACCRECEIPTITEM I "
                          "JOIN ACC C ON C.ACCID = I.ACCID AND C.CPERIODID = I.CPERIODID WHERE I.RECEIPTID = :ID AND "
                          "C.ACCNO IN ('100.001', '100.002', '600.001') ORDER BY I.ITEMNO";
    EXPECT_THAT(rows(lines, {closingId}),
                ElementsAre("100.001 TL 0.00 570.00 0.00 570.00 1", "100.002 USD 100.00 0.00 0.00 0.00 0"));
    EXPECT_THAT(rows(lines, {offsetId}), ElementsAre("600.001 TL 100.00 0.00 100.00 0.00 1"));
}

/// The year's vouchers are vouchers of the books like any other: none goes before the day that an approved journal has
/// printed, and what is refused writes nothing.
TEST_F(Books, NoClosingOrOpeningVoucherGoesBeforeTheApprovedJournal) {
    voucher(12, "632", "771", 130);
    const QDate lastDay = session().glbPeriodFinish.date();
    const auto vouchers = [] {
        return rows("SELECT COUNT(*) FROM ACCRECEIPT") + rows("SELECT COUNT(*) FROM ACCRECEIPTITEM");
    };
    const QStringList before = vouchers();
    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = :DAY WHERE COMPANYID = :ID", lastDay, session().CPeriodId);
    // Refused without a window, which would keep the books locked while the user reads it.
    EXPECT_THROW(makeClosingVoucher({.day = lastDay, .description = "Kapanış"}), YearVoucherRefused);
    EXPECT_EQ(vouchers(), before);

    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = NULL WHERE COMPANYID = :ID", session().CPeriodId);
    const YearClosing made = makeClosingVoucher({.day = lastDay, .description = "Kapanış"});
    db().execute("UPDATE COMPANY SET LASTAPPROVEACCDATE = :DAY WHERE COMPANYID = :ID", lastDay, session().CPeriodId);
    const QStringList closed = vouchers();
    try {
        makeOpeningVoucher({session().CompanyId, session().CPeriodId, lastDay, "Açılış"}, made.balanceSheet.id);
        ADD_FAILURE() << "the opening voucher went before the approved journal";
    } catch (const YearVoucherRefused& refused) {
        EXPECT_EQ(refused.message(), "Onaylı Yevmiye Tarihinden Önceki Fişlerde İşlem Yapamazsınız");
    }
    EXPECT_EQ(vouchers(), closed);
}

/// The year's vouchers are written while the books are locked: what the voucher builder refuses is told once the
/// transaction has rolled back, and what it only warns of once it has committed; no window waits in between.
TEST_F(Books, TheYearEndTellsWhatItsVouchersMetOnceTheBooksAreFree) {
    voucher(12, "632", "771", 130);
    // 690 keeps a credit balance, and takes the year's expenses on its debit.
    db().execute("UPDATE ACC SET ACCTYPE = 1001 WHERE ACCNO = '690'");
    const QString reversed = R"("260,00" Kadar "Borç Bakiyesi" Veriyor.)";
    const auto vouchers = [] {
        return rows("SELECT COUNT(*) FROM ACCRECEIPT") + rows("SELECT COUNT(*) FROM ACCRECEIPTITEM");
    };
    const QStringList before = vouchers();
    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen closing = *dispatcher().lastOpened.get();
    closing.fill("DESCRIPTION", "Kapanış");

    setParameter("MUHFISTERSBAKIYE", "921");
    answer(Yes).to("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?");
    expectMessage(reversed + " Geçici Muhasebe Fişi Oluşturulmadı.");
    closing.click("BTNSec");
    EXPECT_EQ(vouchers(), before);
    EXPECT_TRUE(closing.control("BTNSec").Enabled());

    setParameter("MUHFISTERSBAKIYE", "920");
    answer(Yes).to("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?");
    expectMessage(reversed);
    expectMessage("İşlem Başarıyla Tamamlandı");
    closing.click("BTNSec");
    EXPECT_FALSE(closing.control("BTNSec").Enabled());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ACCRECEIPT WHERE TRANSTYPE = :TYPE", {int(ClosingVoucher)}), QStringList{"1"});
    closing.close();
}

/// Opening the closing screen gives every account without a kind of rate one, in every company and period: effective
/// buying for cash, cheques and banks, buying for the rest. A main account whose kind is empty in any period of the
/// company then stops the closing with the list of such accounts, and nothing is written.
TEST_F(Books, TheClosingWantsAKindOfRateOnEveryMainAccount) {
    const int otherCompany = session().CompanyId + 900, laterPeriod = session().CPeriodId + 100;
    db().execute("UPDATE ACC SET CURREXCTYPE = NULL WHERE ACCNO IN ('100.001', '320.001')");
    insert("ACC", {{"COMPANYID", otherCompany}, {"CPERIODID", otherCompany + 1}, {"ACCID", 9901}, {"ACCNO", "102.01"}});
    // Another period of the company, whose main account has its kind of rate cleared.
    insert("ACC",
           {{"CPERIODID", laterPeriod}, {"ACCID", 9902}, {"ACCNO", "100"}, {"ACCNAME", "KASA"}, {"CURREXCTYPE", 0}});
    insert("ACC", {{"CPERIODID", laterPeriod}, {"ACCID", 9903}, {"ACCNO", "100.01"}, {"CURREXCTYPE", 9503}});

    ExecuteForm(nullptr, "frmMuhKapanis", 924);
    Screen closing = *dispatcher().lastOpened.get();
    EXPECT_THAT(rows("SELECT ACCNO, CURREXCTYPE FROM ACC WHERE ACCNO IN ('100.001', '320.001', '102.01') ORDER BY 1"),
                ElementsAre("100.001|9503", "102.01|9503", "320.001|9501"));
    expectMessage(
        "          Aşağıdaki Hesapların Kur Tipi Belirlenmemiş. \r              Hesap Planından Kur Tiplerini "
        "\rBelirledikten Sonra Kapanış Fişini Oluşturabilirsiniz.\r100 KASA\r");
    closing.click("BTNSec");
    EXPECT_TRUE(closing.control("BTNSec").Enabled());
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM ACCRECEIPT WHERE TRANSTYPE IN (:A, :B)", {int(ClosingVoucher), int(OffsetVoucher)}),
        QStringList{"4"})
        << "the fixture's offset vouchers alone";
    closing.close();
}

/// The closing counts every voucher of its day, at whatever hour, and none of a later day.
TEST_F(Books, TheClosingDaysVouchersCountAtAnyHourAndLaterOnesDoNot) {
    voucher(12, "632", "771", 130);
    const QDate lastDay = session().glbPeriodFinish.date();
    voucher(12, "100.001", "600.001", 5);
    const int lastEvening = lastId;
    voucher(12, "100.001", "600.001", 7);
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPT SET TRANSDATE = :AT WHERE RECEIPTID = :ID", QDateTime(lastDay, QTime(23, 30)),
                     lastEvening);
        db().execute("UPDATE ACCRECEIPT SET TRANSDATE = :AT WHERE RECEIPTID = :ID",
                     QDateTime(lastDay.addDays(1), QTime(0, 10)), lastId);
    });
    const YearClosing made = makeClosingVoucher({.day = lastDay, .description = "Kapanış"});
    EXPECT_EQ(rows("SELECT I.CREDIT FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND C.CPERIODID = "
                   "I.CPERIODID WHERE I.RECEIPTID = :ID AND C.ACCNO = '100.001'",
                   {made.balanceSheet.id}),
              QStringList{"575.00"});
}

/// A company whose accounting year runs from July to June closes it from 1 July, and knows it closed.
TEST_F(Books, ASpecialPeriodIsClosedFromItsOwnFirstDay) {
    const auto periodFrom = [](const QDate& start, const QDate& finish) {
        session().glbPeriodStart = start.startOfDay();
        session().glbPeriodFinish = finish.startOfDay();
        db().execute("UPDATE COMPANY SET STARTDATE = :START, FINISHDATE = :FINISH WHERE COMPANYID = :P", start, finish,
                     session().CPeriodId);
    };
    const auto backToTheCalendarYear =
        qScopeGuard([=, start = session().glbPeriodStart.date(), finish = session().glbPeriodFinish.date()] {
            periodFrom(start, finish);
        });
    const int year = session().glbPeriodStart.date().year();
    periodFrom({year - 1, 7, 1}, {year, 6, 30});
    // The year opens on its first day, so that what follows counts on the accounts.
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPT SET TRANSDATE = :DAY WHERE TRANSTYPE = :TYPE", QDate(year - 1, 7, 1),
                     int(OpeningVoucher));
    });
    voucher(10, "100.001", "320.001", 70); // 10 October of the year before
    voucher(12, "632", "771", 130);
    const YearClosing made = makeClosingVoucher({.day = QDate(year, 6, 30), .description = "Kapanış"});
    EXPECT_EQ(rows("SELECT I.CREDIT FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND C.CPERIODID = "
                   "I.CPERIODID WHERE I.RECEIPTID = :ID AND C.ACCNO = '100.001'",
                   {made.balanceSheet.id}),
              QStringList{"640.00"});
    EXPECT_TRUE(hasVoucherOfYear(ClosingVoucher, QDate(year - 1, 9, 1)));
    EXPECT_FALSE(hasVoucherOfYear(ClosingVoucher, QDate(year, 9, 1)));
}

/// The statements of the position and of the result agree with the trial balance: what the classes 6 and 7 have not
/// carried to the result yet stands among the resources; the previous period's figures stand beside.
TEST_F(Books, TheBalanceSheetAndTheIncomeStatementAgreeWithTheTrialBalance) {
    const int period = session().CPeriodId, previous = period + 200;
    const QDate start = session().glbPeriodStart.date();
    db().execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, COMPANYNO, PARENTID, STARTDATE, FINISHDATE, STATUS) "
                 "VALUES (:ID, 2, 'ONCEKI', :COMPANY, :START, :FINISH, 2)",
                 previous, session().CompanyId, start.addYears(-1), start.addDays(-1));
    db().execute("SELECT * INTO #CHART FROM ACC WHERE CPERIODID = :OLD; UPDATE #CHART SET CPERIODID = :NEW; "
                 "INSERT INTO ACC SELECT * FROM #CHART",
                 period, previous);
    const auto removingThePreviousPeriod = qScopeGuard([previous] {
        seedDocuments([&] {
            db().execute(
                "DELETE FROM ACCRECEIPTITEM WHERE CPERIODID = :P; DELETE FROM ACCRECEIPT WHERE CPERIODID = :P; "
                "DELETE FROM ACC WHERE CPERIODID = :P; DELETE FROM COMPANY WHERE COMPANYID = :P",
                previous);
        });
    });
    session().CPeriodId = previous;
    voucher(3, "100.001", "600.001", 250);
    seedDocuments([&] {
        db().execute("UPDATE ACCRECEIPT SET TRANSDATE = DATEADD(YEAR, -1, TRANSDATE) WHERE CPERIODID = :P", previous);
    });
    session().CPeriodId = period;
    EXPECT_EQ(previousPeriodId(), previous);

    const QDate lastDay = session().glbPeriodFinish.date();
    EXPECT_THAT(result(balanceSheet(lastDay), {"TARAF", "SINIF", "GRUP", "GRUPSIRA", "HESAPNO", "CARI", "ONCEKI"}),
                ElementsAre("A|1|10|1|100|470|250", "P|3|32|2|320|500|0", "P|5|59|6||-30|250"));
    // The sheet balances as the trial balance does.
    EXPECT_EQ(result(trialBalance({}, {.numberLength = 1}), {"HESAPNO", "BORCBAKIYE"}).first(), "1|470");
    EXPECT_THAT(result(incomeStatement({start, lastDay}), {"KOD", "GRUP", "BORC", "ALACAK", "ONCEKIALACAK"}),
                testing::IsSupersetOf({"6|6|0|100|250", "60|60|0|100|250", "600|60|0|100|250", "610|61|0|0|0"}));

    // A voucher that carries the result to 690 is no part of what was earned.
    voucher(12, "600.001", "690", 100);
    EXPECT_THAT(result(incomeStatement({start, lastDay}), {"KOD", "BORC", "ALACAK"}), testing::Contains("600|0|100"));

    Screen books = openBooks();
    books.click("Bilanço").fill("memDipNot", "Stoklar sayım ile teyit edilmiştir.").click("btnDipNotKaydet");
    books.screenshot("balance_sheet_tab");
    const auto printed = [&](const QString& name) {
        books.click("btnYazdir");
        return previewPages(*findForm("TfrmReportPreview"), name).join(u' ').simplified().toStdString();
    };
    EXPECT_THAT(printed("balance_sheet"), AllOf(HasSubstr("I. DÖNEN VARLIKLAR"), HasSubstr("A. HAZIR DEĞERLER"),
                                                HasSubstr("AKTİF (VARLIKLAR) TOPLAMI 470,00 250,00"),
                                                HasSubstr("PASİF (KAYNAKLAR) TOPLAMI 470,00 250,00"),
                                                HasSubstr("Stoklar sayım ile teyit edilmiştir.")));
    books.click("Gelir Tablosu");
    books.fill("STARTDATE", start.toString("dd.MM.yyyy")).fill("ENDDATE", lastDay.toString("dd.MM.yyyy"));
    EXPECT_THAT(printed("income_statement"),
                AllOf(HasSubstr("A. BRÜT SATIŞLAR"), HasSubstr("C. NET SATIŞLAR 100,00 250,00"),
                      HasSubstr("BRÜT SATIŞ KÂRI VEYA ZARARI 100,00 250,00"),
                      // An empty group prints with its subtotal, but without an empty account.
                      HasSubstr("B. SATIŞ İNDİRİMLERİ (-)"), Not(HasSubstr("SATIŞTAN İADELER")),
                      HasSubstr("K. DÖNEM KÂRI VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI (-)"),
                      HasSubstr("DÖNEM NET KÂRI VEYA ZARARI 100,00 250,00")));
}

/// Each quarter row of the income table takes its share of its account's balance, and its counter account the same
/// on the other side; a row without accounts is dropped when the table is saved.
TEST_F(Books, TheIncomeTableTakesItsSharesOfTheBalances) {
    const auto id = [](const QString& number) {
        return db().scalar("SELECT ACCID FROM ACC WHERE CPERIODID = :P AND ACCNO = :NO", session().CPeriodId, number);
    };
    int row = 0;
    for (const auto& [period, number, rate, counter] : {std::tuple(1, "600", 100, "690"),
                                                        {1, "100", 50, "690"},
                                                        {2, "770", 100, "690"},
                                                        {1, "", 100, ""},
                                                        {PreviousPeriodRows, "600", 0, ""}})
        insert("INCOMETABLE", {{"INCOMETABLEID", ++row},
                               {"PERIOD", period},
                               {"ACCID", QString(number).isEmpty() ? Value() : id(number)},
                               {"RATE", rate},
                               {"DEBIT", 7},
                               {"KACCID", QString(counter).isEmpty() ? Value() : id(counter)}});
    Screen books = openBooks();
    books.click("Gelir Tablosu");
    const int year = QDate::currentDate().year();
    EXPECT_EQ(books.edit("STARTDATE").EditValue().toDate(), QDate(year, 1, 1));
    EXPECT_EQ(books.edit("ENDDATE").EditValue().toDate(), QDate(year, 3, 31));
    EXPECT_THAT(books.rows("grdGelirTablosu", {"ACCNO", "KACCNO"}), ElementsAre("600|690", "100|690", "|"));
    books.click("btnTekrarHesapla").screenshot("income_table");
    EXPECT_THAT(books.rows("grdGelirTablosu", {"ACCNO", "DEBIT", "CREDIT", "KDEBIT", "KCREDIT"}),
                ElementsAre("600|7,00|100,00|100,00|7,00", "100|300,00|||300,00", "|7,00|||"));
    books.click("btnGelirTablosuKaydet");
    EXPECT_THAT(rows("SELECT CAST(PERIOD AS VARCHAR) + ' ' + CAST(DEBIT AS VARCHAR) + ' ' + CAST(KCREDIT AS VARCHAR) "
                     "FROM INCOMETABLE ORDER BY PERIOD, INCOMETABLEID"),
                ElementsAre("1 7 7", "1 300 300", "2 7 7", "5 7 0"));
    books.click("Önceki Dönem");
    EXPECT_THAT(books.rows("grdGelirTablosuOnceki", {"ACCNO", "DEBIT"}), ElementsAre("600|7,00"));
    EXPECT_FALSE(books.control("btnTekrarHesapla").Visible());
}

/// The main accounts are stamped with their nature first; the file is written only when none has a balance on a side
/// that its nature forbids, and lists each with its totals and balances.
TEST_F(Books, TheFinalTrialBalanceFileWantsTheResultClosed) {
    const QTemporaryDir folder;
    setParameter("EBEYANDIZIN", folder.path());
    // The main accounts that the chart lacks come back under the names of the uniform chart.
    db().execute("DELETE FROM ACC WHERE ACCNO IN ('193', '600', '690')");
    Screen books = openBooks();
    EXPECT_FALSE(books.control("btnKesinMizanXML").Enabled());
    books.edit("rgMizanTipi").setEditValue(5);
    expectMessage(
        "Borç Alacak bakiyelerinde sorunlu hesaplar var Kesin Mizan Hazırlanmadı.: \r"
        "600 YURT İÇİ SATIŞLAR Borç  0.00 Alacak  100.00\r770 GENEL YÖNETİM GİDERLERİ Borç  130.00 Alacak  0.00");
    books.click("btnKesinMizanXML");
    EXPECT_EQ(db().scalar("SELECT ACCNAME FROM ACC WHERE ACCNO = '690'").toString(), "DÖNEM KARI VEYA ZARARI");
    EXPECT_THAT(rows("SELECT ACCNO + ' ' + CAST(ACCTYPE AS VARCHAR) + ' ' + CAST(PRECISEBALANCE AS VARCHAR) FROM ACC "
                     "WHERE ACCNO IN ('100', '193', '320', '600') ORDER BY ACCNO"),
                ElementsAre("100 1000 1", "193 1000 1", "320 1001 1", "600 1002 1"));

    // The result carried to the balance sheet, the lines of a cancelled voucher left out.
    voucher(12, "600.001", "590", 100);
    voucher(12, "591", "770.001", 130);
    voucher(12, "100.001", "320.001", 5.005, OffsetVoucher, 4);
    db().execute("UPDATE COMPANY SET TYPEOFTAXID = 25001 WHERE COMPANYID = :ID", session().CompanyId);
    expectMessage(folder.path() + "/KESINMIZANK_1.XML kaydedildi.");
    books.click("btnKesinMizanXML");
    const QString file = fromCodePage(readFile(folder.path() + "/KESINMIZANK_1.XML"));
    EXPECT_THAT(file.toStdString(),
                AllOf(HasSubstr(R"(<beyanname kodVer="KESINMIZANK_1")"), HasSubstr("<tip>yillik</tip>"),
                      HasSubstr("<hesapKodu>100</hesapKodu>\r\n<borcToplami>600</borcToplami>\r\n"
                                "<alacakToplami>130</alacakToplami>\r\n<borcKalani>470</borcKalani>\r\n"
                                "<alacakKalani>null</alacakKalani>"),
                      HasSubstr("<hesapKodu>600</hesapKodu>\r\n<borcToplami>100</borcToplami>\r\n"
                                "<alacakToplami>100</alacakToplami>\r\n<borcKalani>null</borcKalani>"),
                      HasSubstr("</ymm>\r\n</genel>\r\n<ozel>"), testing::EndsWith("</beyanname>\r\n")));
    EXPECT_EQ(declarationAmount(10.5), "10.5");
    EXPECT_EQ(declarationAmount(0), "null");
}

/// The foot of each page carries the totals so far, and the head of the next page brings them; an entry is printed
/// whole on one page, with its total.
TEST_F(Books, TheJournalCarriesItsTotalsFromPageToPage) {
    for (int entry = 0; entry < 60; ++entry)
        voucher(6, "770.001", "100.001", 10 + entry);
    Screen books = openBooks();
    books.click("Yevmiye Defteri").click("btnYazdir");
    const QStringList pages = previewPages(*findForm("TfrmReportPreview"), "journal_pages");
    ASSERT_GT(pages.size(), 2);
    const QRegularExpression carried("Nakli Yekün ([\\d.,]+) ([\\d.,]+)"),
        brought("Önceki Sayfadan Devreden ([\\d.,]+) ([\\d.,]+)");
    for (int page = 0; page + 1 < pages.size(); ++page) {
        const QRegularExpressionMatch foot = carried.match(pages[page]), head = brought.match(pages[page + 1]);
        ASSERT_TRUE(foot.hasMatch() && head.hasMatch()) << page;
        EXPECT_EQ(foot.captured(1), head.captured(1)) << page;
        EXPECT_EQ(foot.captured(1), foot.captured(2)) << page;
        // Every entry that begins on a page ends there with its total.
        EXPECT_EQ(pages[page].count("Yevmiye No:"), pages[page].count("Madde Toplamı")) << page;
    }
    EXPECT_THAT(pages.back().toStdString(), AllOf(HasSubstr("Genel Toplam"), Not(HasSubstr("Nakli Yekün"))));

    // The ledgers head each page that an account goes on to with the account.
    books.click("Defteri Kebir").click("btnYazdir");
    const QStringList ledger = previewPages(*findForm("TfrmReportPreview"), "general_ledger_pages");
    ASSERT_GT(ledger.size(), 2);
    for (const QString& page : ledger.mid(1))
        EXPECT_TRUE(page.contains(QRegularExpression("Alacak Bakiye (100 KASA|770 GENEL) "))) << page.left(300);
    EXPECT_THAT(ledger.back().toStdString(), Not(HasSubstr("Nakli Yekün")));
    // The ledger is kept by account: what a page carries is its account's alone, so the debit less the credit that
    // it carries is the balance of the account's last line on the page.
    const auto amount = [](const QString& text) { return QString(text).remove('.').replace(',', '.').toDouble(); };
    const QRegularExpression balance("([\\d.,]+) ([BA])\\s");
    for (int page = 0; page + 1 < ledger.size(); ++page) {
        const QRegularExpressionMatch foot = carried.match(ledger[page]), head = brought.match(ledger[page + 1]);
        ASSERT_TRUE(foot.hasMatch() && head.hasMatch()) << page;
        EXPECT_EQ(foot.captured(1) + ' ' + foot.captured(2), head.captured(1) + ' ' + head.captured(2)) << page;
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch& line : balance.globalMatch(ledger[page].left(foot.capturedStart())))
            last = line;
        ASSERT_TRUE(last.hasMatch()) << page;
        const double left = amount(last.captured(1)) * (last.captured(2) == "B" ? 1 : -1);
        EXPECT_DOUBLE_EQ(amount(foot.captured(1)) - amount(foot.captured(2)), left) << page << ' ' << foot.captured(0);
    }
    books.click("Muavin Defter").fill("ACCNOSTART", "770.001").fill("ACCNOEND", "770.001").click("btnYazdir");
    const QStringList subsidiary = previewPages(*findForm("TfrmReportPreview"), "subsidiary_pages");
    ASSERT_GT(subsidiary.size(), 1);
    for (const QString& page : subsidiary)
        EXPECT_EQ(page.count("770.001 Kira Giderleri"), 1) << page.left(300);
}

TEST_F(Books, WhatIsMissingOrFaultyStopsABook) {
    Screen books = openBooks();
    books.edit("rgMizanTipi").setEditValue(1);
    books.edit("rgDvzMizanTip").setEditValue(2);
    expectMessage("Döviz Seçiniz");
    books.click("btnYazdir");
    expectMessage("Lütfen Hesap Seçiniz!");
    books.click("Muavin Defter").click("Seçili Hesaplar").click("btnYazdir").screenshot("books_accounts");
    EXPECT_EQ(books.rows("grdHesaplar", {"ACCNO"}).mid(0, 2), QStringList({"100.001", "100.002"}));

    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET DEBIT = 0 WHERE RECEIPTID = 2"); });
    seedDocuments([&] {
        db().execute(
            "INSERT INTO ACCRECEIPT (COMPANYID, CPERIODID, RECEIPTID, RECEIPTNO, TRANSDATE) VALUES (11, 13, 9, 'B', :D)",
            day(7));
    });
    answer(No).to("Düzeltilmesi Gereken Fişler var.");
    books.click("btnYazdir");
    EXPECT_THAT(messages().last().simplified().toStdString(),
                testing::ContainsRegex("Olmayan Fişler:.* No:B .*0 olan Fişler:.* No:2 .*Tutmayanlar:.* No:2 Devam"));
    seedDocuments([&] { db().execute("UPDATE ACCRECEIPTITEM SET DEBIT = 100 WHERE RECEIPTID = 2 AND ITEMNO = 1"); });
}

TEST_F(Books, AUsersOwnTemplateReadsTheFilterAndTheCompany) {
    writeFile(session().ReportPath + "MhDefKebir.fr3", R"(<Report>
        <Edit name="edtBaslangicTarih"/><Edit name="edEndDate"/><Edit name="EDTSIRKETID"/><Edit name="EDDONEMID"/>
        <Page><ReportTitle>
            <Text>[edtBaslangicTarih|dd.MM.yyyy]-[edEndDate|dd.MM.yyyy] Şirket [EDTSIRKETID] Dönem [EDDONEMID]</Text>
        </ReportTitle></Page></Report>)");
    Screen books = openBooks();
    books.click("Defteri Kebir").fill("STARTDATE", day(2).toString("dd.MM.yyyy"));
    books.click("btnYazdir");
    EXPECT_EQ(previewText(*findForm("TfrmReportPreview"), "general_ledger_own"),
              QString("%1-%2 Şirket %3 Dönem %4")
                  .arg(day(2).toString("dd.MM.yyyy"), session().glbPeriodFinish.date().toString("dd.MM.yyyy"))
                  .arg(session().CompanyId)
                  .arg(session().CPeriodId)
                  .toStdString());
}

/// A trial balance template may total an account by a query of its own, which the program gives its statement.
TEST_F(Books, ATrialBalanceTemplateTotalsEachAccountByItsOwnQuery) {
    writeFile(session().ReportPath + "Mizan.fr3", R"(<Report>
        <Query name="ADOQuery1">SELECT 0 AS BORCTOPLAM, 0 AS ALACAKTOPLAM WHERE :ACCNO = ''
            <Parameter name="ACCNO">QRapor.HESAPNO</Parameter></Query>
        <Page><Data dataset="QRapor" where="HESAPNO = '100.001'">
            <Column>[HESAPNO] [ADOQuery1.BORCTOPLAM|#,##0.00] [ADOQuery1.ALACAKTOPLAM|#,##0.00]</Column>
        </Data></Page></Report>)");
    Screen books = openBooks();
    books.click("Genel Mizan").click("btnYazdir");
    // The lines of the cancelled voucher count too.
    EXPECT_THAT(previewText(*findForm("TfrmReportPreview"), "trial_balance_own"), HasSubstr("100.001 1.599,00 30,00"));
}

TEST_F(Books, AnAccountsStatementRunsItsBalance) {
    const int cash = db().scalar("SELECT ACCID FROM ACC WHERE ACCNO = '100'").toInt();
    whenShown("TfrmMuhDurum", [&](Screen statement) {
        statement.fill("edtBasTar", day(2).toString("dd.MM.yyyy")).click("btnGetir").screenshot("statement_months");
        EXPECT_EQ(statement.text("BAKIYE") + statement.text("BAKIYENAME"), "470,00Borç");
        EXPECT_THAT(statement.rows("grdAylik", {"BAKIYE", "CALCBAKIYE", "CALCBAKIYEADI"}),
                    ElementsAre("100,00|100,00|Borç", "130,00|30,00|Alacak"));
        statement.click("Hareketler").screenshot("statement_lines");
        EXPECT_THAT(statement.rows("grdFisler", {"REMDEBIT", "REMCREDIT"}),
                    ElementsAre("100,00|0,00", "70,00|0,00", "0,00|30,00"));

        // Amounts in different currencies have no sum: each currency runs a balance of its own.
        for (const auto& [button, balance] :
             {std::pair("BTNYaz", "Devir 500,00 .* 470,00 B Toplam 600,00 130,00"),
              {"BTNYazDovizli", "TL Devir TL 500,00 .* 570,00 B Toplam TL 600,00 30,00 USD .* USD 2,50 2,50 A Toplam"},
              {"BTNYazTLDovizli",
               "Devir .* 30,00 570,00 B TL 30,00 570,00 B Toplam TL .* 100,00 100,00 A USD 2,50 2,50 A"}}) {
            whenShown("TfrmRaporTarihKosul", [](Screen dates) {
                dates.fill("edtBaslangic", day(2).toString("dd.MM.yyyy"))
                    .fill("edtBitis", day(12).toString("dd.MM.yyyy"))
                    .click("BtnTamam");
            });
            std::string printed;
            const QString name = QString("statement_") + button;
            whenShown("TfrmReportPreview", [&](Screen preview) { printed = previewText(preview, name); });
            statement.click(button);
            EXPECT_THAT(printed, testing::ContainsRegex(balance));
        }
        statement.close();
    });
    ExtreCagir("frmMuhDurum", "ACC", cash);

    whenShown("TfrmMuhDurum", [&](Screen statement) {
        EXPECT_EQ(statement.edit("edtBasTar").EditValue().toDate(), day(2));
        statement.press("Esc");
    });
    ExtreCagir("frmMuhDurum", "ACC", cash);
}

} // namespace
} // namespace kavrel
