// Special documents kept in dollars: entered, changed, printed and deleted through their screens, each time with
// their voucher, so that every card they touch agrees with its ledger account and its dollars with its lira.
#include "core/session/session.h"
#include "documents/tests/support/printed_records.h"
#include "posting/vouchers/stored_documents.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::IsEmpty;

class DocumentsInDollars : public TradingTest {
protected:
    DocumentsInDollars() {
        setParameter("ACCID_811", QString::number(firm::account("191.001")));
        setParameter("ACCID_809", QString::number(firm::account("360.001")));
        const int withheld = firm::account("360.002");
        setDocumentType(219, {{"STOPPAGERATE", 2},
                              {"INSURANCERATE", 1},
                              {"BORSARATE", 0.2},
                              {"PASTUREFUNDRATE", 0.25},
                              {"ACCIDINSURANCE", withheld},
                              {"ACCIDBORSA", withheld},
                              {"ACCIDPASTUREFUND", withheld}});
    }

    struct Kind {
        const char* name;
        int root;
        const char* key;                   ///< the document's id column
        std::function<CardDriver()> enter; ///< saved, in dollars
        std::function<void(CardDriver&)> change;
        QStringList cards;                ///< the money cards that it moves
        std::function<QString()> figures; ///< what it must come to, after its entry and after its change
        QString entered, changed;
        bool posts = true; ///< has a voucher
    };

    static std::function<QString()> balance(const QString& card) {
        return [card] { return card + " " + QString::number(balanceOf(card), 'f', 2); };
    }

    void withVoucher(CardDriver& document) {
        whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
        document.click("btnMuhKayitAt");
    }
    void withoutVoucher(CardDriver& document) {
        answer(Yes).to("Muhasebe Fişi Silinsin mi");
        document.click("btnMuhKayitSil");
    }

    /// Each card agrees with its ledger account, and each of the document's account and cash rows is in dollars,
    /// its lira its dollars at its rate, to the rounding of the dollars.
    static void booksAgree(const Kind& kind, int id, const std::string& step) {
        SCOPED_TRACE(std::string(kind.name) + ", " + step);
        for (const QString& card : kind.cards)
            EXPECT_EQ(ledgerBalanceOf(card), balanceOf(card)) << card.toStdString();
        for (const char* ledger : {"ACT", "CASH"})
            for (const QString& row :
                 rows(QString("SELECT CURRCODE, CASE WHEN ABS((CURRDEBIT - CURRCREDIT) * CURREXC - (DEBIT - CREDIT)) "
                              "<= CURREXC * 0.005 + 0.005 THEN 'agrees' ELSE CONCAT(CURRDEBIT - CURRCREDIT, ' at ', "
                              "CURREXC, ' is not ', DEBIT - CREDIT) END FROM %1TRANS WHERE ROOT = %2 AND ROOTID = %3")
                          .arg(ledger)
                          .arg(kind.root)
                          .arg(id)))
                EXPECT_EQ(row, "USD|agrees") << ledger;
    }
};

