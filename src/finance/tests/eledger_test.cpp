#include "finance/eledger/ledger_document.h"
#include "tests/support/company/company_test.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(LedgerAmount, HasTwoDecimalsAndADotAndZeroIsPlain) {
    EXPECT_EQ(ledgerAmount(0), "0");
    EXPECT_EQ(ledgerAmount(1234.5), "1234.50");
    EXPECT_EQ(ledgerAmount(1234567.891), "1234567.89");
    EXPECT_EQ(ledgerAmount(0.1 + 0.2), "0.30");
}

TEST(LedgerFileName, CarriesTheBranchPaddedOrZeros) {
    LedgerCompany company;
    company.Company_VKNO = "1234567890";
    EXPECT_EQ(ledgerFileName(company, {2026, 3, 1}), "1234567890-202603-Y-0000.xml");
    company.Company_SubeNo = "12";
    EXPECT_EQ(ledgerFileName(company, {2026, 11, 1}), "1234567890-202611-Y-0012.xml");
}

TEST(LedgerRowDerivation, GivesEachKindItsTypeDescriptionAndPayment) {
    struct Case {
        QString kind, comment, payment;
        QString type, description, payment_, voucherDescription;
    };
    for (const Case& c : std::vector<Case>{{"101", "Satış", "KREDIKARTI", "invoice", "", "", ""},
                                           {"503", "Mart çekleri", "", "other", "Mart çekleri", "", ""},
                                           {"503", "", "", "other", "Çek Bordrosu", "", "Çek Bordrosu"},
                                           {"302", "", "", "other", "", "", ""},
                                           {"408", "Tahsilat", "EFT", "", "", "EFT", ""},
                                           {"852", "Muhasebe Fişi", "EFT", "", "", "", ""},
                                           {"105", "Makbuz", "Diğer", "receipt", "", "", ""},
                                           {"999", "Açılış", "NAKIT", "other", "", "NAKIT", ""}}) {
        LedgerRow row;
        row.tag = row.documentType = c.kind;
        row.entryComment = c.comment;
        row.paymentMethod = c.payment;
        row.documentNumber = "B-1";
        EXPECT_EQ(deriveLedgerRow(row), c.voucherDescription) << c.kind.toStdString();
        EXPECT_EQ(row.documentType, c.type) << c.kind.toStdString();
        EXPECT_EQ(row.documentTypeDescription, c.description) << c.kind.toStdString();
        EXPECT_EQ(row.paymentMethod, c.payment_) << c.kind.toStdString();
        EXPECT_EQ(row.documentNumber, c.type.isEmpty() ? "" : "B-1") << c.kind.toStdString();
    }
}

TEST(LedgerCheck, GatesOnEveryRowOnceAnEntry) {
    std::vector<LedgerRow> rows(5);
    for (int i = 0; i < 5; ++i) {
        rows[i].entryNumberCounter = 1 + i / 2;
        rows[i].tag = "0";
        rows[i].entryComment = "Fiş";
        rows[i].accountMainDescription = "KASA";
    }
    EXPECT_TRUE(checkLedgerRows(rows).empty());
    // Two lines of the second entry come from different documents: one fault, and it stops the build.
    rows[2].farkliADET = rows[3].farkliADET = 2;
    // The last row has no number: reported, but it is the numbering that mends it, not the source.
    rows[4].entryNumberCounter = 0;
    const auto faults = checkLedgerRows(rows);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].code, 2);
    EXPECT_EQ(faults[0].entryNumber, 2);
    EXPECT_EQ(faults[1].code, 5);
    EXPECT_EQ(ledgerGate(faults), 2);
    // A line of an invoice without its document number, however far down the rows it lies.
    rows[2].farkliADET = rows[3].farkliADET = 1;
    rows[4].entryNumberCounter = 3;
    rows[4].tag = "101";
    EXPECT_EQ(ledgerGate(checkLedgerRows(rows)), 3);
}

