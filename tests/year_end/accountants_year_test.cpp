#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
#include "core/session/session.h"
#include "forms/slips/slip_form.h"
#include "posting/vouchers/stored_documents.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/trading/trading_test.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace kavrel {
namespace {

using testing::AllOf;
using testing::HasSubstr;

/// The small firm's year as its accountant keeps it: the clerks' documents, then the accountant's own vouchers, the
/// statements, the closing and the next year's opening.
class AccountantsYear : public TradingTest {
protected:
    AccountantsYear() {
        firm::addCollectionAccount();
        for (const auto& [id, number, name] :
             std::vector<std::tuple<int, QString, QString>>{{9101, "255.001", "Demirbaşlar"},
                                                            {9102, "257.001", "Birikmiş Amortismanlar"},
                                                            {9103, "770.002", "Amortisman Giderleri"},
                                                            {9104, "360.003", "Ödenecek KDV"},
                                                            {9105, "190.001", "Devreden KDV"}})
            insert("ACC", {{"ACCID", id},
                           {"ACCNO", number},
                           {"ACCNAME", name},
                           {"ACCTYPE", 1002},
                           {"STATUS", 2},
                           {"CURRCODE", "TL"}});
    }

    static Screen openMenu(const QString& form, int code) {
        ExecuteForm(nullptr, form, code);
        return *dispatcher().lastOpened.get();
    }

    /// An accountant's voucher, typed line by line: {account, debit, credit}.
    static void typeVoucher(const QString& description, const std::vector<std::tuple<QString, double, double>>& lines) {
        CardDriver voucher = openCard("frmMUHFIS", 901);
        voucher.add().enter({{"DESCRIPTION", description}});
        for (const auto& [account, debit, credit] : lines)
            voucher.addLine({{"ACCNO", account},
                             {debit != 0 ? "DEBIT" : "CREDIT", QString::number(debit != 0 ? debit : credit, 'f', 2)}});
        voucher.save();
        EXPECT_FALSE(voucher.editing()) << description.toStdString();
        voucher.close();
    }

    /// Debit less credit, in kuruş, of a ledger account and all below it.
    static qint64 ledger(const QString& account) { return qRound64(ledgerBalanceOf(account) * 100); }

    static QString lira(qint64 kurus) {
        return QLocale(QLocale::Turkish).toString(double(std::llabs(kurus)) / 100, 'f', 2);
    }

    /// The rent is paid in cash, a customer pays in cash and another by transfer, and a supplier is paid from the bank.
    void moveMoney() {
        CardDriver cash = openCard("frmFISPARACLASS_406", 406);
        cash.add().enter({{"ACTNO", "120.001"}}).addLine({{"CASHNO", "100.001"}, {"TOTAL", "1000"}}).save().close();
        CardDriver transfer = openCard("frmBankaHavale_602", 602);
        transfer.add().enter({{"BANKNO", "102.001"}}).addLine({{"ACTNO", "120.002"}, {"TOTAL", "500"}}).save().close();
    }

    /// A customer's cheque comes into the portfolio, goes to the bank for collection and is collected.
    void chequeReceivedAndCollected() {
        CardDriver entry = openCard("frmCekMusGiris", 503);
        entry.add().enter({{"ACTNO", "120.001"}, {"CASHNO", "100.002"}});
        entry.addLine({{"CSNO", "YC-1"}, {"DUEDAY", "0"}, {"TOTAL", "2000"}}).save();
        ASSERT_FALSE(entry.editing());
        CardDriver sent = openCard("frmCekMusHar", 504);
        sent.add().enter({{"TRANSTYPE", "Tahsile Gönderme"}, {"BANKNO", "102.001"}}).addLine({{"CSNO", "YC-1"}}).save();
        CardDriver collected = openCard("frmCekMusHar", 504);
        collected.add()
            .enter({{"TRANSTYPE", "Tahsil Banka"}, {"BANKNO", "102.001"}})
            .addLine({{"CSNO", "YC-1"}})
            .save();
        for (CardDriver* slip : {&entry, &sent, &collected}) {
            EXPECT_TRUE(PostableDocument(slip->card().ARoot, (*slip)["RECEIPTID"].AsInteger()).makeVoucher(true));
            slip->close();
        }
    }

