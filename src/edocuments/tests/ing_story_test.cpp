// A day with ING, through the desks.
#include "core/data/queries.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/ing_service.h"
#include "tests/support/invoices/invoice_driver.h"

namespace kavrel {
namespace {

using namespace fit;
using testing::ElementsAre;

/// An invoice of the supplier as the list carries it.
QString listed(const QString& uuid, const QString& number) {
    return "<Invoice><UUID>" + uuid + "</UUID><ID>" + number + "</ID><ProfileID>TICARIFATURA</ProfileID><IssueDate>" +
           QDate::currentDate().toString(Qt::ISODate) +
           "</IssueDate><InvoiceTypeCode>SATIS</InvoiceTypeCode><Note>Teslim depoya</Note>"
           "<DocumentCurrencyCode>TRY</DocumentCurrencyCode>"
           "<AccountingSupplierParty><Identifier>urn:mail:defaultgb@tedarikci.example</Identifier>"
           "<PartyIdentification><ID schemeID=\"VKN\">" +
           EDocumentTest::OwnTaxNo +
           "</ID></PartyIdentification><PartyName>Tedarikçi Ltd.</PartyName><PostalAddress>"
           "<CitySubdivisionName>Konak</CitySubdivisionName><CityName>İzmir</CityName><Country>Türkiye</Country>"
           "</PostalAddress></AccountingSupplierParty>"
           "<AccountingCustomerParty><Identifier>urn:mail:defaultpk@deneme.example</Identifier>"
           "<PartyIdentification><ID schemeID=\"VKN\">1111111111</ID></PartyIdentification>"
           "<PartyName>Deneme Kırtasiye A.Ş.</PartyName></AccountingCustomerParty>"
           "<TaxTotal><TaxAmount currencyID=\"TRY\">6.00</TaxAmount><TaxSubTotal>"
           "<TaxableAmount currencyID=\"TRY\">30.00</TaxableAmount><TaxAmount currencyID=\"TRY\">6.00</TaxAmount>"
           "<Percent>20</Percent><TaxCategory><TaxScheme><Name>KDV</Name><TaxTypeCode>0015</TaxTypeCode>"
           "</TaxScheme></TaxCategory></TaxSubTotal></TaxTotal>"
           "<LegalMonetaryTotal><LineExtensionAmount currencyID=\"TRY\">30.00</LineExtensionAmount>"
           "<TaxExclusiveAmount currencyID=\"TRY\">30.00</TaxExclusiveAmount>"
           "<TaxInclusiveAmount currencyID=\"TRY\">36.00</TaxInclusiveAmount>"
           "<PayableAmount currencyID=\"TRY\">36.00</PayableAmount></LegalMonetaryTotal>"
           "<InvoiceLine><ID>1</ID><InvoicedQuantity unitCode=\"C62\">3</InvoicedQuantity>"
           "<LineExtensionAmount currencyID=\"TRY\">30.00</LineExtensionAmount>"
           "<Item><Name>Kalem</Name></Item><Price><PriceAmount currencyID=\"TRY\">10</PriceAmount></Price>"
           "</InvoiceLine></Invoice>";
}

class IngDay : public IngTest {
protected:
    IngDay() {
        chooseInVovudiv();
        const QByteArray pdf = htmlToPdf("<h1>Belge</h1>");
        server.onBare<getInvoiceViewRequest>([pdf](auto) { return getInvoiceViewResponse{pdf}; });
        server.onBare<archive::getInvoiceDocumentRequestType>([pdf](const auto& asked) {
            return archive::getInvoiceDocumentResponseType{.UUID = asked.UUID, .Detail = "", .binaryData = pdf};
        });
        server.onBare<getEnvelopeStatusRequest>([](const getEnvelopeStatusRequest& asked) {
            return getEnvelopeStatusResponse{{{.UUID = asked.UUID.at(0),
                                               .IssueDate = QDate::currentDate(),
                                               .ResponseCode = "1300",
                                               .Description = "Başarıyla tamamlandı"}}};
        });
        // The list holds both invoices; one asked for by its UUID comes alone.
        server.answerWith("getInvoiceListRequest", [](XmlNode asked) {
            const QString uuid = asked["UUID"].text();
            const QString invoices = uuid.isEmpty()
                                         ? listed(Rejected, "TDR2026000000007") + listed(Accepted, "TDR2026000000008")
                                         : listed(uuid, uuid == Rejected ? "TDR2026000000007" : "TDR2026000000008");
            return SoapServer::bare("getInvoiceListResponse",
                                    "<InvoiceList>" + invoices +
                                        "</InvoiceList><LastDate>2026-12-30T00:00:00</LastDate><Pending>0</Pending>");
        });
        server.onBare<sendARRequest>([](auto) { return sendARResponse{"ZARF-AR"}; });
    }

