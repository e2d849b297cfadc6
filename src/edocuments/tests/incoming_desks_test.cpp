#include "core/messages/dialogs.h"
#include "edocuments/desks/incoming_states.h"
#include "edocuments/purchases/purchase_from_edocument.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/tests/dtp_service.h"
#include "platform/os/files.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/database/document_seeding.h"

#include <QFile>

namespace kavrel {
namespace {

using namespace dtp;
using namespace dtp::invoices;
using testing::ElementsAre;

constexpr auto Recorded = "11111111-2222-3333-4444-555555555555", Waiting = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee",
               EnteredByHand = "99999999-8888-7777-6666-555555555555";

class IncomingDesks : public DtpTest {
protected:
    IncomingDesks() {
        const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
        server.on<GetIncomingInvoicesByIssueDate>([yesterday](const GetIncomingInvoicesByIssueDate& request) {
            EXPECT_LE(request.StartDate, request.EndDate);
            const auto invoice = [&](const QString& uuid, const QString& number, int status) {
                return InvoiceInfoResult{.UUID = uuid,
                                         .InvoiceId = number,
                                         .StatusCode = status,
                                         .Invoicetypecode = "SATIS",
                                         .Sendertaxid = "3456789012",
                                         .Payableamount = "1200.75",
                                         .Issuedate = yesterday};
            };
            return InvoicePackResult{.Invoices = {invoice(Recorded, "ABC2026000000001", 1300),
                                                  invoice(Waiting, "ABC2026000000002", 25),
                                                  invoice(EnteredByHand, "ABC2026000000003", 25)}};
        });
        insert("INVOICE", {{"RECEIPTID", 7}, {"TRANSTYPE", 201}, {"EINVGUID", QString(Recorded).toUpper()}});
        // Entered by hand: the number and the sender match, the UUID is missing.
        insert("INVOICE",
               {{"RECEIPTID", 8}, {"TRANSTYPE", 201}, {"DOCUMENTNO", "ABC2026000000003"}, {"TAXNO", "3456 789012"}});
    }

    ~IncomingDesks() override {
        seedDocuments([] { db().execute("DELETE FROM INVOICE WHERE RECEIPTID IN (7, 8)"); });
    }

    /// The integrator lists one document and hands it over in a form of its own, with its PDF.
    void serveDocument(const QString& uuid) {
        const QByteArray xml = QString(R"(<Invoices><Invoice>
            <InvoiceInfo><UUID>%1</UUID><InvoiceID>ABC2026000000009</InvoiceID><IssueDate>%2</IssueDate>
                <InvoiceTypeCode>SATIS</InvoiceTypeCode><Currency><Value>TRY</Value></Currency>
                <PayableAmount><Amount>36.00</Amount></PayableAmount></InvoiceInfo>
            <SenderInfo><Identifications><Identification><Attribute>VKN</Attribute><Value>3456789012</Value>
                </Identification></Identifications><Name>Cem Kağıtçılık</Name></SenderInfo>
            <InvoiceLines>
                <Line><ID>1</ID><InvoicedQuantity><Quantity>3</Quantity><UnitCode>C62</UnitCode></InvoicedQuantity>
                    <Item><Name>Kalem</Name></Item><Price><Amount>10</Amount></Price></Line>
            </InvoiceLines></Invoice></Invoices>)")
                                   .arg(uuid, thisYear(3, 5).toString("yyyy-MM-dd"))
                                   .toUtf8();
        server.on<GetIncomingInvoicesByIssueDate>([uuid](auto) {
            return InvoicePackResult{.Invoices = {{.UUID = uuid,
                                                   .InvoiceId = "KVR2026000000009",
                                                   .StatusCode = 25,
                                                   .Invoicetypecode = "SATIS",
                                                   .Issuedate = QDateTime::currentDateTime()}}};
        });
        server.on<GetInvoiceXML>([xml](auto) { return InvoiceInfoResult{.ReturnValue = xml}; });
        // The seller's pens were matched with the stock card before.
        insert("EINVMATCINGTRANS",
               {{"ACTID", firm::Supplier}, {"ACTIONCODE", "STOCK"}, {"STOCKID", firm::Pen}, {"PRODUCTNAME", "Kalem"}});
        const QByteArray pdf = htmlToPdf("<h1>Gelen Fatura</h1>");
        server.on<GetInvoicePDF>([pdf](auto) { return InvoiceInfoResult{.ReturnValue = pdf}; });
    }

