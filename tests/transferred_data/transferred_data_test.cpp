#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/trading/trading_test.h"

#include <QScopeGuard>
#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int OtherCompany = CompanyTest::CompanyId + 1;

class TransferredData : public TradingTest {
protected:
    TransferredData() {
        // The entry forms of the kinds, as the main menu names them.
        for (const auto& [entry, code] : std::vector<std::pair<QString, int>>{{"actfrmFaturalar_101", 101},
                                                                              {"actfrmFaturalar_201", 201},
                                                                              {"actfrmStokTalep", 315},
                                                                              {"actfrmStokSayim", 325},
                                                                              {"actfrmFISPARACLASS_406", 406},
                                                                              {"actfrmFISPARACLASS_407", 407},
                                                                              {"actfrmCekMusGiris", 503},
                                                                              {"actfrmCariKart", 401},
                                                                              {"actfrmStokKart", 301}})
            mnuMenu().item(entry, entry).tag(code);
    }
    ~TransferredData() override { mnuMenu().Clear(); }

    struct Staged {
        int root = 0, receipt = 0;
        QString account, stock;
        double quantity = 0, price = 0;
        QString description = {};
        int company = CompanyTest::CompanyId;
        bool transferred = false;
        QString cash = {};
        QString depot = {}; ///< the entry warehouse
    };

    /// A staging row as another program writes it: cards by their numbers.
    static void stage(const Staged& row) {
        static int id = 0;
        insert("IMPORTDATA", {{"ID", ++id},
                              {"COMPANYID", row.company},
                              {"ROOT", row.root},
                              {"RECEIPTID", row.receipt},
                              {"DOCUMENTNO", QString("BELGE-%1").arg(row.receipt)},
                              {"RECEIPTNO", QString("FIS-%1").arg(row.receipt)},
                              {"TRANSDATE", QDate::currentDate()},
                              {"ACTCARDNO", row.account},
                              {"STOCKCARDNO", row.stock},
                              {"CASHCARDNO", row.cash},
                              {"DENTRYCARDNO", row.depot},
                              {"QUANTITY", row.quantity},
                              {"PRICE", row.price},
                              {"VAT", 20},
                              {"TOTAL", row.quantity * row.price},
                              {"DESCRIPTION", row.description},
                              {"AKTARIM", row.transferred}});
    }

    Screen openWindow() {
        ExecuteForm(nullptr, "frmOzelXMLAl", 39);
        Screen window(*dispatcher().lastOpened);
        window.click("btnEkranaGoster");
        return window;
    }
};

TEST_F(TransferredData, TheCompanysRowsAreShownAsDocumentsSlipsAndTheCardsTheyNeed) {
    for (const auto& [stock, quantity] : {std::pair{"KALEM", 2.0}, {"DEFTER", 1.0}, {"YOK", 3.0}})
        stage({.root = 201, .receipt = 7, .account = "320.001", .stock = stock, .quantity = quantity, .price = 10});
    // The same id under another kind is another document; another company's rows are not this one's.
    stage({.root = 101, .receipt = 7, .account = "120.900", .stock = "KALEM", .quantity = 1, .price = 15});
    stage({.root = 101,
           .receipt = 8,
           .account = "120.900",
           .stock = "KALEM",
           .quantity = 1,
           .price = 15,
           .transferred = true});
    stage({.root = 315, .receipt = 9, .stock = "KAGIT", .quantity = 4});
    stage({.root = 201,
           .receipt = 7,
           .account = "320.001",
           .stock = "KALEM",
           .quantity = 50,
           .price = 1,
           .company = OtherCompany});
    stage({.root = 406, .receipt = 10, .account = "120.001", .quantity = 1, .price = 80, .cash = "100.001"});
    stage({.root = 999, .receipt = 11, .account = "120.001", .quantity = 1, .price = 5});

    Screen window = openWindow();
    EXPECT_THAT(window.rows("grdFaturalar", {"ROOT", "GELENBASLIKID", "DOCUMENTNO", "RECEIPTNO", "ACTNO", "ACTNAME",
                                             "GELENBRUTTOPLAM", "AKTARIM_"}),
                ElementsAre("Satınalma Faturaları|7|BELGE-7|BELGE-7|320.001|Cem Kağıtçılık|60|Hayır",
                            "Satış Faturaları|7|BELGE-7|BELGE-7|120.900||15|Hayır",
                            "Satış Faturaları|8|BELGE-8|BELGE-8|120.900||15|Evet",
                            "Malzeme Talepleri|9|BELGE-9|FIS-9|||0|Hayır"));
    EXPECT_THAT(
        window.rows("grdFaturalarDetay", {"STOCKNO", "STOCKNAME", "QUANTITY", "GELENTOPLAMTUTAR", "GELENKDVTUTAR"}),
        ElementsAre("KALEM|Kurşun Kalem|2|20|4", "DEFTER|Çizgili Defter|1|10|2", "YOK||3|30|6"));
    window.screenshot("transferred_documents");
    EXPECT_THAT(window.click("Cari İşlemler").rows("grdCariFis", {"ROOT", "ACTNO", "CASHNO", "CURRTOTAL"}),
                ElementsAre("Nakit Tahsilat - Cari|120.001|100.001|80"));
    window.screenshot("transferred_slips");
    // An unknown account is a card to create, once; an unknown stock is not.
    EXPECT_THAT(window.click("Aktarılacak Kartlar").rows("grdKartlar", {"ROOT", "CARDNO", "CARDNAME", "SEC_"}),
                ElementsAre("Cari Kart|120.900|120.900|Evet"));
    window.screenshot("transferred_cards");
    window.close();
}