    static constexpr auto Rejected = "7C1D3F5E-0000-4000-8000-000000000001";
    static constexpr auto Accepted = "7C1D3F5E-0000-4000-8000-000000000002";
};

TEST_F(IngDay, TheDocumentsOfADayGoOutOnceComeBackWithTheirStatesAndPdfsAndTheIncomingOnesAreAnswered) {
    // An e-invoice saved in the morning goes out from the desk, once.
    answer(No).to("e-Fatura");
    sell("120.001", {{"KALEM", 3}});
    Screen desk = open("TfrmEFaturaGiden");
    EXPECT_EQ(desk.text("edtENTEGRATORCODE"), "ING");
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EENVGUID"), "ZARF-" + uuid);
    expectNoSecondSend("sendUBLRequest");

    // Its state, and the invoice itself with its PDF, come back.
    askStates(desk);
    EXPECT_EQ(stored("EINVSTATUS"), "1300");
    expectShownAndKept(desk, uuid);
    EXPECT_EQ(received<getInvoiceViewRequest>().back().Type_, "OUTBOUND");
    desk.close();

    // An e-archive invoice goes out from its desk with the number that the service gives, and its PDF comes back.
    answer(No).to("e-Arsiv Fatura");
    sell("120.002", {{"KALEM", 1}});
    Screen archives = open("TfrmGidenEArsiv");
    answer(Yes).to("e-Arsiv Fatura Göndereceksiniz");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    archives.click("actGonder");
    const QString archiveUuid = stored("EARCHGUID");
    EXPECT_EQ(stored("DOCUMENTNO"), "ARS" + QString::number(QDate::currentDate().year()) + "000000002");
    archives.click("tabGiden");
    whenShown("TfrmShowPDF", [](Screen window) {
        window.screenshot("ing_archive_pdf");
        window.click("BTNKapat");
    });
    archives.click("btnOku");
    EXPECT_EQ(received<archive::getInvoiceDocumentRequestType>().at(0).UUID, archiveUuid);
    archives.close();

    // FIT has no e-dispatch service, and ING no e-dispatch account: a dispatch is refused and stays unsent.
    auto dispatch = draft(102, "120.001", {{"KALEM", 3}});
    dispatch.save();
    const QString refusal = moduleFor(dteInvoice)
                                ->SendeDocumentData(dispatch["RECEIPTID"].AsInteger(), RegisteredTaxNo, Mailbox,
                                                    "TEMELIRSALIYE", dteDespatch, false);
    EXPECT_TRUE(refusal.contains("ING'in servislerinde gönderilemez")) << refusal.toStdString();
    EXPECT_EQ(stored("ISNULL(EDESGUID, '')", "DELIVERY"), "");

    // Two suppliers' invoices are listed; one is read and rejected with its reason, the other read and accepted.
    db().execute("UPDATE ACT SET TAXNO = :NO WHERE ACTID = :ID", OwnTaxNo, firm::Supplier);
    Screen incomingDesk = open("TfrmEFaturaGelen");
    incomingDesk.click("btneBelgeGelen");
    ASSERT_EQ(incomingDesk.rows("dbgSorgula1").size(), 2);
    incomingDesk.screenshot("ing_incoming_desk");
    incomingDesk.clickCell("dbgSorgula1", 0, "InvoiceId");
    rejectInTheViewer([](Screen& viewer) { viewer.screenshot("ing_incoming_viewer"); });
    expectMessage("Fatura Başarı İle Red Edildi");
    incomingDesk.click("btnBelgeOku");

    incomingDesk.clickCell("dbgSorgula1", 1, "InvoiceId");
    // An acceptance cannot be taken back: while its purchase is not saved, the invoice is not answered.
    acceptInTheViewerLeavingThePurchaseUnsaved();
    incomingDesk.click("btnBelgeOku");

    const auto answers = received<sendARRequest>();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].AR + '|' + answers[0].Note.at(0) + '|' + answers[0].UUID,
              QString("RED|Fiyat yanlış|") + Rejected);
    EXPECT_EQ(received<getInvoiceViewRequest>().back().Type_, "INBOUND");
}

TEST_F(IngDay, AFaultOfTheServiceIsToldAtTheDeskAndLeavesTheInvoiceUnsent) {
    server.answerWith("sendUBLRequest", SoapServer::fault("Geçersiz kullanıcı adı veya şifre"));
    answer(No).to("e-Fatura");
    sell("120.001", {{"KALEM", 3}});
    Screen desk = open("TfrmEFaturaGiden");
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("Geçersiz kullanıcı adı veya şifre");
    desk.click("actGonder");
    EXPECT_EQ(stored("ISNULL(EINVGUID, ''), ISNULL(EENVGUID, '')"), "|");

    // Once the service takes it, it goes out.
    server.onBare<sendUBLRequest>([](const sendUBLRequest& sent) {
        return sendUBLResponse{{{.EnvUUID = "ZARF-1", .UUID = uuidOf(sent.DocData), .ID = "ING2026000000001"}}};
    });
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    EXPECT_EQ(stored("EENVGUID, DOCUMENTNO"), "ZARF-1|ING2026000000001");
}

} // namespace
} // namespace kavrel