    /// The integrator lists one dispatch of the supplier's, sent today and awaiting an answer.
    void listDispatch(const QString& uuid, const QString& number) {
        server.on<despatches::GetAvailableDespatchesByDate>([uuid, number](auto) {
            return despatches::DespatchPackResult{.Despatches = {{.UUID = uuid,
                                                                  .DespatchId = number,
                                                                  .StatusCode = 25,
                                                                  .Despatchadvicetypecode = "SEVK",
                                                                  .Sendertaxid = "3456789012",
                                                                  .Issuedate = QDateTime::currentDateTime()}}};
        });
    }

    QString listFile() const {
        const QStringList files = QDir(programFolder.path() + "/eFatura/Sorgula").entryList({"*_GelenBelgeler_*"});
        return files.isEmpty() ? QString() : files.first();
    }
};

TEST_F(IncomingDesks, TheIntegratorsListIsShownKeptAndFlaggedAsEntered) {
    Screen desk = open("TfrmEFaturaGelen");
    EXPECT_EQ(desk.form().Caption(), "Entegratördeki İki Tarih Arası Gelen Faturalar");
    EXPECT_EQ(desk.text("grpTarih"), "eFatura Gönderi Tarihi");
    desk.click("btneBelgeGelen");
    // What the books hold already is left out until asked for.
    EXPECT_THAT(desk.rows("dbgSorgula1", {"UUID", "KAYITLI"}),
                ElementsAre(QString(Waiting) + "|Hayır", QString(EnteredByHand) + "|Hayır"));
    EXPECT_EQ(desk.grid("dbgSorgula1").cell(0, desk.grid("dbgSorgula1").column("StatusCode")).text,
              "(25) ONAY BEKLİYOR");
    EXPECT_FALSE(listFile().isEmpty());
    desk.screenshot("incoming_invoice_desk");

    desk.click("cbDorv");
    EXPECT_THAT(desk.rows("dbgSorgula1", {"UUID", "ROOTID"}), ElementsAre(QString(Recorded) + "|7"));
    desk.click("cbDorv");

    // The one entered by hand takes its UUID and counts as entered from now on, also in the kept list.
    desk.grid("dbgSorgula1").focusRecord(desk.grid("dbgSorgula1").records().back());
    desk.click("btnBelgeKabul");
    EXPECT_THAT(rows("SELECT EINVGUID FROM INVOICE WHERE RECEIPTID = 8"), ElementsAre(EnteredByHand));
    EXPECT_THAT(desk.rows("dbgSorgula1", {"UUID"}), ElementsAre(Waiting));
    desk.close();

    Screen again = open("TfrmEFaturaGelen");
    answerMenu("Son Listeyi yükle");
    again.click("btnListe");
    EXPECT_THAT(again.rows("dbgSorgula1", {"UUID"}), ElementsAre(Waiting));
    EXPECT_THAT(again.text("lbBelgeGosterge").toStdString(), testing::HasSubstr("İşlem tamamlandı!"));
    EXPECT_EQ(callsOf("GetIncomingInvoicesByIssueDate"), 1);
}

TEST_F(IncomingDesks, ADocumentWhoseUuidIsNoneIsNotRead) {
    server.on<GetIncomingInvoicesByIssueDate>([](auto) {
        return InvoicePackResult{
            .Invoices = {{.UUID = "../../../Kavrel", .StatusCode = 25, .Issuedate = QDateTime::currentDateTime()}}};
    });
    Screen desk = open("TfrmEFaturaGelen");
    desk.click("btneBelgeGelen");
    ASSERT_EQ(desk.rows("dbgSorgula1").size(), 1);
    expectMessage("UUID'si geçersiz");
    desk.click("btnBelgeOku");
    EXPECT_EQ(callsOf("GetInvoiceXML"), 0);
}

TEST_F(IncomingDesks, ARangeOfMoreThanNinetyDaysIsRefusedByDtp) {
    Screen desk = open("TfrmEFaturaGelen");
    desk.fill("edtBASTARIH", QDate::currentDate().addDays(-91).toString("dd.MM.yyyy"));
    expectMessage("Maksimum 90 güne kadar sorgulama yapılabilmektedir.");
    desk.click("btneBelgeGelen");
    EXPECT_EQ(callsOf("GetIncomingInvoicesByIssueDate"), 0);
}

TEST_F(IncomingDesks, ADocumentIsReadShownAndRejectedWithItsReason) {
    const QString uuid = "cccccccc-1111-2222-3333-444444444444";
    serveDocument(uuid);
    server.on<RejectInvoice>([](auto) { return ResponseResult{.AcceptOrRejectInvoice = true}; });

    Screen desk = open("TfrmEFaturaGelen");
    desk.click("btneBelgeGelen");
    ASSERT_EQ(desk.rows("dbgSorgula1").size(), 1);
    whenShown("TfrmEBelgeGoster", [&](Screen viewer) {
        EXPECT_EQ(viewer.text("edtfaturaId"), uuid);
        EXPECT_EQ(viewer.rows("gridDetay", {"urunAdi", "miktar"}).size(), 1);
        viewer.screenshot("incoming_document_viewer");
        viewer.click("tsPDF");
        viewer.screenshot("incoming_document_pdf");
        viewer.click("BitBtnReddet");
    });
    whenShown("TfrmRedSebep", [](Screen reason) {
        const auto label = [&] { return reason.form().get<CustomEdit>("EditAciklama").Caption(); };
        EXPECT_EQ(label(), "Açıklama");
        // What the radio buttons store: 1 returns the document, 0 rejects it.
        DataSet& choice = *reason.form().find<DataSet>("tmpSebep");
        choice["SECIM"] = 1;
        EXPECT_EQ(label(), "İade Nedenini yazınız");
        choice["SECIM"] = 0;
        EXPECT_EQ(label(), "Reddetme Nedenini yazınız");
        reason.fill("EditAciklama", "Fiyat yanlış");
        reason.click("btnOk");
    });
    expectMessage("Başarı İle Red Edildi");
    desk.click("btnBelgeOku");
    EXPECT_TRUE(QFile::exists(programFolder.path() + "/eFatura/XmlIn/" + uuid + ".xml"));
    ASSERT_EQ(callsOf("RejectInvoice"), 1);
    EXPECT_THAT(server.requests("RejectInvoice").at(0).body.toStdString(), testing::HasSubstr("Fiyat yanlış"));
}

TEST_F(IncomingDesks, AnAcceptedInvoiceIsAnsweredAndCalledAcceptedOnlyWhenTheIntegratorTookTheAnswer) {
    const QString uuid = "dddddddd-1111-2222-3333-444444444444";
    serveDocument(uuid);
    db().execute("UPDATE ACT SET TAXNO = '3456789012' WHERE ACTID = :ID", firm::Supplier);
    bool taken = false;
    server.on<AcceptInvoice>([&taken](auto) {
        return taken ? ResponseResult{.AcceptOrRejectInvoice = true}
                     : ResponseResult{.ServiceResult = Result::Error,
                                      .ServiceResultDescription = "Belge zaten yanıtlanmış",
                                      .ErrorCode = 12};
    });
    Screen desk = open("TfrmEFaturaGelen");
    desk.click("btneBelgeGelen");
    // An acceptance cannot be taken back: an invoice that the user leaves unsaved is not answered.
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        viewer.click("actFaturaKabulEt");
        whenShown("TfrmFaturalar", [this](Screen invoice) {
            answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
            invoice.close();
        });
    });
    desk.click("btnBelgeOku");
    EXPECT_EQ(callsOf("AcceptInvoice"), 0);

    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        viewer.click("actFaturaKabulEt");
        whenShown("TfrmFaturalar", [](Screen invoice) { invoice.click("BTNKaydet"); });
    });
    expectMessage("(12) Belge zaten yanıtlanmış");
    desk.click("btnBelgeOku");
    EXPECT_FALSE(messages().join('\n').contains("GIB tarafında Kabul Edildi"));

    // The invoice on record, listed with the entered ones, is answered when it is viewed again.
    taken = true;
    desk.click("cbDorv");
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        viewer.click("actFaturaKabulEt");
        expectMessage("Fiş Ref İle Sisteme Kayıtlıdır.");
        expectMessage("EFatura oluşturulmuş,  düzenleme işlemini yapamazsınız!");
        whenShown("TfrmFaturalar", [](Screen invoice) { invoice.close(); });
    });
    expectMessage("Fatura Başarı İle Kabul Edildi");
    expectMessage(uuid + "\nfatura GIB tarafında Kabul Edildi.");
    desk.click("btnBelgeOku");
    EXPECT_EQ(callsOf("AcceptInvoice"), 2);
}

