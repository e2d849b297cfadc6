#include "core/session/connection.h"
#include "documents/saving/document_save.h"
#include "documents/sending/document_sender.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "platform/ui/controls/menu.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/trading/trading_test.h"

#include <gmock/gmock.h>

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr int Other = 13, OtherPeriod = 14;

/// A sales invoice of the firm sent to a second company of the database, which has none of its cards yet.
class DocumentSending : public TradingTest {
protected:
    DocumentSending() {
        const QDate today = QDate::currentDate();
        insert("COMPANY",
               {{"COMPANYID", Other}, {"COMPANYTYPE", 1}, {"COMPANYNO", "IKINCI"}, {"CURRCODE", "TL"}, {"STATUS", 2}});
        insert("COMPANY", {{"COMPANYID", OtherPeriod},
                           {"COMPANYTYPE", 2},
                           {"COMPANYNO", today.toString("yyyy")},
                           {"PARENTID", Other},
                           {"STARTDATE", QDate(today.year(), 1, 1)},
                           {"FINISHDATE", QDate(today.year(), 12, 31)},
                           {"STATUS", 2}});
        db().execute("UPDATE COMPANY SET SENDDOC = 1 WHERE COMPANYID = :CI", CompanyId);
    }

    static void sendTo(CardDriver& document, const QString& entry) {
        auto& form = document.as<TfrmUpKartForm>();
        recordSender->fillSendMenu(form);
        form.get<MenuItem>(entry).Click();
    }

    static QStringList inOther(const QString& select) { return rows(select, {Other}); }
};

TEST_F(DocumentSending, AnInvoiceArrivesPostedInTheOtherCompanyWithItsCardsAndOnlyOnce) {
    auto invoice = sell("120.001", {{"KALEM", 3, 10}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET ACCCHECK = 1, ACCRECEIPTID = 99");
    }
    whenShown("TfrmSendModulIslemSec", [](Screen dialog) { dialog.click("btnOk"); });
    expectMessage("İşlemi Tamamlandı");
    sendTo(invoice, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod));

    EXPECT_THAT(inOther("SELECT CPERIODID, TRANSTYPE, PAYMENTTYPE, ACCCHECK, ACCRECEIPTID, SENDDOC, TOTAL FROM "
                        "INVOICE WHERE COMPANYID = :C"),
                ElementsAre("14|101|5000|0|0|0|36.00"));
    // The cards were made there from the firm's own, without their balances.
    EXPECT_THAT(inOther("SELECT A.ACTNO, S.STOCKNO, D.DEPOTNO FROM INVOICEITEM L JOIN INVOICE I ON I.RECEIPTID = "
                        "L.RECEIPTID JOIN ACT A ON A.ACTID = I.ACTID AND A.COMPANYID = I.COMPANYID JOIN STOCK S ON "
                        "S.STOCKID = L.STOCKID AND S.COMPANYID = L.COMPANYID JOIN DEPOT D ON D.DEPOTID = L.DEPOTID "
                        "AND D.COMPANYID = L.COMPANYID WHERE L.COMPANYID = :C"),
                ElementsAre("120.001|KALEM|MERKEZ"));
    // The account made there brought its ledger account along, into the target period.
    EXPECT_THAT(inOther("SELECT L.ACCNO, L.CPERIODID FROM ACT A JOIN ACC L ON L.ACCID = A.ACCID AND L.COMPANYID = "
                        "A.COMPANYID WHERE A.COMPANYID = :C"),
                ElementsAre("120.001|14"));
    // Posted there: the account owes, and the stock went out of that company's warehouse.
    EXPECT_THAT(inOther("SELECT SUM(DEBIT) - SUM(ISNULL(CREDIT, 0)) FROM ACTTRANS WHERE COMPANYID = :C"),
                ElementsAre("36.00"));
    EXPECT_THAT(inOther("SELECT SUM(QEXIT) FROM STOCKTRANS WHERE COMPANYID = :C"), ElementsAre("3"));
    EXPECT_THAT(rows("SELECT SENDDOC FROM INVOICE WHERE COMPANYID = 11"), ElementsAre("1"));
    EXPECT_THAT(rows("SELECT ROOT, SROOT, SCOMPANYID, SCPERIODID FROM SENDDOCLIST"), ElementsAre("101|101|13|14"));

    whenShown("TfrmSendModulIslemSec", [](Screen dialog) { dialog.click("btnOk"); });
    expectMessage("Bu evrak daha önce gönderilmiş.");
    expectMessage("İşlemi Tamamlandı");
    sendTo(invoice, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod));
    EXPECT_EQ(count("INVOICE", "COMPANYID = 13"), 1);
    invoice.close();
}

