#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/files/files.h"
#include "edocuments/dtp/receipt_messages.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/sending/required_fields.h"
#include "edocuments/sending/send_record.h"
#include "edocuments/tests/dtp_service.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/ubl/ubl_check.h"

namespace kavrel {
namespace {

using namespace dtp;
using namespace dtp::invoices;
using testing::ElementsAre;

MATCHER_P(Says, text, "") { return arg.contains(QString(text)); }

QString uuidIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["UUID"].text(); }
QString numberIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["ID"].text(); }

class Sending : public DtpTest {
protected:
    Sending() {
        update("ACT", "1 = 1", {{"POSTALCODE", "06420"}});
        acceptInvoices();
        const QByteArray pdf = htmlToPdf("<h1>Belge</h1>");
        server.on<GetInvoicePDF>([pdf](auto) { return InvoiceInfoResult{.ReturnValue = pdf}; });
        server.on<GetEArchiveInvoice>([pdf](auto) { return InvoiceInfoResult{.ReturnValue = pdf}; });
        server.on<GetInvoiceXML>(
            [](auto) { return InvoiceInfoResult{.ReturnValue = "<Invoices><Invoice/></Invoices>"}; });
        server.on<despatches::GetDespatch>([pdf](const auto& request) {
            const QByteArray file = request.FileType == "PDF" ? pdf : "<Despatches><DespatchAdvice/></Despatches>";
            return despatches::DespatchPackResult{.Despatches = {{.ReturnValue = file}}};
        });
    }

    /// What goes out keeps the schemas and the rules of the revenue administration.
    static void expectValid(const QByteArray& ubl) {
        if (!hasUblSchemas())
            return;
        EXPECT_EQ(ublViolations(ubl), "");
        EXPECT_EQ(schematronViolations(ubl), "");
    }

    void acceptInvoices() {
        server.on<SendUBLInvoice>([](const SendUBLInvoice& request) {
            EXPECT_EQ(request.Ticket + '|' + request.CorporateCode, "bilet-42|KURUM");
            const QByteArray& ubl = request.InvoiceRawData;
            expectValid(ubl);
            return EnvelopeStateResult{.Invoices = {{.UUID = uuidIn(ubl), .InvoiceId = numberIn(ubl)}},
                                       .InstanceIdentifier = "zarf-1"};
        });
    }

    template <class Request>
    Request received(int position = 0) const {
        Request request;
        const XmlDocument envelope(server.requests(Request::recordName).at(position).body);
        soap::read(envelope.root()["Body"][Request::recordName], request);
        return request;
    }

    void expectPdf() {
        whenShown("TfrmShowPDF", [](Screen window) { window.close(); });
    }

    /// A saved e-invoice that the user chose not to send.
    int unsentInvoice() {
        answer(No).to("e-Fatura");
        return sell("120.001", {{"KALEM", 3}})["RECEIPTID"].AsInteger();
    }

    static QString send(int id, bool offline = false) {
        return moduleFor(dteInvoice)
            ->SendeDocumentData(id, RegisteredTaxNo, Mailbox, "TEMELFATURA", dteInvoice, offline);
    }

    static QString stored(const QString& columns, const QString& table = "INVOICE") {
        return rows("SELECT " + columns + " FROM " + table + " ORDER BY RECEIPTID DESC").value(0);
    }
    static QString storedState() { return stored("ISNULL(EINVGUID, ''), ISNULL(EINVSTATUS, '')"); }

    const QString firstNumber = "KVR" + QString::number(QDate::currentDate().year()) + "000000001";
};

