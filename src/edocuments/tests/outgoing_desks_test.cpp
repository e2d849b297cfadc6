#include "core/documents/document_kinds.h"
#include "core/settings/settings.h"
#include "edocuments/desks/desk_checks.h"
#include "edocuments/dtp/receipt_messages.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/dtp_service.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"

namespace kavrel {
namespace {

using namespace dtp;
using namespace dtp::invoices;
using testing::ElementsAre;

QString uuidIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["UUID"].text(); }
QString numberIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["ID"].text(); }

class OutgoingDesks : public DtpTest {
protected:
    OutgoingDesks() {
        update("ACT", "1 = 1", {{"POSTALCODE", "06420"}});
        // The service refuses the invoices whose numbers end in a 2.
        server.on<SendUBLInvoice>([](const SendUBLInvoice& request) {
            const QByteArray& ubl = request.InvoiceRawData;
            if (numberIn(ubl).endsWith('2'))
                return EnvelopeStateResult{.Invoices = {{.StatusDescription = "Şema hatası"}},
                                           .ServiceResult = Result::Error};
            return EnvelopeStateResult{.Invoices = {{.UUID = uuidIn(ubl), .InvoiceId = numberIn(ubl)}},
                                       .InstanceIdentifier = "zarf-1"};
        });
    }

    /// Saved e-invoices that the user chose not to send at once.
    void unsentInvoices(int count) {
        for (int i = 0; i < count; ++i) {
            answer(No).to("e-Fatura");
            sell("120.001", {{"KALEM", double(1 + i)}});
        }
    }

    /// Saved dispatches with their driver, which the user chose not to send at once.
    void unsentDispatches(int count) {
        for (int i = 0; i < count; ++i) {
            auto dispatch = draft(102, "120.001", {{"KALEM", 3}});
            dispatch["DEFDRVNAME"] = "Ali";
            dispatch["DEFDRVSURNAME"] = "Demir";
            dispatch["DEFDRVTCNO"] = "10000000146";
            answer(No).to("e-Irsaliye");
            dispatch.save();
        }
    }

    static QStringList states() {
        return rows("SELECT RECEIPTNO, CASE WHEN ISNULL(EINVGUID, '') = '' THEN '-' ELSE 'UUID' END, "
                    "ISNULL(EINVSTATUSDESC, '') FROM INVOICE ORDER BY RECEIPTID");
    }

    Screen openDesk(const QString& name = "TfrmEFaturaGiden") {
        Screen desk = open(name);
        return desk;
    }

    static void selectAll(Screen& desk) { desk.grid("dbgSorgula").SelectAll(); }
};

TEST_F(OutgoingDesks, SelectedInvoicesAreEachCheckedAndSentAndTheirOutcomesRecorded) {
    unsentInvoices(4);
    // The third goes to a customer whose tax number is one digit short; the fourth has too short a number.
    const QString third = rows("SELECT RECEIPTNO FROM INVOICE ORDER BY RECEIPTID").at(2);
    db().execute("UPDATE ACT SET TAXNO = '123456789' WHERE ACTID = :ID", firm::OtherCustomer);
    seedDocuments(
        [&] { db().execute("UPDATE INVOICE SET ACTID = :A WHERE RECEIPTNO = :N", firm::OtherCustomer, third); });
    seedDocuments([&] {
        db().execute("UPDATE INVOICE SET RECEIPTNO = 'KVR12' WHERE RECEIPTID = (SELECT MAX(RECEIPTID) FROM INVOICE)");
    });

    Screen desk = openDesk();
    EXPECT_EQ(desk.form().Caption(), "Giden E-Fatura Listesi");
    EXPECT_EQ(desk.rows("dbgSorgula").size(), 4);
    // A document not yet typed takes its customer's type, basic.
    EXPECT_THAT(rows("SELECT DISTINCT EINVTYPE FROM INVOICE"), ElementsAre("1"));
    EXPECT_EQ(desk.text("edtENTEGRATORCODE"), "DTP");
    desk.screenshot("outgoing_invoice_desk");

    selectAll(desk);
    expectMessage("eBelge bu şekilde gönderilemez.(İlgili Fiş No : KVR12)");
    desk.click("actGonder");

    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_THAT(states(), ElementsAre("KVR" + year + "000000001|UUID|İşlem Başarı İle Tamamlandı :",
                                      "KVR" + year + "000000002|-|* Hata: Şema hatası",
                                      third + "|-|Cari vergi numarasını kontrol edin.", "KVR12|-|"));
    EXPECT_EQ(callsOf("SendUBLInvoice"), 2);
    // With failures the ready page stays, and shows what is left to send.
    EXPECT_EQ(desk.rows("dbgSorgula").size(), 3);
}