    /// An asset bought in August, depreciated for the third and the fourth quarter.
    void fixedAsset() {
        Screen codes = open("TfrmFixCodes");
        codes.click("BTNDuzelt")
            .fill("edtACCNO", "770.002")
            .fill("edtACCNO1", "255.001")
            .fill("edtACCNO2", "257.001")
            .click("BTNKaydet");
        codes.close();
        CardDriver card = openCard("frmFixture", 941);
        card.add()
            .enter({{"FIXTURENO", "D001"},
                    {"FIXTURENAME", "Forklift"},
                    {"STATUS", "Aktif"},
                    {"PURDATE", "15.08." + QString::number(year)},
                    {"PURPRICE", "8000"},
                    {"ENDYEAR", "2"},
                    {"AMORTRATE", "50"}})
            .save();
        card.click("btnDemirbasHesapla");
        card.close();
        typeVoucher("Forklift alımı", {{"255.001", 8000, 0}, {"191.020", 1600, 0}, {"320.001", 0, 9600}});
        for (const QString quarter : {"3", "4"}) {
            CardDriver slip = openCard("frmDemDonem", 942);
            slip.add().enter({{"FIXYEAR", QString::number(year)}, {"FIXPERIOD", quarter}}).click("btnHazirla");
            slip.save();
            whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
            slip.click("btnMuhKayitAt").close();
        }
    }

    /// What every clerk left unposted goes to the books at once.
    void postTheDocuments() {
        Screen batch = openMenu("frmMuhTopluIslem", 932);
        batch.edit("rg").setEditValue(0);
        answer(Yes).to("Eminmisiniz");
        batch.click("btnMuhasebelestir").close();
    }

    /// The printed text of a tab of the books.
    std::string printed(Screen& books, const QString& tab, const QString& keepAs) {
        books.click(tab).click("btnYazdir");
        Screen preview = *findForm("TfrmReportPreview");
        preview.screenshot(keepAs);
        const QString text = exportedPages(*this, preview, keepAs).join(u' ').simplified();
        preview.close();
        return text.toStdString();
    }

    /// Debit less credit of each account of the trial balance that has a balance, at every level, in kuruş.
    static std::map<QString, qint64> trialBalance() {
        std::map<QString, qint64> net;
        for (const QString& row :
             rows("SELECT C.ACCNO, SUM(I.DEBIT) - SUM(I.CREDIT) FROM ACCRECEIPTITEM I JOIN ACCRECEIPT H ON "
                  "H.COMPANYID = I.COMPANYID AND H.CPERIODID = I.CPERIODID AND H.RECEIPTID = I.RECEIPTID JOIN ACC C "
                  "ON C.COMPANYID = I.COMPANYID AND C.CPERIODID = I.CPERIODID AND C.ACCID = I.ACCID WHERE "
                  "H.COMPANYID = :C AND H.CPERIODID = :P AND H.STATUS = 2 GROUP BY C.ACCNO "
                  "HAVING SUM(I.DEBIT) <> SUM(I.CREDIT) ORDER BY 1",
                  {session().CompanyId, session().CPeriodId})) {
            const QStringList cells = row.split(u'|');
            net[cells[0]] = qRound64(cells[1].toDouble() * 100);
        }
        return net;
    }

