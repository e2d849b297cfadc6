#include "core/documents/document_kinds.h"
#include "core/files/files.h"
#include "edocuments/providers/zip_package.h"
#include "edocuments/sending/send_record.h"
#include "edocuments/tests/park_service.h"
#include "platform/os/files.h"
#include "tests/support/invoices/invoice_driver.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

using namespace park;
using testing::ElementsAre;
using testing::HasSubstr;

MATCHER_P(Says, text, "") { return arg.contains(QString(text)); }

QString uuidIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["UUID"].text(); }

/// A request's body without the white space between its elements.
QString flat(const QByteArray& body) { return QString(body).replace(QRegularExpression(">\\s+<"), "><"); }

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

class Park : public ParkTest {
protected:
    /// A saved invoice that the user chose not to send yet: an e-invoice to 120.001, an e-archive one to 120.002.
    int unsentInvoice(const QString& account = "120.001") {
        answer(No).to(account == "120.001" ? "e-Fatura" : "e-Arsiv Fatura");
        return sell(account, {{"KALEM", 3}})["RECEIPTID"].AsInteger();
    }

    int unsentDispatch() {
        auto dispatch = draft(102, "120.001", {{"KALEM", 3}});
        dispatch["DEFDRVNAME"] = "Ali";
        dispatch["DEFDRVSURNAME"] = "Demir";
        dispatch["DEFDRVTCNO"] = "10000000146";
        answer(No).to("e-Irsaliye");
        dispatch.save();
        return dispatch["RECEIPTID"].AsInteger();
    }

    static QString send(TdataModuleDocument& module, int id, TDocumentType kind = dteInvoice, bool offline = false) {
        if (kind == dteArchiveInvoice)
            return module.SendEArchiveData(id, "EARSIVFATURA", offline, {}, kind);
        return module.SendeDocumentData(id, RegisteredTaxNo, Mailbox, "TEMELFATURA", kind, offline);
    }
    static QString send(int id, TDocumentType kind = dteInvoice, bool offline = false) {
        return send(*moduleFor(kind), id, kind, offline);
    }

    static QString storedState() { return stored("ISNULL(EINVGUID, ''), ISNULL(EINVSTATUS, '')"); }

    QString bodyOf(const QString& operation) const { return flat(server.requests(operation).back().body); }
};

TEST_F(Park, TheFactoryGivesParksModuleForEachOfItsAccounts) {
    for (const char* code : {"PARK", "PARK_eArsiv", "PARK_eIrsaliye"}) {
        const ProviderModule module = CreateDocumentModule(code);
        ASSERT_NE(dynamic_cast<TdmPark*>(module.get()), nullptr) << code;
        EXPECT_EQ(QString(module->Name).toLower(), "dmpark");
    }
}

TEST_F(Park, AnInvoiceGoesOutOnceUnderOneLogInAndKeepsParksTransaction) {
    const int first = unsentInvoice(), second = unsentInvoice();
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_EQ(send(*module, first), "ok");
    EXPECT_EQ(send(*module, second), "ok");
    EXPECT_EQ(callsOf("Login"), 1);

    const SendInvoiceRequest sent = *received<park::SendInvoice>().back().SendInvoiceRequest;
    const QString uuid = uuidIn(sent.INVOICE.at(0).CONTENT->Text);
    EXPECT_FALSE(sent.INVOICE.at(0).UUID || sent.INVOICE.at(0).HEADER);
    EXPECT_EQ(sent.SENDER->vkn.value_or("") + '|' + sent.SENDER->alias.value_or(""),
              OwnTaxNo + "|urn:mail:defaultgb@deneme.example");
    EXPECT_EQ(sent.RECEIVER->vkn.value_or("") + '|' + sent.RECEIVER->alias.value_or(""),
              RegisteredTaxNo + QString("|") + Mailbox);
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS, PARK_INTTXNID, DOCUMENTNO"),
              uuid + '|' + uuid + "||7002|" + stored("RECEIPTNO"));

    // The wrapper and its parameter are the service's; the platform's records are in no namespace.
    EXPECT_THAT(bodyOf("SendInvoice").toStdString(),
                HasSubstr(R"(<ns:SendInvoice xmlns:ns="http://park.example/"><ns:SendInvoiceRequest><REQUEST_HEADER>)"
                          "<SESSION_ID>oturum-7</SESSION_ID><COMPRESSED>N</COMPRESSED></REQUEST_HEADER>"));
    EXPECT_THAT(bodyOf("Login").toStdString(),
                HasSubstr(R"(<ns:Login xmlns:ns="http://park.example/"><ns:userName>kullanici</ns:userName>)"
                          "<ns:password>gizli</ns:password></ns:Login>"));
    EXPECT_TRUE(
        server.requests("SendInvoice").back().headers.contains("SOAPAction: \"http://park.example/SendInvoice\""));
    const QStringList copies = FindFilesRecursive(programFolder.path(), "SendInvoice_eFatura__Before_*.xml");
    EXPECT_EQ(copies.size(), 2);
    for (const QString& file : FindFilesRecursive(programFolder.path(), "*_Before_*"))
        EXPECT_FALSE(readFile(file).contains("gizli")) << file.toStdString();

    EXPECT_THAT(send(*module, first), Says("Bu belge daha önce gönderilmiş."));
    EXPECT_EQ(callsOf("SendInvoice"), 2);
    // New settings of the kind forget its session.
    EXPECT_THAT(send(unsentInvoice()), "ok");
    EXPECT_EQ(callsOf("Login"), 2);
}