TEST_F(Sending, ASavedInvoiceGoesOutOnceAndKeepsItsState) {
    // What the service is given has been committed: another workstation sees it, under its UUID.
    server.on<SendUBLInvoice>([this](const SendUBLInvoice& request) {
        const QString uuid = uuidIn(request.InvoiceRawData);
        expectValid(request.InvoiceRawData);
        EXPECT_EQ(sql::Connection(address()).scalar("SELECT EINVGUID FROM INVOICE").toString(), uuid);
        return EnvelopeStateResult{.Invoices = {{.UUID = uuid, .InvoiceId = firstNumber}},
                                   .InstanceIdentifier = "zarf-1"};
    });
    answer(Yes).to("e-Fatura");
    expectPdf();
    auto invoice = sell("120.001", {{"KALEM", 3}});

    const auto request = received<SendUBLInvoice>();
    const QString uuid = uuidIn(request.InvoiceRawData);
    EXPECT_EQ(request.ReceiverPostBoxName, Mailbox);
    EXPECT_EQ(numberIn(request.InvoiceRawData), firstNumber);
    EXPECT_EQ(XmlDocument(request.InvoiceRawData).root()["LegalMonetaryTotal/PayableAmount"].text(), "36.00");
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS, DOCUMENTNO"), uuid + "|zarf-1||" + firstNumber);
    EXPECT_EQ(invoice["EINVGUID"].AsString(), uuid);
    EXPECT_THAT(rows("SELECT ROOT, DESCRIPTION FROM DOCUMENTS"), ElementsAre("VE_INVOICE|" + uuid));
    const int id = invoice["RECEIPTID"].AsInteger();

    expectMessage("düzenleme işlemini yapamazsınız!");
    EXPECT_FALSE(invoice.change().editing());
    expectMessage("silme işlemini yapamazsınız!");
    invoice.remove();

    session().EInvoiceAuth = true;
    invoice.change().enter({{"DESCRIPTION", "Sonradan eklendi"}}).save();
    EXPECT_THAT(send(id), Says("* Hata: Bu belge daha önce gönderilmiş."));
    EXPECT_THAT(moduleFor(dteArchiveInvoice)->SendEArchiveData(id, "EARSIVFATURA", false, {}, dteArchiveInvoice),
                Says("daha önce gönderilmiş"));
    EXPECT_EQ(stored("EINVGUID, DESCRIPTION"), uuid + "|Sonradan eklendi");
    EXPECT_EQ(callsOf("SendUBLInvoice"), 1);

    const QStringList files = FindFilesRecursive(programFolder.path(), "*_Before_*");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_FALSE(readFile(file).contains("gizli") || readFile(file).contains("bilet-42")) << file.toStdString();
}

TEST_F(Sending, ARefusedInvoiceStaysSavedAndGoesOutWithItsNextSave) {
    server.on<SendUBLInvoice>([](auto) {
        return EnvelopeStateResult{.Invoices = {{.StatusDescription = "Şema hatası"}}, .ServiceResult = Result::Error};
    });
    answer(Yes).to("e-Fatura");
    expectMessage("* Hata: Şema hatası");
    auto invoice = sell("120.001", {{"KALEM", 3}});
    EXPECT_EQ(storedState(), "|");
    EXPECT_EQ(balanceOf("120.001"), 36);

    acceptInvoices();
    listMailboxes({"urn:mail:merkez@alici.example", Mailbox, "urn:mail:sube@alici.example"});
    answer(Yes).to("e-Fatura");
    whenShown("TfrmKullaniciListele", [](Screen window) {
        window.screenshot("mailbox_choice");
        window.press("Down").click("Tamam");
    });
    expectPdf();
    invoice.change().save();
    EXPECT_EQ(received<SendUBLInvoice>(1).ReceiverPostBoxName, "urn:mail:sube@alici.example");
    EXPECT_EQ(stored("EENVGUID"), "zarf-1");
}

