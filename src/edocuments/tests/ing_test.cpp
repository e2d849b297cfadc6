#include "edocuments/sending/send_record.h"
#include "edocuments/tests/ing_service.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

using namespace fit;
using testing::ElementsAre;
using testing::HasSubstr;

QString flat(const QByteArray& body) { return QString(body).replace(QRegularExpression(">\\s+<"), "><"); }

/// An answer of the invoice list holding these invoices' elements.
SoapServer::Answer invoiceList(const QString& invoices) {
    return SoapServer::bare("getInvoiceListResponse", "<InvoiceList>" + invoices +
                                                          "</InvoiceList><LastDate>2026-12-30T00:00:00</LastDate>"
                                                          "<Pending>0</Pending>");
}

const QString Incoming = "5B0D3F5E-0000-4000-8000-00000000000A";

QString incomingInvoice(const QString& uuid, const QString& notes) {
    return "<Invoice><UUID>" + uuid +
           "</UUID><ID>TDR2026000000009</ID><ProfileID>TICARIFATURA</ProfileID><IssueDate>2026-12-29</IssueDate>"
           "<InvoiceTypeCode>SATIS</InvoiceTypeCode>" +
           notes +
           "<DocumentCurrencyCode>TRY</DocumentCurrencyCode>"
           "<AccountingSupplierParty><Identifier>urn:mail:defaultgb@tedarikci.example</Identifier>"
           "<PartyIdentification><ID schemeID=\"VKN\">9876543210</ID></PartyIdentification>"
           "<PartyName>Tedarikçi Ltd.</PartyName><PostalAddress><CitySubdivisionName>Konak</CitySubdivisionName>"
           "<CityName>İzmir</CityName><Country>Türkiye</Country></PostalAddress></AccountingSupplierParty>"
           "<AccountingCustomerParty><Identifier>urn:mail:defaultpk@deneme.example</Identifier>"
           "<PartyIdentification><ID schemeID=\"VKN\">1111111111</ID></PartyIdentification>"
           "<PartyName>Deneme</PartyName></AccountingCustomerParty>"
           "<TaxTotal><TaxAmount currencyID=\"TRY\">6.00</TaxAmount><TaxSubTotal>"
           "<TaxableAmount currencyID=\"TRY\">30.00</TaxableAmount><TaxAmount currencyID=\"TRY\">6.00</TaxAmount>"
           "<Percent>20</Percent><TaxCategory><TaxScheme><Name>KDV</Name><TaxTypeCode>0015</TaxTypeCode>"
           "</TaxScheme></TaxCategory></TaxSubTotal></TaxTotal>"
           "<LegalMonetaryTotal><LineExtensionAmount currencyID=\"TRY\">30.00</LineExtensionAmount>"
           "<TaxExclusiveAmount currencyID=\"TRY\">30.00</TaxExclusiveAmount>"
           "<TaxInclusiveAmount currencyID=\"TRY\">36.00</TaxInclusiveAmount>"
           "<PayableAmount currencyID=\"TRY\">36.50</PayableAmount></LegalMonetaryTotal>"
           "<InvoiceLine><ID>1</ID><InvoicedQuantity unitCode=\"C62\">3</InvoicedQuantity>"
           "<LineExtensionAmount currencyID=\"TRY\">30.00</LineExtensionAmount>"
           "<AllowanceCharge><ChargeIndicator>false</ChargeIndicator><MultiplierFactorNumeric>0,15"
           "</MultiplierFactorNumeric><Amount currencyID=\"TRY\">1.50</Amount></AllowanceCharge>"
           "<Item><Name>Kalem</Name></Item><Price><PriceAmount currencyID=\"TRY\">10</PriceAmount></Price>"
           "</InvoiceLine></Invoice>";
}

class Ing : public IngTest {
protected:
    int unsentInvoice(const QString& account = "120.001") {
        answer(No).to(account == "120.001" ? "e-Fatura" : "e-Arsiv Fatura");
        return sell(account, {{"KALEM", 3}})["RECEIPTID"].AsInteger();
    }
    static QString send(TdataModuleDocument& module, int id, TDocumentType kind = dteInvoice, bool offline = false) {
        if (kind == dteArchiveInvoice)
            return module.SendEArchiveData(id, "EARSIVFATURA", offline, {}, kind);
        return module.SendeDocumentData(id, RegisteredTaxNo, Mailbox, "TEMELFATURA", kind, offline);
    }
    static QString send(int id, TDocumentType kind = dteInvoice, bool offline = false) {
        return send(*moduleFor(kind), id, kind, offline);
    }
};