TEST_F(IncomingDesks, AnAcceptedInvoiceIsEnteredAsAPurchaseInvoiceWithItsPdfAndIsLaterOpenedForEditing) {
    const QString uuid = "eeeeeeee-1111-2222-3333-444444444444";
    serveDocument(uuid);
    db().execute("UPDATE ACT SET TAXNO = '3456789012' WHERE ACTID = :ID", firm::Supplier);
    server.on<AcceptInvoice>([](auto) { return ResponseResult{.AcceptOrRejectInvoice = true}; });
    const double pensBefore =
        db().scalar("SELECT ISNULL(QREM, 0) FROM STOCK WHERE STOCKID = :ID", firm::Pen).toDouble();
    const double supplierBefore = balanceOf("320.001"), ledgerBefore = ledgerBalanceOf("320.001");
    setDocumentType(201, {{"AUTOACC", true}});
    whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });

    Screen desk = open("TfrmEFaturaGelen");
    desk.click("btneBelgeGelen");
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        EXPECT_THAT(viewer.rows("gridDetay", {"CARDNAME"}), ElementsAre("Kurşun Kalem"));
        viewer.click("actFaturaKabulEt");
        whenShown("TfrmFaturalar", [](Screen invoice) {
            EXPECT_EQ(invoice.text("DOCUMENTNO"), "ABC2026000000009");
            EXPECT_THAT(invoice.rows("DBGDetailBand", {"CARDNO", "QUANTITY", "CURRPRICE"}),
                        ElementsAre("KALEM|3|10,00"));
            invoice.screenshot("purchase_invoice_from_incoming");
            EXPECT_TRUE(invoice.form().Hint->endsWith(".pdf", Qt::CaseInsensitive));
            EXPECT_TRUE(QFile::exists(invoice.form().Hint()));
            invoice.click("BTNKaydet");
        });
    });
    expectMessage("Fatura Başarı İle Kabul Edildi");
    expectMessage(uuid + "\nfatura GIB tarafında Kabul Edildi.");
    desk.click("btnBelgeOku");

    const TupQuery invoice("SELECT RECEIPTID, ACTID, TRANSTYPE FROM INVOICE WHERE EINVGUID = :UUID", uuid);
    ASSERT_EQ(invoice.RecordCount(), 1);
    const int id = invoice["RECEIPTID"].AsInteger();
    EXPECT_EQ(invoice["ACTID"].AsInteger(), firm::Supplier);
    EXPECT_EQ(invoice["TRANSTYPE"].AsInteger(), 201);
    EXPECT_EQ(db().scalar("SELECT ISNULL(QREM, 0) FROM STOCK WHERE STOCKID = :ID", firm::Pen).toDouble(),
              pensBefore + 3);
    EXPECT_THAT(rows("SELECT ROOT, ROOTID FROM DOCUMENTS WHERE DESCRIPTION = :UUID", {uuid}),
                ElementsAre("VE_INVOICE|" + QString::number(id)));
    // The seller is owed what the e-invoice asks, in its account and in the ledger.
    EXPECT_THAT(rows("SELECT TOTAL FROM INVOICE WHERE RECEIPTID = :ID", {id}), ElementsAre("36.00"));
    EXPECT_DOUBLE_EQ(balanceOf("320.001") - supplierBefore, -36);
    EXPECT_DOUBLE_EQ(ledgerBalanceOf("320.001") - ledgerBefore, -36);
    EXPECT_THAT(voucherOf(201, id), testing::UnorderedElementsAre("153.001 B 30", "191.020 B 6", "320.001 A 36"));
    // The same document again opens the invoice on record instead of a second one; the lock of e-invoices keeps it
    // from being changed by a user without the right to.
    desk.click("cbDorv");
    EXPECT_THAT(desk.rows("dbgSorgula1", {"KAYITLI", "ROOTID"}), ElementsAre("Evet|" + QString::number(id)));
    whenShown("TfrmEBelgeGoster", [this, id](Screen viewer) {
        viewer.click("actFaturaKabulEt");
        expectMessage(QString::number(id) + " Fiş Ref İle Sisteme Kayıtlıdır. \rFatura Düzenleme Modunda Açılıyor.");
        expectMessage("EFatura oluşturulmuş,  düzenleme işlemini yapamazsınız!");
        whenShown("TfrmFaturalar", [](Screen invoice) {
            EXPECT_EQ(invoice.text("DOCUMENTNO"), "ABC2026000000009");
            invoice.close();
        });
    });
    expectMessage("Fatura Başarı İle Kabul Edildi");
    expectMessage(uuid + "\nfatura GIB tarafında Kabul Edildi.");
    desk.click("btnBelgeOku");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM INVOICE WHERE EINVGUID = :UUID", uuid).toInt(), 1);
}

