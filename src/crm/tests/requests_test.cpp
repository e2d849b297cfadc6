// Support requests: their mails, their work lines, and the sales order of chargeable work.
#include "core/settings/settings.h"
#include "crm/service/customer_requests.h"
#include "forms/cards/card_form.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/mail/smtp_server.h"

namespace kavrel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(RequestMails, TellTheFeeOnlyWithoutAnAgreement) {
    RequestMailFacts facts{.requestId = 41, .dailyFee = 700, .requestNote = "Rapor hatalı"};
    const RequestMail without = receivedMail(facts);
    EXPECT_EQ(without.subject, "d o r v Destek Talebiniz. Ref. No : 41  (BU İŞLEM FATURALANDIRILABİLİR)");
    EXPECT_THAT(without.body.toStdString(), HasSubstr("ÜCRET : 700 TL (1 ADAM/GÜN) + KDV DİR."));
    EXPECT_THAT(without.body.toStdString(), HasSubstr(" Destek talep referans numaranız :41\r"));
    facts.hasAgreement = true;
    const RequestMail with = receivedMail(facts);
    EXPECT_EQ(with.subject, "d o r v Destek Talebiniz. Ref. No : 41");
    EXPECT_TRUE(with.body.startsWith("\r\r   Sayın İlgili \r"));

    facts.status = 3;
    facts.statusText = "Red Edildi";
    facts.resultNote = "Kapsam dışı";
    facts.work = {"İnceleme", "Görüşme"};
    const RequestMail rejected = concludedMail(facts);
    EXPECT_EQ(rejected.subject, "k a v r e l  41 Ref.Nolu Talebiniz Sonuçlanmıştır.");
    EXPECT_THAT(rejected.body.toStdString(), HasSubstr("Sonuç : 'Red Edildi'\r\rRed Edilme Sebebi : Kapsam dışı"));
    EXPECT_TRUE(rejected.body.endsWith("1. İnceleme\r2. Görüşme\r"));
}

/// The text of a delivered mail.
QString bodyOf(const SmtpServer::Delivery& delivery) {
    return QString::fromUtf8(QByteArray::fromBase64(delivery.text.mid(delivery.text.indexOf("\r\n\r\n") + 4)));
}

class Requests : public CompanyTest {
protected:
    Requests() {
        insertPencilInItsWarehouse();
        insert("ACT", {{"ACTID", 70}, {"ACTNO", "120.070"}, {"ACTNAME", "Deniz Gıda"}, {"CONTACTNAME", "Murat Aydın"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 1}, {"EMPLOYEENO", "P1"}, {"EMPLOYEENAME", "Ali Demir"}, {"STATUS", 2}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 2}, {"EMPLOYEENO", "P2"}, {"EMPLOYEENAME", "Eski Çalışan"}, {"STATUS", 1}});
        session().EmployeeId = 1;
        useMailServer(server.address());
        storeMailAccount("Destek", "destek@firma.test", SmtpServer::password);
        WriteSystemIni("Istekler", "UcretliIsStokRef", "1");
        insert("PROJECT", {{"PROJECTID", 3}, {"PROJECTNO", "PRJ-1"}, {"PROJECTNAME", "Kurulum"}});
    }
    SmtpServer server;
};

