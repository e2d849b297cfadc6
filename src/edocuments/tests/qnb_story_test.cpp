// A day with QNB Finansbank, through the desks.
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/qnb_service.h"
#include "platform/os/files.h"
#include "tests/support/invoices/invoice_driver.h"

namespace kavrel {
namespace {

using namespace qnb;
using testing::ElementsAre;

const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

class QnbDay : public QnbTest {
protected:
    QnbDay() {
        chooseInVovudiv();
        const QByteArray pdf = htmlToPdf("<h1>Belge</h1>");
        server.onBare<belgeGonderExt>([this](const belgeGonderExt& request) {
            const QByteArray ubl = request.parametreler->veri->mid(ByteOrderMark.size());
            sent.push_back(ubl);
            return belgeGonderExtResponse{.belgeOid = QString("oid-%1").arg(sent.size())};
        });
        server.onBare<gidenBelgeDurumSorgula>([](auto) {
            return gidenBelgeDurumSorgulaResponse{
                gidenBelgeDurum{.belgeNo = "QNB2026000000001", .durum = 3, .gonderimDurumu = 2, .yanitDurumu = 0}};
        });
        server.onBare<gidenBelgeleriIndirEttn>(
            [this](auto) { return gidenBelgeleriIndirEttnResponse{packed(sent.front())}; });
        server.onBare<gidenBelgeleriIndir>([pdf](auto) { return gidenBelgeleriIndirResponse{packed(pdf)}; });
        server.onBare<gelenBelgeleriIndir>([pdf](auto) { return gelenBelgeleriIndirResponse{packed(pdf)}; });
        server.onBare<gelenBelgeleriListeleExt>([](auto) {
            return gelenBelgeleriListeleExtResponse{{{.belgeNo = "GLN2026000000007",
                                                      .belgeTarihi = QDate::currentDate().toString("yyyyMMdd"),
                                                      .belgeTuru = "TICARIFATURA",
                                                      .ettn = IncomingUuid,
                                                      .gonderenEtiket = Mailbox,
                                                      .gonderenVknTckn = RegisteredTaxNo}}};
        });
        // The supplier's invoice comes in the integrator's own layout.
        server.onBare<gelenBelgeXmlleriniAl>([](auto) {
            return gelenBelgeXmlleriniAlResponse{{QString(R"(<belgeler><fatura><faturaId>%1</faturaId>
                <faturaNo>GLN2026000000007</faturaNo><faturaTuru>TICARIFATURA</faturaTuru>
                <paraBirimi>TRY</paraBirimi><odenecekTutar>36,00</odenecekTutar>
                <satici><vergiNo>9990000001</vergiNo><unvan>Tedarikçi Kırtasiye Ltd.</unvan></satici>
                <alici><vergiNo>%2</vergiNo></alici>
                <faturaSatir><urunAdi>Kalem</urunAdi><miktar>3</miktar><birimFiyat>10</birimFiyat></faturaSatir>
                </fatura></belgeler>)")
                                                      .arg(IncomingUuid, RegisteredTaxNo)}};
        });
    }

    static constexpr auto IncomingUuid = "5B0D3F5E-0000-4000-8000-000000000001";
    std::vector<QByteArray> sent; ///< the UBL of each invoice that the connector was given; only its handlers touch it
};

TEST_F(QnbDay, TheInvoicesOfADayGoOutOnceComeBackWithTheirStatesAndTheIncomingOnesAreReadButNotAnswered) {
    // An e-invoice saved in the morning goes out from the desk, once.
    answer(No).to("e-Fatura");
    sell("120.001", {{"KALEM", 3}});
    Screen desk = open("TfrmEFaturaGiden");
    EXPECT_EQ(desk.text("edtENTEGRATORCODE"), "EFB");
    answer(Yes).to("Göndereceksiniz, Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    desk.click("actGonder");
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EENVGUID"), "oid-1");
    expectNoSecondSend("belgeGonderExt");

    // Its state, and the invoice itself with its PDF, come back.
    askStates(desk);
    EXPECT_EQ(stored("EINVSTATUS, DOCUMENTNO"), "3|QNB2026000000001");
    expectShownAndKept(desk, uuid);
    EXPECT_EQ(received<gidenBelgeleriIndir>().at(0).belgeOidListesi.at(0), "oid-1");
    desk.close();

    // An e-archive invoice goes out from its desk.
    answer(No).to("e-Arsiv Fatura");
    sell("120.002", {{"KALEM", 1}});
    Screen archives = open("TfrmGidenEArsiv");
    answer(Yes).to("e-Arsiv Fatura Göndereceksiniz");
    expectMessage("İşlem Başarı İle Tamamlandı.");
    archives.click("actGonder");
    EXPECT_EQ(callsOf("faturaOlustur"), 1);
    EXPECT_EQ(stored("EARCHGUID"), stored("EENVGUID"));
    archives.close();

    // A supplier's invoice is listed and read; the connector takes no answer, and says so.
    Screen incomingDesk = open("TfrmEFaturaGelen");
    incomingDesk.click("btneBelgeGelen");
    ASSERT_EQ(incomingDesk.rows("dbgSorgula1").size(), 1);
    incomingDesk.screenshot("qnb_incoming_desk");
    rejectInTheViewer([](Screen& viewer) { EXPECT_EQ(viewer.text("edtfaturaId"), IncomingUuid); });
    expectMessage("Satıcı(Cari) bilgisi sistemde kayıtlı değildir");
    expectMessage("fatura reddedilmedi");
    incomingDesk.click("btnBelgeOku");
    EXPECT_EQ(received<gelenBelgeXmlleriniAl>().at(0).ettnler.at(0), IncomingUuid);
    EXPECT_EQ(callsOf("gelenBelgeleriIndir"), 1);
}

} // namespace
} // namespace kavrel
