#include "core/documents/document_kinds.h"
#include "core/files/files.h"
#include "edocuments/edm/edm_module.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/sending/send_record.h"
#include "edocuments/tests/edm_service.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"

#include <QFileInfo>

namespace kavrel {
namespace {

using namespace edm;
using Kind = soap::CallError::Kind;
using testing::ElementsAre;

MATCHER_P(Says, text, "") { return arg.contains(QString(text)); }

QString uuidIn(const QByteArray& ubl) { return XmlDocument(ubl).root()["UUID"].text(); }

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

class Edm : public EdmTest {
protected:
    /// A saved e-invoice that the user chose not to send yet.
    int unsentInvoice() {
        answer(No).to("e-Fatura");
        return sell("120.001", {{"KALEM", 3}})["RECEIPTID"].AsInteger();
    }

    static QString send(int id, TDocumentType kind = dteInvoice) {
        return moduleFor(kind)->SendeDocumentData(id, RegisteredTaxNo, Mailbox, "TEMELFATURA", kind, false);
    }

    static QString storedState() { return stored("ISNULL(EINVGUID, ''), ISNULL(EINVSTATUS, '')"); }
};

TEST_F(Edm, AnInvoiceGoesOutOnceUnderItsSessionAndKeepsWhatEdmAnswered) {
    const int id = unsentInvoice();
    EXPECT_EQ(send(id), "ok");

    const auto sent = received<invoices::SendInvoiceRequest>().at(0);
    const invoices::INVOICE& invoice = sent.INVOICE.at(0);
    const QString uuid = uuidIn(invoice.CONTENT->Text);
    EXPECT_EQ(invoice.UUID, uuid);
    EXPECT_EQ(sent.REQUEST_HEADER->SESSION_ID, "oturum-7");
    EXPECT_EQ(sent.REQUEST_HEADER->CLIENT_TXN_ID, uuid);
    EXPECT_EQ(sent.REQUEST_HEADER->COMPRESSED, "N");
    EXPECT_EQ(sent.REQUEST_HEADER->REASON, "PROD");
    EXPECT_EQ(sent.SENDER->vkn.value_or("") + '|' + sent.SENDER->alias.value_or(""),
              OwnTaxNo + "|urn:mail:defaultgb@deneme.example");
    EXPECT_EQ(sent.RECEIVER->vkn.value_or("") + '|' + sent.RECEIVER->alias.value_or(""),
              RegisteredTaxNo + QString("|") + Mailbox);
    EXPECT_FALSE(invoice.HEADER->EARCHIVE);
    const QString number = "EDM" + QString::number(QDate::currentDate().year()) + "000000001";
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS, DOCUMENTNO"), uuid + "|zarf-1||" + number);

    // The log-in went out with "0" for a session, and no copy keeps the password or the session.
    const auto login = received<LoginRequest>().at(0);
    EXPECT_EQ(login.REQUEST_HEADER->SESSION_ID, "0");
    EXPECT_FALSE(login.REQUEST_HEADER->COMPRESSED);
    QStringList copies;
    for (const QString& file : FindFilesRecursive(programFolder.path(), "*_Before_*")) {
        EXPECT_FALSE(readFile(file).contains("gizli") || readFile(file).contains("oturum-7")) << file.toStdString();
        copies << QFileInfo(file).fileName();
    }
    // Each copy is named after its method, the kind's tag and the document.
    EXPECT_THAT(copies, testing::IsSupersetOf({QString("Login_eFatura__Before_%1.xml").arg(id),
                                               QString("SendInvoice_eFatura__Before_%1.xml").arg(id)}));

    EXPECT_THAT(send(id), Says("* Hata: Bu belge daha önce gönderilmiş."));
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 1);
    EXPECT_EQ(callsOf("LoginRequest"), 1);
}

TEST_F(Edm, ATestAccountSaysSoAndDraftsAreLoadedNotSent) {
    db().execute("UPDATE EINVENTEGRATOR SET TESTACCOUNT = 1, DOCSENDTODRAFT = 1");
    const int id = unsentInvoice();
    EXPECT_EQ(send(id), "ok");
    const auto loaded = received<invoices::LoadInvoiceRequest>().at(0);
    EXPECT_EQ(loaded.REQUEST_HEADER->REASON, "TEST");
    EXPECT_FALSE(loaded.GENERATEINVOICEIDONLOAD);
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 0);
    EXPECT_EQ(stored("EINVGUID, DOCUMENTNO"), loaded.INVOICE.at(0).UUID.value_or("") + "|TSL" +
                                                  QString::number(QDate::currentDate().year()) + "000000001");
}

