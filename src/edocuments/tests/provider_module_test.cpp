#include "edocuments/incoming/dispatch_references.h"
#include "edocuments/incoming/document_viewer.h"
#include "edocuments/providers/provider_module.h"
#include "edocuments/rendering/pdf_window.h"
#include "edocuments/rendering/rendering.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/mail/smtp_server.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <zip.h>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// An integrator that has nothing of its own, and reads plain UBL.
struct PlainModule : TdataModuleDocument {
    int LoadEkleBelge(const QString& file, Component*) override { return UBLDocumentReader(file, dteInvoice); }
};

struct IncomingInvoiceDesk : Component, EDocumentDesk {
    IncomingInvoiceDesk() { deskDocuments = {dteInvoice, edocIn}; }
};

QStringList listed(const DataSet& table, const QStringList& fields) {
    QStringList rows;
    for (DataRow row : table.rows()) {
        QStringList values;
        for (const QString& field : fields)
            values << row[field].AsString();
        rows << values.join('|');
    }
    return rows;
}

class Providers : public EDocumentTest {
protected:
    /// What the base does alone, on an account at some integrator.
    static ProviderModule newModule() {
        addIntegrator("EDM");
        const ProviderRef provider = GetDefaultEProvider(dteInvoice);
        ProviderModule module = std::make_unique<PlainModule>();
        module->SetProviderAyarlar(provider, {});
        module->Provider = provider;
        return module;
    }
    static int sale() {
        return StoredDocument(101, {{"ACTID", firm::Customer}, {"DESCRIPTION", "Elden"}},
                              {{{"STOCKID", firm::Pen}, {"QUANTITY", 3}, {"PRICE", 10}, {"VAT", 20}},
                               {{"STOCKID", firm::Paper}, {"QUANTITY", 1.5}, {"PRICE", 40}, {"VAT", 10}}})
            .id();
    }
    static QString saved(const QByteArray& xml) {
        writeFile("gelen.xml", xml);
        return "gelen.xml";
    }
};

TEST_F(Providers, EachKindFindsItsOwnDefault) {
    addIntegrator("EDM");
    const int chosen = addIntegrator("DTP", {{"ISDEFAULT", true}});
    addIntegrator("ING", {{"ISDEFAULT", true}, {"COMPANYID", 99}});
    addIntegrator("DTP_eArsiv", {{"A_COUNTRY", "Türkiye"}, {"A_CITY", "Bursa"}, {"TCVKN", "1112223334"}});
    addIntegrator("DTP_eIrsaliye", {{"EFATURAREGISTERDATE", QDate(2020, 1, 1)}});

    const ProviderRef invoices = GetDefaultEProvider(dteInvoice);
    EXPECT_EQ(invoices->UNIID, chosen);
    EXPECT_EQ(invoices->Password + invoices->A_City + invoices->GetTCKVKN(), "gizliİstanbul" + OwnTaxNo);
    update("EINVENTEGRATOR", "1 = 1", {{"USERNAME", "yeni"}});
    EXPECT_EQ(ProviderList().GetByID(chosen), invoices);
    EXPECT_EQ(invoices->UserName, "yeni");

    EXPECT_EQ(GetDefaultEProvider(dteArchiveInvoice)->A_City, "Bursa");
    EXPECT_EQ(GetDefaultEProvider(dteDespatch), nullptr);
    EXPECT_EQ(GetDefaultEProvider(dteGrowers), nullptr);
    ProviderList().AddProviderFromDB2(CompanyId, dteDespatch, " ORDER BY ENTEGRATORCODE");
    EXPECT_EQ(ProviderList().Count(), 3);

    update("COMPANY", "1 = 1", {{"TAXNO", ""}});
    EXPECT_EQ(GetDefaultEProvider(dteArchiveInvoice)->TCK, "1112223334");
}