TEST_F(DocumentSending, AnInvoiceTakesItsAddressesNoteAndSpecialCodesAlong) {
    auto invoice = sell("120.001", {{"KALEM", 1, 10}});
    const int account = rows("SELECT ACTID FROM ACT WHERE ACTNO = '120.001'").first().toInt();
    insert("GLBADDRESS", {{"CARDTYPE", 1}, {"CARDID", account}, {"GLBADDRESSID", 40}, {"ADDRESS1", "Liman Cad. 4"}});
    insert("NOTES", {{"NOTESID", 50},
                     {"NOTES", "Kapıda teslim"},
                     {"NOTES2", "Fatura ekte"},
                     {"INSERTUSERID", 7},
                     {"INSERTDATE", QDateTime(QDate(2026, 3, 2), QTime(9, 30))},
                     {"EDITUSERID", 8},
                     {"EDITDATE", QDateTime(QDate(2026, 3, 3), QTime(10, 0))},
                     {"GLBALERTID", 5}});
    {
        const DocumentSeeding seeding;
        db().execute("UPDATE INVOICE SET ADDRESSID = 40, DELIVERYADDRESSID = 40, NOTEID = 50");
    }
    insert("GLBSPECDEF", {{"ROOT", "VE_INVOICE"}, {"ROOTFIELD", "SPECODE"}, {"ITEMNO", 1}, {"CODE", "A"}});
    insert("GLBSPECDEF", {{"ROOT", "VE_INVOICE"}, {"ROOTFIELD", "SPECODE"}, {"ITEMNO", 2}, {"CODE", "B"}});
    insert("GLBSPECDEF",
           {{"COMPANYID", Other}, {"ROOT", "VE_INVOICE"}, {"ROOTFIELD", "SPECODE"}, {"ITEMNO", 7}, {"CODE", "A"}});
    insert("GLBSPECDEF", {{"ROOT", "VE_INVOICE"}, {"ROOTFIELD", "SPECODE2"}, {"ITEMNO", 1}, {"CODE", "C"}});
    whenShown("TfrmSendModulIslemSec", [](Screen dialog) {
        EXPECT_THAT(dialog.rows("grdData", {"ROOT", "ACTID"}), ElementsAre("101-Satış Faturaları|"));
        dialog.click("btnOk");
    });
    expectMessage("İşlemi Tamamlandı");
    sendTo(invoice, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod));

    // One address there, of the account made there, for invoice and delivery alike.
    EXPECT_THAT(inOther("SELECT COUNT(*), MAX(A.ADDRESS1) FROM GLBADDRESS A JOIN ACT C ON C.ACTID = A.CARDID AND "
                        "C.COMPANYID = A.COMPANYID WHERE A.COMPANYID = :C AND C.ACTNO = '120.001'"),
                ElementsAre("1|Liman Cad. 4"));
    EXPECT_THAT(inOther("SELECT COUNT(*) FROM INVOICE I JOIN GLBADDRESS A ON A.GLBADDRESSID = I.ADDRESSID AND "
                        "A.COMPANYID = I.COMPANYID WHERE I.COMPANYID = :C AND I.DELIVERYADDRESSID = I.ADDRESSID"),
                ElementsAre("1"));
    // The note goes whole: both its texts and its stamps, under a key of its own there.
    EXPECT_THAT(inOther("SELECT N.CPERIODID, N.NOTES, N.NOTES2, N.INSERTUSERID, N.INSERTDATE, N.EDITUSERID, "
                        "N.EDITDATE, CASE WHEN N.NOTESID = 50 THEN 'same key' ELSE 'own key' END, N.GLBALERTID FROM "
                        "INVOICE I JOIN NOTES N ON N.NOTESID = I.NOTEID AND N.COMPANYID = I.COMPANYID WHERE "
                        "I.COMPANYID = :C"),
                ElementsAre(rows("SELECT 14, NOTES, NOTES2, INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE, 'own key', "
                                 "0 FROM NOTES WHERE NOTESID = 50")
                                .first()))
        << "an alert of the company's own stays behind";
    EXPECT_THAT(rows("SELECT NOTES, NOTES2 FROM NOTES WHERE COMPANYID = 11"), ElementsAre("Kapıda teslim|Fatura ekte"))
        << "the company's own note stays";
    // The code that was there stays as it was; the new ones follow the numbers of their field, each by its place
    // among those that the copy brings.
    EXPECT_THAT(inOther("SELECT CODE, ITEMNO FROM GLBSPECDEF WHERE COMPANYID = :C AND ROOT = 'VE_INVOICE' ORDER BY "
                        "CODE"),
                ElementsAre("A|7", "B|8", "C|2"));
    invoice.close();
}