TEST_F(TransferredData, TickedDocumentsAndSlipsAreWrittenThroughTheirFormsAndOnlyTheirRowsLeave) {
    stage({.root = 101, .receipt = 1, .account = "120.001", .stock = "KALEM", .quantity = 3, .price = 10});
    stage({.root = 101, .receipt = 1, .account = "120.001", .stock = "DEFTER", .quantity = 2, .price = 25});
    stage({.root = 101,
           .receipt = 2,
           .account = "120.002",
           .stock = "KALEM",
           .quantity = 1,
           .price = 10,
           .description = "IPTAL"});
    stage({.root = 101, .receipt = 3, .account = "120.999", .stock = "KALEM", .quantity = 1, .price = 10});
    stage({.root = 315, .receipt = 4, .stock = "KAGIT", .quantity = 4});
    stage({.root = 406, .receipt = 5, .account = "120.002", .quantity = 1, .price = 40, .cash = "100.002"});
    stage({.root = 325, .receipt = 6, .stock = "KAGIT", .quantity = 190, .depot = "MERKEZ"});
    stage({.root = 101,
           .receipt = 1,
           .account = "120.001",
           .stock = "KALEM",
           .quantity = 9,
           .price = 1,
           .company = OtherCompany});

    Screen window = openWindow();
    // The first invoice is paid in cash, into the company's cash box.
    window.clickCell("grdFaturalar", 0, "ODEMESEKLI").type("Nakit").press("Enter");
    window.click("Aktarılacak Kartlar").clickCell("grdKartlar", 0, "SEC_");
    window.click("Fiş İşlemleri").fill("edtOzelKod1", "AKT");
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    window.click("btnSistemeAktar");

    EXPECT_THAT(rows("SELECT TRANSTYPE, ACTID, STATUS, DESCRIPTION1, SPECCODE1, TOTAL FROM INVOICE ORDER BY RECEIPTID"),
                ElementsAre(QString("101|%1|2|BELGE-1|AKT|96.00").arg(firm::Customer),
                            QString("101|%1|4|BELGE-2|AKT|12.00").arg(firm::OtherCustomer)));
    EXPECT_EQ(onHand("KALEM"), 97);
    EXPECT_EQ(count("STOCKREQ"), 1);
    EXPECT_THAT(rows("SELECT C.DEPOTID, I.STOCKID, I.QUANTITYCOUNT FROM STOCKCOUNT C"
                     " JOIN STOCKCOUNTITEM I ON I.STOCKCOUNTID = C.STOCKCOUNTID"),
                ElementsAre(QString("%1|%2|190").arg(firm::MainDepot).arg(firm::Paper)));
    // The cash payment of the invoice and the staged collection.
    EXPECT_THAT(rows("SELECT CASHID, ACTID, DEBIT FROM CASHTRANS ORDER BY DEBIT"),
                ElementsAre(QString("%1|%2|40.00").arg(firm::OtherCashBox).arg(firm::OtherCustomer),
                            QString("%1|%2|96.00").arg(firm::CashBox).arg(firm::Customer)));
    EXPECT_EQ(balanceOf("120.001"), 0);
    // What was not written stays: the invoice without an account, and the other company's rows.
    EXPECT_THAT(rows("SELECT COMPANYID, ROOT, RECEIPTID, AKTARIM FROM IMPORTDATA ORDER BY ID"),
                ElementsAre(QString("%1|101|3|0").arg(CompanyId), QString("%1|101|1|0").arg(OtherCompany)));
    EXPECT_EQ(count("IMPORTDATACARD"), 0);

    // A second run writes nothing again.
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    window.click("btnSistemeAktar");
    EXPECT_EQ(count("INVOICE"), 2);
    EXPECT_EQ(count("CASHTRANS"), 2);
}