TEST_F(Providers, TheFactoryGoesByTheName) {
    const IncomingInvoiceDesk desk;
    const auto archive = std::make_shared<tEProvider>("EDM_eArsiv");
    eDocumentAuthorization(dteInvoice) = eDocumentAuthorization(dteArchiveInvoice) = "bilet";
    const ProviderModule module = CreateEProviderModule(archive, &desk);
    EXPECT_EQ(module->DocDirection, edocIn);
    EXPECT_EQ(module->ProviderEArsiv(), archive);
    EXPECT_EQ(eDocumentAuthorization(dteInvoice) + '|' + eDocumentAuthorization(dteArchiveInvoice), "bilet|");
    EXPECT_EQ(QString(module->Name), "dmEDM");
    EXPECT_THROW(module->UBLToXML("gelen.xml", "tablo.xml"), Error);

    EXPECT_THAT(module->eMsgAnalysis("... tekrar göndermeye çalıştınız", {{"U1", "N1"}}, false).toStdString(),
                HasSubstr("UUID=U1 ID=N1 için"));
    EXPECT_EQ(module->ReturnErrorCode, AlreadySentCode);

    EXPECT_THAT([] { CreateEProviderModule(std::make_shared<tEProvider>("FIT")); },
                ThrowsMessage<Error>(HasSubstr("eFatura (FIT) Dağıtım modülü yüklenemedi!")));
    EXPECT_THAT([] { CreateEProviderModule(nullptr); }, ThrowsMessage<Error>(HasSubstr("eFatura () ")));
}

