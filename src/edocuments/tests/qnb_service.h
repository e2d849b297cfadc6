#pragma once

#include "edocuments/providers/zip_package.h"
#include "edocuments/qnb/earchive_messages.h"
#include "edocuments/qnb/qnb_module.h"
#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/soap/soap_server.h"

namespace kavrel {

/// The small firm with accounts at QNB Finansbank, whose connector and e-archive services run on one loopback
/// address. They take every document they are given, and answer with the state, file or users asked for.
class QnbTest : public EDocumentTest {
protected:
    static constexpr auto RegisteredTaxNo = "1234567890", Mailbox = "urn:mail:defaultpk@alici.example";
    static constexpr int ArchiveType = 20'101;

    QnbTest() {
        session().iseDocCompany = true;
        session().ServerPrgPath = programFolder.path() + '/';
        for (const char* code : {"EFB", "EFB_eArsiv"}) {
            addIntegrator(code, {{"EDOCSENDNOW", true},
                                 {"SERIEFROMGROUP", true},
                                 {"ETIKET", "urn:mail:defaultgb@deneme.example"},
                                 {"WSURL", server.binding().address + "?wsdl"}});
        }
        db().execute("UPDATE ACT SET TAXOFFICE = 'Konak', CITY = 'İzmir', TOWN = 'Konak', COUNTRY = 'Türkiye', "
                     "POSTALCODE = '06420'");
        db().execute("UPDATE ACT SET TAXNO = :NO, EFATURA = 1, GIBETIKET = :BOX WHERE ACTID = :ID", RegisteredTaxNo,
                     Mailbox, firm::Customer);
        db().execute("UPDATE ACT SET TAXNO = '', TCNO = '10000000146', ACTNAME = 'Ayşe Yılmaz' WHERE ACTID = :ID",
                     firm::OtherCustomer);
        setDocumentType(101, {{"EFAT", true}, {"ESERI", "KVR"}});
        insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", ArchiveType},
                                {"ROOT", 101},
                                {"DOCUMENTTYPE", "ARSIV"},
                                {"DEPOTID", firm::MainDepot},
                                {"EARS", true},
                                {"ESERI", "ARS"}});
        server.onBare<qnb::eFaturaKayitliKullaniciListele>([](auto) {
            return qnb::eFaturaKayitliKullaniciListeleResponse{{{.etiket = Mailbox,
                                                                 .kayitZamani = "20190305",
                                                                 .unvan = "Alıcı Ticaret A.Ş.",
                                                                 .vergiTcKimlikNo = RegisteredTaxNo}}};
        });
        takeEverything();
    }

    /// Gives each invoice an identifier, and each e-archive invoice a number.
    void takeEverything() {
        server.onBare<qnb::belgeGonderExt>([this](const qnb::belgeGonderExt& request) {
            EXPECT_EQ(request.parametreler->belgeTuru, "FATURA_UBL");
            return qnb::belgeGonderExtResponse{.belgeOid = QString("oid-%1").arg(++numbered)};
        });
        server.onBare<qnb::earchive::faturaOlustur>([this](const qnb::earchive::faturaOlustur& request) {
            const QString uuid = XmlDocument(*request.fatura->belgeIcerigi).root()["UUID"].text();
            qnb::earchive::faturaOlusturResponse reply;
            reply.return_ = qnb::earchive::earsivServiceResult{
                .resultCode = "AE00000",
                .resultExtra = {
                    {{.key = "uuid", .value = uuid}, {.key = "faturaNo", .value = QString("ARS%1").arg(++numbered)}}}};
            return reply;
        });
    }

    static QByteArray packed(const QByteArray& content) { return zipOf("../../elsewhere/kotu.exe", content); }

    template <class Request>
    std::vector<Request> received() const {
        std::vector<Request> requests;
        for (const SoapServer::Request& sent : server.requests(Request::recordName)) {
            const XmlDocument envelope(sent.body);
            soap::read(envelope.root()["Body"][Request::recordName], requests.emplace_back());
        }
        return requests;
    }

    static ProviderModule moduleFor(TDocumentType kind) {
        ProviderModule module = CreateEProviderModule(GetDefaultEProvider(kind));
        module->timeoutMilliseconds = 1500;
        return module;
    }

    int callsOf(const QString& operation) const { return static_cast<int>(server.requests(operation).size()); }

    QTemporaryDir programFolder;
    SoapServer server;
    int numbered = 0;
};

} // namespace kavrel