    const int year = session().glbPeriodStart.date().year();
};

TEST_F(AccountantsYear, TheYearClosesWithEqualSidesAndTheNextOpensFromItsBalanceSheet) {
    // Purchases and sales at 20, 10 and 1 %.
    buy("320.001", {{"KALEM", 100}, {"DEFTER", 40}, {"KAGIT", 10, {}, {{"VAT", "1"}}}}).close();
    sell("120.001", {{"KALEM", 50, 200}, {"DEFTER", 20, 100}, {"KAGIT", 5, 200, {{"VAT", "1"}}}}).close();
    // A sale whose buyer withholds seven tenths of its VAT.
    sell("120.002", {{"KALEM", 10, 100}}, {{"TAKEUPCODE", "603"}}).close();
    postTheDocuments();
    // An export, free of VAT under 301: the kind of the firm's sales invoices is an export's from now on.
    setDocumentType(101, {{"INVEXPORT", true}});
    CardDriver export_ = draft(101, "120.002", {{"DEFTER", 10, 100}});
    EXPECT_EQ(export_["EXCLUDEREASON"].AsString(), "301");
    export_.enter({{"INCOTERMS", "CIF"}, {"TRANSPORTMODE", "Karayolu"}}).save();
    EXPECT_FALSE(export_.editing());
    export_.close();
    // The rent, on an expense receipt.
    issue(803, "320.001", {{"770.001", 1, 5000}}).close();
    moveMoney();
    chequeReceivedAndCollected();
    fixedAsset();
    postTheDocuments();
    EXPECT_EQ(count("ACCRECEIPT", "DEBIT <> CREDIT"), 0);
    EXPECT_EQ(ledger("601"), -100000) << "the export goes to the foreign sales";
    EXPECT_EQ(ledger("770.002"), 400000);
    EXPECT_EQ(ledger("257.001"), -400000);

    // The accountant's year end: the cost of the goods sold, the costs reflected into the income statement (7/A),
    // the VAT set off, and the year's tax.
    const qint64 sold = 50 * 6 + 10 * 6 + 30 * 15 + 5 * 30; // in lira, at the cards' costs
    typeVoucher("Satılan malın maliyeti", {{"621", double(sold), 0}, {"153.001", 0, double(sold)}});
    const qint64 costs = ledger("77");
    typeVoucher("Yansıtma", {{"632", costs / 100.0, 0}, {"771", 0, costs / 100.0}});
    std::vector<std::tuple<QString, double, double>> setOff;
    qint64 payable = 0;
    for (const QString account : {"391.001", "391.010", "391.020", "191.001", "191.010", "191.020"}) {
        const qint64 balance = ledger(account);
        if (balance == 0)
            continue;
        payable -= balance;
        setOff.emplace_back(account, balance < 0 ? -balance / 100.0 : 0, balance > 0 ? balance / 100.0 : 0);
    }
    if (payable > 0)
        setOff.emplace_back("360.003", 0, payable / 100.0);
    else if (payable < 0)
        setOff.emplace_back("190.001", -payable / 100.0, 0);
    typeVoucher("KDV mahsubu", setOff);
    const qint64 beforeTax = -ledger("6");
    ASSERT_GT(beforeTax, 0) << "the year makes a profit";
    const qint64 tax = beforeTax / 4;
    typeVoucher("Dönem kârı vergi karşılığı", {{"691", tax / 100.0, 0}, {"370", 0, tax / 100.0}});
    const qint64 netProfit = beforeTax - tax;

    // The statements of the year, as they are printed.
    Screen books = openMenu("frmMuhRapor", 904);
    books.click("Gelir Tablosu");
    books.fill("STARTDATE", session().glbPeriodStart.toString("dd.MM.yyyy"))
        .fill("ENDDATE", session().glbPeriodFinish.toString("dd.MM.yyyy"));
    EXPECT_THAT(printed(books, "Gelir Tablosu", "year_income_statement"),
                AllOf(HasSubstr("DÖNEM KÂRI VEYA ZARARI " + lira(beforeTax).toStdString()),
                      HasSubstr("K. DÖNEM KÂRI VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI (-)"),
                      HasSubstr("DÖNEM NET KÂRI VEYA ZARARI " + lira(netProfit).toStdString())));

    // The year is closed: its result goes to 590, and every account comes back to nothing on equal sides.
    Screen closing = openMenu("frmMuhKapanis", 924);
    closing.fill("DESCRIPTION", "Yıl sonu kapanışı");
    answer(Yes).to("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?");
    expectMessage("İşlem Başarıyla Tamamlandı");
    closing.click("BTNSec");
    const int closingId = closing.edit("RECEIPTID").EditValue().toInt();
    closing.screenshot("year_closing_voucher");
    closing.close();
    ASSERT_GT(closingId, 0);
    const QStringList sides = rows("SELECT DEBIT, CREDIT FROM ACCRECEIPT WHERE RECEIPTID = :ID", {closingId});
    ASSERT_EQ(sides.size(), 1);
    EXPECT_EQ(sides[0].section(u'|', 0, 0), sides[0].section(u'|', 1, 1)) << "the closing voucher's sides";
    EXPECT_TRUE(trialBalance().empty()) << "every account is closed";
    EXPECT_EQ(rows("SELECT SUM(I.CREDIT) - SUM(I.DEBIT) FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = I.ACCID AND "
                   "C.CPERIODID = I.CPERIODID WHERE C.ACCNO LIKE '590%' AND I.RECEIPTID <> :ID",
                   {closingId}),
              QStringList{QString::number(netProfit / 100.0, 'f', 2)});

    // The balance sheet of the closed year balances, with the net profit among the resources.
    const std::string sheet = printed(books, "Bilanço", "year_balance_sheet");
    books.close();
    const QRegularExpression totals("(AKTİF|PASİF) \\((VARLIKLAR|KAYNAKLAR)\\) TOPLAMI ([0-9.,]+)");
    QStringList sums;
    for (const auto& found : totals.globalMatch(QString::fromStdString(sheet)))
        sums << found.captured(3);
    ASSERT_EQ(sums.size(), 2) << sheet;
    EXPECT_EQ(sums[0], sums[1]) << "the assets and the resources";
    EXPECT_THAT(sheet, HasSubstr(lira(netProfit).toStdString()));

    // The balance sheet's accounts as the year closed them, which the next year opens with.
    std::map<QString, qint64> closedBalances;
    for (const QString& row : rows("SELECT C.ACCNO, I.CREDIT - I.DEBIT FROM ACCRECEIPTITEM I JOIN ACC C ON C.ACCID = "
                                   "I.ACCID AND C.CPERIODID = I.CPERIODID WHERE I.RECEIPTID = :ID",
                                   {closingId}))
        closedBalances[row.section(u'|', 0, 0)] += qRound64(row.section(u'|', 1, 1).toDouble() * 100);

    // The next period, with this one's chart, and the accountant in it.
    const int oldPeriod = session().CPeriodId, newPeriod = oldPeriod + 100;
    const QDate firstDay = session().glbPeriodFinish.date().addDays(1);
    db().execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, COMPANYNO, PARENTID, STARTDATE, FINISHDATE, STATUS) "
                 "VALUES (:ID, 2, :NO, :COMPANY, :START, :FINISH, 2)",
                 newPeriod, QString::number(firstDay.year()), session().CompanyId, firstDay,
                 firstDay.addYears(1).addDays(-1));
    db().execute("SELECT * INTO #CHART FROM ACC WHERE CPERIODID = :OLD; UPDATE #CHART SET CPERIODID = :NEW; "
                 "INSERT INTO ACC SELECT * FROM #CHART",
                 oldPeriod, newPeriod);
    const QDateTime oldStart = session().glbPeriodStart, oldFinish = session().glbPeriodFinish;
    session().CPeriodId = newPeriod;
    session().glbPeriodStart = firstDay.startOfDay();
    session().glbPeriodFinish = firstDay.addYears(1).addDays(-1).startOfDay();
    const auto backToTheOldPeriod = qScopeGuard([&] {
        session().CPeriodId = oldPeriod;
        session().glbPeriodStart = oldStart;
        session().glbPeriodFinish = oldFinish;
        seedDocuments([&] {
            db().execute(
                "DELETE FROM ACCRECEIPTITEM WHERE CPERIODID = :P; DELETE FROM ACCRECEIPT WHERE CPERIODID = :P; "
                "DELETE FROM ACC WHERE CPERIODID = :P",
                newPeriod);
        });
    });

    Screen opening = openMenu("frmMuhAcilis", 923);
    opening.edit("COMPANYID").setEditValue(session().CompanyId);
    opening.edit("CPERIODID").setEditValue(oldPeriod);
    opening.fill("DESCRIPTION", "Açılış");
    expectMessage("İşlem Başarıyla Tamamlandı");
    opening.click("BTNSec");
    EXPECT_EQ(opening.edit("RECEIPTID").EditValue().toInt(), closingId);
    opening.screenshot("year_opening_voucher");
    opening.close();
    const QStringList opened =
        rows("SELECT RECEIPTNO, DEBIT, CREDIT FROM ACCRECEIPT WHERE CPERIODID = :P", {newPeriod});
    ASSERT_EQ(opened.size(), 1);
    const QStringList closingNumber = rows("SELECT RECEIPTNO FROM ACCRECEIPT WHERE RECEIPTID = :ID", {closingId});
    ASSERT_EQ(closingNumber.size(), 1);
    EXPECT_EQ(opened[0], closingNumber[0] + "|" + sides[0]) << "the closing voucher's number and sides";

    const std::map<QString, qint64> openedBalances = trialBalance();
    EXPECT_EQ(openedBalances, closedBalances) << "the new year starts from the closed one's balance sheet";
    EXPECT_EQ(openedBalances.at("590"), -netProfit);

    // The new year's balance sheet stands beside the old one's, and both balance.
    Screen newBooks = openMenu("frmMuhRapor", 904);
    const QString opening_ = QString::fromStdString(printed(newBooks, "Bilanço", "year_opening_balance_sheet"));
    newBooks.close();
    const QRegularExpression bothYears("(AKTİF|PASİF) \\((VARLIKLAR|KAYNAKLAR)\\) TOPLAMI ([0-9.,]+) ([0-9.,]+)");
    QStringList columns;
    for (const auto& found : bothYears.globalMatch(opening_))
        columns << found.captured(3) << found.captured(4);
    EXPECT_EQ(columns, QStringList({sums[0], sums[0], sums[0], sums[0]})) << opening_.toStdString();
}

} // namespace
} // namespace kavrel