TEST_F(Edm, WhatGoesWrongIsSaidAndLeavesTheInvoiceAsItWas) {
    const int id = unsentInvoice();
    const std::pair<SoapServer::Answer, const char*> cases[] = {
        {SoapServer::fault("Servis bakımda"), "Servis bakımda"},
        {SoapServer::bare("SendInvoiceResponse", "<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID>"
                                                 "<RETURN_CODE>1150</RETURN_CODE><WARNINGS>Alıcı etiketi yok</WARNINGS>"
                                                 "</REQUEST_RETURN>"),
         "Hata : 1150 / Alıcı etiketi yok"},
        {{404, "yok"}, "HTTP 404"},
    };
    for (const auto& [answer, message] : cases) {
        server.answerWith("SendInvoiceRequest", answer);
        EXPECT_THAT(send(id), Says(message));
        EXPECT_EQ(storedState(), "|");
    }

    // A log-in that fails sends nothing, and says so.
    FreeDocumentModules();
    db().execute("UPDATE EINVENTEGRATOR SET PASSWORD = ''");
    expectMessage("Bilgileri İle Ticket Alınamadı");
    EXPECT_THAT(send(id), Says("oturum açılamadığı için belge gönderilmedi"));
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 3);
}

TEST_F(Edm, AProducerReceiptIsRefusedAndNothingIsSent) {
    insert("MUSTAHSIL", {{"RECEIPTID", 9},
                         {"TRANSTYPE", kind::ProducerReceipt},
                         {"RECEIPTNO", "MUS2026000000001"},
                         {"TRANSDATE", QDate::currentDate()},
                         {"ACTID", firm::OtherCustomer},
                         {"TOTAL", 100}});
    EXPECT_THAT(moduleFor(dteInvoice)->SendeDocumentData(9, {}, {}, "EARSIVBELGE", dteGrowers, false),
                Says("EDM ile e-Müstahsil makbuzu gönderilemez; makbuz gönderilmedi"));
    EXPECT_EQ(stored("ISNULL(EGROWGUID, ''), ISNULL(EGROWSTATUS, '')", "MUSTAHSIL"), "|");
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 0);
}

TEST_F(Edm, TheResultTableHoldsTheLastResultAlone) {
    const ProviderModule module = moduleFor(dteInvoice);
    module->GetHataliSonuc("1150", "Alıcı etiketi yok");
    const DataSet* results = module->GetHataliSonuc("1160", "Belge numarası kullanılmış");
    ASSERT_NE(results, nullptr);
    EXPECT_THAT(listed(*results, {"SONUCKODU", "ACIKLAMA"}), ElementsAre("1160|Belge numarası kullanılmış"));
}

TEST_F(Edm, AnInvoiceThatMayHaveArrivedIsAskedForAndNeverSentTwice) {
    const SoapServer::Answer unanswered[] = {SoapServer::silence(),
                                             {200, "<html>bakımda</html>"},
                                             SoapServer::bare("SendInvoiceResponse",
                                                              "<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID>"
                                                              "<RETURN_CODE>0</RETURN_CODE></REQUEST_RETURN>")};
    int id = 0;
    for (const SoapServer::Answer& answer : unanswered) {
        id = unsentInvoice();
        server.answerWith("SendInvoiceRequest", answer);
        server.answerWith("GetInvoiceStatusRequest", SoapServer::silence());
        EXPECT_THAT(send(id), Says("Belge entegratöre ulaşmış olabilir"));
        EXPECT_EQ(stored("EINVSTATUS"), UnansweredState);
        // Without an answer to the question either, it is not sent again.
        EXPECT_THAT(send(id), Says("Servisten yanıt alınamadı"));
    }
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 3);

    // EDM has it: the next send only asks, by the invoice's own UUID.
    server.onBare<invoices::GetInvoiceStatusRequest>([](const invoices::GetInvoiceStatusRequest& asked) {
        EXPECT_FALSE(asked.REQUEST_HEADER->COMPRESSED);
        return invoices::GetInvoiceStatusResponse{
            {{.UUID = asked.INVOICE->UUID, .STATUS = "SEND - SUCCEED", .ENVELOPE_IDENTIFIER = "zarf-9"}}};
    });
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(received<invoices::GetInvoiceStatusRequest>().back().INVOICE->UUID, uuid);
    EXPECT_FALSE(received<invoices::GetInvoiceStatusRequest>().back().INVOICE->ID);
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS"), uuid + "|zarf-9|SEND - SUCCEED");
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 3);
}