TEST_F(Sending, WhatCertainlyDidNotArriveIsAFailureAndLeavesTheInvoiceUnsent) {
    const int id = unsentInvoice();
    const std::pair<SoapServer::Answer, const char*> refusals[]{
        {SoapServer::fault("Bakımdayız"), "Bakımdayız"},
        {{404, "yok"}, "HTTP 404"},
        {SoapServer::result("SendUBLInvoice", "<ServiceResult>Error</ServiceResult>"), "Bilinmeyen Hata !"},
    };
    for (const auto& [reply, reason] : refusals) {
        server.answerWith("SendUBLInvoice", reply);
        const QString result = send(id);
        EXPECT_TRUE(isSendFailure(result) && result.contains(reason)) << result.toStdString();
        EXPECT_EQ(storedState(), "|");
    }

    db().execute("UPDATE EINVENTEGRATOR SET CORPORATECODE = 'BASKA'");
    expectMessage("WSPassword : ***** Bilgileri İle Ticket Alınamadı");
    EXPECT_TRUE(isSendFailure(send(id)));

    db().execute("UPDATE EINVENTEGRATOR SET WSURL = 'http://127.0.0.1:1/'");
    const ProviderModule module = moduleFor(dteInvoice);
    eDocumentAuthorization(dteInvoice) = "bilet-42";
    EXPECT_THAT(module->SendeDocumentData(id, RegisteredTaxNo, Mailbox, "TEMELFATURA", dteInvoice, false),
                Says("* Hata: e-Fatura Gönderim(SendeDocumentData) hatası : Servise bağlanılamadı"));
    db().execute("UPDATE EINVENTEGRATOR SET WSURL = ''");
    EXPECT_THAT(send(id), Says("Özel Entegratör Tanımlarınız Eksik"));
    EXPECT_EQ(storedState(), "|");
    EXPECT_EQ(callsOf("SendUBLInvoice"), 3);
}

TEST_F(Sending, AnInvoiceThatMayHaveArrivedKeepsItsUuidUntilTheServiceSaysWhatBecameOfIt) {
    const int id = unsentInvoice();
    server.on<CheckInvoiceState>([](auto) { return InvoiceStateResult{Result::Error, "Fatura bulunamadı"}; });
    const SoapServer::Answer nonAnswers[]{
        SoapServer::silence(),
        {200, "<html>çöp"},
        {502, "Bad Gateway"},
        SoapServer::result("SendUBLInvoice", ""),
        SoapServer::result("SendUBLInvoice", "<ServiceResult>Successful</ServiceResult>")};
    int attempts = 0;
    for (const SoapServer::Answer& reply : nonAnswers) {
        server.answerWith("SendUBLInvoice", reply);
        const QString result = send(id);
        EXPECT_TRUE(isSendFailure(result) && result.contains("ulaşmış olabilir")) << result.toStdString();
        EXPECT_EQ(storedState(), uuidIn(received<SendUBLInvoice>().InvoiceRawData) + "|YANITSIZ");
        EXPECT_EQ(storedState(), uuidIn(received<SendUBLInvoice>(attempts++).InvoiceRawData) + "|YANITSIZ");
    }

    // While the service cannot be asked, nothing is sent; once it has the invoice, nothing need be.
    server.answerWith("CheckInvoiceState", SoapServer::fault("Bakımdayız"));
    EXPECT_TRUE(isSendFailure(send(id)));
    server.on<CheckInvoiceState>([this](auto) {
        return InvoiceStateResult{.InvoiceId = firstNumber, .StatusDescription = "Alıcıya ulaştı", .StatusCode = 22};
    });
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(stored("EINVSTATUS, EINVSTATUSDESC, DOCUMENTNO"), "22|Alıcıya ulaştı|" + firstNumber);
    EXPECT_EQ(callsOf("SendUBLInvoice"), attempts);
}

TEST_F(Sending, OnlyOneOfTwoWorkstationsGetsToSendAndNeitherInsideATransaction) {
    const int id = unsentInvoice();
    {
        const sql::Transaction unfinished(db());
        EXPECT_THAT(send(id), Says("Kaydı tamamlanmamış"));
    }
    SendRecord slower(dteInvoice, id);
    EXPECT_EQ(send(id), "ok");
    EXPECT_THROW(slower.claim("another-uuid"), Error);
    EXPECT_EQ(storedState(), uuidIn(received<SendUBLInvoice>().InvoiceRawData) + '|');
    EXPECT_EQ(callsOf("SendUBLInvoice"), 1);
}