TEST_F(IncomingDesks, AnInvoiceWhoseSaveFailsHalfwayLeavesNothingInTheBooks) {
    const QString uuid = "eeeeeeee-5555-6666-7777-888888888888";
    serveDocument(uuid);
    db().execute("UPDATE ACT SET TAXNO = '3456789012' WHERE ACTID = :ID", firm::Supplier);
    server.on<AcceptInvoice>([](auto) { return ResponseResult{.AcceptOrRejectInvoice = true}; });
    // The account's movement is written after the invoice, its lines and its stock.
    db().execute("CREATE TRIGGER REFUSE ON ACTTRANS AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    const int invoices = count("INVOICE"), stockRows = count("STOCKTRANS");

    Screen desk = open("TfrmEFaturaGelen");
    desk.click("btneBelgeGelen");
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        viewer.click("actFaturaKabulEt");
        whenShown("TfrmFaturalar", [this](Screen invoice) {
            expectMessage("Entegrasyonda Oluşan Uyarı");
            expectMessage("İşlem Sırasında Hata");
            invoice.click("BTNKaydet");
            answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
            invoice.close();
        });
    });
    // Nothing is in the books, so nothing is accepted.
    desk.click("btnBelgeOku");
    EXPECT_EQ(callsOf("AcceptInvoice"), 0);

    EXPECT_EQ(count("INVOICE"), invoices);
    EXPECT_EQ(count("STOCKTRANS"), stockRows);
    EXPECT_EQ(count("ACTTRANS"), 0);
    EXPECT_EQ(count("DOCUMENTS", "DESCRIPTION = '" + uuid + "'"), 0);
    EXPECT_THAT(desk.rows("dbgSorgula1", {"UUID", "KAYITLI"}), ElementsAre(uuid + "|Hayır"));
}