TEST_F(Ing, TheFactoryGivesIngsModuleForBothOfItsAccounts) {
    for (const char* code : {"ING", "ING_eArsiv"}) {
        const ProviderModule module = CreateDocumentModule(code);
        ASSERT_NE(dynamic_cast<TdmING*>(module.get()), nullptr) << code;
        EXPECT_EQ(module->Name, "dmING");
    }
}

TEST_F(Ing, AnInvoiceGoesOutOnceInItsNamespaceWithTheAccountsLogInAndKeepsItsEnvelopeAndNumber) {
    const int id = unsentInvoice();
    EXPECT_EQ(send(id), "ok");
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EENVGUID, DOCUMENTNO"),
              "ZARF-" + uuid + "|ING" + QString::number(QDate::currentDate().year()) + "000000001");

    const SoapServer::Request request = server.requests("sendUBLRequest").at(0);
    EXPECT_THAT(request.headers.toStdString(),
                HasSubstr("Authorization: Basic " + QByteArray("kullanici:gizli").toBase64().toStdString()));
    EXPECT_THAT(request.headers.toStdString(), HasSubstr("SOAPAction: \"sendUBL\""));
    // Every element of the request is in the service's namespace, which has one slash after the scheme.
    EXPECT_THAT(flat(request.body).toStdString(),
                HasSubstr("<sendUBLRequest xmlns=\"http:/fit.example/eInvoice/\"><VKN_TCKN>"));
    const sendUBLRequest sent = received<sendUBLRequest>().at(0);
    EXPECT_EQ(sent.DocType + '|' + sent.SenderIdentifier.value_or("") + '|' + sent.ReceiverIdentifier.value_or(""),
              QString("INVOICE|") + Sender + '|' + Mailbox);
    EXPECT_EQ(uuidOf(sent.DocData), uuid);

    EXPECT_THAT(send(id).toStdString(), HasSubstr("daha önce gönderilmiş"));
    EXPECT_EQ(callsOf("sendUBLRequest"), 1);
}

TEST_F(Ing, AnAcceptedInvoiceWhoseResultCannotBeWrittenNamesItsEttnAndIsNotSentAgain) {
    const int id = unsentInvoice();
    db().execute("CREATE TRIGGER REFUSE ON INVOICE AFTER UPDATE AS "
                 "IF EXISTS (SELECT 1 FROM inserted WHERE ISNULL(EENVGUID, '') <> '') RAISERROR('Kilitli', 16, 1)");
    const QString result = send(id);
    db().execute("DROP TRIGGER REFUSE");
    const QString uuid = stored("EINVGUID");
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_THAT(result.toStdString(), HasSubstr("Belge entegratöre ulaştı, ancak sonucu kaydedilemedi"));
    EXPECT_THAT(result.toStdString(), HasSubstr(("ETTN : " + uuid).toStdString()));
    EXPECT_EQ(stored("EINVSTATUS"), UnansweredState);

    // The next send finds the invoice's view at the service, and takes it as sent without sending it again.
    server.onBare<getInvoiceViewRequest>([](auto) { return getInvoiceViewResponse{"%PDF-1.4 belge"}; });
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(callsOf("sendUBLRequest"), 1);
    EXPECT_EQ(received<getInvoiceViewRequest>().at(0).UUID, uuid);
    EXPECT_NE(stored("EINVSTATUS"), UnansweredState);
}

TEST_F(Ing, AnAnswerWithoutANumberKeepsTheInvoicesOwn) {
    server.onBare<sendUBLRequest>([](const sendUBLRequest& sent) {
        return sendUBLResponse{{{.EnvUUID = "ZARF-1", .UUID = uuidOf(sent.DocData), .ID = "  "}}};
    });
    const int id = unsentInvoice();
    const QString number = rows("SELECT DOCUMENTNO FROM INVOICE WHERE RECEIPTID = :ID", {id}).value(0);
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(stored("EENVGUID, DOCUMENTNO"), "ZARF-1|" + number);
}