TEST_F(Edm, AnAcceptedInvoiceWhoseResultCannotBeWrittenNamesItsEttnAndStaysClaimed) {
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

    // The next send asks for it and takes EDM's answer, without sending it again.
    server.onBare<invoices::GetInvoiceStatusRequest>([](const invoices::GetInvoiceStatusRequest& asked) {
        return invoices::GetInvoiceStatusResponse{
            {{.UUID = asked.INVOICE->UUID, .STATUS = "SEND - SUCCEED", .ENVELOPE_IDENTIFIER = "zarf-9"}}};
    });
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(stored("EINVGUID, EENVGUID, EINVSTATUS"), uuid + "|zarf-9|SEND - SUCCEED");
    EXPECT_EQ(callsOf("SendInvoiceRequest"), 1);
}

TEST_F(Edm, AStateQueryWritesTheAnswerOnTheDocumentAskedForAndAFaultWritesNothing) {
    const int first = unsentInvoice();
    const int second = unsentInvoice();
    ASSERT_EQ(send(first), "ok");
    ASSERT_EQ(send(second), "ok");
    const QString firstUuid = rows("SELECT EINVGUID FROM INVOICE WHERE RECEIPTID = " + QString::number(first)).at(0);

    server.answerWith("GetInvoiceStatusRequest", SoapServer::fault("Oturum süresi doldu"));
    expectMessage("Oturum süresi doldu");
    EXPECT_EQ(moduleFor(dteInvoice)->CheckeDocumentState(first, dteInvoice), "");
    const QString before = rows("SELECT EINVGUID, EINVSTATUS FROM INVOICE ORDER BY RECEIPTID").join(',');

    server.onBare<invoices::GetInvoiceStatusRequest>([](const auto& asked) {
        return invoices::GetInvoiceStatusResponse{{{.UUID = asked.INVOICE->UUID, .STATUS = "CANCELLED - SUCCEED"}}};
    });
    EXPECT_THAT(moduleFor(dteInvoice)->CheckeDocumentState(first, dteInvoice), Says("Durumu : CANCELLED - SUCCEED"));
    EXPECT_EQ(received<invoices::GetInvoiceStatusRequest>().back().INVOICE->UUID, firstUuid);
    EXPECT_THAT(rows("SELECT RECEIPTID, EINVGUID, EENVGUID, EINVSTATUS FROM INVOICE ORDER BY RECEIPTID"),
                ElementsAre(QString("%1|||CANCELLED - SUCCEED").arg(first),
                            QString("%1|%2|zarf-1|").arg(second).arg(before.section(',', 1).section('|', 0, 0))));
}

TEST_F(Edm, AStateWithoutAnEnvelopeKeepsTheDocumentsEnvelope) {
    const int id = unsentInvoice();
    ASSERT_EQ(send(id), "ok");
    seedDocuments(
        [&] { db().execute("UPDATE INVOICE SET EINVSTATUS = :STATE WHERE RECEIPTID = :ID", UnansweredState, id); });
    server.onBare<invoices::GetInvoiceStatusRequest>([](const auto& asked) {
        return invoices::GetInvoiceStatusResponse{{{.UUID = asked.INVOICE->UUID, .STATUS = "SEND - SUCCEED"}}};
    });
    EXPECT_THAT(moduleFor(dteInvoice)->CheckeDocumentState(id, dteInvoice), Says("Durumu : SEND - SUCCEED"));
    EXPECT_EQ(stored("EENVGUID, EINVSTATUS"), "zarf-1|SEND - SUCCEED");
}

TEST_F(Edm, AnArchiveInvoiceAndADispatchGoToTheirServices) {
    server.answerWith("SendInvoiceRequest",
                      SoapServer::bare("SendInvoiceResponse", "<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID>"
                                                              "<RETURN_CODE>3</RETURN_CODE><WARNINGS>Adres eksik"
                                                              "</WARNINGS></REQUEST_RETURN>"));
    answer(Yes).to("e-Arsiv Fatura");
    expectMessage("Hata : 3 / Adres eksik");
    const int archive = sell("120.002", {{"KALEM", 1}})["RECEIPTID"].AsInteger();
    EXPECT_EQ(stored("RECEIPTTYPE, ISNULL(EARCHGUID, ''), ISNULL(EINVSTATUS, '')"), QString("%1||").arg(ArchiveType));

    const auto module = moduleFor(dteArchiveInvoice);

    takeEverything();
    EXPECT_EQ(module->SendEArchiveData(archive, "EARSIVFATURA", false, {}, dteArchiveInvoice), "ok");
    const invoices::INVOICE sent = received<invoices::SendInvoiceRequest>().back().INVOICE.at(0);
    EXPECT_TRUE(sent.HEADER->EARCHIVE);
    EXPECT_EQ(stored("EARCHGUID, EENVGUID, DOCUMENTNO, ISNULL(EINVSTATUS, 'NULL')"),
              uuidIn(sent.CONTENT->Text) + "|zarf-1|ARS" + QString::number(QDate::currentDate().year()) +
                  "000000001|NULL");
}