TEST_F(OutgoingDesks, ASingleDocumentThatMayNotGoIsRefusedBeforeAnythingIsAsked) {
    unsentInvoices(1);
    const qsizetype asked = messages().size();
    // Only the warning: no question before it, and nothing sent.
    seedDocuments([&] { db().execute("UPDATE INVOICE SET RECEIPTNO = 'KVR202600000001'"); });
    Screen desk = openDesk();
    selectAll(desk);
    expectMessage("eBelge bu şekilde gönderilemez.(İlgili Fiş No : KVR202600000001)");
    desk.click("actGonder");
    seedDocuments([&] { db().execute("UPDATE INVOICE SET RECEIPTNO = 'KVR2026000000001'"); });
    db().execute("UPDATE ACT SET TAXNO = '123456789'");
    desk.click("tabGiden").click("tabGitmeyen");
    selectAll(desk);
    expectMessage("Cari vergi numarasını kontrol edin.");
    desk.click("actGonder");
    EXPECT_EQ(callsOf("SendUBLInvoice"), 0);
    EXPECT_EQ(messages().size(), asked + 2) << messages().join(" / ").toStdString();
}

TEST_F(OutgoingDesks, ATaxpayerWithOneMailboxGetsTheOneOnItsCard) {
    unsentInvoices(1);
    Screen desk = openDesk();
    // The register's one mailbox is not taken in place of the card's.
    db().execute("UPDATE ACT SET GIBETIKET = 'urn:mail:kart@alici.example' WHERE ACTID = :ID", firm::Customer);
    const auto send = [&](const QString& outcome) {
        desk.click("tabGitmeyen");
        selectAll(desk);
        answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
        expectMessage(outcome);
        desk.click("actGonder");
    };
    send("İşlem Başarı İle Tamamlandı.");
    ASSERT_EQ(callsOf("SendUBLInvoice"), 1);
    EXPECT_TRUE(server.requests("SendUBLInvoice").front().body.contains("urn:mail:kart@alici.example"));
    // Nor when the card names none, or only blanks.
    unsentInvoices(1);
    for (const char* none : {"", "   "}) {
        db().execute("UPDATE ACT SET GIBETIKET = :ALIAS WHERE ACTID = :ID", QString(none), firm::Customer);
        send("1234567890 Vergi Numaralı Müşterinizin GIB Alici Posta Kutusuna Ulaşılamadı");
        EXPECT_EQ(callsOf("SendUBLInvoice"), 1) << '"' << none << '"';
    }
}

TEST_F(OutgoingDesks, ADocumentNotYetTypedTakesItsCustomersTypeButOneToTheSocialSecurityInstitutionStaysBasic) {
    unsentInvoices(2);
    db().execute("UPDATE ACT SET EFATURATYPE = 2");
    seedDocuments([&] { db().execute("UPDATE INVOICE SET EINVTYPE = 0"); });
    seedDocuments([&] {
        db().execute("UPDATE INVOICE SET TAXNO = '7750409379' WHERE RECEIPTID = (SELECT MAX(RECEIPTID) FROM INVOICE)");
    });
    Screen desk = openDesk();
    EXPECT_THAT(rows("SELECT EINVTYPE FROM INVOICE ORDER BY RECEIPTID"), ElementsAre("2", "1"));
}

TEST_F(OutgoingDesks, AProducerReceiptKeptBackAtItsSaveGoesOutFromItsDesk) {
    setDocumentType(kind::ProducerReceipt, {{"EGROWER", true}, {"ESERI", "MUS"}});
    update("ACT", "ACTNO = '320.001'", {{"TCNO", "10000000146"}});
    server.on<receipts::GetFormsAuthenticationToken>([](auto) { return "jeton"; });
    server.on<receipts::SendReceiptData>([](const receipts::SendReceiptData& request) {
        const QByteArray& ubl = request.ReceiptRawData;
        return receipts::ReceiptPackResult{.Receipts = {{.UUID = uuidIn(ubl), .ReceiptId = numberIn(ubl)}}};
    });
    answer(No).to("e-Müstahsil");
    issue(kind::ProducerReceipt, "320.001", {{"KAGIT", 10, 10}});
    EXPECT_EQ(callsOf("SendReceiptData"), 0);

    Screen desk = openDesk("TfrmEMustahsil");
    EXPECT_EQ(desk.form().Caption(), "e-Müstahsil Makbuzları");
    ASSERT_EQ(desk.rows("dbgSorgula").size(), 1);
    desk.screenshot("outgoing_producer_receipt_desk");
    selectAll(desk);
    answer(Yes).to("e-Müstahsil Göndereceksiniz");
    expectMessage("Başarı");
    desk.click("btnEFaturaGonder");
    EXPECT_EQ(callsOf("SendReceiptData"), 1);
    EXPECT_EQ(rows("SELECT CASE WHEN ISNULL(EGROWGUID, '') = '' THEN '-' ELSE 'UUID' END FROM MUSTAHSIL").value(0),
              "UUID");
    EXPECT_EQ(desk.rows("dbgSorgula").size(), 1) << "the sent page lists it";
}