TEST_F(TransferredData, ACardOrDocumentWhoseSaveFailsStaysStaged) {
    insert("IMPORTDATACARD", {{"ID", 1}, {"ROOT", 601}, {"CARDNO", "102.950"}, {"CARDNAME", "Yeni Banka"}});
    insert("IMPORTDATACARD",
           {{"ID", 2}, {"ROOT", 401}, {"CARDNO", "120.950"}, {"CARDNAME", "Yeni Müşteri"}, {"CITY", "İzmir"}});
    deny(401, RightAdd);
    // A line whose stock matches no card cannot be saved.
    stage({.root = 101, .receipt = 1, .account = "120.001", .stock = "YOK", .quantity = 1, .price = 10});

    Screen window = openWindow();
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    expectMessage("Erişim Yetkiniz Yok");
    window.click("btnSistemeAktar");

    EXPECT_THAT(rows("SELECT BANKNO, BANKNAME FROM BANK WHERE BANKNO = '102.950'"), ElementsAre("102.950|Yeni Banka"));
    EXPECT_EQ(count("ACT", "ACTNO = '120.950'"), 0);
    EXPECT_THAT(rows("SELECT ID, CARDNO FROM IMPORTDATACARD"), ElementsAre("2|120.950"));
    EXPECT_THAT(window.click("Aktarılacak Kartlar").rows("grdKartlar", {"CARDNO", "AKTARIM_"}),
                ElementsAre("120.950|Hayır", "102.950|Evet"));
    EXPECT_EQ(count("INVOICE"), 0);
    EXPECT_THAT(rows("SELECT RECEIPTID, AKTARIM FROM IMPORTDATA"), ElementsAre("1|0"));
}

TEST_F(TransferredData, AnInvoicePaidThroughABankBringsItsCollectionIntoThatBank) {
    stage({.root = 101, .receipt = 1, .account = "120.001", .stock = "KALEM", .quantity = 5, .price = 10});
    const QString bank = db().scalar("SELECT BANKNAME FROM BANK WHERE BANKID = :ID", firm::Bank).toString();

    Screen window = openWindow();
    window.clickCell("grdFaturalar", 0, "ODEMESEKLI").type(bank).press("Enter");
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    window.click("btnSistemeAktar");

    EXPECT_THAT(rows("SELECT BANKID, ACTID, DEBIT FROM BANKTRANS"),
                ElementsAre(QString("%1|%2|60.00").arg(firm::Bank).arg(firm::Customer)));
    EXPECT_EQ(balanceOf("120.001"), 0);
    EXPECT_EQ(count("IMPORTDATA"), 0);
}

// A staged cheque names no cash box of its own: it enters the portfolio that its slip gives a new slip.
TEST_F(TransferredData, AStagedCustomerChequeEntersTheDefaultPortfolioOfItsSlip) {
    stage({.root = 503, .receipt = 1, .account = "120.001", .quantity = 1, .price = 500});
    db().execute("UPDATE IMPORTDATA SET BANKCHEQUENO = '4411', CSBANKNAME = 'Halk Bankası', DUEDATE = :DUE",
                 QDate::currentDate().addDays(30));

    Screen window = openWindow();
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    expectMessage("Kasa Seçiniz");
    window.click("btnSistemeAktar");
    EXPECT_EQ(count("CSRECEIPT"), 0);
    EXPECT_THAT(rows("SELECT ROOT, AKTARIM FROM IMPORTDATA"), ElementsAre("503|0"));

    setParameter("CASHID_503", QString::number(firm::CashBox));
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    window.click("btnSistemeAktar");
    EXPECT_THAT(rows("SELECT TRANSTYPE, ACTID, CASHID, TOTAL FROM CSRECEIPT"),
                ElementsAre(QString("503|%1|%2|500.00").arg(firm::Customer).arg(firm::CashBox)));
    EXPECT_THAT(rows("SELECT CSTYPE, BANKCHEQUENO, BANKNAME, TOTAL, LASTPOSITION FROM CS"),
                ElementsAre("502|4411|Halk Bankası|500.00|1500"));
    EXPECT_THAT(rows("SELECT CASHID, DEBIT FROM CASHTRANS"), ElementsAre(QString("%1|500.00").arg(firm::CashBox)));
    EXPECT_EQ(balanceOf("120.001"), -500);
    EXPECT_EQ(count("IMPORTDATA"), 0);
}

// An error ends the run, but what was saved before it is not written again by the next run.
TEST_F(TransferredData, AnErrorEndsTheRunAndWhatWasSavedLeavesTheStaging) {
    insert("IMPORTDATACARD", {{"ID", 1}, {"ROOT", 601}, {"CARDNO", "102.950"}, {"CARDNAME", "Yeni Banka"}});
    stage({.root = 101, .receipt = 1, .account = "120.001", .stock = "KALEM", .quantity = 1, .price = 10});
    // Sales dispatches have no entry form in this menu.
    stage({.root = 102, .receipt = 2, .account = "120.001", .stock = "KALEM", .quantity = 1, .price = 10});
    stage({.root = 406, .receipt = 3, .account = "120.002", .quantity = 1, .price = 40, .cash = "100.002"});

    Screen window = openWindow();
    answer(Yes).to("Sisteme Aktarım Başlatılsın mı?");
    expectMessage("102 türündeki evrakı alacak ekran yok.");
    window.click("btnSistemeAktar");

    EXPECT_EQ(count("BANK", "BANKNO = '102.950'"), 1);
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(count("CASHTRANS"), 0);
    EXPECT_EQ(count("IMPORTDATACARD"), 0);
    EXPECT_THAT(rows("SELECT ROOT, RECEIPTID, AKTARIM FROM IMPORTDATA ORDER BY ID"), ElementsAre("102|2|0", "406|3|0"));
}

} // namespace
} // namespace kavrel
