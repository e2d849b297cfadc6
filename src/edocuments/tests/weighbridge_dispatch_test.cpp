#include "core/settings/settings.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/dtp_service.h"
#include "platform/os/files.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/ubl/ubl_check.h"

namespace kavrel {
namespace {

using namespace dtp;
using testing::ElementsAre;
using testing::HasSubstr;

QString uuidIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["UUID"].text(); }

/// A weighbridge of an e-document company: its tickets' dispatches go out as e-dispatches instead of on paper.
class WeighbridgeDispatch : public DtpTest {
protected:
    WeighbridgeDispatch() {
        IniWriteString("ComPortSetCT", "TeraziVar", "H");
        setSwitch("YESNO_KANTARSIPARISSIZISLEM");
        update("ACT", "1 = 1", {{"POSTALCODE", "35220"}});
        insert("CARSSCALES", {{"CARSSCALESID", 501}, {"NUMBERPLATE", "35 KV 350"}, {"ACTID", firm::Customer}});
        const QByteArray pdf = htmlToPdf("<h1>İrsaliye</h1>");
        server.on<despatches::GetDespatch>([pdf](const auto& request) {
            const QByteArray file = request.FileType == "PDF" ? pdf : "<Despatches><DespatchAdvice/></Despatches>";
            return despatches::DespatchPackResult{.Despatches = {{.ReturnValue = file}}};
        });
        server.on<despatches::SendDespatchData>([this](const auto& request) {
            sent = request.despatchRawData;
            if (hasUblSchemas()) {
                EXPECT_EQ(ublViolations(sent), "");
                EXPECT_EQ(schematronViolations(sent), "");
            }
            return despatches::EnvelopeStateResult{.Despatches = {{.UUID = uuidIn(sent), .DespatchId = "IRS-1"}},
                                                   .InstanceIdentifier = "zarf-7"};
        });
    }

    /// A truck weighed in and out by the administrator, with its driver.
    CardDriver weighed() {
        CardDriver tickets = openCard("frmKantarTakip", 4101);
        // A driver's name opens the choice of the plate's drivers, none of whom is known yet.
        whenShown("TfrmSurucuSecimi", [](Screen choice) { choice.close(); });
        tickets.add().fill("edtPlaka", "35 KV 350");
        tickets
            .enter({{"STOCKNO", "KAGIT"},
                    {"ADDRESS", "Liman Cad. 4 Alsancak"},
                    {"DRIVER", "Ali Demir"},
                    {"DRIVERTCNO", "10000000146"},
                    {"PRICE", "1200"},
                    {"STARTWEIGHT", "8000"},
                    {"STOPWEIGHT", "23000"}})
            .save();
        return tickets;
    }

    QByteArray sent;
};

TEST_F(WeighbridgeDispatch, TheDispatchGoesOutNumberedWithItsDriverAndIsKeptAsSent) {
    CardDriver tickets = weighed();
    answer(Yes).to("İrsaliye Yazdırılsın mı?");
    whenShown("TfrmShowPDF", [](Screen window) { window.close(); });
    tickets.press("F12");

    ASSERT_FALSE(sent.isEmpty());
    const XmlDocument despatch(sent);
    const QString number = despatch.root()["ID"].text();
    EXPECT_EQ(number.size(), 16);
    EXPECT_TRUE(number.startsWith("IRS")) << number;
    EXPECT_THAT(sent.toStdString(), HasSubstr("10000000146"));
    EXPECT_THAT(sent.toStdString(), HasSubstr("Demir"));
    EXPECT_THAT(rows("SELECT RECEIPTNO, DOCUMENTNO, EDESTYPE, EDESGUID FROM DELIVERY"),
                ElementsAre(number + "|IRS-1|1|" + uuidIn(sent)));
    EXPECT_THAT(rows("SELECT DESCRIPTION FROM DELIVERY").value(0).toStdString(),
                HasSubstr("Araç Plaka No : 35 KV 350"));
    EXPECT_EQ(tickets["DELIVERYNO"].AsString(), number);
    EXPECT_THAT(rows("SELECT ROOT FROM DOCUMENTS"), ElementsAre("VE_DELIVERY")) << "the PDF is the dispatch's";

    // What went out is not rewritten by a later change of the ticket, nor sent again.
    const QStringList before = rows("SELECT RECEIPTID, EDESGUID, TOTAL FROM DELIVERY");
    tickets.change().enter({{"PRICE", "1500"}}).save();
    EXPECT_EQ(rows("SELECT RECEIPTID, EDESGUID, TOTAL FROM DELIVERY"), before);
    EXPECT_THAT(notices().join(' ').toStdString(), HasSubstr("gönderilmiş"));
    answer(Yes).to("İrsaliye Yazdırılsın mı?");
    tickets.press("F12");
    EXPECT_EQ(callsOf("SendDespatchData"), 1);
}

TEST_F(WeighbridgeDispatch, CancellingTheChoiceOfMailboxSendsNothing) {
    listMailboxes({"urn:mail:merkez@alici.example", Mailbox});
    CardDriver tickets = weighed();
    answer(Yes).to("İrsaliye Yazdırılsın mı?");
    whenShown("TfrmKullaniciListele", [](Screen window) { window.close(); });
    tickets.press("F11");
    EXPECT_EQ(callsOf("SendDespatchData"), 0);
    EXPECT_THAT(rows("SELECT EDESGUID FROM DELIVERY"), ElementsAre(""));
}

} // namespace
} // namespace kavrel