TEST_F(Requests, AreAcknowledgedConcludedAndTurnedIntoAnOrderWithoutAnAgreement) {
    insert("GLBSPECDEF", {{"ROOT", "VE_DORVSERVICE"}, {"ROOTFIELD", "WHOISERROR"}, {"CODE", "Exe Güncellemesi"}});
    CardDriver requests = openCard("frmDorvIstekler", 7523);
    requests.add();
    EXPECT_EQ(requests["STATUS"].AsInteger(), 1);
    EXPECT_EQ(requests.text("edtPRIORITY"), "2-Termine Kadar");
    EXPECT_EQ(requests["REQVENDORID"].AsInteger(), 48);
    EXPECT_TRUE(requests.card().get<Control>("edtREQEMPLOYEE").Focused());
    QStringList handlers;
    for (const ChoiceItem& employee : requests.card().get<TupTextEdit>("edtINTERESTEMPLOYEE").Properties.Items())
        handlers << employee.description;
    EXPECT_THAT(handlers, AllOf(testing::Contains("Ali Demir"), testing::Not(testing::Contains("Eski Çalışan"))));
    QStringList reasons;
    for (const ChoiceItem& reason : requests.grid("grdLines").column("WHOISERROR").Properties.Items())
        reasons << reason.value.toString();
    EXPECT_THAT(reasons, testing::Contains("Exe Güncellemesi"));
    // The work line keeps what the service records keep.
    for (const char* kept : {"ACTNAMESELLER", "SRVAREA", "DEFECTDESC", "EMPLOYEEID4", "TAGNO5", "TAGNOTIME5"})
        EXPECT_NO_THROW(requests.grid("grdLines").column(kept)) << kept;
    requests
        .enter({{"PROJECTNO", "PRJ-1"},
                {"REQACTNO", "120.070"},
                {"REQTYPE", "Hata"},
                {"MAILS", "murat@deniz.example"},
                {"REQUESTNOTE", "Fatura yazdırılamıyor"}})
        .addRow("grdLines", {{"SERVICESUBJECT", "Yazıcı ayarı düzeltildi"}});
    answer(Yes).to("gönderilsin mi");
    // The account is asked for once, and kept.
    answerInput("Kullanılacak Outlook Mail Hesabınız", "destek@firma.test");
    requests.save();
    EXPECT_EQ(IniReadString("AlertService", "SmtpServerUser"), "destek@firma.test");
    requests.screenshot("customer_request");
    ASSERT_EQ(server.deliveries().size(), 1);
    EXPECT_THAT(server.deliveries()[0].to, ElementsAre("murat@deniz.example"));
    EXPECT_THAT(bodyOf(server.deliveries()[0]).toStdString(), HasSubstr("ÜCRET : 700 TL (1 ADAM/GÜN) + KDV DİR."));
    const QString id = requests["DORVREQID"].AsString();
    EXPECT_THAT(rows("SELECT SENDACTINFO, PROJECTID FROM DORVREQ"), ElementsAre("1|3"));
    EXPECT_THAT(rows("SELECT ROOT, ROOTID - DORVREQID, ACTID, CONTACT, DORVSERVICENO - DORVSERVICEID FROM DORVSERVICE"),
                ElementsAre("7523|0|70|Murat Aydın|0"));

    // Concluded, the work becomes an order; given up, the request stays as it was.
    whenShown("TfrmOrders", [this](Screen shown) {
        CardDriver order(shown);
        EXPECT_EQ(order["ACTID"].AsInteger(), 70);
        EXPECT_THAT(order.lines({"CARDNO", "QUANTITY", "VAT", "DESCRIPTION"}),
                    ElementsAre("KALEM|1|20|Yazıcı ayarı düzeltildi"));
        answer(Yes).to("Çıkmak İstediğinizden Eminmisiniz?");
        order.close();
    });
    answer(Yes).to("gönderilsin mi");
    requests.change().enter({{"STATUS", "Tamamlandı"}}).save();
    EXPECT_EQ(requests["FINISHEMPLOYEE"].AsInteger(), 1);
    EXPECT_THAT(rows("SELECT ISNULL(ROOT, 0), SENDACTCOMPLETE FROM DORVREQ"), ElementsAre("0|1"));
    ASSERT_EQ(server.deliveries().size(), 2);
    EXPECT_THAT(bodyOf(server.deliveries()[1]).toStdString(), HasSubstr("1. Yazıcı ayarı düzeltildi"));
    EXPECT_THAT(bodyOf(server.deliveries()[1]).toStdString(), HasSubstr("Sonuç : 'Tamamlandı'"));

    // With an agreement on the request's date nothing is charged, and a second save sends no received mail.
    insert("DORVACTCONT",
           {{"DORVACTCONTID", 1}, {"ACTID", 70}, {"STARTDATE", QDate(2020, 1, 1)}, {"STOPDATE", QDate(2099, 1, 1)}});
    answer(Yes).to("gönderilsin mi");
    requests.change().save();
    EXPECT_EQ(server.deliveries().size(), 3);
    EXPECT_EQ(count("ORDERS"), 0);
    EXPECT_EQ(id, requests["DORVREQID"].AsString());

    // The order that the user saves is the request's.
    db().execute("DELETE FROM DORVACTCONT");
    whenShown("TfrmOrders", [](Screen shown) { CardDriver(shown).save().close(); });
    answer(Yes).to("gönderilsin mi");
    requests.change().save();
    EXPECT_THAT(rows("SELECT ROOT, ROOTID - (SELECT RECEIPTID FROM ORDERS) FROM DORVREQ"), ElementsAre("103|0"));
}

} // namespace
} // namespace kavrel