TEST_F(Sending, ANumberThatTheServiceHasAlreadyIsTracedToItsInvoice) {
    const int first = unsentInvoice();
    ASSERT_EQ(send(first), "ok");
    const int second = unsentInvoice();
    const auto knowAs = [this](const QString& number) {
        server.on<SendUBLInvoice>([number](const SendUBLInvoice& request) {
            return EnvelopeStateResult{{{.UUID = uuidIn(request.InvoiceRawData), .InvoiceId = number}},
                                       Result::Error,
                                       "FATURA DAHA ÖNCE İŞLENMİŞTİR",
                                       "zarf-2"};
        });
    };
    knowAs(firstNumber);
    EXPECT_THAT(send(second), Says(QString("\r\n(İlgili Fiş Ref. : %1,Satış Faturası)").arg(first)));
    EXPECT_EQ(storedState(), "|");

    // Here it is the invoice itself that the service has, from an earlier attempt.
    ASSERT_EQ(send(second, true), "ok");
    knowAs("KVR-2");
    send(second);
    EXPECT_EQ(stored("EENVGUID, EINVSTATUS, DOCUMENTNO"), "zarf-2||KVR-2");
}

// The receiver's number is checked, as it is stored, before the integrator's module is made, which here could not be.
TEST_F(Sending, AReceiverNumberThatCannotBeOneIsToldBeforeTheIntegratorIsReached) {
    db().execute("UPDATE EINVENTEGRATOR SET ENTEGRATORCODE = 'YOK' WHERE ENTEGRATORCODE = 'DTP'");
    const QString refused = "Cari Vergi/TC Numarası Hatalı veya Eksik!\r\n\r\nFatura alıcısına gönderilmedi.";
    const QString passed = "Dağıtım modülü yüklenemedi!";
    for (const auto& [number, told] : {std::pair{"123456789", refused},
                                       {"          ", refused},
                                       {" 123456789", passed},
                                       {"123456789 ", passed},
                                       {"12345678901", passed}}) {
        SCOPED_TRACE(number);
        db().execute("UPDATE ACT SET TAXNO = :NO, TCNO = '' WHERE ACTID = :ID", QString(number), firm::Customer);
        answer(Yes).to("e-Fatura");
        expectMessage(told);
        if (told == passed)
            expectLogged(passed);
        sell("120.001", {{"KALEM", 3}});
        EXPECT_EQ(storedState(), "|");
    }
}

TEST_F(Sending, AnOfflineInvoiceStaysEditableAndIsSentLaterUnderItsUuid) {
    db().execute("UPDATE EINVENTEGRATOR SET OFFLINE = 1");
    answer(Yes).to("offline");
    expectPdf();
    auto invoice = sell("120.001", {{"KALEM", 3}});
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EENVGUID, EINVSTATUS"), uuid + "|OFFL");
    EXPECT_EQ(callsOf("SendUBLInvoice"), 0);

    db().execute("UPDATE EINVENTEGRATOR SET OFFLINE = 0");
    answer(Yes).to("gönderilsin mi");
    expectPdf();
    invoice.change().save();
    EXPECT_EQ(uuidIn(received<SendUBLInvoice>().InvoiceRawData), uuid);
    EXPECT_EQ(storedState(), uuid + '|');
}