TEST_F(DocumentsInDollars, AreEnteredChangedPrintedAndDeletedWithTheBooksAgreeing) {
    const CardDriver::Entries inDollars{{"CURRCODE", "USD"}};
    const auto freelance = [](int root, const CardDriver::Entries& header) {
        return [root, header] {
            auto receipt = openCard("frmSMM", root);
            receipt.add().enter(header);
            return receipt.save();
        };
    };
    const auto lineQuantity = [](const char* quantity) {
        return [quantity](CardDriver& document) {
            document.change().clickCell("DBGDetail", 0, "QUANTITY").type(QString(quantity) + "\n");
            document.save();
        };
    };
    const auto headerTotal = [](const char* total) {
        return [total](CardDriver& document) { document.change().enter({{"TOTAL", total}}).save(); };
    };
    // A purchase of ten pens at 2 dollars, 4 lira a pen above the price agreed, billed back in dollars.
    const auto priceDifference = [&] {
        expectMessage("Olarak Değiştirildi");
        auto purchase = buy("320.001", {{"KALEM", 10, 2}}, inDollars);
        EXPECT_TRUE(PostableDocument(201, purchase["RECEIPTID"].AsInteger()).makeVoucher(true));
        const QString number = purchase["RECEIPTNO"].AsString();
        {
            const DocumentSeeding seeding;
            db().execute("UPDATE INVOICEITEM SET DIFFPRICEUNIT = 4, DIFFPRICETOTAL = 4 * QUANTITY");
        }
        auto invoice = openDocuments(101);
        invoice.add().enter({{"ACTNO", "320.001"}, {"CURRCODE", "USD"}});
        whenShown("TfrmFFFaturasiSec", [number](Screen picker) {
            picker.focus("edtFisNo").type(number + "\n");
            picker.click("BtnTamam");
        });
        invoice.chooseFromMenu("DBGDetail", "miFiyatFarki");
        EXPECT_EQ(invoice.lines({"TOTAL", "CURRTOTAL"}), QStringList{"40,00|1,00"});
        invoice.clickCell("DBGDetail", 0, "CARDNO").type("602.001\n");
        // The income card, kept in lira, leaves the line in dollars.
        EXPECT_EQ(invoice.lines({"CARDNO", "TOTAL", "CURRTOTAL", "CURRCODE"}), QStringList{"602.001|40,00|1,00|USD"});
        return invoice.save();
    };
    const auto manualDifferences = [&] {
        insert("ACTSTOCKCONT", {{"ACTID", firm::Supplier},
                                {"STOCKID", firm::Pen},
                                {"GRADEID", 0},
                                {"CONTSTARTDATE", session().glbPeriodStart},
                                {"PRICE", 2},
                                {"CURRCODE", "USD"}});
        buy("320.001", {{"KALEM", 5, 3, {{"DISCOUNT1", "0"}}}}, inDollars);
        auto document = openCard("frmManuelFF", 356);
        document.add().enter({{"ACTNO", "320.001"},
                              {"STARTDATE", session().glbPeriodStart.toString("dd.MM.yyyy")},
                              {"ENDDATE", "31.12.2099"}});
        document.click("btnHesapla");
        return document.save();
    };
    const auto applied = [this](CardDriver& document) {
        answer(Yes).to("Eminmisiniz?");
        expectMessage("İşlem Başarı İle Tamamlandı!");
        document.click("btnUygula");
    };
    const auto manualFigures = [] {
        return rows("SELECT TOTAL FROM PRICEDIF").join(' ') + " | " +
               rows("SELECT DIFFPRICEUNIT, DIFFPRICETOTAL FROM INVOICEITEM WHERE RECEIPTID = (SELECT MAX(RECEIPTID) "
                    "FROM INVOICE WHERE TRANSTYPE = 201)")
                   .join(' ');
    };
    // A hundred pens at 10 dollars, at 30, and 6,000 lira of costs of which 1,800 are the VAT.
    const auto importFile = [this] {
        auto file = openCard("frmFImport", 752);
        file.add().enter({{"ACTNO", "320.001"}, {"IMPORTTYPE", "Geçici"}});
        file.addLine(
            {{"STOCKNO", "KALEM"}, {"QUANTITY", "100"}, {"CURRCODE", "USD"}, {"CURREXC", "30"}, {"CURRPRICE", "10"}});
        whenShown("TfrmFImportDiger", [](Screen costs) {
            costs.fill("VATTOTAL", "1800").fill("NAVLUN", "4200");
            costs.click("BtnTamam");
        });
        file.clickCell("DBGDetail", 0, "TOPLAMMASRAF").press("Ctrl+Enter");
        return file.save();
    };
    const auto importFigures = [] {
        return rows("SELECT CURRTOTAL, KDVLIMALIYET, KDVSIZMALIYET FROM FIMPORTITEM").join(' ');
    };
    const Kind kinds[] = {
        {"producer receipt",
         219,
         "RECEIPTID",
         [&] {
             return issue(219, "320.001", {{"KAGIT", 10, 2.5}}, inDollars);
         },
         lineQuantity("12"),
         {"320.001"},
         balance("320.001"),
         "320.001 -965.56",
         "320.001 -1158.68"},
        {"expense receipt",
         803,
         "RECEIPTID",
         [&] {
             return issue(803, "320.001", {{"770.001", 2, 5}}, inDollars);
         },
         lineQuantity("3"),
         {"320.001", "770.001"},
         balance("320.001"),
         "320.001 -480.00",
         "320.001 -720.00"},
        {"revenue receipt",
         802,
         "RECEIPTID",
         [&] {
             return issue(802, "120.001", {{"602.001", 1, 10}}, inDollars);
         },
         lineQuantity("4"),
         {"120.001", "602.001"},
         balance("120.001"),
         "120.001 480.00",
         "120.001 1920.00"},
        {"freelance receipt received",
         809,
         "SMMID",
         freelance(809, {{"ACTNO", "320.001"},
                         {"EXPREVNO", "770.001"},
                         {"CASHNO", "100.001"},
                         {"DOCUMENTNO", "SM-2"},
                         {"CURRCODE", "USD"},
                         {"CURREXC", "40"},
                         {"TOTAL", "4000"},
                         {"TRIBUTE", "20"},
                         {"VAT", "20"}}),
         headerTotal("2000"),
         {"100.001", "320.001", "770.001"},
         balance("100.001"),
         "100.001 -4000.00",
         "100.001 -2000.00"},
        {"freelance receipt issued",
         811,
         "SMMID",
         freelance(811, {{"ACTNO", "120.001"},
                         {"EXPREVNO", "602.001"},
                         {"DOCUMENTNO", "SM-1"},
                         {"CURRCODE", "USD"},
                         {"CURREXC", "40"},
                         {"TOTAL", "1000"},
                         {"TRIBUTE", "20"},
                         {"VAT", "20"}}),
         headerTotal("3000"),
         {"120.001", "602.001"},
         balance("120.001"),
         "120.001 1000.00",
         "120.001 3000.00"},
        // The supplier owes the 40 lira of the difference and its VAT, against the 960 of the purchase; each of the
        // ten pens costs its 4 lira less.
        {"price-difference invoice",
         101,
         "RECEIPTID",
         priceDifference,
         lineQuantity("2"),
         {"320.001"},
         [] {
             return balance("320.001")() + " | " +
                    rows("SELECT COSTQTY, COSTVALUE FROM COSTTRANS WHERE TROOT = 101").join(' ');
         },
         "320.001 -912.00 | 10|-4",
         "320.001 -864.00 | 10|-4"},
        // Five pens bought at 3 dollars against a contract of 2: 40 lira a pen above it, written into the purchase
        // when the document is applied.
        {"manual price differences",
         356,
         "RECEIPTID",
         manualDifferences,
         applied,
         {},
         manualFigures,
         "200.00 | 0|0",
         "200.00 | 40|200",
         false},
        {"landed-cost document",
         752,
         "RECEIPTID",
         importFile,
         lineQuantity("200"),
         {},
         importFigures,
         "1000|1200|1140",
         "2000|2200|2140",
         false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CardDriver document = kind.enter();
        ASSERT_FALSE(document.editing());
        const int id = document[kind.key].AsInteger();
        if (kind.posts)
            withVoucher(document);
        booksAgree(kind, id, "entered");
        EXPECT_EQ(kind.figures(), kind.entered);

        if (kind.posts)
            withoutVoucher(document);
        kind.change(document);
        ASSERT_FALSE(document.editing());
        if (kind.posts)
            withVoucher(document);
        booksAgree(kind, id, "changed");
        EXPECT_EQ(kind.figures(), kind.changed);

        const PrintedRecords printed;
        document.click("BTNYaz");
        EXPECT_EQ(printed.filters().size(), 1);

        if (kind.posts)
            withoutVoucher(document);
        answer(Yes).to("Silmek");
        document.remove();
        EXPECT_THAT(movementsOf(kind.root, id), IsEmpty());
        booksAgree(kind, id, "deleted");
    }
}

} // namespace
} // namespace kavrel