TEST_F(Park, DraftsAreLoadedWithTheirNumberAndParties) {
    db().execute("UPDATE EINVENTEGRATOR SET DOCSENDTODRAFT = 1");
    EXPECT_EQ(send(unsentInvoice()), "ok");
    EXPECT_EQ(send(unsentDispatch(), dteDespatch), "ok");
    const auto dispatch = *received<despatch::LoadDespatchAdvice>().at(0).LoadDespatchAdviceRequest;
    EXPECT_EQ(dispatch.DESPATCHADVICE.at(0).UUID, stored("EDESGUID", "DELIVERY"));
    EXPECT_EQ(stored("EEDESGUID, PARK_INTTXNID", "DELIVERY"), stored("EDESGUID", "DELIVERY") + "|7002");
    EXPECT_EQ(callsOf("SendDespatchAdvice"), 0);
    const LoadInvoiceRequest loaded = *received<park::LoadInvoice>().at(0).LoadInvoiceRequest;
    const INVOICE& draft = loaded.INVOICE.at(0);
    EXPECT_EQ(draft.ID, stored("RECEIPTNO"));
    EXPECT_EQ(draft.UUID, stored("EINVGUID"));
    EXPECT_EQ(draft.HEADER->SENDER.value_or("") + '|' + draft.HEADER->RECEIVER.value_or("") + '|' +
                  draft.HEADER->TO_.value_or(""),
              OwnTaxNo + '|' + RegisteredTaxNo + '|' + Mailbox);
    EXPECT_EQ(callsOf("SendInvoice"), 0);
}

TEST_F(Park, WhatGoesWrongIsSaidAndLeavesTheInvoiceAsItWas) {
    const int id = unsentInvoice();
    const std::pair<SoapServer::Answer, QString> cases[] = {
        {SoapServer::fault("Servis bakımda"), "e-Fatura Gönderim(SendeDocumentData) hatası : Servis bakımda"},
        {SoapServer::fault("Invalid XML: cbc:ID"), "Şematron Hatası : Invalid XML: cbc:ID"},
        {SoapServer::fault("Fatura UUID/ID daha önce gönderilmiş bir faturayla eşleşmektedir"),
         "Fatura UUID/ID daha önce gönderilmiş bir faturayla eşleşmektedir"},
        {SoapServer::result("SendInvoice", "<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID><RETURN_CODE>1150</RETURN_CODE>"
                                           "<WARNINGS>Alıcı etiketi yok</WARNINGS></REQUEST_RETURN>"),
         "hatası : Bir hata meydana geldi. Alıcı etiketi yok"},
    };
    for (const auto& [answer, message] : cases) {
        server.answerWith("SendInvoice", answer);
        EXPECT_EQ(send(id).right(message.size()), message);
        EXPECT_EQ(storedState(), "|");
    }

    // A log-in that Park refuses sends nothing, and says so without the password.
    db().execute("UPDATE EINVENTEGRATOR SET PASSWORD = ''");
    expectMessage("WSPassword : ***** Bilgileri İle Oturum açılamadı, oturum kimliği boş döndü.");
    EXPECT_THAT(send(id), Says("oturum açılamadığı için belge gönderilmedi"));
    EXPECT_EQ(callsOf("SendInvoice"), 4);

    // Without an address nothing is tried.
    db().execute("UPDATE EINVENTEGRATOR SET WSURL = ''");
    const int logIns = callsOf("Login");
    expectMessage("Özel Entegratör Tanımlarınız Eksik");
    EXPECT_THAT(send(id), Says("oturum açılamadığı için belge gönderilmedi"));
    EXPECT_EQ(callsOf("Login"), logIns);
}