TEST_F(Sending, AnAccountOutsideTheSystemGetsAnArchiveInvoice) {
    server.on<SendEArchiveData>([](auto) {
        return EArchiveStateResult{
            {{Result::Error, "Adres eksik", {}, {}, {}, 0, 0, "R1"}, {.UUID = "u2"}}, {}, "Zarf"};
    });
    answer(Yes).to("e-Arsiv Fatura");
    expectMessage("Adres eksikReferans No (R1)");
    auto invoice = sell("120.002", {{"KALEM", 1}});
    EXPECT_EQ(stored("RECEIPTTYPE, SALESTYPE, EARCHGUID"), QString("%1|5|").arg(ArchiveType));

    server.on<SendEArchiveData>([](const SendEArchiveData& request) {
        return EArchiveStateResult{.Invoices = {{.UUID = uuidIn(request.InvoiceRawData), .ReferenceNo = "R2"}},
                                   .InstanceIdentifier = "zarf-3"};
    });
    answer(Yes).to("e-Arsiv Fatura");
    expectPdf();
    invoice.change().save();
    const QByteArray ubl = received<SendEArchiveData>(1).InvoiceRawData;
    expectValid(ubl);
    EXPECT_EQ(XmlDocument(ubl).root()["ProfileID"].text(), "EARSIVFATURA");
    EXPECT_EQ(stored("EARCHGUID, EENVGUID, DOCUMENTNO, ISNULL(EINVSTATUS, 'NULL')"), uuidIn(ubl) + "|zarf-3|R2|NULL");
    expectMessage("EArşiv oluşturulmuş");
    invoice.change();
}

TEST_F(Sending, ADispatchGoesOutOnceHoweverOftenItIsSaved) {
    server.on<despatches::SendDespatchData>([](const auto& request) {
        expectValid(request.despatchRawData);
        return despatches::EnvelopeStateResult{
            .Despatches = {{.UUID = uuidIn(request.despatchRawData), .DespatchId = "IRS-1"}},
            .InstanceIdentifier = "zarf-4"};
    });
    auto dispatch = draft(102, "120.001", {{"KALEM", 3}});
    dispatch["DEFDRVNAME"] = "Ali";
    dispatch["DEFDRVSURNAME"] = "Demir";
    dispatch["DEFDRVTCNO"] = "10000000146";
    expectMessage("tarihininden büyük yada eşit olmalıdır");
    dispatch["ACTUALDESPATCHTIME"] = QDateTime::currentDateTime().addDays(-1);
    answer(Yes).to("e-Irsaliye");
    expectPdf();
    dispatch.save();

    const QString uuid = uuidIn(received<despatches::SendDespatchData>().despatchRawData);
    EXPECT_EQ(stored("EDESGUID, EEDESGUID, EDESTYPE, DOCUMENTNO", "DELIVERY"), uuid + "|zarf-4|1|IRS-1");
    EXPECT_LT(dispatch["ACTUALDESPATCHTIME"].AsDateTime().secsTo(QDateTime::currentDateTime()), 12 * 3600);
    EXPECT_FALSE(dispatch.change().save().editing());
    EXPECT_EQ(callsOf("SendDespatchData"), 1);
    EXPECT_EQ(stored("EDESGUID", "DELIVERY"), uuid);

    // Only the service's word that it has no such dispatch makes it count as unsent.
    for (const auto& [refusal, kept] : {std::pair{"Oturum geçersiz", uuid + '|'}, {"İrsaliye bulunamadı!", "|0"}}) {
        server.on<despatches::CheckDespatchState>([text = refusal](auto) {
            return despatches::DespatchStateResult{Result::Error, text};
        });
        EXPECT_THAT(moduleFor(dteDespatch)->CheckeDocumentState(dispatch["RECEIPTID"].AsInteger(), dteDespatch),
                    Says(refusal));
        EXPECT_EQ(stored("EDESGUID, EDESSTATUS", "DELIVERY"), kept);
    }
}

TEST_F(Sending, AnAccountThatHasJoinedSinceItsCardWasWrittenIsOfferedItsMailbox) {
    update("ACT", "ACTNO = '120.001'", {{"EIRSALIYE", false}, {"EIRSGIBETIKET", ""}});
    answer(Yes).to("e-irsaliye mükellefi");
    draft(102, "120.001", {});
    EXPECT_THAT(rows("SELECT EIRSALIYE, EIRSGIBETIKET FROM ACT WHERE ACTNO = '120.001'"),
                ElementsAre(QString("1|") + Mailbox));
}

