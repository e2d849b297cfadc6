// A day with Park, through the desks.
#include "core/data/queries.h"
#include "core/edocuments/notices.h"
#include "edocuments/providers/zip_package.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/park_service.h"
#include "platform/os/files.h"
#include "tests/support/invoices/invoice_driver.h"

namespace kavrel {
namespace {

using namespace park;
using testing::ElementsAre;

class ParkDay : public ParkTest {
protected:
    ParkDay() {
        chooseInVovudiv();
        const QByteArray pdf = htmlToPdf("<h1>Belge</h1>");
        // What was sent comes back by its UUID, as XML or as PDF; the supplier's invoices are the company's e-invoice
        // under other UUIDs.
        server.on<GetInvoiceWithType>([this, pdf](const GetInvoiceWithType& asked) {
            const park::INVOICE_SEARCH_KEY& key = *asked.GetInvoiceWithTypeRequest->INVOICE_SEARCH_KEY;
            const QString uuid = key.UUID.value_or(QString());
            QByteArray ubl = ublOf[uuid];
            if (key.DIRECTION == "IN") {
                const auto own =
                    std::ranges::find_if(ublOf, [](const auto& sent) { return sent.second.contains(">TEMELFATURA<"); });
                ubl = QByteArray(own->second)
                          .replace(own->first.toUtf8(), uuid.toUtf8())
                          .replace(">TEMELFATURA<", ">TICARIFATURA<");
            }
            return InvoiceList{{INVOICE{.UUID = uuid, .CONTENT = base64Binary{key.TYPE_ == "PDF" ? pdf : ubl}}}};
        });
        server.on<GetInvoice>([](auto) { return InvoiceList{{incoming(Rejected), incoming(Accepted)}}; });
        server.on<GetInvoiceStatus>([](const GetInvoiceStatus& asked) {
            INVOICE_STATUS status;
            status.UUID = asked.GetInvoiceStatusRequest->INVOICE->UUID;
            status.STATUS = "1300";
            status.STATUS_DESCRIPTION = "Başarıyla tamamlandı";
            status.GIB_STATUS_CODE = 1300;
            return GetInvoiceStatusResponse2{status};
        });
        server.on<archive::GetEArchiveInvoiceStatus>([](const auto& asked) {
            archive::GetEArchiveInvoiceStatusResponse reply{.REQUEST_RETURN = park::REQUEST_RETURNType{}};
            reply.INVOICE.push_back({archive::HEADER3{.UUID = asked.GetEArchiveInvoiceStatusRequest->UUID.at(0),
                                                      .STATUS = "130",
                                                      .STATUS_DESC = "Raporlandı"}});
            return reply;
        });
        server.on<archive::ReadFromArchive>([pdf](const archive::ReadFromArchive& asked) {
            const QString uuid = asked.ArchiveInvoiceReadRequest->INVOICEID.value_or("");
            return archive::ArchiveInvoiceReadResponse{.INVOICE = {{zipOf(uuid + ".pdf", pdf)}},
                                                       .REQUEST_RETURN = park::REQUEST_RETURNType{}};
        });
        server.on<despatch::GetDespatchAdviceStatus>([](auto) {
            despatch::GetDespatchAdviceStatusResponse reply;
            reply.DESPATCHADVICE_STATUS.push_back({.STATUS = "1000", .STATUS_DESCRIPTION = "Alıcıya ulaştı"});
            return reply;
        });
        server.on<SendInvoiceResponseWithServerSign>([](auto) { return ReturnOnly{REQUEST_RETURNType{}}; });
    }

    static INVOICE incoming(const QString& uuid) {
        return {.ID = uuid == Rejected ? "GLN2026000000007" : "GLN2026000000008",
                .UUID = uuid,
                .HEADER = HEADER2{.SENDER = OwnTaxNo,
                                  .CUSTOMER = "Tedarikçi Ltd.",
                                  .ISSUE_DATE = QDate::currentDate(),
                                  .PAYABLE_AMOUNT = AmountType{"36.00", "TRY"},
                                  .FROM = "urn:mail:defaultgb@tedarikci.example",
                                  .PROFILEID = "TICARIFATURA",
                                  .INVOICE_TYPE_CODE = "SATIS"}};
    }