TEST_F(IncomingDesks, APurchaseLineWhoseUnitTheCompanyLacksSaysWhatIsMissing) {
    serveDocument("eeeeeeee-9999-2222-3333-444444444444");
    db().execute("UPDATE ACT SET TAXNO = '3456789012' WHERE ACTID = :ID", firm::Supplier);
    db().execute("UPDATE STOCKUNIT SET UNITCODE = 'XYZ' WHERE UNITCODE = 'C62'");
    Screen desk = open("TfrmEFaturaGelen");
    desk.click("btneBelgeGelen");
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        viewer.click("actFaturaKabulEt");
        whenShown("TfrmFaturalar", [this](Screen invoice) {
            answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
            invoice.close();
        });
    });
    expectMessage("Satırın birimi yok: stoğun ana birimi tanımlanmamış ya da faturadaki birim stok birimleri arasında "
                  "bulunamadı.");
    desk.click("btnBelgeOku");
    EXPECT_FALSE(messages().join('\n').contains("eArşiv veya eFatura kesilecekse"));
}

TEST_F(IncomingDesks, AnAcceptedDispatchIsEnteredAsAPurchaseDispatchAndKeepsItsPdfAsADispatchsDocument) {
    const QString uuid = "ffffffff-1111-2222-3333-444444444444";
    db().execute("UPDATE ACT SET TAXNO = '3456789012' WHERE ACTID = :ID", firm::Supplier);
    insert("EINVMATCINGTRANS",
           {{"ACTID", firm::Supplier}, {"ACTIONCODE", "STOCK"}, {"STOCKID", firm::Pen}, {"PRODUCTNAME", "Kalem"}});
    const QByteArray xml = QString(R"(<Despatches><DespatchAdvice>
        <DespatchInfo><UUID>%1</UUID><DespatchID>IRS2026000000005</DespatchID><IssueDate>%2</IssueDate>
            <DespatchAdviceTypeCode>SEVK</DespatchAdviceTypeCode></DespatchInfo>
        <SenderInfo><Identifications><Identification><Attribute>VKN</Attribute><Value>3456789012</Value>
            </Identification></Identifications><Name>Cem Kağıtçılık</Name></SenderInfo>
        <DespatchLines><Line><ID>1</ID><DeliveredQuantity><Quantity>4</Quantity><UnitCode>C62</UnitCode>
            </DeliveredQuantity><Item><Name>Kalem</Name></Item></Line></DespatchLines>
        </DespatchAdvice></Despatches>)")
                               .arg(uuid, thisYear(3, 5).toString("yyyy-MM-dd"))
                               .toUtf8();
    const QByteArray pdf = htmlToPdf("<h1>Gelen İrsaliye</h1>");
    listDispatch(uuid, "IRS2026000000005");
    server.on<despatches::GetDespatch>([xml, pdf](const auto& request) {
        return despatches::DespatchPackResult{.Despatches = {{.ReturnValue = request.FileType == "PDF" ? pdf : xml}}};
    });

    Screen desk = open("TfrmEIrsaliyeGelen");
    desk.click("btneBelgeGelen");
    ASSERT_EQ(desk.rows("dbgSorgula1").size(), 1);
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        whenShown("TfrmFISPARAMIKTARCLASS", [](Screen dispatch) {
            EXPECT_EQ(dispatch.text("DOCUMENTNO"), "IRS2026000000005");
            EXPECT_THAT(dispatch.rows("DBGDetailBand", {"CARDNO", "QUANTITY"}), ElementsAre("KALEM|4"));
            dispatch.click("BTNKaydet");
        });
        viewer.click("actFaturaKabulEt");
    });
    desk.click("btnBelgeOku");

    const int id =
        db().scalar("SELECT RECEIPTID FROM DELIVERY WHERE EDESGUID = :UUID AND TRANSTYPE = 202", uuid).toInt();
    ASSERT_GT(id, 0);
    EXPECT_THAT(rows("SELECT ROOT, ROOTID FROM DOCUMENTS WHERE DESCRIPTION = :UUID", {uuid}),
                ElementsAre("VE_DELIVERY|" + QString::number(id)));
}