TEST_F(Sending, AnInvoiceForATypedReceiverGoesToThatReceiversMailbox) {
    auto invoice = draft(101, "120.001", {{"KALEM", 1}});
    invoice["RECEIVER_NAME"] = "Başka Alıcı A.Ş.";
    invoice["RECEIVER_TAXNO"] = "2345678901";
    invoice["RECEIVER_GIBINVTAG"] = "urn:mail:pk@baska.example";
    answer(Yes).to("e-Fatura");
    expectPdf();
    invoice.save();
    EXPECT_EQ(received<SendUBLInvoice>().ReceiverPostBoxName, "urn:mail:pk@baska.example");
}

TEST_F(Sending, AProducerReceiptGoesToItsOwnService) {
    insert("MUSTAHSIL", {{"RECEIPTID", 9},
                         {"TRANSTYPE", kind::ProducerReceipt},
                         {"RECEIPTNO", "MUS2026000000001"},
                         {"TRANSDATE", QDate::currentDate()},
                         {"ACTID", firm::OtherCustomer},
                         {"TOTAL", 100}});
    insert("MUSTAHSILITEM", {{"RECEIPTID", 9},
                             {"ITEMNO", 1},
                             {"STOCKID", firm::Paper},
                             {"QUANTITY", 10},
                             {"PRICE", 10},
                             {"TOTAL", 100},
                             {"NETTOTAL", 100}});
    server.on<receipts::GetFormsAuthenticationToken>([](auto) { return "jeton"; });
    server.on<receipts::SendReceiptData>([](const receipts::SendReceiptData& request) {
        EXPECT_EQ(request.Ticket + request.MapCode, "jeton-1");
        return receipts::ReceiptPackResult{
            .Receipts = {{.UUID = "u-9", .ReceiptId = "MUS-9", .StatusDescription = QString(60, u'a')}}};
    });
    EXPECT_EQ(moduleFor(dteGrowers)->SendeDocumentData(9, {}, {}, "EARSIVBELGE", dteGrowers, false), "ok");
    EXPECT_EQ(stored("EGROWGUID, DOCUMENTNO, EGROWSTATUS", "MUSTAHSIL"), "u-9|MUS-9|" + QString(40, u'a'));
    EXPECT_TRUE(server.requests("SendReceiptData").at(0).headers.contains("application/soap+xml"));
    seedDocuments([&] { db().execute("DELETE FROM MUSTAHSILITEM DELETE FROM MUSTAHSIL"); });
}

TEST_F(Sending, AProducerReceiptTypedOnItsScreenGoesOutValidOnceCommittedAndOnlyOnce) {
    setDocumentType(kind::ProducerReceipt,
                    {{"EGROWER", true}, {"ESERI", "MUS"}, {"STOPPAGERATE", 2}, {"INSURANCERATE", 1}});
    db().execute("UPDATE EINVENTEGRATOR SET SERIEFROMGROUP = 1 WHERE ENTEGRATORCODE = 'DTP_eMustahsil'");
    update("ACT", "ACTNO = '320.001'", {{"TAXNO", ""}, {"TCNO", "10000000146"}, {"ACTNAME", "Hasan Ali Çiftçi"}});
    const QByteArray pdf = htmlToPdf("<h1>Makbuz</h1>");
    server.on<receipts::GetFormsAuthenticationToken>([](auto) { return "jeton"; });
    server.on<receipts::GetReceipt>([pdf](auto) { return receipts::ReceiptInfoResult{.ReturnValue = pdf}; });
    server.on<receipts::SendReceiptData>([this](const receipts::SendReceiptData& request) {
        const QByteArray& ubl = request.ReceiptRawData;
        expectValid(ubl);
        // The receipt is committed before it goes out.
        EXPECT_EQ(sql::Connection(address()).scalar("SELECT COUNT(*) FROM MUSTAHSIL").toInt(), 1);
        return receipts::ReceiptPackResult{.Receipts = {{.UUID = uuidIn(ubl), .ReceiptId = numberIn(ubl)}}};
    });
    answer(Yes).to("e-Müstahsil");
    expectPdf();
    auto receipt = issue(kind::ProducerReceipt, "320.001", {{"KAGIT", 100, 10}}, {{"CURRCODE", "USD"}});

    const QByteArray ubl = received<receipts::SendReceiptData>().ReceiptRawData;
    const QString number = "MUS" + QString::number(QDate::currentDate().year()) + "000000001";
    EXPECT_EQ(numberIn(ubl), number);
    EXPECT_EQ(stored("EGROWGUID, RECEIPTNO", "MUSTAHSIL"), uuidIn(ubl) + "|" + number);
    EXPECT_THAT(rows("SELECT ROOT FROM DOCUMENTS"), ElementsAre("VE_MUSTAHSIL"));

    receipt.change().enter({{"DESCRIPTION", "Sonradan"}}).save();
    EXPECT_EQ(callsOf("SendReceiptData"), 1);
}