TEST_F(Ing, EveryFaultOfTheServiceLeavesTheInvoiceUnsentWithAClearMessage) {
    const int id = unsentInvoice();
    const struct {
        const char* name;
        SoapServer::Answer answer;
        const char* said;
    } faults[] = {
        {"a fault", SoapServer::fault("Geçersiz kullanıcı"), "Geçersiz kullanıcı"},
        {"an HTTP error", {403, "yasak"}, "HTTP 403"},
    };
    for (const auto& fault : faults) {
        server.answerWith("sendUBLRequest", fault.answer);
        const QString result = send(id);
        EXPECT_THAT(result.toStdString(), HasSubstr(fault.said)) << fault.name;
        EXPECT_TRUE(isSendFailure(result)) << fault.name;
        EXPECT_EQ(stored("ISNULL(EINVGUID, ''), ISNULL(EENVGUID, '')"), "|") << fault.name;
    }
    // An answer that never comes leaves the document claimed under its ETTN, to be asked before it goes again.
    server.answerWith("sendUBLRequest", SoapServer::silence());
    server.answerWith("getInvoiceViewRequest", SoapServer::fault("Fatura bulunamadı"));
    const QString result = send(id);
    EXPECT_THAT(result.toStdString(), HasSubstr("ETTN"));
    EXPECT_EQ(callsOf("sendUBLRequest"), 3);
}

TEST_F(Ing, WithoutAnAddressNothingIsSentAndTheLogInStaysHome) {
    db().execute("UPDATE EINVENTEGRATOR SET WSURL = ''");
    const int id = unsentInvoice();
    EXPECT_THAT(send(id).toStdString(), HasSubstr("servis adresi tanımlı değil"));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(stored("ISNULL(EINVGUID, '')"), "");
}

TEST_F(Ing, AnOfflineInvoiceIsPreparedAndNotSent) {
    const int id = unsentInvoice();
    EXPECT_EQ(send(id, dteInvoice, true), "ok");
    EXPECT_EQ(callsOf("sendUBLRequest"), 0);
    EXPECT_EQ(stored("EINVSTATUS"), OfflineState);
}

TEST_F(Ing, AnArchiveInvoiceTakesItsNumberAndARefusalWritesNothing) {
    const int refused = unsentInvoice("120.002");
    server.onBare<archive::sendInvoiceRequestType>([](const archive::sendInvoiceRequestType&) {
        return archive::sendInvoiceResponseType{.Detail = "Alıcı VKN hatalı", .Result = {archive::ResultType::FAIL}};
    });
    const QString result = send(refused, dteArchiveInvoice);
    EXPECT_THAT(result.toStdString(), HasSubstr("Alıcı VKN hatalı"));
    EXPECT_THAT(result.toStdString(), HasSubstr("* Hata: ("));
    EXPECT_EQ(stored("ISNULL(EARCHGUID, '')"), "");

    const archive::sendInvoiceRequestType sent = received<archive::sendInvoiceRequestType>().at(0);
    EXPECT_EQ(sent.docType + '|' + sent.receiverID + '|' + sent.fileName, "XML|10000000146|");
    EXPECT_EQ(sent.hash.size(), 32);
    // The body's element is in the service's namespace, what it holds in none.
    EXPECT_THAT(flat(server.requests("sendInvoiceRequestType").at(0).body).toStdString(), HasSubstr("<senderID>"));

    // The service names neither an envelope nor a state: the invoice keeps those that it had.
    const int accepted = unsentInvoice("120.002");
    seedDocuments([&] {
        db().execute("UPDATE INVOICE SET EENVGUID = 'ZARF-ESKI', EINVSTATUS = '1300' WHERE RECEIPTID = :ID", accepted);
    });
    server.onBare<archive::sendInvoiceRequestType>([](const archive::sendInvoiceRequestType& request) {
        archive::sendInvoiceResponseType reply{.Detail = "Başarılı"};
        reply.preCheckSuccessResults =
            std::vector{archive::PreCheckSuccess{.UUID = uuidOf(request.binaryData), .InvoiceNumber = "ARS1"}};
        return reply;
    });
    EXPECT_EQ(send(accepted, dteArchiveInvoice), "ok");
    EXPECT_EQ(rows("SELECT DOCUMENTNO, EENVGUID, EINVSTATUS FROM INVOICE WHERE RECEIPTID = :ID", {accepted}),
              QStringList{"ARS1|ZARF-ESKI|1300"});
}