TEST_F(DocumentSending, AShortageThatTheOtherCompanyOnlyWarnsOfIsShownThereOnceTheCopyIsStored) {
    // That company has one pen in its warehouse, and warns of a balance below zero.
    insert("DEPOT", {{"COMPANYID", Other}, {"DEPOTID", 901}, {"DEPOTNO", "MERKEZ"}, {"STATUS", 2}});
    insert("STOCK", {{"COMPANYID", Other}, {"STOCKID", 900}, {"STOCKNO", "KALEM"}, {"STOCKNAME", "Kalem"}});
    insert("STOCKTRANS", {{"COMPANYID", Other},
                          {"CPERIODID", OtherPeriod},
                          {"STOCKID", 900},
                          {"DEPOTID", 901},
                          {"ITEMNO", 1},
                          {"TRANSDATE", QDate::currentDate()},
                          {"QENTRY", 1}});
    insert("UPSYSPARAM", {{"COMPANYID", Other},
                          {"CPERIODID", OtherPeriod},
                          {"GROUPID", 9999},
                          {"UPSYSPARAMID", 200'000},
                          {"PARAMNAME", "STOKMIKTARKONTROL_SMK"},
                          {"PARAMVALUE", "920"}});
    auto invoice = sell("120.001", {{"KALEM", 3, 10}});
    whenShown("TfrmSendModulIslemSec", [](Screen dialog) { dialog.click("btnOk"); });
    int told = 0;
    whenShown("TfrmEldekiStokMiktarlari", [&](Screen shortages) {
        ++told;
        EXPECT_EQ(count("INVOICE", "COMPANYID = 13"), 1) << "shown once the copy is stored";
        EXPECT_THAT(shortages.rows("grdUyari", {"STOCKNO", "DEPOTNO", "QREM", "QEXIT"}),
                    ElementsAre("KALEM|MERKEZ|1,00|3,00"));
        EXPECT_THAT(shortages.rows("grdExtreDepo", {"DEPOTNO", "QENTRY", "QREMINDER"}), ElementsAre("MERKEZ|1,00|1,00"))
            << "that company's balances";
        shortages.screenshot("sent_shortages");
        shortages.close();
    });
    expectMessage("İşlemi Tamamlandı");
    sendTo(invoice, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod));
    EXPECT_EQ(told, 1);
    EXPECT_THAT(inOther("SELECT SUM(QENTRY) - SUM(QEXIT) FROM STOCKTRANS WHERE COMPANYID = :C"), ElementsAre("-2"));
    invoice.close();
}