TEST_F(Park, AProducerReceiptIsOnlyPreparedOfflineAndNeverSent) {
    for (const int id : {9, 10}) {
        insert("MUSTAHSIL", {{"RECEIPTID", id},
                             {"TRANSTYPE", kind::ProducerReceipt},
                             {"RECEIPTNO", "MUS202600000000" + QString::number(id - 8)},
                             {"TRANSDATE", QDate::currentDate()},
                             {"ACTID", firm::OtherCustomer},
                             {"TOTAL", 100}});
        insert("MUSTAHSILITEM", {{"RECEIPTID", id},
                                 {"ITEMNO", 1},
                                 {"STOCKID", firm::Paper},
                                 {"QUANTITY", 10},
                                 {"PRICE", 10},
                                 {"TOTAL", 100},
                                 {"NETTOTAL", 100}});
    }
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_EQ(module->SendeDocumentData(9, {}, {}, "EARSIVBELGE", dteGrowers, false),
              "Bu seçenek bu entegratörde aktif değildir!");
    EXPECT_EQ(module->SendeDocumentData(10, {}, {}, "EARSIVBELGE", dteGrowers, true), "ok");
    EXPECT_THAT(rows("SELECT RECEIPTID, ISNULL(EGROWSTATUS, ''), LEN(ISNULL(EGROWGUID, '')) FROM MUSTAHSIL "
                     "ORDER BY RECEIPTID"),
                ElementsAre("9||0", "10|OFFL|36"));
    EXPECT_EQ(callsOf(""), 0);
}

TEST_F(Park, AnAcceptedInvoiceWhoseResultCannotBeWrittenNamesItsEttnAndIsNotSentAgain) {
    const int id = unsentInvoice();
    db().execute("CREATE TRIGGER REFUSE ON INVOICE AFTER UPDATE AS "
                 "IF EXISTS (SELECT 1 FROM inserted WHERE ISNULL(EENVGUID, '') <> '') RAISERROR('Kilitli', 16, 1)");
    const QString answer = send(id);
    db().execute("DROP TRIGGER REFUSE");
    const QString uuid = stored("EINVGUID");
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_THAT(answer, Says("Belge entegratöre ulaştı, ancak sonucu kaydedilemedi"));
    EXPECT_THAT(answer, Says("ETTN : " + uuid));
    EXPECT_EQ(stored("EINVSTATUS"), UnansweredState);

    // The next send asks Park for it by its own UUID, and takes the answer without sending it again.
    server.on<GetInvoiceStatus>([](const GetInvoiceStatus& asked) {
        INVOICE_STATUS status;
        status.UUID = asked.GetInvoiceStatusRequest->INVOICE->UUID;
        status.STATUS = "1300";
        return GetInvoiceStatusResponse2{status};
    });
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(received<GetInvoiceStatus>().back().GetInvoiceStatusRequest->INVOICE->UUID, uuid);
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS"), uuid + '|' + uuid + "|1300");
    EXPECT_EQ(callsOf("SendInvoice"), 1);
}

TEST_F(Park, AnInvoicePreparedOfflineIsRenderedWhereItWasWrittenAndLaterSentUnderItsEttn) {
    const int id = unsentInvoice();
    EXPECT_EQ(send(id, dteInvoice, true), "ok");
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS"), uuid + '|' + uuid + "|OFFL");
    EXPECT_TRUE(fileExists(eDocumentPath(foldersOf(dteInvoice).DataOutOffLineFolder, uuid + ".pdf")));
    EXPECT_EQ(callsOf(""), 0);

    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(uuidIn(received<park::SendInvoice>().at(0).SendInvoiceRequest->INVOICE.at(0).CONTENT->Text), uuid);
    EXPECT_EQ(stored("EINVGUID, EINVSTATUS"), uuid + '|');
}

