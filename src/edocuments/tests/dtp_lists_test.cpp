#include "core/edocuments/registered_users_port.h"
#include "edocuments/providers/zip_package.h"
#include "edocuments/routines/zip_entry.h"
#include "edocuments/tests/dtp_service.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"

namespace kavrel {
namespace {

using namespace dtp;
using namespace dtp::invoices;
using testing::ElementsAre;

QStringList rowsOf(DataSet& table, const QStringList& fields) {
    QStringList rows;
    for (const DataSet& row : table) {
        QStringList cells;
        for (const QString& field : fields)
            cells << row[field].value().toString();
        rows << cells.join('|');
    }
    return rows;
}

class DtpLists : public DtpTest {
protected:
    void storeInvoice(int id, const QString& uuid, const QString& answer = {}) {
        insert("INVOICE", {{"RECEIPTID", id}, {"TRANSTYPE", 201}, {"EINVGUID", uuid}, {"EINVSTATUSDESC", answer}});
    }

    const QDateTime now = QDateTime::currentDateTime();
};

TEST_F(DtpLists, IncomingInvoicesAreListedWithWhatTheBooksKnowOfThem) {
    storeInvoice(7, "u-recorded");
    storeInvoice(8, "u-rejected", "RED:20260101:Yanlış");
    server.on<GetIncomingInvoicesByIssueDate>([](auto) {
        return InvoicePackResult{
            .Invoices = {{.UUID = "u-recorded", .StatusCode = 22, .Sendertaxid = "3456789012", .Payableamount = "12.5"},
                         {.UUID = "u-rejected", .StatusCode = 22},
                         {.UUID = "u-new", .StatusCode = 22},
                         {.UUID = " u-new ", .StatusCode = 25, .Payableamount = "1200.75"}}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_EQ(module->GetAvailableDocsByDate(now, now, nullptr), 0);
    EXPECT_THAT(rowsOf(module->tmpGelenFaturalar, {"RowNo", "UUID", "StatusCode", "KAYITLI", "ROOTID", "ACTID"}),
                ElementsAre("1|u-recorded|22|1|7|63", "2|u-rejected|9988|1|8|", "3|u-new|25|0||"));
    EXPECT_EQ(module->tmpGelenFaturalar.sum("ChargeTotal"), 1213.25);

    server.on<GetIncomingInvoicesByIssueDate>([](auto) { return InvoicePackResult{Result::Error, "Yetkisiz", 13}; });
    EXPECT_EQ(module->GetAvailableDocsByDate(now, now, nullptr), -767);
    EXPECT_THAT(rowsOf(module->tmpGelenFaturalar, {"UUID", "Partyname"}), ElementsAre("13|Yetkisiz"));
    EXPECT_EQ(callsOf("GetFormsAuthenticationTicket"), 1);
    seedDocuments([&] { db().execute("DELETE FROM INVOICE"); });
}

TEST_F(DtpLists, AnAnswerCountsOnlyWhenTheServiceTookIt) {
    storeInvoice(7, "u-1");
    const ProviderModule module = moduleFor(dteInvoice);
    server.answerWith("AcceptInvoice", SoapServer::result("AcceptInvoice", ""));
    expectMessage("AcceptInvoice : ");
    EXPECT_TRUE(module->AcceptDocument("u-1", {}, dteInvoice).startsWith("Hata"));

    server.on<RejectInvoice>([](auto) { return ResponseResult{Result::Error, "Süre doldu"}; });
    EXPECT_EQ(module->RejectDocument("u-1", "Yanlış", {}, {}, {}, dteInvoice), "Hata : Süre doldu");
    EXPECT_EQ(count("INVOICE", "EINVSTATUS = 'RED'"), 0);
    server.on<RejectInvoice>([](auto) { return ResponseResult{}; });
    EXPECT_EQ(module->RejectDocument("u-1", "Yanlış", {}, {}, {}, dteInvoice), "Fatura Başarı İle Red Edildi");
    EXPECT_EQ(count("INVOICE", "EINVSTATUS = 'RED' AND EINVSTATUSDESC LIKE 'RED:%:Yanlış'"), 1);
    seedDocuments([&] { db().execute("DELETE FROM INVOICE"); });
}

TEST_F(DtpLists, ADownloadedInvoiceIsFlattenedAndReadAndGarbageReplacesNothing) {
    const auto serve = [this](const QByteArray& xml) {
        server.on<GetInvoiceXML>([xml](auto) { return InvoiceInfoResult{.ReturnValue = xml}; });
    };
    serve(R"(<Invoices><Invoice>
        <InvoiceInfo><UUID>u-1</UUID><InvoiceID>ABC1</InvoiceID><IssueDate>2026-03-05</IssueDate>
            <IssueTime>09:30:00</IssueTime><Currency><Value>TRL</Value></Currency>
            <PayableAmount><Amount>118.50</Amount></PayableAmount></InvoiceInfo>
        <LineCount>2000000000</LineCount>
        <SenderInfo><Identifications>
            <Identification><Attribute>TICARETSICILNO</Attribute><Value>5</Value></Identification>
            <Identification><Attribute>TCKN</Attribute><Value>10000000146</Value></Identification></Identifications>
            <Person><FirstName>Ayşe</FirstName><FamilyName>Yılmaz</FamilyName></Person></SenderInfo>
        <Notes><Note>Bir</Note><Note>İki</Note></Notes>
        <DocumentReference><Type>AdditionalDocumentReference</Type><ID>X</ID></DocumentReference>
        <DocumentReference><Type>DespatchDocumentReference</Type><ID>IRS1</ID><IssueDate>2026-03-04</IssueDate></DocumentReference>
        <InvoiceLines>
            <Line><ID>1</ID><InvoicedQuantity><Quantity>0</Quantity></InvoicedQuantity><Item><Name>Kalem</Name></Item>
                <TaxTotal><TaxSubTotals><Percent>20</Percent></TaxSubTotals>
                    <TaxSubTotals><Percent>1</Percent></TaxSubTotals></TaxTotal></Line>
            <Line><ID>2</ID><InvoicedQuantity><Quantity>2.5</Quantity></InvoicedQuantity><Item><Name>Kağıt</Name></Item></Line>
        </InvoiceLines></Invoice></Invoices>)");
    const ProviderModule module = moduleFor(dteInvoice);
    const QString file = programFolder.filePath("u-1.xml");
    ASSERT_EQ(module->GeteDocument("u-1", file, now, now, nullptr), "");
    EXPECT_EQ(module->tmpBaslik["Invoices_Invoice_InvoiceInfo_InvoiceID"].AsString(), "ABC1");
    const QString line = "Invoices_Invoice_InvoiceLines_Line_";
    EXPECT_THAT(rowsOf(module->tmpDetay, {line + "Item_Name", line + "TaxTotal_TaxSubTotals_Percent2"}),
                ElementsAre("Kalem|1", "Kağıt|"));

    for (const char* garbage :
         {"", "<Invoices>", R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/hostname">]><a><b>&e;</b></a>)"}) {
        serve(garbage);
        EXPECT_NE(module->GeteDocument("u-1", file, now, now, nullptr), "");
    }

    ASSERT_EQ(module->LoadEkleBelge(file, nullptr), 0);
    EXPECT_THAT(rowsOf(module->qBaslik_, {"faturaNo", "paraBirimi"}), ElementsAre("ABC1|TRY"));
    EXPECT_EQ(module->qBaslik_.sum("odenecekTutar"), 118.5);
    EXPECT_THAT(rowsOf(module->qSatici_, {"unvan", "sahis", "saticiACTID"}), ElementsAre("Ayşe Yılmaz|1|62"));
    EXPECT_EQ(module->VergiTckCaption, "vergiTcKimlikNo");
    EXPECT_THAT(rowsOf(module->qDetay_, {"siraNo", "urunAdi", "miktar"}), ElementsAre("1|Kalem|1", "2|Kağıt|2.5"));
    EXPECT_THAT(rowsOf(module->qDetayVergi_, {"parent_id", "oran"}), ElementsAre("1|20", "1|1"));
    EXPECT_THAT(rowsOf(module->qNotlar_, {"Notlar"}), ElementsAre("Bir\nİki\n"));
    EXPECT_THAT(rowsOf(module->qIrsaliyeler_, {"ID"}), ElementsAre("IRS1"));

    writeFile(file, "<Invoices><Other/></Invoices>");
    EXPECT_EQ(module->LoadEkleBelge(file, nullptr), -2);
    EXPECT_EQ(module->LoadEkleBelge(file + ".none", nullptr), -1);
}

TEST_F(DtpLists, TheDispatchPacksOwnResultDecidesWhetherItsFileCame) {
    Result packResult = Result::Successful;
    server.on<despatches::GetDespatch>([&packResult](const auto&) {
        despatches::DespatchInfoResult listed;
        listed.ServiceResult = Result::Error;
        listed.ErrorCode = 7;
        listed.ServiceResultDescription = "Belge bulunamadı";
        listed.ReturnValue = "%PDF-1.4";
        return despatches::DespatchPackResult{.ServiceResult = packResult, .Despatches = {listed}};
    });
    const ProviderModule module = moduleFor(dteDespatch);
    const QString file = programFolder.filePath("irsaliye.pdf");
    ASSERT_EQ(module->GetPDF("u-9", file, "OUTGOING", dteDespatch), 0);
    EXPECT_EQ(readFile(file), "%PDF-1.4");

    packResult = Result::Error;
    expectMessage("İrsaliye Okunamadı : (7) Belge bulunamadı");
    EXPECT_EQ(module->GetPDF("u-9", programFolder.filePath("yok.pdf"), "OUTGOING", dteDespatch), -1);
    EXPECT_FALSE(fileExists(programFolder.filePath("yok.pdf")));
}

TEST_F(DtpLists, TheRegisterMarksFurtherMailboxesAndComesZippedForDispatches) {
    server.on<GetTaxIdListbyDate>([](const GetTaxIdListbyDate& request) {
        EXPECT_EQ(request.StartDate.date(), QDate(2013, 1, 1));
        return EInvoiceCustomerListResult{
            .CustomerInfoList = {customer("2", "b1"), customer("1", "a"), customer("3", "c", ""), customer("2", "b2")}};
    });
    const auto serve = [this](const QByteArray& zip) {
        server.on<despatches::GetEDespatchCustomerFullList>(
            [zip](auto) { return despatches::EDespatchCustomerFullListResult{.CompressedFile = zip}; });
    };
    const QByteArray users =
        "<R><UserFullList><EDespatchUser><vkntckn>2</vkntckn><alias>d</alias><type>Kamu</type>"
        "<registertime>2021-07-01T00:00:00+03:00</registertime></EDespatchUser></UserFullList></R>";
    serve(zipOf("EDespatchUsersFullList.xml", users));
    const ProviderModule module = moduleFor(dteInvoice);
    DataSet* list = module->GetKullaniciListesi({}, {}, true, {dteInvoice, dteDespatch});
    ASSERT_TRUE(list);
    EXPECT_THAT(
        rowsOf(*list, {"etiket", "rowno", "subeli", "kamuKurulusu", "iseDesPatch", "kayitZamani"}),
        ElementsAre("a|2|0|0|0|05.03.2019", "b1|1|0|0|0|05.03.2019", "b2|3|1|0|0|05.03.2019", "d|4|0|1|1|01.07.2021"));

    for (const QByteArray& zip : {zipOf("../EDespatchUsersFullList.xml", users), QByteArray("PK çöp"), QByteArray()}) {
        serve(zip);
        expectMessage("CheckCustomerTaxId : Zip");
        EXPECT_FALSE(module->GetKullaniciListesi({}, {}, true, {dteDespatch}));
    }
    EXPECT_THROW(readZipEntry(zipOf("a", QByteArray(200'000, 'x')), "a", 100'000), Error);
}

TEST_F(DtpLists, TheAccountCardTakesTheRegistrationThatTheUserConfirms) {
    TupQuery account("SELECT * FROM ACT WHERE ACTID = :ID", firm::Supplier);
    const QString title = account["ACTNAME"].AsString();
    TupLabel edit;
    const auto lookUp = [&](const QString& number) { registeredUserLookup->getGIBkayit(account, number, edit); };
    const QStringList registration{"ACTNAME", "EFATURA", "GIBETIKET", "EIRSGIBETIKET", "EIRSALIYEREGISTERDATE"};

    expectMessage("İlgili Cari e-Belge mükellefi değil!");
    lookUp("1111111111");
    expectMessage("Cari Bilgisi");
    lookUp(RegisteredTaxNo);
    EXPECT_FALSE(account["EFATURA"].AsBoolean());

    account.Edit();
    answer(Yes).to("e-İrsaliye Kayıt\t: 05.03.2019");
    lookUp(RegisteredTaxNo);
    EXPECT_THAT(rowsOf(account, registration),
                ElementsAre(title + "|1|" + Mailbox + '|' + Mailbox + "|2019-03-05 00:00:00.000"));

    listMailboxes({"urn:mail:merkez@alici.example", "urn:mail:sube@alici.example"});
    account.First();
    account.Edit();
    whenShown("AliasWindow", [](Screen window) {
        window.clickCell({}, 0, "Sec").clickCell({}, 1, "Sec").screenshot("registration_choice");
        window.click("Tamam");
    });
    answer(Yes).to("Cari bilgisi güncellensin mi ?");
    lookUp(RegisteredTaxNo);
    EXPECT_THAT(rowsOf(account, {"GIBETIKET", "EIRSGIBETIKET"}),
                ElementsAre(QString("urn:mail:sube@alici.example|") + Mailbox));
}

} // namespace
} // namespace kavrel
