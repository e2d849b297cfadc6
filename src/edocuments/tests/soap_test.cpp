#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/dtp/receipt_messages.h"
#include "edocuments/edm/common_messages.h"
#include "edocuments/edm/despatch_messages.h"
#include "edocuments/eledger/ledger_service_messages.h"
#include "edocuments/park/integration_messages.h"
#include "tests/support/soap/soap_server.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

using namespace dtp;
using Kind = soap::CallError::Kind;

TEST(Soap, WritesEveryMemberOfARequestAndReadsWhatItKnowsOfTheReply) {
    SoapServer server;
    server.answerWith("SendUBLInvoice", SoapServer::result("SendUBLInvoice", R"(
        <Invoices><InvoiceStateResult><UUID>A-1</UUID><StatusCode>5</StatusCode><New>x</New></InvoiceStateResult></Invoices>
        <ServiceResult>Error</ServiceResult>)"));
    soap::Client client(server.binding());
    QByteArray captured;
    client.OnRequest += [&](const QString&, const QByteArray& request) { captured = request; };

    const auto reply = client.call(invoices::SendUBLInvoice{"gizli", "<Ş/>", "A&B"});
    EXPECT_EQ(reply.ServiceResult, Result::Error);
    ASSERT_EQ(reply.Invoices.size(), 1);
    EXPECT_EQ(reply.Invoices[0].StatusCode, 5);

    const SoapServer::Request sent = server.requests().at(0);
    EXPECT_TRUE(sent.headers.contains("SOAPAction: \"urn:test/SendUBLInvoice\""));
    EXPECT_TRUE(sent.body.simplified().contains("<Ticket>gizli</Ticket> <InvoiceRawData>PMWeLz4=</InvoiceRawData> "
                                                "<CorporateCode>A&amp;B</CorporateCode> <MapCode/>"));
    EXPECT_TRUE(captured.contains("A&amp;B") && !captured.contains("gizli"));
}

TEST(Soap, SpeaksVersion12) {
    SoapServer server;
    server.on<receipts::GetReceipt>([](const auto& asked) {
        return receipts::ReceiptInfoResult{.UUID = asked.Value, .ReturnValue = "%PDF", .TaxTotalAmount = 1.5};
    });
    const auto reply = soap::Client(server.binding(soap::Version::Soap12)).call(receipts::GetReceipt{"t", "A-1"});
    EXPECT_EQ(std::tuple(reply.UUID, reply.ReturnValue, reply.TaxTotalAmount), std::tuple("A-1", "%PDF", 1.5));
    EXPECT_FALSE(reply.Issuedate.isValid());
    EXPECT_TRUE(server.requests().at(0).headers.contains(
        "application/soap+xml; charset=utf-8; action=\"urn:test/GetReceipt\""));
}

TEST(Soap, TheReceiptServiceKnowsFileKindsThatTheInvoiceServiceLacks) {
    const XmlDocument written("<r/>");
    soap::write(written.root().add("SendReceiptData"),
                receipts::SendReceiptData{.FileType = receipts::File::ublAttachPdf, .MapCode = "-1"});
    EXPECT_EQ(written.root()["SendReceiptData"]["FileType"].text(), "ublAttachPdf");

    const XmlDocument answered("<SendReceiptData><FileType>idocStatus</FileType></SendReceiptData>");
    receipts::SendReceiptData read;
    soap::read(answered.root(), read);
    EXPECT_EQ(read.FileType, receipts::File::idocStatus);
}

TEST(Soap, AnOperationThatNamesItsActionIsPostedUnderThatName) {
    SoapServer server;
    server.onBare<edm::LoginRequest>([](const auto&) { return edm::LoginResponse{.SESSION_ID = "s"}; });
    server.onBare<edm::despatches::SendDespatchResponseRequest>(
        [](const auto&) { return edm::despatches::SendDespatchResponseResponse{}; });
    soap::Binding binding = server.binding();
    binding.style = soap::Style::Bare;
    binding.action = soap::Action::Operation;
    soap::Client client(binding);
    client.call(edm::LoginRequest{});
    client.call(edm::despatches::SendDespatchResponseRequest{});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].headers.contains("SOAPAction: \"LoginRequest\""));
    EXPECT_TRUE(requests[1].headers.contains("SOAPAction: \"SendDespatchUblResponseRequest\""));
    EXPECT_TRUE(requests[1].body.contains("SendDespatchResponseRequest"));
}

