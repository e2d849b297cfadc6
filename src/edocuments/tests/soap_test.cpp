#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/dtp/receipt_messages.h"
#include "edocuments/edm/common_messages.h"
#include "edocuments/edm/despatch_messages.h"
#include "tests/support/soap/soap_server.h"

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

} // namespace
} // namespace kavrel
