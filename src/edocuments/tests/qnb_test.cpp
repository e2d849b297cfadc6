#include "core/files/files.h"
#include "core/session/clock.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "edocuments/providers/kinds.h"
#include "edocuments/qnb/connector_operations.h"
#include "edocuments/qnb/qnb_module.h"
#include "edocuments/sending/send_record.h"
#include "edocuments/tests/qnb_service.h"
#include "platform/os/files.h"
#include "tests/support/database/document_seeding.h"
#include "tests/support/invoices/invoice_driver.h"

#include <QCryptographicHash>

namespace kavrel {
namespace {

using namespace qnb;
using testing::ElementsAre;

MATCHER_P(Says, text, "") { return arg.contains(QString(text)); }

const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

QString uuidIn(const QByteArray& ubl) {
    return XmlDocument(ubl.mid(ubl.startsWith(ByteOrderMark) ? 3 : 0)).root()["UUID"].text();
}

/// What the work raised, or nothing.
QString raised(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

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

class Qnb : public QnbTest {
protected:
    int unsentInvoice() {
        answer(No).to("e-Fatura");
        return sell("120.001", {{"KALEM", 3}})["RECEIPTID"].AsInteger();
    }

    static QString send(int id, bool offline = false) {
        return moduleFor(dteInvoice)
            ->SendeDocumentData(id, RegisteredTaxNo, Mailbox, "TEMELFATURA", dteInvoice, offline);
    }

    static QString storedState() {
        return stored("ISNULL(EINVGUID, ''), ISNULL(EENVGUID, ''), ISNULL(EINVSTATUS, '')");
    }
};

TEST(QnbMessages, WriteWhatWasSetRepeatTheirListsAndKeepTheirMapsWrapper) {
    const XmlDocument written("<a/>");
    soap::write(written.root().add("kontorBilgisiGetir"), kontorBilgisiGetir{.kontorTipi = kontorTipi::ARSIV});
    soap::write(written.root().add("belgelerAlindi"), belgelerAlindi{.ettn = {"E-1", "E-2"}});
    soap::write(written.root().add("gelenBelgeleriAlExt2"), gelenBelgeleriAlExt2{.belgeTuru = ""});
    EXPECT_EQ(QString(written.toBytes()).simplified().remove(' '),
              "<a><kontorBilgisiGetir><kontorTipi>ARSIV</kontorTipi></kontorBilgisiGetir><belgelerAlindi>"
              "<ettn>E-1</ettn><ettn>E-2</ettn></belgelerAlindi><gelenBelgeleriAlExt2><belgeTuru/><parametreler/>"
              "</gelenBelgeleriAlExt2></a>");

    efaturaKullanicisiResponse registered;
    soap::read(XmlDocument("<r><return>true</return></r>").root(), registered);
    EXPECT_TRUE(registered.return_);
    gidenBelgeDurumSorgulaResponse state;
    soap::read(XmlDocument("<r><return><durum>3</durum><ulastiMi>true</ulastiMi></return></r>").root(), state);
    EXPECT_EQ(state.return_->durum, 3);
    EXPECT_FALSE(state.return_->belgeNo);
    EXPECT_EQ(state.return_->ulastiMi, true);
}

TEST_F(Qnb, TheFactoryGivesTheModuleOfItsCode) {
    EXPECT_EQ(QString(moduleFor(dteInvoice)->Name), "dmFINANSBANK");
    EXPECT_EQ(QString(moduleFor(dteArchiveInvoice)->Name), "dmFINANSBANK");
}

TEST_F(Qnb, AnInvoiceGoesOutOnceWithTheAccountsTokenAndKeepsItsIdentifier) {
    db().execute("UPDATE EINVENTEGRATOR SET PASSWORD = :P", LibEncryptString("a&b<c"));
    const int id = unsentInvoice();
    EXPECT_EQ(send(id), "ok");

    const belgeGonderExt sent = received<belgeGonderExt>().at(0);
    const gidenBelgeParametreleri& document = *sent.parametreler;
    const QString uuid = uuidIn(*document.veri);
    EXPECT_TRUE(document.veri->startsWith(ByteOrderMark));
    EXPECT_EQ(document.belgeHash, QString(QCryptographicHash::hash(*document.veri, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(document.vergiTcKimlikNo.value_or("") + '|' + document.erpKodu.value_or(""), OwnTaxNo + "|KURUM");
    EXPECT_EQ(storedState(), uuid + "|oid-1|");

    // The password is escaped on the wire, and blanked in the copy that is kept.
    const QByteArray wire = server.requests("belgeGonderExt").at(0).body;
    EXPECT_TRUE(wire.contains("<wsse:Username>kullanici</wsse:Username>"));
    EXPECT_TRUE(wire.contains(">a&amp;b&lt;c</wsse:Password>"));
    const QString copy = eDocumentPath(foldersOf(dteInvoice).XmlOutFolder, uuid + "_Before.xml");
    EXPECT_TRUE(readFile(copy).contains("*****"));
    EXPECT_FALSE(readFile(copy).contains("a&amp;b"));

    EXPECT_THAT(send(id), Says("daha önce gönderilmiş"));
    EXPECT_EQ(callsOf("belgeGonderExt"), 1);
}

TEST_F(Qnb, WhatGoesWrongIsSaidAndTheInvoiceIsNeverSentTwice) {
    const int id = unsentInvoice();
    server.answerWith("belgeGonderExt", SoapServer::fault("Belge imzalanamadı"));
    EXPECT_THAT(send(id), Says("Belge imzalanamadı"));
    EXPECT_EQ(storedState(), "||");

    // A reply without the invoice's identifier may mean that it arrived: it stays claimed until the service says.
    server.answerWith("belgeGonderExt", SoapServer::bare("belgeGonderExtResponse", ""));
    server.answerWith("gidenBelgeDurumSorgulaEttn", SoapServer::silence());
    EXPECT_THAT(send(id), Says("ulaşmış olabilir"));
    const QString uuid = stored("EINVGUID");
    EXPECT_EQ(storedState(), uuid + "||" + UnansweredState);
    server.onBare<gidenBelgeDurumSorgulaEttn>([](const gidenBelgeDurumSorgulaEttn& asked) {
        return gidenBelgeDurumSorgulaEttnResponse{
            gidenBelgeDurum{.belgeNo = "QNB2026000000004", .durum = 3, .ettn = asked.ettn, .yerelBelgeOid = "oid-9"}};
    });
    EXPECT_EQ(send(id), "ok");
    EXPECT_EQ(received<gidenBelgeDurumSorgulaEttn>().back().ettn, uuid);
    EXPECT_EQ(stored("EINVGUID, EENVGUID, DOCUMENTNO"), uuid + "|oid-9|QNB2026000000004");
    EXPECT_EQ(callsOf("belgeGonderExt"), 2);

    // An invoice confirmed as off-line is prepared, not sent.
    const int offline = unsentInvoice();
    EXPECT_EQ(send(offline, true), "ok");
    EXPECT_EQ(storedState(), stored("EINVGUID") + '|' + stored("EINVGUID") + "|OFFL");
    EXPECT_EQ(callsOf("belgeGonderExt"), 2);

    // Without an address of its own an account goes to the public connector, when the settings name its host.
    db().execute("UPDATE EINVENTEGRATOR SET WSURL = ''");
    const int unaddressed = unsentInvoice();
    EXPECT_THAT(send(unaddressed), Says("Özel Entegratör Tanımlarınız Eksik"));
    EXPECT_EQ(storedState(), "||");
    EXPECT_EQ(callsOf("belgeGonderExt"), 2);
    const QString service = server.binding().address;
    IniWriteString("eBelge", "EFBConnectorHost", service.left(service.lastIndexOf('/')) + '/');
    EXPECT_EQ(send(unaddressed), "ok");
    EXPECT_EQ(callsOf("belgeGonderExt"), 3);
    IniWriteString("eBelge", "EFBConnectorHost", {});
}

TEST_F(Qnb, RefusesDispatchesAndProducerReceiptsAndSendsNothing) {
    for (const TDocumentType kind : {dteDespatch, dteGrowers}) {
        EXPECT_THAT(moduleFor(dteInvoice)->SendeDocumentData(1, RegisteredTaxNo, Mailbox, "TEMELIRSALIYE", kind, false),
                    Says("QNB Finansbank ile gönderilemez; belge gönderilmedi"));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Qnb, AStateQueryAsksByTheInvoicesIdentifierAndAFaultWritesNothing) {
    const int id = unsentInvoice();
    ASSERT_EQ(send(id), "ok");
    const QString sent = storedState();

    server.answerWith("gidenBelgeDurumSorgula", SoapServer::fault("Yetkisiz"));
    EXPECT_EQ(moduleFor(dteInvoice)->CheckeDocumentState(id, dteInvoice), "Hata : Yetkisiz");
    EXPECT_EQ(storedState(), sent);

    server.onBare<gidenBelgeDurumSorgula>([](auto) {
        return gidenBelgeDurumSorgulaResponse{gidenBelgeDurum{
            .aciklama = "Tamam", .belgeNo = "QNB2026000000001", .durum = 3, .gonderimDurumu = 2, .yanitDurumu = -1}};
    });
    const QString summary = moduleFor(dteInvoice)->CheckeDocumentState(id, dteInvoice);
    EXPECT_THAT(summary, Says("Durumu         : İşlendi, gönderime hazır\r\nGönderi Durumu : Gönderildi"));
    EXPECT_THAT(summary, Says("Açıklama       : Tamam"));
    EXPECT_EQ(received<gidenBelgeDurumSorgula>().back().belgeOid, "oid-1");
    EXPECT_EQ(stored("EINVSTATUS, EINVSTATUSDESC, DOCUMENTNO"), "3|Gönderildi|QNB2026000000001");
}

TEST_F(Qnb, AnArchiveInvoiceGoesToItsServiceAndItsViewComesBack) {
    server.answerWith("faturaOlustur", SoapServer::bare("faturaOlusturResponse",
                                                        "<return><resultCode>AE00123</resultCode><resultExtra/>"
                                                        "<resultText>Alıcı adresi eksik</resultText></return>"));
    answer(Yes).to("e-Arsiv Fatura");
    expectMessage("Hata Kodu : AE00123");
    const int id = sell("120.002", {{"KALEM", 1}})["RECEIPTID"].AsInteger();
    EXPECT_EQ(stored("RECEIPTTYPE, ISNULL(EARCHGUID, '')"), QString("%1|").arg(ArchiveType));

    takeEverything();
    const ProviderModule module = moduleFor(dteArchiveInvoice);
    EXPECT_EQ(module->SendEArchiveData(id, "EARSIVFATURA", false, {}, dteArchiveInvoice), "ok");
    const earchive::faturaOlustur sent = received<earchive::faturaOlustur>().back();
    const QString uuid = uuidIn(*sent.fatura->belgeIcerigi);
    EXPECT_THAT(*sent.input, Says(QString(R"({"islemId":"%1", "vkn":"%2")").arg(uuid, OwnTaxNo)));
    EXPECT_EQ(stored("EARCHGUID, EENVGUID, DOCUMENTNO"), uuid + '|' + uuid + "|ARS1");

    server.onBare<earchive::faturaSorgula>([](auto) {
        earchive::faturaSorgulaResponse reply;
        reply.output = earchive::belge{.belgeFormati = earchive::belgeFormatiEnum::PDF, .belgeIcerigi = "%PDF-1.4"};
        reply.return_ = earchive::earsivServiceResult{.resultCode = "AE00000"};
        return reply;
    });
    const QString pdf = programFolder.path() + "/arsiv.pdf";
    EXPECT_EQ(module->GetEArchiveInvoicePDF(uuid, pdf, {}, {}), "");
    EXPECT_EQ(readFile(pdf), "%PDF-1.4");
    EXPECT_THAT(received<earchive::faturaSorgula>().back().input.value_or(""),
                Says(QString(R"({"faturaUuid":"%1", "donenBelgeFormati":"3"})").arg(uuid)));

    // A reply that names no UUID leaves the invoice under its own.
    server.onBare<earchive::faturaOlustur>([](auto) {
        earchive::faturaOlusturResponse reply;
        reply.return_ = earchive::earsivServiceResult{.resultCode = "AE00000",
                                                      .resultExtra = {{{.key = "faturaNo", .value = "ARS9"}}}};
        return reply;
    });
    answer(No).to("e-Arsiv Fatura");
    const int next = sell("120.002", {{"KALEM", 2}})["RECEIPTID"].AsInteger();
    EXPECT_EQ(module->SendEArchiveData(next, "EARSIVFATURA", false, {}, dteArchiveInvoice), "ok");
    const QString own = uuidIn(*received<earchive::faturaOlustur>().back().fatura->belgeIcerigi);
    EXPECT_NE(own, uuid);
    EXPECT_EQ(stored("EARCHGUID, EENVGUID, DOCUMENTNO"), own + '|' + own + "|ARS9");
}

TEST_F(Qnb, IncomingInvoicesAreListedReadOnceAndNotAnsweredThroughTheService) {
    // Recorded in the last period, the invoice is recorded for this one too.
    insert("INVOICE", {{"CPERIODID", PeriodId - 1},
                       {"RECEIPTID", 71},
                       {"TRANSTYPE", 201},
                       {"EINVGUID", "5B0D3F5E-0000-4000-8000-000000000001"}});
    server.onBare<gelenBelgeleriListeleExt>([](auto) {
        return gelenBelgeleriListeleExtResponse{{{.belgeNo = "GLN2026000000007",
                                                  .belgeTarihi = "20260305",
                                                  .belgeTuru = "TICARIFATURA",
                                                  .ettn = "5B0D3F5E-0000-4000-8000-000000000001",
                                                  .gonderenEtiket = Mailbox,
                                                  .gonderenVknTckn = RegisteredTaxNo},
                                                 {.belgeNo = "adsız"}}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    EXPECT_EQ(
        module->GetAvailableDocsByDate(QDateTime(QDate(2026, 3, 1), {}), QDateTime(QDate(2026, 3, 31), {}), nullptr),
        0);
    const gelenBelgeParametreleri asked = *received<gelenBelgeleriListeleExt>().at(0).parametreler;
    EXPECT_EQ(asked.gelisTarihiBaslangic.value_or("") + '-' + asked.gelisTarihiBitis.value_or(""), "20260301-20260331");
    EXPECT_THAT(listed(module->tmpGelenFaturalar,
                       {"RowNo", "UUID", "InvoiceId", "Issuedate", "Sendertaxid", "KAYITLI", "ROOTID"}),
                ElementsAre(QString("1|5B0D3F5E-0000-4000-8000-000000000001|GLN2026000000007|05.03.2026|") +
                                RegisteredTaxNo + "|True|71",
                            "2||adsız|||False|"));

    // The document comes as text inside the reply; what it escapes itself stays escaped.
    server.onBare<gelenBelgeXmlleriniAl>(
        [](auto) { return gelenBelgeXmlleriniAlResponse{{"<Invoice><Note>A &amp; B &lt; C</Note></Invoice>"}}; });
    const QString xml = programFolder.path() + "/gelen.xml";
    EXPECT_EQ(module->GeteDocument("5B0D3F5E-0000-4000-8000-000000000001", xml, {}, {}, nullptr), "");
    EXPECT_EQ(XmlDocument(readFile(xml).mid(3)).root()["Note"].text(), "A & B < C");

    // A package's own file name goes nowhere.
    server.onBare<gelenBelgeleriIndir>([](auto) { return gelenBelgeleriIndirResponse{packed("%PDF-1.4")}; });
    const QString pdf = programFolder.path() + "/DataIn/gelen.pdf";
    EXPECT_EQ(module->GetPDF("5B0D3F5E-0000-4000-8000-000000000001", pdf, "INBOUND", dteInvoice), 0);
    EXPECT_EQ(readFile(pdf), "%PDF-1.4");
    EXPECT_FALSE(fileExists(programFolder.path() + "/../elsewhere/kotu.exe"));
    EXPECT_EQ(received<gelenBelgeleriIndir>().at(0).ettnler.at(0), "5B0D3F5E-0000-4000-8000-000000000001");
    // The copies of the exchange are named by the remote ETTN, inside their folder whatever it holds.
    EXPECT_EQ(module->GetPDF("../../dis", pdf, "INBOUND", dteInvoice), 0);
    EXPECT_FALSE(fileExists(programFolder.path() + "/dis_Before.xml"));
    EXPECT_TRUE(fileExists(eDocumentPath(foldersOf(dteInvoice).XmlInFolder, "....dis_Before.xml")));

    EXPECT_THAT(module->AcceptDocument("5B0D3F5E-0000-4000-8000-000000000001", {}, dteInvoice),
                Says("fatura kabul edilmedi"));
    EXPECT_FALSE(module->DocumentAccepted);
    EXPECT_THAT(module->RejectDocument("5B0D3F5E-0000-4000-8000-000000000001", "Fiyat", {}, {}, {}, dteInvoice),
                Says("fatura reddedilmedi"));
}

TEST_F(Qnb, TheIntegratorsProgramRejectsAReceivedInvoiceAndAsksTheRegister) {
    const QString uuid = "5B0D3F5E-0000-4000-8000-000000000002";
    const int id = unsentInvoice();
    seedDocuments([&] { db().execute("UPDATE INVOICE SET EINVGUID = :UUID WHERE RECEIPTID = :ID", uuid, id); });
    const QString state = "ISNULL(EINVSTATUS, ''), ISNULL(EINVSTATUSDESC, '')";
    const ProviderModule module = moduleFor(dteInvoice);
    auto* qnb = dynamic_cast<TdmFINANSBANK*>(module.get());
    ASSERT_NE(qnb, nullptr);
    const auto reject = [&] {
        return module->RejectDocument(uuid, "Fiyat; yanlış", Mailbox, RegisteredTaxNo, "GLN-7", dteInvoice);
    };

    // Without the program nothing is answered, and the invoice stays as it was.
    EXPECT_THAT(reject(), Says("fatura reddedilmedi"));
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, programFolder.path() + "/yok");
    expectMessage("e-Fatura uygulaması çalıştırılamadı");
    EXPECT_THAT(reject(), Says("faturayı reddetmedi"));
    EXPECT_EQ(stored(state), "|");

    // The program gets each switch as one argument, however the reason reads; it answers by its exit code.
    const QString program = programFolder.path() + "/efatura araci";
    const QString heard = programFolder.path() + "/duyulan.txt";
    writeFile(program, QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n"
                               "shift 2\ncase \"$1\" in\n"
                               "  /YANITLA) [ \"$3\" = '/CEVAPNOTU:Fiyat; yanlış' ] && exit 0; exit 2 ;;\n"
                               "  /KS) [ \"$2\" = '/ALICI:%2' ] && exit 1; exit 0 ;;\n"
                               "  *) exit 7 ;;\n"
                               "esac\n")
                           .arg(heard, RegisteredTaxNo)
                           .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, '"' + program + "\" --firma 1");
    EXPECT_EQ(reject(), "Fatura Başarı İle Red Edildi");
    EXPECT_EQ(QString::fromUtf8(readFile(heard)).split('\n', Qt::SkipEmptyParts),
              QStringList({"--firma", "1", "/YANITLA", "/CEVAPKOD:RED", "/CEVAPNOTU:Fiyat; yanlış",
                           "/GONDERENETIKET:" + qnb->GetCompanyEtiket(), "/ALICITCKVN:" + QString(RegisteredTaxNo),
                           "/ALICIETIKET:" + QString(Mailbox), "/BLGN:GLN-7", "/BELGEUID:" + uuid, "/FATTIP:FATURA"}));
    EXPECT_EQ(stored(state), "RED|RED:" + ServerDate().toString("yyyyMMdd") + ":FATURA:Fiyat; yanlış");

    // A refusal of the program is its code, and writes nothing.
    seedDocuments(
        [&] { db().execute("UPDATE INVOICE SET EINVSTATUS = NULL, EINVSTATUSDESC = NULL WHERE RECEIPTID = :ID", id); });
    expectMessage("(2) XML validasyon hatası");
    EXPECT_EQ(qnb->ReddEt({}, {}, {}, {}, uuid, "Başka", "FATURA"), 2);
    EXPECT_EQ(stored(state), "|");

    EXPECT_TRUE(qnb->CheckCustomerTaxId(RegisteredTaxNo));
    EXPECT_FALSE(qnb->CheckCustomerTaxId("1111111111"));
    rSorguYaniti answer;
    EXPECT_EQ(qnb->GelenFaturaSorgula(uuid, answer), 7);
    EXPECT_EQ(QString::fromUtf8(readFile(heard)).split('\n', Qt::SkipEmptyParts).mid(2),
              QStringList({"/GEBS", "/BLGUID:" + uuid, "/BLGT:FATURA"}));
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, {});
}

TEST_F(Qnb, TheCompanysMailboxComesFromTheSettingsTheProgramsFileOrTheConnector) {
    server.onBare<efaturaKullaniciBilgisi>(
        [](auto) { return efaturaKullaniciBilgisiResponse{{{.etiket = "urn:mail:servis@deneme.example"}}}; });
    const ProviderModule module = moduleFor(dteInvoice);
    auto* qnb = dynamic_cast<TdmFINANSBANK*>(module.get());
    ASSERT_NE(qnb, nullptr);
    const auto label = [qnb] {
        qnb->Provider->Etiket.clear();
        return qnb->GetCompanyEtiket() + '|' + qnb->gonderenEtiket + '|' + qnb->Provider->Etiket;
    };
    EXPECT_EQ(qnb->GetCompanyEtiket(), "urn:mail:defaultgb@deneme.example");
    EXPECT_EQ(label(), "urn:mail:servis@deneme.example|urn:mail:servis@deneme.example|urn:mail:servis@deneme.example");
    EXPECT_EQ(received<efaturaKullaniciBilgisi>().at(0).vergiTcKimlikNo, OwnTaxNo);

    // With the integrator's program, it is asked to write the user's file, which then gives the mailbox.
    const QString file = eDocumentPath(foldersOf(dteInvoice).SorgulaFolder,
                                       "efaturaKullaniciBilgisi_" + qnb->Provider->UserName + "_.xml");
    const QString program = programFolder.path() + "/kullanici-bilgisi";
    writeFile(program, QString("#!/bin/sh\n[ \"$#\" = 1 ] && [ \"$1\" = '/EFKB:%1' ] || exit 3\n"
                               "printf '<a><efaturaKullaniciBilgisi><etiket>urn:mail:arac@deneme.example</etiket>"
                               "</efaturaKullaniciBilgisi></a>' > '%2'\n")
                           .arg(qnb->Provider->UserName, file)
                           .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, program);
    EXPECT_EQ(label(), "urn:mail:arac@deneme.example|urn:mail:arac@deneme.example|urn:mail:arac@deneme.example");

    // A file that is there is read without the program; a program that fails leaves the mailbox empty.
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, programFolder.path() + "/yok");
    EXPECT_EQ(label(), "urn:mail:arac@deneme.example|urn:mail:arac@deneme.example|urn:mail:arac@deneme.example");
    ASSERT_TRUE(QFile::remove(file));
    writeFile(program, "#!/bin/sh\nexit 4\n");
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, program);
    EXPECT_EQ(label(), "||");
    EXPECT_EQ(received<efaturaKullaniciBilgisi>().size(), 1u);
    IniWriteString(TdmFINANSBANK::ToolSection, TdmFINANSBANK::ToolKey, {});
}

TEST_F(Qnb, TheRegisterSkipsUsersWithoutAMailbox) {
    server.onBare<eFaturaKayitliKullaniciListele>([](auto) {
        return eFaturaKayitliKullaniciListeleResponse{{{.vergiTcKimlikNo = "1111111111"},
                                                       {.etiket = Mailbox,
                                                        .kamuKurulusu = true,
                                                        .kayitZamani = "20190305",
                                                        .unvan = "Alıcı Ticaret A.Ş.",
                                                        .vergiTcKimlikNo = RegisteredTaxNo}}};
    });
    const ProviderModule module = moduleFor(dteInvoice);
    DataSet* users = module->GetKullaniciListesi({}, "201901", false, {dteInvoice});
    EXPECT_THAT(listed(*users, {"rowno", "etiket", "kamuKurulusu", "vergiTcKimlikNo"}),
                ElementsAre(QString("2|") + Mailbox + "|True|" + RegisteredTaxNo));
    EXPECT_EQ(received<eFaturaKayitliKullaniciListele>().at(0).kayitZamani, "201901");
}

TEST_F(Qnb, TheIncomingDeskReadsTheIntegratorsLayoutAndOthersReadUblOrItsBlocks) {
    // The integrator's own layout, with the tables' names, is what the incoming desk gets.
    const QString flat = programFolder.path() + "/duz.xml";
    writeFile(flat, R"(<belgeler><fatura><faturaId>U-1</faturaId><faturaNo>GLN2026000000007</faturaNo>
        <paraBirimi>TRL</paraBirimi><odenecekTutar>118,50</odenecekTutar><ozelAlan>x</ozelAlan>
        <satici><vergiNo>1234567890</vergiNo><unvan>Alıcı Ticaret A.Ş.</unvan></satici>
        <faturaSatir><urunAdi>Kalem</urunAdi><miktar>3</miktar><birimFiyat>10.5</birimFiyat>
            <toplamVergiTutari>6.30</toplamVergiTutari>
            <vergiler><vergi><kod>0015</kod><oran>20</oran><vergiTutari>6.30</vergiTutari></vergi></vergiler></faturaSatir>
        <faturaSatir><urunAdi>Defter</urunAdi><miktar>1</miktar></faturaSatir>
        <faturaNot>Birinci</faturaNot><faturaNot>İkinci</faturaNot><imza>e-imza</imza></fatura></belgeler>)");
    const ProviderModule module = moduleFor(dteInvoice);
    ASSERT_EQ(module->LoadEkleBelge(flat, nullptr), 0);
    EXPECT_EQ(listed(module->qBaslik_, {"faturaId", "faturaNo", "paraBirimi", "odenecekTutar"}),
              QStringList{"U-1|GLN2026000000007|TRY|118.5"});
    EXPECT_TRUE(module->qBaslik_.has("ozelAlan"));
    EXPECT_EQ(listed(module->qSatici_, {"vergiNo", "unvan"}),
              QStringList{QString(RegisteredTaxNo) + "|Alıcı Ticaret A.Ş."});
    EXPECT_THAT(listed(module->qDetay_, {"UNIID", "urunAdi", "miktar", "birimFiyat"}),
                ElementsAre("1|Kalem|3|10.5", "2|Defter|1|"));
    EXPECT_EQ(listed(module->qDetayVergi_, {"parent_id", "kod", "oran"}), QStringList{"1|0015|20"});
    EXPECT_EQ(listed(module->qNotlar_, {"Notlar"}), QStringList{"Birinci\nİkinci\n"});

    // The other layout of the integrator, by blocks, is read for any other caller; the desk finds no invoice in it.
    Component viewer;
    const QString blocks = programFolder.path() + "/bloklar.xml";
    writeFile(blocks, R"(<Invoices><Invoice>
        <InvoiceInfo><UUID>U-2</UUID><InvoiceID>GLN2026000000008</InvoiceID><Currency><Value>TRL</Value></Currency>
            </InvoiceInfo>
        <InvoiceTotals><PayableAmount><Amount>36.00</Amount></PayableAmount></InvoiceTotals>
        <SenderInfo><Identifications><Identification><Attribute>TCKN</Attribute><Value>10000000146</Value>
            </Identification></Identifications><Person><FirstName>Ayşe</FirstName><FamilyName>Yılmaz</FamilyName>
            </Person></SenderInfo>
        <DocumentReference><ID>IRS-1</ID><IssueDate>2026-03-04</IssueDate><Type>DespatchDocumentReference</Type>
            </DocumentReference>
        <InvoiceLines><Line><InvoicedQuantity><Quantity>0</Quantity></InvoicedQuantity><Item><Name>Kalem</Name>
            </Item><TaxTotal><TaxSubTotals><Percent>20</Percent></TaxSubTotals></TaxTotal></Line></InvoiceLines>
        </Invoice></Invoices>)");
    EXPECT_EQ(module->LoadEkleBelge(blocks, nullptr), -2);
    ASSERT_EQ(module->LoadEkleBelge(blocks, &viewer), 0);
    EXPECT_EQ(listed(module->qBaslik_, {"faturaId", "faturaNo", "paraBirimi", "odenecekTutar"}),
              QStringList{"U-2|GLN2026000000008|TRY|36"});
    EXPECT_EQ(listed(module->qSatici_, {"vergiNo", "unvan", "sahis"}), QStringList{"10000000146|Ayşe Yılmaz|True"});
    EXPECT_EQ(module->VergiTckCaption, "vergiTcKimlikNo");
    EXPECT_EQ(listed(module->qIrsaliyeler_, {"ID"}), QStringList{"IRS-1"});
    EXPECT_EQ(listed(module->qDetay_, {"urunAdi", "miktar"}), QStringList{"Kalem|1"});
    EXPECT_EQ(listed(module->qDetayVergi_, {"parent_id", "oran"}), QStringList{"1|20"});
    EXPECT_TRUE(module->qNotlar_.IsEmpty());

    // A UBL invoice is numbered and dated by its root, its buyer may be only the accounting customer, a line without
    // a discount is read, and nothing of the invoice before stays.
    const int id = unsentInvoice();
    ASSERT_EQ(send(id), "ok");
    QByteArray ubl = received<belgeGonderExt>().back().parametreler->veri->mid(3);
    const XmlDocument document(ubl);
    document.root()["BuyerCustomerParty"].remove();
    document.root()["Note"].remove();
    document.root()["LineCountNumeric"]
        .addAfter("cac:AdditionalDocumentReference/cbc:ID", "BASKA-NO")
        .addAfter("cbc:IssueDate", "2000-01-01");
    const QString file = programFolder.path() + "/ubl.xml";
    writeFile(file, document.toBytes());
    ASSERT_EQ(module->LoadEkleBelge(file, &viewer), 0);
    EXPECT_EQ(listed(module->qBaslik_, {"faturaId", "faturaNo", "faturaTarihi"}),
              QStringList{document.root()["UUID"].text() + '|' + document.root()["ID"].text() + '|' +
                          document.root()["IssueDate"].text()});
    EXPECT_EQ(listed(module->qAlici_, {"vergiNo"}), QStringList{RegisteredTaxNo});
    EXPECT_EQ(module->VergiTckCaption, "VergiNo");
    EXPECT_TRUE(module->qNotlar_.IsEmpty());
    EXPECT_TRUE(module->qIrsaliyeler_.IsEmpty());
    EXPECT_THAT(listed(module->qDetay_, {"siraNo", "STOCKID", "miktar", "iskontoOrani", "iskontoTutari"}),
                ElementsAre("1|-1|3|0|0"));
    EXPECT_EQ(module->qDetayVergi_.RecordCount(), 1);

    // A path that ends on an element of several nodes, and a total that the invoice must give, end the reading.
    document.root()["LegalMonetaryTotal/PayableAmount"].add("cbc:Kurus", "5");
    writeFile(file, document.toBytes());
    EXPECT_EQ(raised([&] { module->LoadEkleBelge(file, &viewer); }),
              "Geçersiz UBL düğümü.(İlgili Bağlantı : cac:LegalMonetaryTotal/cbc:PayableAmount)");
    document.root()["LegalMonetaryTotal/LineExtensionAmount"].remove();
    writeFile(file, document.toBytes());
    EXPECT_THAT(raised([&] { module->LoadEkleBelge(file, &viewer); }), Says("LineExtensionAmount"));
    EXPECT_TRUE(module->qBaslik_.IsEmpty());
}

} // namespace
} // namespace kavrel