TEST(Soap, TellsWhetherAFailedCallMayHaveArrived) {
    const auto kindOf = [](soap::Binding binding) -> std::optional<Kind> {
        binding.timeoutMilliseconds = 1500;
        try {
            soap::Client(binding).call(invoices::CheckInvoiceState{});
        } catch (const soap::CallError& error) {
            return error.kind;
        }
        return std::nullopt;
    };
    const std::pair<SoapServer::Answer, Kind> cases[] = {
        {SoapServer::fault("Geçersiz bilet"), Kind::Fault},
        {{404, "not here"}, Kind::Fault},
        {{200, "<html>bakımda</html>"}, Kind::Unanswered},
        {{502, ""}, Kind::Unanswered},
        {SoapServer::result("CheckInvoiceState", "<ServiceResult>Belki</ServiceResult>"), Kind::Unanswered},
        {SoapServer::silence(), Kind::Unanswered},
    };
    soap::Binding gone;
    for (const auto& [answer, kind] : cases) {
        SoapServer server;
        server.answerWith("CheckInvoiceState", answer);
        EXPECT_EQ(kindOf(gone = server.binding()), kind) << answer.body.data();
    }
    EXPECT_EQ(kindOf(gone), Kind::NotDelivered);
}

TEST(Soap, ARecordThatExtendsAnotherCarriesItsMembersFirstAndItsAttributes) {
    park::INVOICE_STATUS status;
    status.ID = "PRK2026000000001";
    status.LIST_ID = 4;
    status.CONTENT = edm::base64Binary{.Text = "<x/>"};
    status.STATUS = "SUCCEED";
    park::CustomerExtended customer;
    customer.CustomerId = 7;
    customer.SmsFlag = 1;
    customer.FullName = "Kurum A.Ş.";

    const XmlDocument written("<r/>");
    soap::write(written.root().add("INVOICE_STATUS"), status);
    soap::write(written.root().add("Customer"), customer);
    const QString text = QString(written.toBytes()).replace(QRegularExpression(">\\s+<"), "><");
    EXPECT_TRUE(text.contains(R"(<INVOICE_STATUS ID="PRK2026000000001" LIST_ID="4"><CONTENT>PHgvPg==</CONTENT>)"
                              "<STATUS>SUCCEED</STATUS></INVOICE_STATUS>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<Customer><CustomerId>7</CustomerId><Deleted>false</Deleted>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<Invoice>0</Invoice><Earchive>0</Earchive><SmsFlag>1</SmsFlag>"
                              "<FullName>Kurum A.Ş.</FullName></Customer>"))
        << text.toStdString();

    park::INVOICE_STATUS statusRead;
    park::CustomerExtended customerRead;
    soap::read(written.root()["INVOICE_STATUS"], statusRead);
    soap::read(written.root()["Customer"], customerRead);
    EXPECT_EQ(std::tuple(statusRead.ID, statusRead.LIST_ID, statusRead.CONTENT->Text, statusRead.STATUS),
              std::tuple(status.ID, status.LIST_ID, status.CONTENT->Text, status.STATUS));
    EXPECT_EQ(std::tuple(customerRead.CustomerId, customerRead.SmsFlag, customerRead.FullName),
              std::tuple(7, 1, std::optional<QString>("Kurum A.Ş.")));
}

TEST(Soap, AMemberThatAReplyLeavesOutKeepsItsEmptyValueAndALedgerReplyWithoutItsResultIsNoSuccess) {
    const XmlDocument answered("<WsNetbookResult><ErrorCode>3</ErrorCode></WsNetbookResult>");
    dtp_ledger::WsNetbookResult reply;
    soap::read(answered.root(), reply);
    EXPECT_EQ(std::tuple(reply.ErrorCode, reply.HasError, reply.ServiceResult, reply.ObjectList.size()),
              std::tuple(3, false, dtp_ledger::Result::Error, 0));
}

} // namespace
} // namespace kavrel