TEST_F(IncomingDesks, ADispatchEnteredByHandIsFlaggedAndCountedUnderItsOwnName) {
    const QString uuid = "eeeeeeee-1111-2222-3333-444444444444";
    listDispatch(uuid, "IRS2026000000006");
    insert("DELIVERY",
           {{"RECEIPTID", 9}, {"TRANSTYPE", 202}, {"DOCUMENTNO", "IRS2026000000006"}, {"TAXNO", "3456789012"}});
    Screen desk = open("TfrmEIrsaliyeGelen");
    EXPECT_EQ(desk.text("grpTarih"), "eİrsaliye Gönderi Tarihi");
    desk.click("btneBelgeGelen");
    desk.screenshot("incoming_dispatch_desk");
    desk.click("btnBelgeKabul");
    EXPECT_THAT(rows("SELECT EDESGUID FROM DELIVERY WHERE RECEIPTID = 9"), ElementsAre(uuid));
    const QString summary = desk.text("lbBelgeGosterge");
    EXPECT_TRUE(summary.startsWith(FormatRichText("İşlem tamamlandı.(", false, 0x008000) + "1/1"))
        << summary.toStdString();
    EXPECT_TRUE(summary.endsWith("İrsaliye" + FormatRichText(" sayısı ", true) + "1)")) << summary.toStdString();
}