class ELedger : public CompanyTest {
protected:
    static constexpr int Cash = 9301, Sales = 9302, Vat = 9303;

    ELedger() {
        for (const auto& [id, number, name] :
             std::vector<std::tuple<int, QString, QString>>{{Cash, "100.01", "Merkez Kasa"},
                                                            {Sales, "600.01", "Yurt İçi Satışlar"},
                                                            {Vat, "391.01", "Hesaplanan KDV"},
                                                            {Cash + 10, "100", "KASA"},
                                                            {Sales + 10, "600", "YURT İÇİ SATIŞLAR"},
                                                            {Vat + 10, "391", "HESAPLANAN KDV"}})
            insert("ACC", {{"ACCID", id}, {"ACCNO", number}, {"ACCNAME", name}});
        db().execute("UPDATE COMPANY SET TAXNO = '12345678901', COMPANYNAME = 'Ayşe', COMPANYNAME2 = 'Kaya', "
                     "SUBEKODU = '1', SUBEADI = 'Merkez', TELTURU = 'Santral', PHONEAREACODE = ' 212', "
                     "PHONE1 = '555 01 01', MMADI = 'Ali  ', MMSOYADI = ' Demir', MMUNVANI = 'SMMM' "
                     "WHERE COMPANYID = :CI",
                     CompanyId);
        voucher(1, 1, {2026, 3, 2}, "Açılış", {{Cash, 1000.10, 0, 0}, {Sales, 0, 1000.10, 0}});
        voucher(2, 2, {2026, 3, 15}, "Perakende satış", {{Cash, 1180, 0, 0}, {Sales, 0, 1000, 0}, {Vat, 0, 180, 0}});
        voucher(3, 3, {2026, 4, 1}, "Nisan", {{Cash, 50, 0, 0}, {Sales, 0, 50, 0}});
    }

    static void voucher(int id, int entry, const QDate& day, const QString& comment,
                        const std::vector<std::tuple<int, double, double, int>>& lines) {
        double debit = 0, credit = 0;
        for (const auto& [account, d, c, root] : lines)
            debit += d, credit += c;
        insert("ACCRECEIPT", {{"RECEIPTID", id},
                              {"RECEIPTNO", QString("M%1").arg(id)},
                              {"ACCBOOKNO", entry},
                              {"DESCRIPTION", comment},
                              {"STATUS", 2},
                              {"DEBIT", debit},
                              {"CREDIT", credit},
                              {"TRANSDATE", QDateTime(day, {10, 0})}});
        int item = 0;
        for (const auto& [account, d, c, root] : lines)
            insert("ACCRECEIPTITEM", {{"RECEIPTID", id},
                                      {"ITEMNO", ++item},
                                      {"ACCID", account},
                                      {"MAINCODE1", QString::number(account == Cash    ? 100
                                                                    : account == Sales ? 600
                                                                                       : 391)},
                                      {"ROOT", root},
                                      {"DEBIT", d},
                                      {"CREDIT", c},
                                      {"DESCRIPTION", QString("Satır %1").arg(item)}});
    }
};