TEST_F(Sending, AnEProducerReceiptDeclaresTheDeductionsThatTheFarmerWasPaidLess) {
    setDocumentType(kind::ProducerReceipt, {{"EGROWER", true},
                                            {"ESERI", "MUS"},
                                            {"STOPPAGERATE", 2},
                                            {"INSURANCERATE", 1},
                                            {"BORSARATE", 0.2},
                                            {"PASTUREFUNDRATE", 0.25}});
    update("ACT", "ACTNO = '320.001'", {{"TAXNO", ""}, {"TCNO", "10000000146"}});
    server.on<receipts::GetFormsAuthenticationToken>([](auto) { return "jeton"; });
    server.on<receipts::GetReceipt>([](auto) { return receipts::ReceiptInfoResult{.ReturnValue = htmlToPdf("M")}; });
    server.on<receipts::SendReceiptData>([](const receipts::SendReceiptData& request) {
        const QByteArray& ubl = request.ReceiptRawData;
        expectValid(ubl);
        return receipts::ReceiptPackResult{.Receipts = {{.UUID = uuidIn(ubl), .ReceiptId = numberIn(ubl)}}};
    });
    answer(Yes).to("e-Müstahsil");
    expectPdf();
    // Thirds of 20.00, 1.94 and 2.50 fall between kuruşes.
    issue(kind::ProducerReceipt, "320.001", {{"KAGIT", 1, 333.33}, {"KALEM", 1, 333.33}, {"DEFTER", 1, 333.33}});

    const XmlDocument sent(received<receipts::SendReceiptData>().ReceiptRawData);
    QStringList declared;
    for (const XmlNode tax : sent.root()["TaxTotal"].children("TaxSubtotal"))
        declared << tax["TaxCategory/TaxScheme/TaxTypeCode"].text() + '|' + tax["TaxAmount"].text();
    EXPECT_THAT(declared, testing::UnorderedElementsAre("0003|20.00", "SGK_PRIM|9.99", "8001|1.94", "9040|2.50"));
    EXPECT_EQ(sent.root()["TaxTotal/TaxAmount"].text(), "34.43");
    EXPECT_EQ(sent.root()["LegalMonetaryTotal/PayableAmount"].text(), "965.56");
}

TEST_F(Sending, TheChecksOfASaveRefuseAnEarlierDateAndUnexplainedZeroVat) {
    db().execute("UPDATE EINVENTEGRATOR SET EDOCSENDNOW = 0");
    sell("120.001", {{"KALEM", 1}});
    seedDocuments([&] { db().execute("UPDATE INVOICE SET TRANSDATE = DATEADD(DAY, 1, TRANSDATE)"); });
    expectMessage("KVR Serili fatura için girdiğiniz fatura Tarihi");
    EXPECT_TRUE(draft(101, "120.001", {{"KALEM", 1}}).save().editing());
    seedDocuments([&] { db().execute("UPDATE INVOICE SET TRANSDATE = DATEADD(DAY, -1, TRANSDATE)"); });

    expectMessage("istisna nedeni");
    EXPECT_TRUE(draft(101, "120.002", {{"KALEM", 1, {}, {{"VAT", "0"}}}}).save().editing());
    EXPECT_EQ(count("INVOICE"), 1);
    EXPECT_EQ(callsOf("SendUBLInvoice"), 0);
}