TEST_F(Edm, IncomingInvoicesAreListedReadAndAnswered) {
    const QByteArray ubl =
        R"(<Invoice xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)"
        "<cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:ID>GLN2026000000007</cbc:ID></Invoice>";
    server.onBare<invoices::GetInvoiceRequest>([ubl](const invoices::GetInvoiceRequest& asked) {
        invoices::INVOICE invoice{.UUID = "5B0D3F5E-0000-4000-8000-000000000001",
                                  .ID = "GLN2026000000007",
                                  .HEADER = invoices::HEADER{.SENDER = RegisteredTaxNo,
                                                             .CUSTOMER = "Alıcı Ticaret A.Ş.",
                                                             .ISSUE_DATE = QDate(2026, 3, 5),
                                                             .PAYABLE_AMOUNT = AmountType{"118.50", "TRY_"},
                                                             .FROM = Mailbox,
                                                             .PROFILEID = "TICARIFATURA",
                                                             .STATUS = "ACCEPT - SUCCEED"}};
        if (asked.INVOICE_CONTENT_TYPE == ContentType::XML && asked.INVOICE_SEARCH_KEY->UUID)
            invoice.CONTENT = base64Binary{.Text = ubl};
        return invoices::GetInvoiceResponse{{invoice}};
    });
    struct IncomingDesk : Component, EDocumentDesk {
        IncomingDesk() { deskDocuments = {dteInvoice, edocIn}; }
    } desk;
    const ProviderModule module = CreateEProviderModule(GetDefaultEProvider(dteInvoice), &desk);
    EXPECT_EQ(
        module->GetAvailableDocsByDate(QDateTime(QDate(2026, 3, 1), {}), QDateTime(QDate(2026, 3, 31), {}), &desk), 0);
    const auto listing = received<invoices::GetInvoiceRequest>().at(0);
    EXPECT_EQ(listing.INVOICE_SEARCH_KEY->DIRECTION, "IN");
    EXPECT_EQ(listing.INVOICE_SEARCH_KEY->START_DATE, QDate(2026, 3, 1));
    EXPECT_EQ(listing.INVOICE_SEARCH_KEY->LIMIT, 500);
    EXPECT_THAT(listed(module->tmpGelenFaturalar, {"UUID", "InvoiceId", "Currency", "ChargeTotal", "Issuedate"}),
                ElementsAre("5B0D3F5E-0000-4000-8000-000000000001|GLN2026000000007|TRY|118.5|05.03.2026"));

    const QString file = programFolder.path() + "/gelen.xml";
    EXPECT_EQ(module->GeteDocument("5B0D3F5E-0000-4000-8000-000000000001", file, {}, {}, &desk), "");
    EXPECT_EQ(readFile(file), ubl);

    server.onBare<invoices::SendInvoiceResponseWithServerSignRequest>(
        [](auto) { return invoices::SendInvoiceResponseWithServerSignResponse{{REQUEST_RETURNType{}}}; });
    EXPECT_EQ(module->AcceptDocument("U-1", {}, dteInvoice), "Fatura Başarı İle kabul Edildi");
    EXPECT_EQ(module->RejectDocument("U-2", "Fiyat yanlış", {}, {}, {}, dteInvoice), "Fatura Başarı İle Red Edildi");
    const auto answers = received<invoices::SendInvoiceResponseWithServerSignRequest>();
    EXPECT_EQ(answers.at(0).STATUS.value_or("") + '|' + answers.at(0).DESCRIPTION.at(0), "KABUL|Belge kabul edildi.");
    EXPECT_EQ(answers.at(1).STATUS.value_or("") + '|' + answers.at(1).DESCRIPTION.at(0), "RED|Fiyat yanlış");
    EXPECT_EQ(answers.at(1).INVOICE.at(0).UUID, "U-2");

    server.onBare<invoices::SendInvoiceResponseWithServerSignRequest>(
        [](auto) { return invoices::SendInvoiceResponseWithServerSignResponse{{refusal(40, "Yanıt süresi geçti")}}; });
    EXPECT_EQ(module->RejectDocument("U-3", "Geç", {}, {}, {}, dteInvoice), "Hata : 40 / Yanıt süresi geçti");
}