TEST(PurchaseFromEDocument, NumbersDatesSharesAndKindsAreReadAsTheDocumentWritesThem) {
    EXPECT_EQ(SayiCoz(""), 0);
    EXPECT_EQ(SayiCoz(" 12.5 "), 12.5);
    EXPECT_THROW(SayiCoz("on iki"), Error);
    EXPECT_EQ(issueDateOf("2026-03-05T14:30:15"), QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)));
    EXPECT_EQ(issueDateOf("2026-03-05"), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    const std::vector<std::pair<double, std::pair<int, int>>> shares{
        {33.33, {1, 3}}, {20, {2, 10}}, {90, {9, 10}}, {70, {7, 10}}, {50, {1, 2}}};
    for (const auto& [rate, share] : shares)
        EXPECT_EQ(withholdingShareOf(rate), share) << rate;
    EXPECT_EQ(purchaseKindOf("TEVKIFAT", dteInvoice), 201);
    EXPECT_EQ(purchaseKindOf("IADE", dteInvoice), 104);
    EXPECT_EQ(purchaseKindOf("SEVK", dteDespatch), 202);
    EXPECT_EQ(purchaseKindOf("IADE", dteDespatch), 120);
    EXPECT_EQ(purchaseKindOf("SATIS", dteDespatch), 0);
}

TEST_F(IncomingDesks, TheArchiveDeskListsTheArchiveInvoicesOfTheRangeAndShowsTheirPdf) {
    server.on<GetEArchiveInvoicesByDate>([](auto) {
        return InvoicePackResult{.Invoices = {{.UUID = Waiting,
                                               .InvoiceId = "ARS2026000000001",
                                               .StatusCode = 1300,
                                               .Sendertaxid = "3456789012",
                                               .Payableamount = "59.90",
                                               .Issuedate = QDateTime::currentDateTime()}}};
    });
    const QByteArray pdf = htmlToPdf("<h1>e-Arşiv</h1>");
    server.on<GetEArchiveInvoice>([pdf](auto) { return InvoiceInfoResult{.ReturnValue = pdf}; });
    Screen desk = open("TfrmGelenEArsiv");
    desk.click("btneBelgeGelen");
    EXPECT_THAT(desk.rows("dbgSorgula1", {"InvoiceId", "ChargeTotal"}), ElementsAre("ARS2026000000001|59,90"));
    EXPECT_EQ(callsOf("GetIncomingInvoicesByIssueDate"), 0);
    whenShown("TfrmShowPDF", [](Screen window) { window.click("BTNKapat"); });
    desk.click("btnBelgeOku");
    EXPECT_TRUE(QFile::exists(programFolder.path() + "/eFatura/DataIn/" + Waiting + ".PDF"));
}

TEST(IncomingStates, CodesAreNamedAndAnUnknownOneSaysSo) {
    EXPECT_EQ(DurumKoduMetni(1300), "BASARIYLA TAMAMLANDI");
    EXPECT_EQ(DurumKoduMetni(9988), "FATURA RET");
    EXPECT_EQ(DurumKoduMetni(5), "...Bilinmiyor");
}

} // namespace
} // namespace kavrel
