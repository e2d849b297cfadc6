#pragma once

#include "edocuments/providers/zip_package.h"
#include "edocuments/qnb/earchive_messages.h"
#include "edocuments/qnb/qnb_module.h"
#include "edocuments/tests/integrator_service.h"

namespace kavrel {

/// The small firm with accounts at QNB Finansbank, whose connector and e-archive services run on one loopback
/// address. They take every document they are given, and answer with the state, file or users asked for.
class QnbTest : public IntegratorTest {
protected:
    QnbTest() : IntegratorTest(Dispatches::No) {
        for (const char* code : {"EFB", "EFB_eArsiv"}) {
            addIntegrator(code, {{"EDOCSENDNOW", true},
                                 {"SERIEFROMGROUP", true},
                                 {"ETIKET", "urn:mail:defaultgb@deneme.example"},
                                 {"WSURL", server.binding().address + "?wsdl"}});
        }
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

    int numbered = 0;
};

} // namespace kavrel