TEST_F(OutgoingDesks, AProducerReceiptClosedByHandIsMarkedOnItselfAndNotOnAnInvoice) {
    setDocumentType(kind::ProducerReceipt, {{"EGROWER", true}, {"ESERI", "MUS"}});
    update("ACT", "ACTNO = '320.001'", {{"TCNO", "10000000146"}});
    // An invoice under the same key as the receipt.
    unsentInvoices(1);
    answer(No).to("e-Müstahsil");
    issue(kind::ProducerReceipt, "320.001", {{"KAGIT", 10, 10}});
    ASSERT_EQ(rows("SELECT RECEIPTID FROM MUSTAHSIL"), rows("SELECT RECEIPTID FROM INVOICE"));
    const QStringList invoices = states();

    Screen desk = openDesk("TfrmEMustahsil");
    ASSERT_EQ(desk.rows("dbgSorgula").size(), 1);
    answer(Yes).to("Eminmisiniz?");
    desk.chooseFromMenu("dbgSorgula", "Fiş Manuel Gönderildi");
    EXPECT_EQ(rows("SELECT EGROWGUID FROM MUSTAHSIL"), QStringList{"ManuelKapandi"});
    EXPECT_EQ(states(), invoices);
    EXPECT_TRUE(desk.rows("dbgSorgula").isEmpty());
}

TEST_F(OutgoingDesks, TheListsMenuSendsTheSelectedInvoicesAsTheSendButtonDoes) {
    unsentInvoices(1);
    Screen desk = openDesk();
    selectAll(desk);
    answer(Yes).to("e-Fatura Göndereceksiniz");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.chooseFromMenu("dbgSorgula", "miEBelgeGonder");
    EXPECT_EQ(callsOf("SendUBLInvoice"), 1);
    ASSERT_EQ(states().size(), 1);
    EXPECT_TRUE(states().front().endsWith("|UUID|")) << states().front().toStdString();
}

TEST_F(OutgoingDesks, WithoutAnIntegratorTheCaptionSaysSoAndNothingIsSent) {
    unsentInvoices(1);
    db().execute("DELETE FROM EINVENTEGRATOR");
    Screen desk = openDesk();
    EXPECT_EQ(desk.form().Caption(), "Giden E-Fatura Listesi - [Entegratör seçilmedi.]");
    desk.click("actGonder");
    EXPECT_EQ(callsOf("SendUBLInvoice"), 0);
}

TEST_F(OutgoingDesks, ASentInvoiceIsFollowedUpAndAReadyOneClosedByHand) {
    unsentInvoices(2);
    Screen desk = openDesk();
    // The first is sent alone, after the question.
    desk.grid("dbgSorgula").focusRecord(desk.grid("dbgSorgula").records().back());
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    // Without a failure the sent page comes to the front.
    EXPECT_EQ(desk.rows("dbgSorgula", {"EINVSTATUSDESC"}), QStringList{""});

    // The other went out by another way.
    desk.click("tabGitmeyen");
    ASSERT_EQ(desk.rows("dbgSorgula").size(), 1);
    answer(Yes).to("Eminmisiniz?");
    desk.chooseFromMenu("dbgSorgula", "Fatura Manuel Gönderildi");
    EXPECT_THAT(rows("SELECT EINVGUID FROM INVOICE WHERE EINVGUID = 'ManuelKapandi'"), testing::SizeIs(1));
    EXPECT_TRUE(desk.rows("dbgSorgula").isEmpty());

    desk.click("tabGiden");
    EXPECT_EQ(desk.rows("dbgSorgula").size(), 2);
    server.on<CheckInvoiceState>(
        [](auto) { return InvoiceStateResult{.StatusDescription = "Kabul", .StatusCode = 49}; });
    selectAll(desk);
    desk.click("btnDurumDegisen");
    // Every row is asked, and none stays selected.
    EXPECT_EQ(callsOf("CheckInvoiceState"), 2);
    EXPECT_THAT(rows("SELECT EINVSTATUS FROM INVOICE"), ElementsAre("49", "49"));
    for (const int record : desk.grid("dbgSorgula").records())
        EXPECT_FALSE(desk.grid("dbgSorgula").isSelected(record));
}