TEST_F(Park, AnArchiveInvoiceGoesToTheArchiveServiceWithItsMailAndItsStateAndPdfComeBack) {
    const int id = unsentInvoice("120.002");
    const ProviderModule module = moduleFor(dteArchiveInvoice);
    EXPECT_EQ(send(*module, id, dteArchiveInvoice), "ok");
    const auto sent = *received<archive::WriteToArchiveExtended>().at(0).ArchiveInvoiceExtendedRequest;
    const archive::INVOICE_PROPERTIES& properties = sent.ArchiveInvoiceExtendedContent->at(0);
    const QString uuid = uuidIn(properties.INVOICE_CONTENT->Text);
    EXPECT_EQ(properties.EARSIV_PROPERTIES->EARSIV_TYPE, archive::EARSIV_TYPE_VALUE::NORMAL);
    EXPECT_EQ(properties.EARSIV_PROPERTIES->SUB_STATUS, archive::SUB_STATUS_VALUE::NEW);
    EXPECT_FALSE(properties.EARSIV_PROPERTIES->EARSIV_EMAIL_FLAG);
    EXPECT_TRUE(properties.EARSIV_PROPERTIES->EARSIV_EMAIL.empty());
    EXPECT_EQ(stored("EARCHGUID, EENVGUID, ISNULL(EINVSTATUS, ''), PARK_INTTXNID, DOCUMENTNO"),
              uuid + '|' + uuid + "||7001|PRK" + QString::number(QDate::currentDate().year()) + "000000001");
    EXPECT_THAT(bodyOf("WriteToArchiveExtended").toStdString(),
                HasSubstr(R"(<p:ArchiveInvoiceExtendedRequest><REQUEST_HEADER><SESSION_ID>oturum-7</SESSION_ID>)"
                          "<COMPRESSED>N</COMPRESSED></REQUEST_HEADER><ArchiveInvoiceExtendedContent>"
                          "<INVOICE_PROPERTIES><EARSIV_FLAG>Y</EARSIV_FLAG><EARSIV_PROPERTIES><EARSIV_TYPE>NORMAL"
                          "</EARSIV_TYPE><SUB_STATUS>NEW</SUB_STATUS></EARSIV_PROPERTIES><INVOICE_CONTENT>"));
    EXPECT_THAT(bodyOf("WriteToArchiveExtended").toStdString(),
                HasSubstr(R"(xmlns:p="http://platform.example/ei/wsdl/archive")"));

    EXPECT_THAT(send(*module, id, dteArchiveInvoice), Says("Bu belge daha önce gönderilmiş."));

    // A customer with an address gets the invoice by mail.
    db().execute("UPDATE ACT SET EMAIL = 'ayse@ornek.example' WHERE ACTID = :ID", firm::OtherCustomer);
    EXPECT_EQ(send(*module, unsentInvoice("120.002"), dteArchiveInvoice), "ok");
    const auto mailed = *received<archive::WriteToArchiveExtended>().back().ArchiveInvoiceExtendedRequest;
    EXPECT_EQ(mailed.ArchiveInvoiceExtendedContent->at(0).EARSIV_PROPERTIES->EARSIV_EMAIL,
              soap::Repeated<QString>{"ayse@ornek.example"});

    // Its state, and its PDF out of Park's zip archive.
    server.on<archive::GetEArchiveInvoiceStatus>([](const auto& asked) {
        archive::GetEArchiveInvoiceStatusResponse reply{.REQUEST_RETURN = park::REQUEST_RETURNType{}};
        reply.INVOICE.push_back({archive::HEADER3{.UUID = asked.GetEArchiveInvoiceStatusRequest->UUID.at(0),
                                                  .STATUS = "130",
                                                  .STATUS_DESC = "Raporlandı",
                                                  .EMAIL_STATUS = "1",
                                                  .EMAIL_STATUS_DESC = "Gönderildi"}});
        return reply;
    });
    EXPECT_EQ(module->CheckEArchiveInvoiceState(id), "Durumu : 130 Raporlandı");
    EXPECT_EQ(rows("SELECT EINVSTATUS, EINVSTATUSDESC FROM INVOICE WHERE RECEIPTID = " + QString::number(id)).at(0),
              "130|Raporlandı-[ePosta Durumu : (1) - Gönderildi]");
    server.on<archive::ReadFromArchive>([](const archive::ReadFromArchive& asked) {
        const QString uuid = asked.ArchiveInvoiceReadRequest->INVOICEID.value_or("");
        return archive::ArchiveInvoiceReadResponse{.INVOICE = {{zipOf(uuid + ".pdf", "%PDF-1.4 " + uuid.toUtf8())}},
                                                   .REQUEST_RETURN = park::REQUEST_RETURNType{}};
    });
    const QString pdf = programFolder.path() + '/' + uuid + ".PDF";
    EXPECT_EQ(module->GetEArchiveInvoicePDF(uuid, pdf, "PDF", "OUT"), "");
    EXPECT_EQ(readFile(pdf), "%PDF-1.4 " + uuid.toUtf8());
    const auto read = *received<archive::ReadFromArchive>().at(0).ArchiveInvoiceReadRequest;
    EXPECT_EQ(read.REQUEST_HEADER->COMPRESSED.value_or("") + '|' + read.PORTAL_DIRECTION.value_or("") + '|' +
                  read.PROFILE.value_or(""),
              "Y|OUT|PDF");
}

TEST_F(Park, AnArchiveInvoiceIsNotCalledSentWithoutASessionOrWhenRefusedAndAnUnansweredOneIsAskedFor) {
    const int id = unsentInvoice("120.002");
    server.on<park::Login>([](auto) { return LoginRes{.IsSuccessLogin = false, .SessionId = "kullanılamaz"}; });
    expectMessage("Bilgileri İle Oturum açılamadı");
    EXPECT_THAT(send(id, dteArchiveInvoice), Says("oturum açılamadığı için belge gönderilmedi"));
    EXPECT_EQ(callsOf("WriteToArchiveExtended"), 0);

    server.on<park::Login>([](auto) { return LoginRes{.IsSuccessLogin = true, .SessionId = Session}; });
    server.answerWith("WriteToArchiveExtended",
                      SoapServer::result("WriteToArchiveExtended",
                                         "<ERROR_TYPE><INTL_TXN_ID>0</INTL_TXN_ID><ERROR_CODE>"
                                         "12</ERROR_CODE><ERROR_SHORT_DES>Adres eksik"
                                         "</ERROR_SHORT_DES></ERROR_TYPE>"));
    EXPECT_EQ(send(id, dteArchiveInvoice), "* Hata : [ \rAdres eksik]");
    EXPECT_EQ(stored("ISNULL(EARCHGUID, ''), ISNULL(EINVSTATUS, '')"), "|");

    // Without an answer it is asked for, and once Park says that it has it, it counts as sent without going again.
    server.answerWith("WriteToArchiveExtended", SoapServer::silence());
    server.answerWith("GetEArchiveInvoiceStatus", SoapServer::silence());
    EXPECT_THAT(send(id, dteArchiveInvoice), Says("ulaşmış olabilir"));
    const QString uuid = stored("EARCHGUID");
    EXPECT_EQ(stored("EINVSTATUS"), UnansweredState);
    server.on<archive::GetEArchiveInvoiceStatus>([](const auto& asked) {
        archive::GetEArchiveInvoiceStatusResponse reply{.REQUEST_RETURN = park::REQUEST_RETURNType{}};
        reply.INVOICE.push_back(
            {archive::HEADER3{.UUID = asked.GetEArchiveInvoiceStatusRequest->UUID.at(0), .STATUS = "130"}});
        return reply;
    });
    EXPECT_EQ(send(id, dteArchiveInvoice), "ok");
    EXPECT_EQ(stored("EARCHGUID, EENVGUID, EINVSTATUS"), uuid + '|' + uuid + "|130");
    EXPECT_EQ(callsOf("WriteToArchiveExtended"), 2);
}

TEST_F(Park, ADispatchGoesToTheDespatchServiceAndAnAnswerOfNothingIsNoSuccess) {
    const int id = unsentDispatch();
    EXPECT_EQ(send(id, dteDespatch), "ok");
    const auto sent = *received<despatch::SendDespatchAdvice>().at(0).SendDespatchAdviceRequest;
    const despatch::DESPATCHADVICE& advice = sent.DESPATCHADVICE.at(0);
    const QString uuid = uuidIn(advice.CONTENT->Text);
    EXPECT_EQ(advice.UUID, uuid);
    EXPECT_EQ(advice.DESPATCHADVICEHEADER->RECEIVER->VKN.value_or("") + '|' +
                  advice.DESPATCHADVICEHEADER->RECEIVER->ALIAS.value_or(""),
              RegisteredTaxNo + QString("|") + Mailbox);
    EXPECT_EQ(stored("EDESGUID, EEDESGUID, PARK_INTTXNID", "DELIVERY"), uuid + '|' + uuid + "|7001");
    const QString body = bodyOf("SendDespatchAdvice");
    EXPECT_THAT(body.toStdString(), HasSubstr(R"(<ns:SendDespatchAdvice xmlns:ns="http://tempuri.org/")"));
    EXPECT_THAT(body.toStdString(), HasSubstr(R"(xmlns:p="http://platform.example/ei/wsdl")"));
    EXPECT_THAT(body.toStdString(),
                HasSubstr("</REQUEST_HEADER><ID_ASSIGN_FLAG>false</ID_ASSIGN_FLAG><DESPATCHADVICE "));
    EXPECT_THAT(body.toStdString(), HasSubstr(R"(<p:SendDespatchAdviceRequest>)"));
    EXPECT_THAT(send(id, dteDespatch), Says("Bu belge daha önce gönderilmiş."));

    // An answer that says nothing is asked about; while Park cannot say, the dispatch is not sent again.
    const int other = unsentDispatch();
    server.answerWith("SendDespatchAdvice", SoapServer::result("SendDespatchAdvice", ""));
    server.answerWith("GetDespatchAdviceStatus", SoapServer::silence());
    const QString answer = send(other, dteDespatch);
    EXPECT_THAT(answer, Says("ulaşmış olabilir"));
    EXPECT_THAT(answer, Says("ETTN : " + stored("EDESGUID", "DELIVERY")));
    EXPECT_EQ(stored("EDESSTATUS", "DELIVERY"), UnansweredState);
    EXPECT_NE(send(other, dteDespatch), "ok");
    EXPECT_EQ(callsOf("SendDespatchAdvice"), 2);

    // A refusal leaves it as it was.
    const int refused = unsentDispatch();
    server.answerWith("SendDespatchAdvice",
                      SoapServer::result("SendDespatchAdvice", "<ERROR_TYPE><INTL_TXN_ID>0</INTL_TXN_ID><ERROR_CODE>9"
                                                               "</ERROR_CODE><ERROR_SHORT_DES>Plaka eksik"
                                                               "</ERROR_SHORT_DES></ERROR_TYPE>"));
    EXPECT_THAT(send(refused, dteDespatch), Says("Plaka eksik"));
    EXPECT_EQ(stored("ISNULL(EDESGUID, ''), ISNULL(EDESSTATUS, '')", "DELIVERY"), "|");
}

TEST_F(Park, StateQueriesWriteParksAnswerAndARefusedDocumentMayGoAgain) {
    const int invoice = unsentInvoice(), dispatch = unsentDispatch();
    ASSERT_EQ(send(invoice), "ok");
    ASSERT_EQ(send(dispatch, dteDespatch), "ok");
    const QString dispatchUuid = stored("EDESGUID", "DELIVERY");

    server.answerWith("GetInvoiceStatus", SoapServer::fault("Aktif Session bulunamadı."));
    expectMessage("CheckeDocumentState : ");
    EXPECT_EQ(moduleFor(dteInvoice)->CheckeDocumentState(invoice, dteInvoice), "");
    EXPECT_EQ(callsOf("GetInvoiceStatus"), 3); // each expired session logs in again, a few times
    EXPECT_EQ(stored("EINVSTATUS"), "");

    // A session that expired once is opened again, and the question asked again.
    const int logIns = callsOf("Login");
    int asked = 0;
    server.answerWith("GetInvoiceStatus", [&asked](XmlNode) {
        if (++asked == 1)
            return SoapServer::fault("Oturum bilgisi doğrulanamadı.");
        return SoapServer::result("GetInvoiceStatus", "<INVOICE_STATUS><STATUS>1220</STATUS><STATUS_DESCRIPTION>GİB "
                                                      "reddetti</STATUS_DESCRIPTION><GIB_STATUS_CODE>49"
                                                      "</GIB_STATUS_CODE></INVOICE_STATUS>");
    });
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_THAT(module->CheckeDocumentState(invoice, dteInvoice), Says("1220 GİB reddetti"));
    EXPECT_EQ(callsOf("Login"), logIns + 2);
    EXPECT_EQ(stored("ISNULL(EINVGUID, ''), ISNULL(EENVGUID, ''), EINVSTATUS"), "||1220");

    server.on<despatch::GetDespatchAdviceStatus>([](const despatch::GetDespatchAdviceStatus& asked) {
        despatch::GetDespatchAdviceStatusResponse reply;
        EXPECT_EQ(asked.getAdviceStatusRequest->REQUEST_HEADER->INTL_TXN_ID, 7002);
        reply.DESPATCHADVICE_STATUS.push_back({.STATUS = "1300", .STATUS_DESCRIPTION = "Teslim edildi"});
        return reply;
    });
    EXPECT_THAT(moduleFor(dteDespatch)->CheckeDocumentState(dispatch, dteDespatch), Says("1300 Teslim edildi"));
    EXPECT_EQ(stored("EDESGUID, EDESSTATUS", "DELIVERY"), dispatchUuid + "|1300");
    server.on<despatch::GetDespatchAdviceStatus>(
        [](const auto&) { return despatch::GetDespatchAdviceStatusResponse{}; });
    EXPECT_EQ(moduleFor(dteDespatch)->CheckeDocumentState(dispatch, dteDespatch),
              "Durumu : Belge taslaklardan iptal edilmiş.");
    EXPECT_EQ(stored("ISNULL(EDESGUID, ''), ISNULL(EEDESGUID, ''), ISNULL(EDESSTATUS, '')", "DELIVERY"), "||");
    EXPECT_EQ(moduleFor(dteInvoice)->CheckeDocumentState(invoice, dteGrowers),
              "Bu seçenek bu entegratörde aktif değildir!");
}

TEST_F(Park, IncomingInvoicesAreListedReadAndAnsweredWithTheInvoice) {
    const QByteArray ubl =
        R"(<Invoice xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)"
        "<cbc:ID>GLN2026000000007</cbc:ID></Invoice>";
    const auto incoming = [](const QString& uuid) {
        return INVOICE{.ID = "GLN2026000000007",
                       .UUID = uuid,
                       .HEADER = HEADER2{.SENDER = RegisteredTaxNo,
                                         .CUSTOMER = "Alıcı Ticaret A.Ş.",
                                         .ISSUE_DATE = QDate(2026, 3, 5),
                                         .PAYABLE_AMOUNT = AmountType{"118.50", "TRY"},
                                         .FROM = Mailbox,
                                         .PROFILEID = "TICARIFATURA",
                                         .INVOICE_TYPE_CODE = "SATIS",
                                         .GIB_STATUS_CODE = 1300}};
    };
    server.on<GetInvoice>([incoming](auto) {
        return InvoiceList{{incoming("5B0D3F5E-0000-4000-8000-000000000001"), incoming("")}};
    });
    server.on<GetInvoiceWithType>([ubl](const GetInvoiceWithType& asked) {
        InvoiceList found;
        if (asked.GetInvoiceWithTypeRequest->INVOICE_SEARCH_KEY->TYPE_ == "XML")
            found.invoices.push_back({.CONTENT = base64Binary{ubl}});
        return found;
    });
    struct IncomingDesk : Component, EDocumentDesk {
        IncomingDesk() { deskDocuments = {dteInvoice, edocIn}; }
    } desk;
    const ProviderModule module = CreateEProviderModule(GetDefaultEProvider(dteInvoice), &desk);
    EXPECT_EQ(
        module->GetAvailableDocsByDate(QDateTime(QDate(2026, 3, 1), {}), QDateTime(QDate(2026, 3, 31), {}), &desk), 0);
    const INVOICE_SEARCH_KEY2 key = *received<GetInvoice>().at(0).GetInvoiceRequest->INVOICE_SEARCH_KEY;
    EXPECT_EQ(key.DIRECTION.value_or("") + '|' + key.START_DATE->toString(Qt::ISODate), "IN|2026-03-01");
    EXPECT_EQ(key.DATE_TYPE, DATE_TYPE::CREATE);
    EXPECT_EQ(key.READ_INCLUDED, true);
    EXPECT_THAT(listed(module->tmpGelenFaturalar, {"RowNo", "UUID", "InvoiceId", "Currency", "ChargeTotal", "Issuedate",
                                                   "StatusCode", "Partyname"}),
                ElementsAre("1|5B0D3F5E-0000-4000-8000-000000000001|GLN2026000000007|TRY|118.5|05.03.2026|1300|"
                            "Alıcı Ticaret A.Ş."));

    const QString file = programFolder.path() + "/gelen.xml";
    EXPECT_EQ(module->GeteDocument("5B0D3F5E-0000-4000-8000-000000000001", file, {}, {}, &desk), "");
    EXPECT_EQ(readFile(file), ubl);
    const auto fetched = *received<GetInvoiceWithType>().at(0).GetInvoiceWithTypeRequest->INVOICE_SEARCH_KEY;
    EXPECT_EQ(fetched.DIRECTION.value_or("") + '|' + fetched.UUID.value_or("") + '|' + fetched.ID.value_or("-"),
              "IN|5B0D3F5E-0000-4000-8000-000000000001|");
    EXPECT_EQ(module->GetPDF("5B0D3F5E-0000-4000-8000-000000000001", programFolder.path() + "/gelen.pdf", "INBOUND",
                             dteInvoice),
              -1);

    server.on<SendInvoiceResponseWithServerSign>([](auto) { return ReturnOnly{REQUEST_RETURNType{}}; });
    EXPECT_EQ(module->AcceptDocument("U-1", "GLN-1", dteInvoice), "Fatura Başarı İle kabul Edildi");
    EXPECT_TRUE(module->DocumentAccepted);
    EXPECT_EQ(module->RejectDocument("U-2", "Fiyat yanlış", {}, {}, {}, dteInvoice), "Fatura Başarı İle Red Edildi");
    const auto answers = received<SendInvoiceResponseWithServerSign>();
    const auto& accepted = *answers.at(0).SendInvoiceResponseWithServerSignRequest;
    const auto& rejected = *answers.at(1).SendInvoiceResponseWithServerSignRequest;
    EXPECT_EQ(accepted.STATUS.value_or("") + '|' + accepted.INVOICE.at(0).UUID.value_or("") + '|' +
                  accepted.INVOICE.at(0).ID.value_or(""),
              "KABUL|U-1|GLN-1");
    EXPECT_EQ(rejected.STATUS.value_or("") + '|' + rejected.INVOICE.at(0).UUID.value_or("") + '|' +
                  rejected.DESCRIPTION.at(0),
              "RED|U-2|Fiyat yanlış");

    server.on<SendInvoiceResponseWithServerSign>([](auto) { return ReturnOnly{refusal(40, "Yanıt süresi geçti")}; });
    EXPECT_EQ(module->RejectDocument("U-3", "Geç", {}, {}, {}, dteInvoice), "Hata : 40 / Yanıt süresi geçti");
    // Park takes no answer to a dispatch through this service.
    EXPECT_EQ(module->RejectDocument("U-4", "Geç", {}, {}, {}, dteDespatch),
              "Bu seçenek bu entegratörde aktif değildir!");
    EXPECT_EQ(callsOf("SendInvoiceResponseWithServerSign"), 3);
}

TEST_F(Park, IncomingDispatchesAreListedAndReadFromTheDespatchService) {
    server.on<despatch::GetDespatchAdvice>([](const despatch::GetDespatchAdvice& asked) {
        const despatch::SEARCH_KEY2& key = *asked.getDespatchRequest->SEARCH_KEY;
        despatch::GetDespatchAdviceResponse reply;
        if (key.UUID == "U-404") {
            reply.ERROR_TYPE = edm::REQUEST_ERRORType{.ERROR_CODE = 4, .ERROR_SHORT_DES = "Belge yok"};
            return reply;
        }
        despatch::DESPATCHADVICE advice;
        advice.ID = "IRS2026000000005";
        advice.UUID = key.UUID.value_or("5B0D3F5E-0000-4000-8000-000000000003");
        advice.DESPATCHADVICEHEADER = despatch::DESPATCHADVICEHEADER{
            .PROFILEID = "TEMELIRSALIYE",
            .ISSUE_DATE = QDate(2026, 3, 5),
            .TYPE_CODE = "SEVK",
            .SENDER = despatch::PARTINFO{.VKN = RegisteredTaxNo, .IDENTIFIER = "Alıcı Ticaret A.Ş.", .ALIAS = Mailbox},
            .RECEIVER = despatch::PARTINFO{.VKN = OwnTaxNo, .ALIAS = "urn:mail:irsaliyepk@deneme.example"},
            .STATUS_CODE = "1300"};
        if (key.CONTENT_TYPE == despatch::CONTENT_TYPE::XML && key.UUID)
            advice.CONTENT = base64Binary{"<DespatchAdvice/>"};
        reply.DESPATCHADVICE.push_back(advice);
        return reply;
    });
    struct IncomingDesk : Component, EDocumentDesk {
        IncomingDesk() { deskDocuments = {dteDespatch, edocIn}; }
    } desk;
    const ProviderModule module = CreateEProviderModule(GetDefaultEProvider(dteDespatch), &desk);
    EXPECT_EQ(
        module->GetAvailableDocsByDate(QDateTime(QDate(2026, 3, 1), {}), QDateTime(QDate(2026, 3, 31), {}), &desk), 0);
    const despatch::SEARCH_KEY2 key = *received<despatch::GetDespatchAdvice>().at(0).getDespatchRequest->SEARCH_KEY;
    EXPECT_EQ(key.DIRECTION.value_or("") + '|' + key.END_DATE->toString(Qt::ISODate), "IN|2026-03-31");
    EXPECT_EQ(key.CONTENT_TYPE, despatch::CONTENT_TYPE::XML);
    EXPECT_FALSE(key.LIMIT || key.READ_INCLUDED);
    EXPECT_THAT(listed(module->tmpGelenIrsaliyeler, {"DespatchId", "Despatchtypecode", "Sendertaxid",
                                                     "SenderPostBoxName", "StatusCode", "Issuedate"}),
                ElementsAre(QString("IRS2026000000005|SEVK|") + RegisteredTaxNo + '|' + Mailbox + "|1300|05.03.2026"));

    const QString file = programFolder.path() + "/irsaliye.xml";
    EXPECT_EQ(module->GeteDocument("5B0D3F5E-0000-4000-8000-000000000003", file, {}, {}, &desk), "");
    EXPECT_EQ(readFile(file), "<DespatchAdvice/>");
    EXPECT_EQ(received<despatch::GetDespatchAdvice>().back().getDespatchRequest->SEARCH_KEY->LIMIT, 1);
    EXPECT_EQ(module->GeteDocument("U-404", file, {}, {}, &desk), "* Hata : [ \r\nBelge yok]");
    EXPECT_EQ(readFile(file), "<DespatchAdvice/>");
}

TEST_F(Park, TheRegisterGivesTheMailboxesOfANumberAndFlagsTheLaterOnes) {
    server.on<CheckUser>([](auto) {
        return UserList{{user("urn:mail:b@alici.example", "PK", "2020-01-02T10:00:00"),
                         user("urn:mail:gb@alici.example", "GB", "2019-01-01T10:00:00"),
                         user("urn:mail:a@alici.example", "PK", "2019-03-05T09:30:00")}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    DataSet* list = module->GetCustomerByVN(RegisteredTaxNo, {dteInvoice});
    ASSERT_NE(list, nullptr);
    EXPECT_THAT(listed(*list, {"rowno", "etiket", "subeli", "kayitZamani"}),
                ElementsAre("3|urn:mail:a@alici.example|False|05.03.2019 09:30:00",
                            "1|urn:mail:b@alici.example|True|02.01.2020 10:00:00"));
    EXPECT_THAT(bodyOf("CheckUser").toStdString(),
                HasSubstr(R"(<ns:CheckUser xmlns:ns="http://park.example/"><ns:CheckUserRequest><REQUEST_HEADER>)"
                          "<SESSION_ID>oturum-7</SESSION_ID></REQUEST_HEADER><USER><IDENTIFIER>1234567890</IDENTIFIER>"
                          "</USER></ns:CheckUserRequest></ns:CheckUser>"));
    EXPECT_EQ(module->GetCustomerByVN("", {dteInvoice}), nullptr);
}

} // namespace
} // namespace kavrel