TEST_F(Ing, DispatchesAndProducerReceiptsAreRefused) {
    const ProviderModule module = moduleFor(dteInvoice);
    for (const TDocumentType kind : {dteDespatch, dteGrowers}) {
        const QString result = module->SendeDocumentData(1, RegisteredTaxNo, Mailbox, "TEMELIRSALIYE", kind, false);
        EXPECT_THAT(result.toStdString(), HasSubstr("ING'in servislerinde gönderilemez"));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Ing, TheStateOfASentInvoiceIsAskedByItsEnvelope) {
    const int id = unsentInvoice();
    ASSERT_EQ(send(id), "ok");
    server.onBare<getEnvelopeStatusRequest>([](const getEnvelopeStatusRequest& asked) {
        return getEnvelopeStatusResponse{{{.UUID = asked.UUID.at(0),
                                           .IssueDate = QDate::currentDate(),
                                           .ResponseCode = "1300",
                                           .Description = "Başarıyla tamamlandı"}}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_EQ(module->CheckeDocumentState(id, dteInvoice), "Sorgu Sonucu :\r\n(1300) Başarıyla tamamlandı");
    EXPECT_EQ(stored("EINVSTATUS"), "1300");
    EXPECT_EQ(received<getEnvelopeStatusRequest>().at(0).UUID.at(0), "ZARF-" + stored("EINVGUID"));
    EXPECT_EQ(module->CheckEArchiveInvoiceState(id), "Bu provider'da geçerli değildir!");

    // A refused query is told by the code's own text, and leaves the state as it was.
    server.answerWith("getEnvelopeStatusRequest", SoapServer::fault("Zarf bulunamadı"));
    EXPECT_EQ(module->CheckeDocumentState(id, dteInvoice), "Hata : Giden Fatura Sorgulama hatalı veya eksik UUID");
    EXPECT_EQ(stored("EINVSTATUS"), "1300");
}

TEST_F(Ing, TheRegisterIsAskedAsTheReceivingMailboxAndTellsPrivateFromPublic) {
    server.onBare<getUserListRequest>([](const getUserListRequest&) {
        return getUserListResponse{{{.Identifier = RegisteredTaxNo,
                                     .Alias = Mailbox,
                                     .Title = "Alıcı A.Ş.",
                                     .Type_ = "Özel",
                                     .RegisterTime = QDateTime(QDate(2019, 3, 5), QTime(9, 30))},
                                    {.Identifier = "2222222222",
                                     .Alias = "urn:mail:defaultpk@kamu.example",
                                     .Title = "Kamu",
                                     .Type_ = "",
                                     .RegisterTime = QDateTime(QDate(2020, 1, 2), {})}}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    const DataSet* users = module->GetCustomerByVN(RegisteredTaxNo, {dteInvoice});
    ASSERT_NE(users, nullptr);
    QStringList listed;
    for (DataRow row : users->rows())
        listed << row["etiket"].AsString() + '|' + row["kamuKurulusu"].AsString();
    EXPECT_THAT(listed, ElementsAre(QString(Mailbox) + "|False", "urn:mail:defaultpk@kamu.example|True"));
    const getUserListRequest asked = received<getUserListRequest>().at(0);
    EXPECT_EQ(asked.Role + '|' + asked.Identifier + '|' + asked.Filter_VKN_TCKN.value_or(""),
              QString("PK|") + Receiver + '|' + RegisteredTaxNo);
    EXPECT_EQ(asked.RegisteredAfter, QDateTime(QDate(2011, 1, 1), QTime()));

    // A refused register is told by its error code's message, and gives the rows it has, none here.
    server.answerWith("getUserListRequest", SoapServer::fault("Yetkisiz"));
    expectMessage("Kullanıcılar Listesi alınamadı");
    EXPECT_TRUE(module->GetKullaniciListesi({}, {}, false, {dteInvoice})->IsEmpty());
    EXPECT_EQ(messages().last(), "(102) Kullanıcılar Listesi alınamadı");
}

TEST_F(Ing, AViewIsWrittenOnlyWhenTheServiceSendsOne) {
    const ProviderModule module = moduleFor(dteInvoice);
    const QString file = programFolder.filePath("view.pdf");
    for (const QByteArray& sent : {QByteArray(), QByteArray("%")}) {
        server.onBare<getInvoiceViewRequest>([sent](auto) { return getInvoiceViewResponse{sent}; });
        expectMessage("görüntüsünü göndermedi");
        EXPECT_EQ(module->GetPDF(Incoming, file, "INBOUND", dteInvoice), -1);
        EXPECT_FALSE(fileExists(file));
    }
    server.onBare<getInvoiceViewRequest>([](auto) { return getInvoiceViewResponse{"%PDF-1.4 belge"}; });
    EXPECT_EQ(module->GetPDF(Incoming, file, "INBOUND", dteInvoice), 0);
    EXPECT_EQ(readFile(file), "%PDF-1.4 belge");
    const getInvoiceViewRequest asked = received<getInvoiceViewRequest>().back();
    EXPECT_EQ(asked.Identifier + '|' + asked.Type_ + '|' + asked.DocType, QString(Receiver) + "|INBOUND|PDF");
}

TEST_F(Ing, AnIncomingInvoiceIsSavedReadIntoTheViewersTablesWithoutThePreviousOnesNotes) {
    const ProviderModule module = moduleFor(dteInvoice);
    const QString file = programFolder.filePath("gelen.xml");
    server.answerWith("getInvoiceListRequest", invoiceList(incomingInvoice(Incoming, "<Note>Birinci not</Note>")));
    EXPECT_EQ(module->GeteDocument(Incoming, file, {}, {}, nullptr), "");
    EXPECT_EQ(module->LoadEkleBelge(file, nullptr), 0);
    EXPECT_EQ(module->qBaslik_["faturaNo"].AsString() + '|' + module->qBaslik_["odenecekTutar"].AsString(),
              "TDR2026000000009|36.5");
    EXPECT_EQ(module->qSatici_["vergiNo"].AsString() + '|' + module->qSatici_["unvan"].AsString(),
              "9876543210|Tedarikçi Ltd.");
    EXPECT_EQ(module->qDetay_["iskontoOrani"].AsFloat(), 15);
    EXPECT_EQ(module->qDetay_["birimKodu"].AsString(), "C62");
    EXPECT_EQ(module->qBaslikVergi_["oran"].AsFloat(), 20);
    EXPECT_EQ(module->qNotlar_["Notlar"].AsString(), "Birinci not\n");

    // The next invoice has no notes; an answer without the invoice keeps what was saved.
    server.answerWith("getInvoiceListRequest", invoiceList(incomingInvoice(Incoming, "")));
    ASSERT_EQ(module->GeteDocument(Incoming, file, {}, {}, nullptr), "");
    EXPECT_EQ(module->LoadEkleBelge(file, nullptr), 0);
    EXPECT_EQ(module->qNotlar_.RecordCount(), 0);
    server.answerWith("getInvoiceListRequest", invoiceList(""));
    answer(No).to("Fatura okuma işlemi tekrar denensin mi?");
    EXPECT_THAT(module->GeteDocument(Incoming, file, {}, {}, nullptr).toStdString(), HasSubstr("Fatura Okunamadı"));
    EXPECT_EQ(module->LoadEkleBelge(file, nullptr), 0);
    EXPECT_EQ(received<getInvoiceListRequest>().at(0).UUID, Incoming);

    // A refused list is told with the service's reason, and gives no list.
    server.answerWith("getInvoiceListRequest", SoapServer::fault("Oturum yok"));
    expectMessage("C.getInvoiceList : error:: ");
    EXPECT_EQ(
        module->GetAvailableDocsByDate(QDateTime(QDate(2026, 12, 1), {}), QDateTime(QDate(2026, 12, 31), {}), nullptr),
        -767);
    EXPECT_THAT(messages().last().toStdString(), HasSubstr("Oturum yok"));
}

TEST_F(Ing, AnswersToAnIncomingInvoiceAreSentAndRecorded) {
    server.onBare<sendARRequest>([](auto) { return sendARResponse{"ZARF-AR"}; });
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_EQ(module->RejectDocument(Incoming, "Fiyat yanlış", "urn:mail:defaultgb@tedarikci.example", "9876543210", {},
                                     dteInvoice),
              "Fatura Başarı İle Red Edildi");
    EXPECT_THAT(module->AcceptDocument(Incoming, {}, dteInvoice).toStdString(), HasSubstr("Fatura Kabul Edildi"));
    EXPECT_TRUE(module->DocumentAccepted);
    const auto answers = received<sendARRequest>();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0].AR + '|' + answers[0].Note.at(0) + '|' + answers[0].UUID, "RED|Fiyat yanlış|" + Incoming);
    EXPECT_EQ(answers[1].AR + '|' + answers[1].Identifier, QString("KABUL|") + Receiver);

    server.answerWith("sendARRequest", SoapServer::fault("Yanıt süresi geçti"));
    EXPECT_EQ(module->AcceptDocument(Incoming, {}, dteInvoice), "Hata :Yanıt süresi geçti");
    EXPECT_FALSE(module->DocumentAccepted);
}

} // namespace
} // namespace kavrel