TEST_F(OutgoingDesks, ASentInvoiceIsFetchedBackWithItsPdfAndShown) {
    unsentInvoices(1);
    Screen desk = openDesk();
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    const QString uuid = rows("SELECT EINVGUID FROM INVOICE").value(0);
    server.on<GetInvoiceXML>([uuid](auto) {
        return InvoiceInfoResult{.ReturnValue =
                                     QString("<Invoices><Invoice><InvoiceInfo><UUID>%1</UUID>"
                                             "<InvoiceID>KVR1</InvoiceID></InvoiceInfo></Invoice></Invoices>")
                                         .arg(uuid)
                                         .toUtf8()};
    });
    const QByteArray pdf = htmlToPdf("<h1>Giden</h1>");
    server.on<GetInvoicePDF>([pdf](auto) { return InvoiceInfoResult{.ReturnValue = pdf}; });
    whenShown("TfrmEBelgeGoster", [uuid](Screen viewer) {
        EXPECT_EQ(viewer.text("edtfaturaId"), uuid);
        EXPECT_FALSE(viewer.control("BitBtnReddet").Visible);
        viewer.click("BitBtnKapat");
    });
    desk.click("btnOku");
    EXPECT_THAT(rows("SELECT ROOT, DESCRIPTION FROM DOCUMENTS"), ElementsAre("VE_INVOICE|" + uuid));
    EXPECT_EQ(callsOf("GetInvoicePDF"), 1);
}

TEST_F(OutgoingDesks, TheArchiveDeskSendsArchiveInvoicesUnderTheirProfile) {
    server.on<SendEArchiveData>([](const SendEArchiveData& request) {
        return EArchiveStateResult{.Invoices = {{.UUID = uuidIn(request.InvoiceRawData), .ReferenceNo = "R2"}},
                                   .InstanceIdentifier = "zarf-3"};
    });
    answer(No).to("e-Arsiv Fatura");
    sell("120.002", {{"KALEM", 1}});
    Screen desk = openDesk("TfrmGidenEArsiv");
    EXPECT_EQ(desk.form().Caption(), "Giden e-Arşiv Listesi");
    ASSERT_EQ(desk.rows("dbgSorgula").size(), 1);
    answer(Yes).to("e-Arsiv Fatura Göndereceksiniz");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    EXPECT_EQ(callsOf("SendEArchiveData"), 1);
    EXPECT_EQ(desk.rows("dbgSorgula", {"EARCHGUID"}), rows("SELECT EARCHGUID FROM INVOICE WHERE EARCHGUID <> ''"));
    EXPECT_EQ(desk.text("tabGiden"), "Gönderilenler");
}

TEST_F(OutgoingDesks, DispatchesGoOutEachWithItsTimeOfLeavingAndTooShortANumberIsNamed) {
    server.on<despatches::SendDespatchData>([](const auto& request) {
        return despatches::EnvelopeStateResult{
            .Despatches = {{.UUID = uuidIn(request.despatchRawData), .DespatchId = numberIn(request.despatchRawData)}},
            .InstanceIdentifier = "zarf-4"};
    });
    unsentDispatches(3);
    const QString second = rows("SELECT RECEIPTNO FROM DELIVERY ORDER BY RECEIPTID").at(1);
    seedDocuments([&] { db().execute("UPDATE DELIVERY SET RECEIPTNO = 'IRS123456789' WHERE RECEIPTNO = :N", second); });

    Screen desk = openDesk("TfrmEIrsaliyeGiden");
    ASSERT_EQ(desk.rows("dbgSorgula").size(), 3);
    desk.screenshot("outgoing_dispatch_desk");
    selectAll(desk);
    expectMessage("(İlgili Fiş No : IRS123456789)");
    const QDateTime sent = QDateTime::currentDateTime();
    desk.click("btnEFaturaGonder");

    EXPECT_EQ(callsOf("SendDespatchData"), 2);
    EXPECT_THAT(rows("SELECT CASE WHEN ISNULL(EDESGUID, '') = '' THEN '-' ELSE 'UUID' END, "
                     "ISNULL(EDESSTATUSDESC, '') FROM DELIVERY ORDER BY RECEIPTID"),
                ElementsAre("UUID|İşlem Başarı İle Tamamlandı :", "-|", "UUID|İşlem Başarı İle Tamamlandı :"));
    // Goods leave five minutes after their dispatch has gone.
    for (const QString& leaves : rows("SELECT ACTUALDESPATCHTIME FROM DELIVERY WHERE EDESGUID <> ''"))
        EXPECT_NEAR(sent.secsTo(Value(leaves).toDateTime()), 300, 30) << leaves.toStdString();
}

