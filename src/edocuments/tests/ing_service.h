#pragma once

#include "edocuments/ing/ing_module.h"
#include "edocuments/routines/zip_entry.h"
#include "edocuments/tests/integrator_service.h"

namespace kavrel {

/// The small firm with accounts at ING, whose two services run on one loopback address. The e-invoice service takes
/// each invoice into an envelope of its own and numbers it; the e-archive service numbers what it takes.
class IngTest : public IntegratorTest {
protected:
    static constexpr auto Sender = "urn:mail:defaultgb@deneme.example", Receiver = "urn:mail:defaultpk@deneme.example";

    IngTest() : IntegratorTest(Dispatches::Yes) {
        const QString address = server.binding().address;
        for (const char* code : {"ING", "ING_eArsiv"})
            addIntegrator(code, {{"EDOCSENDNOW", true},
                                 {"SERIEFROMGROUP", true},
                                 {"ETIKET", Sender},
                                 {"ETIKETPK", Receiver},
                                 {"WSURL", address}});

        server.onBare<fit::getUserListRequest>([](const fit::getUserListRequest& asked) {
            fit::getUserListResponse reply;
            if (asked.Filter_VKN_TCKN == RegisteredTaxNo)
                reply.User = {{.Identifier = RegisteredTaxNo,
                               .Alias = Mailbox,
                               .Title = "Alıcı Ticaret A.Ş.",
                               .Type_ = "Özel",
                               .RegisterTime = QDateTime(QDate(2019, 3, 5), QTime(9, 30))}};
            return reply;
        });
        server.onBare<fit::sendUBLRequest>([this](const fit::sendUBLRequest& sent) {
            const QString uuid = uuidOf(sent.DocData);
            ++numbered;
            return fit::sendUBLResponse{
                {{.EnvUUID = "ZARF-" + uuid,
                  .UUID = uuid,
                  .ID = QString("ING%1%2").arg(QDate::currentDate().year()).arg(numbered, 9, 10, QChar('0'))}}};
        });
        server.onBare<fit::archive::sendInvoiceRequestType>([this](const fit::archive::sendInvoiceRequestType& sent) {
            const QString uuid = uuidOf(sent.binaryData);
            ++numbered;
            fit::archive::sendInvoiceResponseType reply{.Detail = "Başarılı"};
            reply.preCheckSuccessResults = std::vector{fit::archive::PreCheckSuccess{
                .UUID = uuid,
                .InvoiceNumber = QString("ARS%1%2").arg(QDate::currentDate().year()).arg(numbered, 9, 10, QChar('0')),
                .SuccessCode = 0,
                .SuccessDesc = "Kabul edildi"}};
            return reply;
        });
    }

    /// The UUID of the only document of a package.
    static QString uuidOf(const QByteArray& zip) { return XmlDocument(readZipEntry(zip, {})).root()["UUID"].text(); }

    int numbered = 0;
};

} // namespace kavrel