TEST_F(Providers, Packages) {
    const ProviderModule module = newModule();
    const int id = sale();
    EXPECT_EQ(module->SendeDocumentData(id, {}, {}, "", dteInvoice, false), "");
    EXPECT_EQ(module->SendeDocumentData(id, {}, {}, "TEMELFATURA", dteInvoice, false), "ok");
    EXPECT_EQ(module->AliciVKN, "1234567890");
    EXPECT_THAT([&] { module->MakeDocumentUBL(id, "YOK", false, {}, dteInvoice); },
                ThrowsMessage<Error>(HasSubstr("Senaryo")));

    const QByteArray zip = module->GenerateEfaturaZIP_Data(id, "TEMELFATURA", false, "U1", dteInvoice);
    EXPECT_EQ(module->HashMD5, QCryptographicHash::hash(zip, QCryptographicHash::Md5).toHex());
    zip_t* archive = zip_open(eDocumentPath("eFatura/DataOut", "U1.zip").toUtf8(), ZIP_CHECKCONS, nullptr);
    ASSERT_NE(archive, nullptr);
    zip_stat_t entry;
    zip_stat_index(archive, 0, 0, &entry);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(entry.name, "U1.xml");
    EXPECT_EQ(entry.size, readFile(eDocumentPath("eFatura/XmlOut", "U1.xml")).size());
    zip_discard(archive);

    const QByteArray decoded = QByteArray::fromBase64(module->GenerateEfaturaBase64_Data(id, "TEMELFATURA").toLatin1());
    EXPECT_TRUE(decoded.startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_EQ(decoded, readFile(module->eDocumentXmlFile));

    EXPECT_EQ(module->GenerateEDocumentByte_Data(id, "EARSIVFATURA", dteArchiveInvoice, true, {}), "");
    const QString offline = eDocumentPath("eFatura/XmlOut/e-Arsiv FaturaOffLine", module->UID + ".xml");
    ASSERT_EQ(RenderEDocumentPdf(offline, {}), "");
    whenShown("TfrmShowPDF", [](Screen window) {
        EXPECT_TRUE(window.form().get<Control>("lbGosterge").Visible);
        window.screenshot("pdf_window");
        window.click("BTNKapat");
    });
    module->ShowPdf(folderOf(offline) + module->UID + ".pdf", id, dteArchiveInvoice);

    EXPECT_EQ(folderOf(eDocumentPath("eFatura/XmlOut", "../../x.xml")), eDocumentPath("eFatura/XmlOut"));
}

TEST_F(Providers, AnAnswerIsWrittenToItsDocumentOnly) {
    const ProviderModule module = newModule();
    update("INVOICE", QString("RECEIPTID = %1").arg(sale()), {{"EINVGUID", "U1"}});
    sale();
    module->UpdateDocumentStatus("U1", "RED", "RED:o'lmaz", dteInvoice);
    module->UpdateDocumentStatus("", "KABUL", "", dteInvoice);
    EXPECT_THAT(rows("SELECT EINVSTATUS, EINVSTATUSDESC FROM INVOICE ORDER BY RECEIPTID"),
                ElementsAre("RED|RED:o'lmaz", "|"));
}

TEST_F(Providers, AWrittenInvoiceIsReadBackAndShown) {
    struct Viewer : EDocumentViewer {
        int show(const Request& request) override { return request.tables.qDetay_.RecordCount(); }
    };
    const ProviderModule module = newModule();
    update("ACT", "ACTNO = '320.001'", {{"TAXNO", OwnTaxNo}});
    {
        const auto shown = eDocumentViewer.connectFor<Viewer>();
        EXPECT_EQ(module->LoadDocumentFromFile("yok.xml", {}, nullptr), -1);
        EXPECT_EQ(module->LoadDocumentFromFile(
                      saved(module->MakeDocumentUBL(sale(), "TEMELFATURA", false, "U1", dteInvoice)), {}, nullptr),
                  2);
    }

    EXPECT_THAT(listed(module->qBaslik_, {"faturaId", "faturaTipi", "paraBirimi", "odenecekTutar"}),
                ElementsAre("U1|SATIS|TRY|102"));
    EXPECT_THAT(listed(module->qSatici_, {"vergiNo", "sehir", "saticiACTID"}), ElementsAre(OwnTaxNo + "|İstanbul|63"));
    EXPECT_THAT(listed(module->qAlici_, {"vergiNo"}), ElementsAre("1234567890"));
    EXPECT_THAT(listed(module->qDetay_, {"siraNo", "saticiUrunKodu", "miktar", "birimKodu", "birimFiyat"}),
                ElementsAre("1|KALEM|3|C62|10", "2|KAGIT|1.5|KGM|40"));
    EXPECT_THAT(listed(module->qDetayVergi_, {"parent_id", "oran"}), ElementsAre("1|20", "2|10"));
    EXPECT_THAT(listed(module->qBaslikVergi_, {"matrah", "vergiTutari"}), ElementsAre("60|6", "30|6"));
    EXPECT_TRUE(module->qNotlar_["Notlar"].AsString().contains("Elden\n"));
}

TEST_F(Providers, ASparseDocumentOfAPerson) {
    const ProviderModule module = newModule();
    update("ACT", "ACTNO = '320.001'", {{"TCNO", "10000000146"}});
    const QByteArray xml = R"(<DespatchAdvice>
        <OrderReference><ID>S1</ID><IssueDate>03/02/2026</IssueDate></OrderReference>
        <OrderReference><ID>S2</ID><IssueDate>2026-02-04</IssueDate></OrderReference>
        <DespatchSupplierParty><Party>
          <PartyIdentification><ID schemeID="TICARETSICILNO">55</ID></PartyIdentification>
          <PartyIdentification><ID schemeID="TCKN">10000000146</ID></PartyIdentification>
          <Person><FirstName>Ali</FirstName><FamilyName>Er</FamilyName></Person>
        </Party></DespatchSupplierParty>
        <DespatchLine><DeliveredQuantity>1.250</DeliveredQuantity></DespatchLine><DespatchLine/></DespatchAdvice>)";
    ASSERT_EQ(module->UBLDocumentReader(saved(xml), dteDespatch), 0);
    EXPECT_THAT(listed(module->qSatici_, {"vergiNo", "unvan", "sahis", "saticiACTID"}),
                ElementsAre("10000000146|Ali Er|True|63"));
    EXPECT_THAT(listed(module->qDetay_, {"miktar"}), ElementsAre("1.25", "1"));
    EXPECT_THAT(listed(module->qSiparisler_, {"ID", "ISSUEDATE"}), ElementsAre("S1|03.02.2026", "S2|04.02.2026"));

    // No number is not the number of the accounts that have none.
    update("ACT", "1 = 1", {{"TCNO", ""}});
    ASSERT_EQ(module->UBLDocumentReader(saved("<Invoice/>"), dteInvoice), 0);
    EXPECT_EQ(module->SaticiACTID, NoSenderAccount);
    EXPECT_EQ(findSenderAccount("", "cem kağıtçılık"), firm::Supplier);
    update("ACT", "1 = 1", {{"STATUS", 3}});
    EXPECT_EQ(findSenderAccount("1234567890", ""), ClosedSenderAccount);

    EXPECT_EQ(module->UBLDocumentReader(saved(""), dteInvoice), -2);
    EXPECT_THROW(module->UBLDocumentReader(saved(QByteArray(xml).replace("1.250", "çok")), dteDespatch), Error);
    EXPECT_THROW(module->UBLDocumentReader(saved("<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>"),
                                           dteInvoice),
                 Error);
}