TEST_F(OutgoingDesks, TheIntegratorsRefusalOfOneDispatchIsShownOnceWithItsHint) {
    server.on<despatches::SendDespatchData>([](const auto&) {
        return despatches::EnvelopeStateResult{.ServiceResult = Result::Error,
                                               .ServiceResultDescription =
                                                   "ActualDespatchTime must be greater than or equal to Now"};
    });
    unsentDispatches(1);
    const qsizetype before = messages().size();
    seedDocuments([&] { db().execute("UPDATE DELIVERY SET CURRTOTAL = 12.5, CURRCODE = 'USD'"); });
    Screen desk = openDesk("TfrmEIrsaliyeGiden");
    selectAll(desk);
    // The question names the amount in its currency, as for an invoice.
    answer(Yes).to("İsimli Müşterinize 12,50 USD \r\n e-Irsaliye Göndereceksiniz");
    expectMessage("Lütfen irsaliyenin sevk zamanını kontrol ediniz.");
    desk.click("btnEFaturaGonder");
    EXPECT_EQ(messages().size(), before + 2) << messages().join(" / ").toStdString();
    EXPECT_TRUE(messages().last().startsWith("Sunucudan Hata İletisi Döndü : ")) << messages().last().toStdString();
}

TEST_F(OutgoingDesks, TheRegisterOfUsersSinceADayIsKeptShownAndBringsTheCustomersInLine) {
    // 120.002 was a user since 2020 by its card, but the register no longer lists it.
    db().execute("UPDATE ACT SET TAXNO = '2345678901', EFATURA = 1, EFATURAREGISTERDATE = '01.06.2020' "
                 "WHERE ACTID = :ID",
                 firm::OtherCustomer);
    db().execute("UPDATE ACT SET EFATURA = 0, GIBETIKET = '' WHERE ACTID = :ID", firm::Customer);
    server.on<GetTaxIdListbyDate>([](const GetTaxIdListbyDate& request) {
        EXPECT_EQ(request.StartDate.date(), QDate(2019, 1, 1));
        return EInvoiceCustomerListResult{
            .CustomerInfoList = {customer(RegisteredTaxNo, Mailbox), customer(RegisteredTaxNo, "urn:mail:sube@alici")}};
    });
    Screen desk = openDesk();
    whenShown("TfrmSelectDate", [](Screen dialog) {
        EXPECT_EQ(dialog.text("edtdeSorguTarihi"), "01.01.2013");
        dialog.fill("edtdeSorguTarihi", "01.01.2019").click("BitBtnKabulEt");
    });
    answer(Yes).to("Cari Kayıtlar güncellensin mi ?");
    whenShown("TfrmKullaniciListele", [](Screen list) {
        EXPECT_EQ(list.rows("cxGIBlist").size(), 2);
        list.screenshot("registered_users");
        list.close();
    });
    desk.click("btnCariGIBKontrol");

    EXPECT_THAT(rows("SELECT VKN_TCKNO, ETIKET FROM EINVOICEACTLIST"),
                ElementsAre(QString(RegisteredTaxNo) + '|' + Mailbox));
    // The branch's mailbox is not the taxpayer's own.
    EXPECT_THAT(rows("SELECT ACTNO, EFATURA, GIBETIKET FROM ACT WHERE ACTID IN (:A, :B) ORDER BY ACTNO",
                     {firm::Customer, firm::OtherCustomer}),
                ElementsAre(QString("120.001|1|") + Mailbox, "120.002|0|"));
    EXPECT_EQ(IniReadString("GIB", "SorguTarihi", ""), QDate::currentDate().toString("dd.MM.yyyy"));
}

TEST(DeskChecks, UnitCodesAreThoseOfTheRevenueAdministrationInAnyCase) {
    for (const char* accepted : {"kgm", "KGM", "26", "C62"})
        EXPECT_TRUE(isAcceptedUnitCode(accepted)) << accepted;
    for (const char* refused : {"", "ADET", "KG"})
        EXPECT_FALSE(isAcceptedUnitCode(refused)) << refused;
}

} // namespace
} // namespace kavrel