TEST_F(Edm, ADownloadThatCannotBeReadSaysWhereAndLeavesTheFileAndTablesAsTheyWere) {
    QByteArray content;
    server.onBare<invoices::GetInvoiceRequest>([&content](auto) {
        return invoices::GetInvoiceResponse{
            {invoices::INVOICE{.UUID = "U-1", .CONTENT = base64Binary{.Text = content}}}};
    });
    const auto document = [](const QString& lineCount, const QString& secondId, const QString& note = "Not") {
        return QString("<Invoices><Invoice><InvoiceInfo><InvoiceID>ABC1</InvoiceID></InvoiceInfo>"
                       "<LineCount>%1</LineCount><Notes><Note>%3</Note></Notes><InvoiceLines>"
                       "<Line><ID>1</ID><Item><Name>Kalem</Name></Item>"
                       "<TaxTotal><TaxSubTotals><Percent>20</Percent></TaxSubTotals></TaxTotal></Line>"
                       "<Line><ID>%2</ID><Item><Name>Kağıt</Name></Item></Line></InvoiceLines></Invoice></Invoices>")
            .arg(lineCount, secondId, note)
            .toUtf8();
    };
    struct IncomingDesk : Component, EDocumentDesk {
        IncomingDesk() { deskDocuments = {dteInvoice, edocIn}; }
    } desk;
    const ProviderModule module = CreateEProviderModule(GetDefaultEProvider(dteInvoice), &desk);
    const QString file = programFolder.path() + "/gelen.xml";
    content = document("2", "2");
    ASSERT_EQ(module->GeteDocument("U-1", file, {}, {}, &desk), "");
    const QString line = "Invoices_Invoice_InvoiceLines_Line_";
    const auto tables = [&] {
        return module->tmpBaslik["Invoices_Invoice_InvoiceInfo_InvoiceID"].AsString() + ';' +
               listed(module->tmpDetay, {line + "Item_Name", line + "TaxTotal_TaxSubTotals_Percent1"}).join(';');
    };
    EXPECT_EQ(tables(), "ABC1;Kalem|20;Kağıt|");

    const struct {
        QByteArray answer;
        const char* message;
    } unreadable[] = {
        {"<Invoices><Invoice><InvoiceInfo>", "XML okunamadı"},
        {"<Invoices/>", "LoadXmlToDataSet : Dosyada belge yok."},
        {document("2", "2", "Not<b>kalın</b>"),
         "CreateColumsAddNodeListToColumns : \"Invoices_Invoice_Notes_Note\" alanında hem değer hem alt alanlar var."},
        {document("iki", "2"), "AddNodeListToColumns : Satır sayısı bir sayı değil: \"iki\""},
        {document("2", "B"), "AddNodeListToDetayColumns : Satır numarası bir sayı değil: \"B\""},
        {document("2", "1"), "AddNodeListToDetayColumns : 1 numaralı satır iki kez var."},
        {QByteArray(document("2", "2")).replace("<Percent>20</Percent>", "<Percent>2<x/>0</Percent>"),
         "AddNodeListToDetayColumns : \"Invoices_Invoice_InvoiceLines_Line_TaxTotal_TaxSubTotals_Percent\" alanında"},
    };
    const QByteArray kept = readFile(file);
    for (const auto& [answer, message] : unreadable) {
        content = answer;
        EXPECT_THAT(module->GeteDocument("U-1", file, {}, {}, &desk), Says(message)) << answer.toStdString();
        EXPECT_EQ(readFile(file), kept);
        EXPECT_EQ(tables(), "ABC1;Kalem|20;Kağıt|");
    }
}

TEST_F(Edm, TheRegisterGivesEachKindsMailboxesAndFlagsTheLaterOnes) {
    server.onBare<CheckUserRequest>([](auto) {
        return CheckUserResponse{{user("urn:mail:a@alici.example"), user("urn:mail:b@alici.example"),
                                  GIBUSER{.IDENTIFIER = RegisteredTaxNo, .ALIAS = "urn:mail:adsiz"}}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    DataSet* list = module->GetCustomerByVN(RegisteredTaxNo, {dteInvoice, dteDespatch});
    ASSERT_NE(list, nullptr);
    EXPECT_THAT(
        listed(*list, {"etiket", "subeli", "iseDesPatch", "kayitZamani"}),
        ElementsAre("urn:mail:a@alici.example|False|False|05.03.2019", "urn:mail:b@alici.example|True|False|05.03.2019",
                    "urn:mail:a@alici.example|False|True|05.03.2019", "urn:mail:b@alici.example|True|True|05.03.2019"));
    EXPECT_EQ(received<CheckUserRequest>().at(0).USER->IDENTIFIER, RegisteredTaxNo);
}

} // namespace
} // namespace kavrel