TEST_F(Sending, WhatAnInvoiceLacksIsNamedBeforeItIsSent) {
    unsentInvoice();
    const auto lacks = [](TDocumentType kind) {
        return CheckRequriedFields(TupQuery("SELECT * FROM VE_INVOICE"), GetDefaultEProvider(kind).get(), kind);
    };
    EXPECT_EQ(lacks(dteInvoice) + lacks(dteArchiveInvoice), "");
    db().execute("UPDATE ACT SET TAXNO = '123456789', TCNO = '10000000146'");
    EXPECT_EQ(lacks(dteInvoice), "Cari vergi numarasını kontrol edin.");

    setDocumentType(101, {{"INVEXPORT", true}});
    EXPECT_THAT(lacks(dteInvoice), Says("GTIP numarası belirtilmemiş"));
    db().execute("UPDATE STOCK SET GTYPEID = 1");
    EXPECT_EQ(lacks(dteInvoice), "");
    // An income line goes through customs too, and no income card has a tariff number: it is named by its empty stock.
    const int unit = SqlSelectInt("SELECT UNITID FROM STOCK WHERE STOCKNO = 'KALEM'");
    insert("EXPREV", {{"EXPREVID", 7}, {"EXPREVNO", "600.01"}, {"EXPREVNAME", "Navlun Geliri"}, {"UNITID", unit}});
    insert("INVOICEITEM", {{"RECEIPTID", SqlSelectInt("SELECT MAX(RECEIPTID) FROM INVOICE")},
                           {"ITEMNO", 2},
                           {"ACTIONCODE", "EXPREV"},
                           {"EXPREVID", 7},
                           {"UNITID", unit},
                           {"QUANTITY", 1}});
    EXPECT_EQ(lacks(dteInvoice), "Stok ad(lar)ı : ''\r\n olan(lar)ın GTIP numarası belirtilmemiş.\r\n\r\n"
                                 "İhracat faturasında ilgili stok(lar) için GTIP numarası belirtilmesi zorunludur.");
    seedDocuments([] { db().execute("DELETE FROM INVOICEITEM WHERE ITEMNO = 2"); });
    db().execute("UPDATE STOCKUNIT SET UNITCODE = 'XX'");
    EXPECT_THAT(lacks(dteInvoice), Says("'ADET' stok birimin uluslararası kodu 'XX' şeklide tanımlanmıştır."));
    db().execute("UPDATE STOCK SET UNITID = 0");
    EXPECT_THAT(lacks(dteArchiveInvoice), Says("Stok kartında, Stok birimi tanımlanmamış."));
    db().execute("UPDATE EINVENTEGRATOR SET COMPANYNAME = ''");
    EXPECT_THAT(lacks(dteInvoice), Says("şirket ünvanı tanımlı değildir"));
}

TEST_F(Sending, AStateIsWrittenBackAndAnUndeliverableInvoiceCanBeSentAgain) {
    const int id = unsentInvoice();
    ASSERT_EQ(send(id), "ok");
    const QString sent = storedState();
    server.on<CheckInvoiceState>(
        [](auto) { return InvoiceStateResult{.ServiceResult = Result::Error, .ErrorCode = 7}; });
    EXPECT_EQ(moduleFor(dteInvoice)->CheckeDocumentState(id, dteInvoice), "Hata : (7) ");
    EXPECT_EQ(storedState(), sent);

    server.on<CheckInvoiceState>(
        [](auto) { return InvoiceStateResult{.StatusDescription = QString(400, u'ğ'), .StatusCode = 49}; });
    EXPECT_THAT(moduleFor(dteInvoice)->CheckeDocumentState(id, dteInvoice), Says("Durumu : 49 ğ"));
    EXPECT_EQ(storedState(), "|49");
    EXPECT_EQ(send(id), "ok");
}

} // namespace
} // namespace kavrel