TEST_F(ELedger, AMonthOfTheJournalBecomesALedgerWhoseTotalsAreTheBooks) {
    const auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(checkLedgerRows(rows).empty());
    EXPECT_EQ(rows[2].accountMainDescription, "KASA");
    EXPECT_EQ(rows[4].accountSubDescription, "Yurt İçi Satışlar");
    EXPECT_EQ(rows[4].lineNumber, 5);

    const LedgerCompany company = readLedgerCompany();
    EXPECT_EQ(company.Company_Unvan, "Ayşe Kaya");
    EXPECT_EQ(company.Company_TelTur, "switchboard");
    EXPECT_EQ(company.Company_TelNo, "2125550101");
    EXPECT_EQ(company.SMM_Unvan, "SMMM Ali Demir");
    EXPECT_EQ(ledgerFileName(company, {2026, 3, 1}), "12345678901-202603-Y-0001.xml");

    const LedgerBook book = buildLedger(company, {2026, 3, 1}, {2026, 3, 31}, rows);
    const double books = db().scalar("SELECT SUM(I.DEBIT) FROM ACCRECEIPTITEM I JOIN ACCRECEIPT H ON "
                                     "H.RECEIPTID = I.RECEIPTID WHERE H.TRANSDATE < '2026-04-01'")
                             .toDouble();
    EXPECT_EQ(ledgerAmount(book.debit), ledgerAmount(books));
    EXPECT_EQ(ledgerAmount(book.credit), "2180.10");
    EXPECT_EQ(book.firstEntry, 1);
    EXPECT_EQ(book.lastEntry, 2);
    EXPECT_EQ(book.entries, 2);

    const QString xml = QString::fromUtf8(book.xml);
    const std::string text = book.xml.toStdString();
    EXPECT_THAT(text, HasSubstr("<UnvanTanimi>Adı Soyadı</UnvanTanimi>"));
    EXPECT_THAT(text, HasSubstr("<FirmaSubeBilgisi>"));
    EXPECT_THAT(text, HasSubstr("<HesapDonemiSonu>2026-12-31</HesapDonemiSonu>"));
    EXPECT_EQ(xml.count("<MuhasebeKaydi>"), 2);
    EXPECT_EQ(xml.count("<KayitDetayi>"), 5);
    EXPECT_THAT(text, HasSubstr("<Tutar>1000.10</Tutar>"));
    EXPECT_THAT(text, Not(HasSubstr("Nisan")));
    // The elements come in the order the ledger's layout gives.
    const QStringList order{"<DokumanBilgisi>",   "<FirmaBilgisi>",  "<MuhasebeciBilgisi>",
                            "<MuhasebeKaydi>",    "<Girisci>",       "<MuhasebeFisNo>M1<",
                            "<YevmiyeMaddeNo>1<", "<KayitDetayi>",   "<SatirYevmiyeMaddeNo>",
                            "<AnaHesapNo>",       "<AltHesapNo>",    "<Tutar>",
                            "<BorcAlacakKodu>",   "<YevmiyeTarihi>", "<BelgeNo>",
                            "<BelgeReferansi>",   "<BelgeTarihi>",   "<SatirAciklamasi>"};
    qsizetype at = 0;
    for (const QString& element : order) {
        const qsizetype next = xml.indexOf(element, at);
        EXPECT_GT(next, at - 1) << element.toStdString();
        at = std::max(at, next);
    }
}

TEST_F(ELedger, ALineThatCannotBeWrittenStopsTheWholeLedger) {
    auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    rows[3].accountMainID.clear();
    EXPECT_THROW(buildLedger(readLedgerCompany(), {2026, 3, 1}, {2026, 3, 31}, rows), Error);
}

TEST_F(ELedger, LockedVouchersAreLeftOutAndAnEmptyCommentTakesItsKind) {
    db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 1 WHERE RECEIPTID = 1");
    db().execute("UPDATE ACCRECEIPT SET DESCRIPTION = '' WHERE RECEIPTID = 2");
    db().execute("UPDATE ACCRECEIPTITEM SET ROOT = 503, ROOTRECEIPTNO = 'CB-7' WHERE RECEIPTID = 2");
    const auto rows = readLedgerRows({2026, 3, 1}, {2026, 3, 31});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].documentType, "other");
    EXPECT_EQ(rows[0].documentTypeDescription, "Çek Bordrosu");
    EXPECT_EQ(rows[0].documentNumber, "CB-7");
    EXPECT_EQ(GetDataAsString("SELECT DESCRIPTION FROM ACCRECEIPT WHERE RECEIPTID = 2"), "Çek Bordrosu");
}

} // namespace
} // namespace kavrel
