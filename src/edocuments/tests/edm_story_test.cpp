// A day with EDM, through the desks.
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/edm_service.h"
#include "platform/os/files.h"
#include "tests/support/invoices/invoice_driver.h"

namespace kavrel {
namespace {

using namespace edm;
using testing::ElementsAre;

class EdmDay : public EdmTest {
protected:
    EdmDay() {
        chooseInVovudiv();
        const QByteArray pdf = htmlToPdf("<h1>Belge</h1>");
        // What was sent comes back by its UUID, as XML or as PDF; what came in is listed without a UUID asked.
        server.onBare<invoices::GetInvoiceRequest>([this, pdf](const invoices::GetInvoiceRequest& asked) {
            const QString uuid = asked.INVOICE_SEARCH_KEY->UUID.value_or(QString());
            if (asked.INVOICE_SEARCH_KEY->DIRECTION == "IN" && uuid.isEmpty())
                return invoices::GetInvoiceResponse{{incoming()}};
            invoices::INVOICE found{.UUID = uuid};
            // The supplier's invoice is the company's own first one, under another UUID.
            const QByteArray ubl = uuid == IncomingUuid ? QByteArray(ublOf.begin()->second)
                                                              .replace(ublOf.begin()->first.toUtf8(), IncomingUuid)
                                                              .replace(">TEMELFATURA<", ">TICARIFATURA<")
                                                        : ublOf[uuid];
            found.CONTENT = base64Binary{.Text = asked.INVOICE_CONTENT_TYPE == ContentType::PDF ? pdf : ubl};
            return invoices::GetInvoiceResponse{{found}};
        });
        server.onBare<invoices::GetInvoiceStatusRequest>([](const auto& asked) {
            return invoices::GetInvoiceStatusResponse{
                {{.UUID = asked.INVOICE->UUID, .STATUS = "SEND - SUCCEED", .ENVELOPE_IDENTIFIER = "zarf-1"}}};
        });
        server.onBare<invoices::SendInvoiceResponseWithServerSignRequest>(
            [](auto) { return invoices::SendInvoiceResponseWithServerSignResponse{{REQUEST_RETURNType{}}}; });
    }

    /// A supplier's invoice: the company's own first invoice, as if it had come from outside.
    invoices::INVOICE incoming() const {
        return {.UUID = IncomingUuid,
                .ID = "GLN2026000000007",
                .HEADER = invoices::HEADER{.SENDER = RegisteredTaxNo,
                                           .CUSTOMER = "Alıcı Ticaret A.Ş.",
                                           .ISSUE_DATE = QDate::currentDate(),
                                           .PAYABLE_AMOUNT = AmountType{"36.00", "TRY"},
                                           .FROM = Mailbox,
                                           .PROFILEID = "TICARIFATURA",
                                           .STATUS = "ACCEPT - SUCCEED"}};
    }

    static constexpr auto IncomingUuid = "5B0D3F5E-0000-4000-8000-000000000001";
};

TEST_F(EdmDay, TheDocumentsOfADayGoOutOnceComeBackWithTheirStatesAndTheIncomingOnesAreAnswered) {
    // An e-invoice saved in the morning goes out from the desk, once.
    answer(No).to("e-Fatura");
    sell("120.001", {{"KALEM", 3}});
    Screen desk = open("TfrmEFaturaGiden");
    EXPECT_EQ(desk.text("edtENTEGRATORCODE"), "EDM");
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EENVGUID"), "zarf-1");
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 1);
    expectNoSecondSend("SendInvoiceRequest");

    // Its state, and the invoice itself with its PDF, come back.
    askStates(desk);
    EXPECT_EQ(stored("EINVSTATUS"), "SEND - SUCCEED");
    expectShownAndKept(desk, uuid);
    desk.close();

    // An e-archive invoice and an e-dispatch go out from theirs.
    answer(No).to("e-Arsiv Fatura");
    sell("120.002", {{"KALEM", 1}});
    Screen archives = open("TfrmGidenEArsiv");
    answer(Yes).to("e-Arsiv Fatura Göndereceksiniz");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    archives.click("actGonder");
    EXPECT_EQ(received<invoices::SendInvoiceRequest>().back().INVOICE.at(0).HEADER->EARCHIVE, true);
    EXPECT_EQ(stored("EARCHGUID"), received<invoices::SendInvoiceRequest>().back().INVOICE.at(0).UUID);
    archives.close();

    auto dispatch = draft(102, "120.001", {{"KALEM", 3}});
    dispatch["DEFDRVNAME"] = "Ali";
    dispatch["DEFDRVSURNAME"] = "Demir";
    dispatch["DEFDRVTCNO"] = "10000000146";
    answer(No).to("e-Irsaliye");
    dispatch.save();
    Screen dispatches = open("TfrmEIrsaliyeGiden");
    answer(Yes).to("e-Irsaliye Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    dispatches.click("btnEFaturaGonder");
    EXPECT_EQ(callsOf("SendDespatchRequest"), 1);
    EXPECT_EQ(stored("EEDESGUID, DOCUMENTNO", "DELIVERY"),
              "zarf-2|IRS" + QString::number(QDate::currentDate().year()) + "000000003");
    dispatches.close();

    // A supplier's invoice is listed, read and rejected with its reason.
    Screen incomingDesk = open("TfrmEFaturaGelen");
    incomingDesk.click("btneBelgeGelen");
    ASSERT_EQ(incomingDesk.rows("dbgSorgula1").size(), 1);
    incomingDesk.screenshot("edm_incoming_desk");
    rejectInTheViewer([](Screen& viewer) { viewer.screenshot("edm_incoming_viewer"); });
    expectMessage("Satıcı(Cari) bilgisi sistemde kayıtlı değildir");
    expectMessage("Fatura Başarı İle Red Edildi");
    incomingDesk.click("btnBelgeOku");
    const auto answered = received<invoices::SendInvoiceResponseWithServerSignRequest>().at(0);
    EXPECT_EQ(answered.STATUS.value_or("") + '|' + answered.DESCRIPTION.at(0), "RED|Fiyat yanlış");
    EXPECT_EQ(answered.INVOICE.at(0).UUID, IncomingUuid);
}

} // namespace
} // namespace kavrel