    static constexpr auto Rejected = "5B0D3F5E-0000-4000-8000-000000000001";
    static constexpr auto Accepted = "5B0D3F5E-0000-4000-8000-000000000002";
};

TEST_F(ParkDay, TheDocumentsOfADayGoOutOnceComeBackWithTheirStatesAndPdfsAndTheIncomingOnesAreAnswered) {
    // An e-invoice saved in the morning goes out from the desk, once.
    answer(No).to("e-Fatura");
    sell("120.001", {{"KALEM", 3}});
    Screen desk = open("TfrmEFaturaGiden");
    EXPECT_EQ(desk.text("edtENTEGRATORCODE"), "PARK");
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EENVGUID, PARK_INTTXNID"), uuid + "|7001");
    expectNoSecondSend("SendInvoice");

    // Its state, and the invoice itself with its PDF, come back.
    askStates(desk);
    EXPECT_EQ(stored("EINVSTATUS"), "1300");
    expectShownAndKept(desk, uuid);
    desk.close();

    // An e-archive invoice goes out from its desk, and its state and PDF come from the archive service.
    answer(No).to("e-Arsiv Fatura");
    sell("120.002", {{"KALEM", 1}});
    Screen archives = open("TfrmGidenEArsiv");
    answer(Yes).to("e-Arsiv Fatura Göndereceksiniz");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    archives.click("actGonder");
    const QString archiveUuid = stored("EARCHGUID");
    EXPECT_EQ(stored("EENVGUID, DOCUMENTNO"),
              archiveUuid + "|PRK" + QString::number(QDate::currentDate().year()) + "000000001");
    archives.click("tabGiden");
    archives.grid("dbgSorgula").SelectAll();
    archives.click("btnDurumDegisen");
    EXPECT_EQ(stored("EINVSTATUS"), "130");
    whenShown("TfrmShowPDF", [](Screen window) {
        window.screenshot("park_archive_pdf");
        window.click("BTNKapat");
    });
    archives.click("btnOku");
    EXPECT_EQ(received<archive::ReadFromArchive>().at(0).ArchiveInvoiceReadRequest->PROFILE, "PDF");
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM DOCUMENTS WHERE DESCRIPTION = '" + archiveUuid + "'").size(), 1);
    archives.close();

    // An e-dispatch goes out from its desk, and its state comes back.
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
    EXPECT_EQ(callsOf("SendDespatchAdvice"), 1);
    const QString dispatchUuid = stored("EDESGUID", "DELIVERY");
    EXPECT_EQ(stored("EEDESGUID, PARK_INTTXNID", "DELIVERY"), dispatchUuid + "|7003");
    EXPECT_EQ(moduleFor(dteDespatch)->CheckeDocumentState(stored("RECEIPTID", "DELIVERY").toInt(), dteDespatch),
              "Durumu : " + EDocStatusText("1000", "e-Irsaliye") + " 1000 Alıcıya ulaştı");
    EXPECT_EQ(stored("EDESSTATUS", "DELIVERY"), "1000");
    dispatches.close();

    // Two suppliers' invoices are listed; one is read and rejected with its reason, the other read and accepted.
    db().execute("UPDATE ACT SET TAXNO = :NO WHERE ACTID = :ID", OwnTaxNo, firm::Supplier);
    Screen incomingDesk = open("TfrmEFaturaGelen");
    incomingDesk.click("btneBelgeGelen");
    ASSERT_EQ(incomingDesk.rows("dbgSorgula1").size(), 2);
    incomingDesk.screenshot("park_incoming_desk");
    incomingDesk.clickCell("dbgSorgula1", 0, "InvoiceId");
    rejectInTheViewer();
    expectMessage("Fatura Başarı İle Red Edildi");
    incomingDesk.click("btnBelgeOku");

    incomingDesk.clickCell("dbgSorgula1", 1, "InvoiceId");
    // An acceptance cannot be taken back: while its purchase is not saved, the invoice is not answered.
    acceptInTheViewerLeavingThePurchaseUnsaved();
    incomingDesk.click("btnBelgeOku");

    const auto answers = received<SendInvoiceResponseWithServerSign>();
    ASSERT_EQ(answers.size(), 1);
    const auto& rejected = *answers.at(0).SendInvoiceResponseWithServerSignRequest;
    EXPECT_EQ(rejected.STATUS.value_or("") + '|' + rejected.DESCRIPTION.at(0) + '|' +
                  rejected.INVOICE.at(0).UUID.value_or(""),
              QString("RED|Fiyat yanlış|") + Rejected);
    const auto fetched = received<GetInvoiceWithType>();
    EXPECT_EQ(fetched.back().GetInvoiceWithTypeRequest->INVOICE_SEARCH_KEY->DIRECTION, "IN");
}

TEST_F(ParkDay, TheRegisterIsAskedForEachCustomersNumberAndBringsTheCustomersInLine) {
    db().execute("UPDATE ACT SET EFATURA = 0, GIBETIKET = '' WHERE ACTID = :ID", firm::Customer);
    const int numbered = SqlSelectInt("SELECT COUNT(*) FROM ACT WHERE ISNULL(TAXNO, '') <> ''");
    Screen desk = open("TfrmEFaturaGiden");
    whenShown("TfrmSelectDate",
              [](Screen dialog) { dialog.fill("edtdeSorguTarihi", "01.01.2019").click("BitBtnKabulEt"); });
    answer(Yes).to("Cari Kayıtlar güncellensin mi ?");
    whenShown("TfrmKullaniciListele", [](Screen list) {
        EXPECT_EQ(list.rows("cxGIBlist").size(), 1);
        list.screenshot("park_registered_users");
        list.close();
    });
    desk.click("btnCariGIBKontrol");
    EXPECT_EQ(callsOf("CheckUser"), numbered);
    EXPECT_THAT(rows("SELECT VKN_TCKNO, ETIKET FROM EINVOICEACTLIST"),
                ElementsAre(QString(RegisteredTaxNo) + '|' + Mailbox));
    EXPECT_THAT(rows("SELECT EFATURA, GIBETIKET FROM ACT WHERE ACTID = :ID", {firm::Customer}),
                ElementsAre(QString("1|") + Mailbox));
}

} // namespace
} // namespace kavrel