TEST_F(DocumentSending, AShortageThatTheOtherCompanyRefusesLeavesNothingOfTheRunThere) {
    insert("UPSYSPARAM", {{"COMPANYID", Other},
                          {"CPERIODID", OtherPeriod},
                          {"GROUPID", 9999},
                          {"UPSYSPARAMID", 200'000},
                          {"PARAMNAME", "STOKMIKTARKONTROL_SMK"},
                          {"PARAMVALUE", "921"}});
    auto invoice = sell("120.001", {{"KALEM", 3, 10}});
    whenShown("TfrmSendModulIslemSec", [](Screen dialog) { dialog.click("btnOk"); });
    expectMessage("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \nBu belge, aşağıdaki stokların bakiyesini "
                  "eksiye düşürüyor:\rKALEM MERKEZ Bakiye : 0 Çıkılan : 3");
    EXPECT_THROW(sendTo(invoice, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod)), Abort);
    for (const char* table : {"INVOICE", "STOCK", "ACT"})
        EXPECT_EQ(count(table, "COMPANYID = 13"), 0) << table;
    EXPECT_EQ(count("SENDDOCLIST"), 0);
    EXPECT_THAT(rows("SELECT SENDDOC FROM INVOICE"), ElementsAre("0"));
    invoice.close();
}

TEST_F(DocumentSending, TheDialogSendsAnInvoiceAsAnotherKindToTheChosenAccountOrNothingAtAll) {
    insert("ACT",
           {{"COMPANYID", Other}, {"ACTID", 900}, {"ACTNO", "320.001"}, {"ACTNAME", "Tedarikçi"}, {"STATUS", 2}});
    auto invoice = sell("120.001", {{"KALEM", 2, 10}});
    const QString entry = QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod);

    whenShown("TfrmSendModulIslemSec", [](Screen dialog) { dialog.click("btnCancel"); });
    sendTo(invoice, entry);
    EXPECT_EQ(count("INVOICE", "COMPANYID = 13"), 0);
    EXPECT_THAT(rows("SELECT SENDDOC FROM INVOICE"), ElementsAre("0"));

    whenShown("TfrmSendModulIslemSec", [](Screen dialog) {
        dialog.clickCell("grdData", 0, "ROOT").type("201-Satınalma Faturaları\t");
        dialog.clickCell("grdData", 0, "ACTID").type("Tedarikçi (320.001)\t");
        dialog.screenshot("send_choice");
        dialog.click("btnOk");
    });
    expectMessage("İşlemi Tamamlandı");
    sendTo(invoice, entry);
    EXPECT_THAT(inOther("SELECT TRANSTYPE, ACTID, PAYMENTTYPE FROM INVOICE WHERE COMPANYID = :C"),
                ElementsAre("201|900|5000"));
    // The firm's own account was not made there: the chosen one took its place.
    EXPECT_EQ(count("ACT", "COMPANYID = 13 AND ACTNO = '120.001'"), 0);
    EXPECT_THAT(rows("SELECT ROOT, SROOT FROM SENDDOCLIST"), ElementsAre("101|201"));
    // Posted as a purchase there: the stock came in, and the supplier is owed.
    EXPECT_THAT(inOther("SELECT SUM(QENTRY) FROM STOCKTRANS WHERE COMPANYID = :C"), ElementsAre("2"));
    EXPECT_THAT(inOther("SELECT SUM(ISNULL(CREDIT, 0)) - SUM(ISNULL(DEBIT, 0)) FROM ACTTRANS WHERE COMPANYID = :C AND "
                        "ACTID = 900"),
                ElementsAre("24.00"));
    invoice.close();
}