TEST_F(Providers, AReturnShowsTheInvoiceItGivesBackAndAnInvoiceItsGoodsReceipts) {
    const ProviderModule module = newModule();
    update("ACT", "ACTNO = '320.001'", {{"TAXNO", "4567890123"}});
    const QByteArray xml = R"(<Invoice><ID>ABC2026000000012</ID><InvoiceTypeCode>IADE</InvoiceTypeCode>
        <BillingReference><InvoiceDocumentReference><ID>KVR2026000000004</ID><IssueDate>2026-02-01</IssueDate>
        </InvoiceDocumentReference></BillingReference>
        <ReceiptDocumentReference><ID>MK-7</ID><IssueDate>2026-02-03</IssueDate></ReceiptDocumentReference>
        <AccountingSupplierParty><Party><PartyIdentification><ID schemeID="VKN">4567890123</ID></PartyIdentification>
            <PartyName><Name>Cem Kağıtçılık</Name></PartyName></Party></AccountingSupplierParty></Invoice>)";
    ASSERT_EQ(module->UBLDocumentReader(saved(xml), dteInvoice), 0);
    EXPECT_THAT(listed(module->qIadeFatura_, {"ID", "ISSUEDATE"}), ElementsAre("KVR2026000000004|01.02.2026"));
    EXPECT_THAT(listed(module->qMalKabul_, {"ID", "ISSUEDATE"}), ElementsAre("MK-7|03.02.2026"));

    whenShown("TfrmEBelgeGoster", [](Screen viewer) {
        viewer.click("tsIadeFatura");
        EXPECT_THAT(viewer.rows("gridIadeFatura"), ElementsAre("KVR2026000000004|01.02.2026"));
        viewer.screenshot("incoming_returned_invoice");
        viewer.click("tsMalKabul");
        EXPECT_THAT(viewer.rows("gridMalKabul"), ElementsAre("MK-7|03.02.2026"));
        viewer.screenshot("incoming_goods_receipts");
        viewer.click("BitBtnKapat");
    });
    eDocumentViewer->show({*module, "U9", {}, DeskDocuments{dteInvoice, edocIn}});
    // A dispatch names no goods receipts, and gives back a dispatch.
    whenShown("TfrmEBelgeGoster", [](Screen viewer) {
        EXPECT_FALSE(viewer.control("tsMalKabul").Visible());
        EXPECT_EQ(viewer.text("tsIadeFatura"), "İadeye Konu Olan İrsaliye");
        viewer.click("BitBtnKapat");
    });
    eDocumentViewer->show({*module, "U9", {}, DeskDocuments{dteDespatch, edocIn}});
}

