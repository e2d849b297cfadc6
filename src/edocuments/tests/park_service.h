#pragma once

#include "edocuments/park/despatch_messages.h"
#include "edocuments/park/park_module.h"
#include "edocuments/tests/integrator_service.h"

namespace kavrel {

/// The small firm with accounts at Park, whose three services run on one loopback address. They let KURUM's user log
/// in, take every document they are given under the session of that log-in, and number the e-archive invoices.
/// 120.001 receives e-invoices and e-dispatches.
class ParkTest : public IntegratorTest {
protected:
    static constexpr auto Session = "oturum-7";

    ParkTest() : IntegratorTest(Dispatches::Yes) {
        const QString address = server.binding().address;
        for (const char* code : {"PARK", "PARK_eArsiv", "PARK_eIrsaliye"}) {
            addIntegrator(code, {{"EDOCSENDNOW", true},
                                 {"SERIEFROMGROUP", true},
                                 {"ETIKET", "urn:mail:defaultgb@deneme.example"},
                                 {"DOCSENDTODRAFT", false},
                                 {"WSURL", address},
                                 {"DESPATCH_WSURL", address}});
        }

        // The three services' log-ins have one name.
        server.on<park::Login>([](const park::Login& login) {
            const bool known = login.userName == "kullanici" && login.password == "gizli";
            return park::LoginRes{.IsSuccessLogin = known, .SessionId = known ? Session : "yanlış"};
        });
        server.on<park::CheckUser>([](const park::CheckUser& asked) {
            park::UserList reply;
            if (asked.CheckUserRequest->USER->IDENTIFIER == RegisteredTaxNo)
                reply.users = {user(Mailbox, "PK", "2019-03-05T09:30:00"),
                               user("urn:mail:defaultgb@alici.example", "GB", "2019-03-05T09:30:00")};
            return reply;
        });
        server.on<park::despatch::DespatchCheckUser>([](const park::despatch::DespatchCheckUser& asked) {
            park::UserList reply;
            if (asked.vknTckn == RegisteredTaxNo)
                reply.users = {user(Mailbox, "PK", "2019-03-05T09:30:00")};
            return reply;
        });
        takeEverything();
    }

    static park::GIBUSER user(const QString& alias, const QString& unit, const QString& registered) {
        return {.IDENTIFIER = RegisteredTaxNo,
                .ALIAS = alias,
                .TITLE = "Alıcı Ticaret A.Ş.",
                .TYPE_ = "Ozel",
                .REGISTER_TIME = registered,
                .UNIT_ = unit};
    }

    /// Takes each document under the session of the log-in, with a transaction number of its own.
    void takeEverything() {
        server.on<park::SendInvoice>([this](const park::SendInvoice& sent) {
            if (!hasSession(sent.SendInvoiceRequest->REQUEST_HEADER))
                return park::ReturnOnly{refusal(2005, "Aktif Session bulunamadı.")};
            const QByteArray ubl = sent.SendInvoiceRequest->INVOICE.at(0).CONTENT->Text;
            ublOf[XmlDocument(ubl).root()["UUID"].text()] = ubl;
            return park::ReturnOnly{park::REQUEST_RETURNType{.INTL_TXN_ID = ++transactions}};
        });
        server.on<park::LoadInvoice>([this](const park::LoadInvoice&) {
            return park::ReturnOnly{park::REQUEST_RETURNType{.INTL_TXN_ID = ++transactions}};
        });
        server.on<park::archive::WriteToArchiveExtended>([this](const auto& sent) {
            park::archive::ArchiveInvoiceExtendedResponse reply;
            if (!hasSession(sent.ArchiveInvoiceExtendedRequest->REQUEST_HEADER)) {
                reply.ERROR_TYPE =
                    park::archive::REQUEST_ERRORType{.ERROR_CODE = 2005, .ERROR_SHORT_DES = "Oturum yok"};
                return reply;
            }
            const QByteArray ubl =
                sent.ArchiveInvoiceExtendedRequest->ArchiveInvoiceExtendedContent->at(0).INVOICE_CONTENT->Text;
            ublOf[XmlDocument(ubl).root()["UUID"].text()] = ubl;
            reply.REQUEST_RETURN = park::REQUEST_RETURNType{.INTL_TXN_ID = ++transactions};
            reply.INVOICE_ID = "PRK" + QString::number(QDate::currentDate().year()) + "000000001";
            return reply;
        });
        server.on<park::despatch::LoadDespatchAdvice>([this](const auto&) {
            return park::despatch::LoadDespatchAdviceResponse{park::REQUEST_RETURNType{.INTL_TXN_ID = ++transactions}};
        });
        server.on<park::despatch::SendDespatchAdvice>([this](const auto& sent) {
            park::despatch::SendDespatchAdviceResponse reply;
            if (!hasSession(sent.SendDespatchAdviceRequest->REQUEST_HEADER))
                reply.ERROR_TYPE = edm::REQUEST_ERRORType{.ERROR_CODE = 2005, .ERROR_SHORT_DES = "Oturum yok"};
            else
                reply.REQUEST_RETURN = park::REQUEST_RETURNType{.INTL_TXN_ID = ++transactions};
            return reply;
        });
    }

    template <class Header>
    static bool hasSession(const std::optional<Header>& header) {
        return header && header->SESSION_ID == Session;
    }

    static park::REQUEST_RETURNType refusal(int code, const QString& warning) {
        return {.RETURN_CODE = code, .WARNINGS = {warning}};
    }

    qint64 transactions = 7000;
    std::map<QString, QByteArray> ublOf; ///< what the service was given, by UUID; only its handlers touch it
};

} // namespace kavrel