TEST_F(DocumentSending, ADocumentGoesIntoAnotherPeriodOfTheCompanyWithItsOwnDate) {
    auto invoice = sell("120.001", {{"KALEM", 1, 10}});
    const QDate next(QDate::currentDate().year() + 1, 1, 1);
    db().execute("UPDATE COMPANY SET STARTDATE = :S, FINISHDATE = :F WHERE COMPANYID = :P", next, next.addYears(1),
                 OtherPeriod);
    const QDateTime ownStart = session().glbPeriodStart;
    const QString sold = rows("SELECT TRANSDATE FROM INVOICE WHERE COMPANYID = 11").first();
    whenShown("TfrmSendModulIslemSec", [](Screen dialog) { dialog.click("btnOk"); });
    expectMessage("İşlemi Tamamlandı");
    sendTo(invoice, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod));

    EXPECT_THAT(inOther("SELECT TRANSDATE FROM INVOICE WHERE COMPANYID = :C"), ElementsAre(sold));
    EXPECT_THAT(rows("SELECT SCPERIODID FROM SENDDOCLIST"), ElementsAre(QString::number(OtherPeriod)));
    // The log-on is in its own books again.
    EXPECT_EQ(session().CompanyId, 11);
    EXPECT_EQ(session().glbPeriodStart, ownStart);
    DocumentDraft elsewhere{.kind = 101, .company = Other, .period = session().CPeriodId};
    EXPECT_THROW(saveDocument(elsewhere), Error) << "a period that is not the company's";
    invoice.close();
}

TEST_F(DocumentSending, ABankExpenseArrivesWithItsPaymentAndItsBankMadeThere) {
    auto receipt = issue(611, "", {{"770.001", 1, 40}}, {{"BANKNO", "102.001"}});
    const QString paid = rows("SELECT PAYMENTTYPE FROM EXPREVRECEIPT").first();
    expectMessage("İşlemi Tamamlandı");
    sendTo(receipt, QString("mi1VERIGONDERSIRKET_%1_%2").arg(Other).arg(OtherPeriod));
    EXPECT_THAT(inOther("SELECT R.TRANSTYPE, R.PAYMENTTYPE, B.BANKNO, E.EXPREVNO FROM EXPREVRECEIPT R JOIN BANK B ON "
                        "B.BANKID = R.BANKID AND B.COMPANYID = R.COMPANYID JOIN EXPREVRECEIPTITEM L ON L.RECEIPTID = "
                        "R.RECEIPTID AND L.COMPANYID = R.COMPANYID JOIN EXPREV E ON E.EXPREVID = L.EXPREVID AND "
                        "E.COMPANYID = L.COMPANYID WHERE R.COMPANYID = :C"),
                ElementsAre("611|" + paid + "|102.001|770.001"));
    EXPECT_THAT(inOther("SELECT COUNT(*) FROM BANKTRANS WHERE COMPANYID = :C AND ROOT = 611"), ElementsAre("1"))
        << "posted there";
    receipt.close();
}

TEST_F(DocumentSending, TheMenuOffersOnlyListedCompaniesAndNothingWhenSwitchedOff) {
    auto invoice = sell("120.001", {{"KALEM", 1, 10}});
    auto& form = invoice.as<TfrmUpKartForm>();
    const auto entries = [&] {
        recordSender->fillSendMenu(form);
        QStringList names;
        for (const MenuItem* item : form.get<MenuItem>("miKayitGonder").Items())
            names << item->Caption();
        return names;
    };
    EXPECT_THAT(entries(), ElementsAre(QString("IKINCI > %1").arg(QDate::currentDate().year())));
    insert("SENDDOCCOMPANYLIST", {{"SENDCOMPANYID", 999}});
    EXPECT_TRUE(entries().isEmpty());
    db().execute("DELETE FROM SENDDOCCOMPANYLIST; UPDATE COMPANY SET SENDDOC = 0");
    EXPECT_TRUE(entries().isEmpty());
    invoice.close();
}

} // namespace
} // namespace kavrel