TEST_F(Providers, AnAttachmentIsFiledOnce) {
    insert("DOCUMENTS",
           {{"COMPANYID", 99}, {"ROOT", "VE_INVOICE"}, {"ROOTID", 3}, {"DESCRIPTION", "U1"}, {"DOCUMENTPATH", "x"}});
    const QString filed = "SELECT COMPANYID, ROOTID, DOCUMENTPATH FROM DOCUMENTS ORDER BY COMPANYID";
    SaveDocumentAttachment("U2", " ", "VE_INVOICE", 5);
    SaveDocumentAttachment("U1", "a.pdf", "VE_INVOICE", 5);
    SaveDocumentAttachment("U1", "b.pdf", "VE_INVOICE", 6);
    EXPECT_THAT(rows(filed), ElementsAre("11|6|b.pdf", "99|3|x"));
    SaveDocumentAttachment("U1", "b.pdf", "VE_INVOICE", 6, true);
    EXPECT_THAT(rows(filed), ElementsAre("99|3|x"));
}

TEST(Aliases, AChoiceTakesBackThoseThatItReplaces) {
    TdataModuleDocument module;
    DataSet& aliases = module.tmpGIBAdresList;
    for (const bool despatch : {false, false, true})
        aliases.append({{"iseDesPatch", despatch}, {"Sec", false}});
    const auto choose = [&](int row) {
        aliases.moveTo(row);
        change(aliases, {{"Sec", true}});
        return listed(aliases, {"Sec"}).join(' ');
    };
    EXPECT_EQ(choose(0), "True False False");
    EXPECT_EQ(choose(2), "False False True");
    EXPECT_EQ(choose(0), "True False True");
    EXPECT_EQ(choose(1), "False True True");
}

TEST(DispatchReferences, AShortRecordRepeatsTheOneBefore) {
    const TIrsRecList list = ParseIrsRecList("A:1;B:2:2,5:7:IRS7;C:3");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].fReceiptID, -1);
    EXPECT_EQ(std::tie(list[2].fQuantity, list[2].fReceiptID, list[2].fReceiptNo), std::tuple(2.5, 7, "IRS7"));
    EXPECT_EQ(list.IndexOf("B"), list.IndexOf(2));
    EXPECT_TRUE(ParseIrsRecList(" ").empty());
    EXPECT_THROW(ParseIrsRecList("A:x"), Error);
}

TEST_F(Providers, AShownDocumentGoesByMailAsItsNumberedPdf) {
    const int id = sale();
    const QString receiptNo = GetDataAsString("SELECT RECEIPTNO FROM INVOICE WHERE RECEIPTID = :ID", {id});
    db().execute("UPDATE ACT SET EMAIL = 'muhasebe@alici.test' WHERE ACTID = :ACTID", firm::Customer);
    const SmtpServer server;
    useMailServer(server.address());
    storeMailAccount("Ofis", "ofis@firma.test", SmtpServer::password);
    const QTemporaryDir folder;
    const QString file = folder.filePath("belge.pdf");
    {
        QPdfWriter pdf(file);
        QPainter painter(&pdf);
        painter.drawText(100, 100, "Fatura");
    }

    whenShown("TfrmShowPDF", [](Screen window) { window.click("SendMail").click("BTNKapat"); });
    whenShown("TfrmSendMail", [](Screen form) {
        EXPECT_THAT(form.rows("grdCariEposta", {"EPOSTA"}), testing::Contains("muhasebe@alici.test"));
        form.click("btnTumunuSec").click("Gönder");
    });
    answer(Yes).to("gönderilsin mi");
    expectMessage("Epostanız gönderildi.");
    ShowPdfForm(file, id, dteInvoice);

    ASSERT_EQ(server.deliveries().size(), 1);
    EXPECT_THAT(server.deliveries()[0].to, testing::Contains("muhasebe@alici.test"));
    EXPECT_TRUE(server.deliveries()[0].text.contains(("Fatura-" + receiptNo + ".pdf").toUtf8().toPercentEncoding()));
    EXPECT_TRUE(fileExists(file));
}

} // namespace
} // namespace kavrel
