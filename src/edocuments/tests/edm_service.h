#pragma once

#include "edocuments/edm/despatch_messages.h"
#include "edocuments/edm/edm_module.h"
#include "edocuments/edm/invoice_messages.h"
#include "edocuments/tests/integrator_service.h"

namespace kavrel {

/// The small firm with accounts at EDM, whose two services run on the loopback address. They let KURUM's user log
/// in, take every document they are given and number it, and answer with the state, file or users asked for.
/// 120.001 receives e-invoices and e-dispatches.
class EdmTest : public IntegratorTest {
protected:
    EdmTest() : IntegratorTest(Dispatches::Yes) {
        const QString address = server.binding().address;
        for (const char* code : {"EDM", "EDM_eArsiv", "EDM_eIrsaliye"}) {
            addIntegrator(code, {{"EDOCSENDNOW", true},
                                 {"SERIEFROMGROUP", true},
                                 {"ETIKET", "urn:mail:defaultgb@deneme.example"},
                                 {"DOCSENDTODRAFT", false},
                                 {"WSURL", address},
                                 {"DESPATCH_WSURL", address}});
        }

        server.onBare<edm::LoginRequest>([](const edm::LoginRequest& login) {
            const bool known = login.USER_NAME == "kullanici" && login.PASSWORD == "gizli";
            return edm::LoginResponse{.SESSION_ID = known ? "oturum-7" : ""};
        });
        server.onBare<edm::CheckUserRequest>([](const edm::CheckUserRequest& request) {
            edm::CheckUserResponse reply;
            if (request.USER && request.USER->IDENTIFIER == RegisteredTaxNo)
                reply.users.push_back(user(Mailbox));
            return reply;
        });
        takeEverything();
    }

    static edm::GIBUSER user(const QString& alias) {
        return {.IDENTIFIER = RegisteredTaxNo,
                .ALIAS = alias,
                .TITLE = "Alıcı Ticaret A.Ş.",
                .TYPE_ = "Ozel",
                .REGISTER_TIME = "2019-03-05T09:30:00"};
    }

    /// Numbers each document as EDM does, and puts it into an envelope.
    void takeEverything() {
        server.onBare<edm::invoices::SendInvoiceRequest>([this](const auto& request) {
            if (const auto refusal = refusedSession(request))
                return edm::invoices::SendInvoiceResponse{{.REQUEST_RETURN = refusal}};
            auto invoice = request.INVOICE.at(0);
            ublOf[invoice.UUID.value_or(QString())] = invoice.CONTENT->Text;
            invoice.ID = nextNumber(invoice.HEADER->EARCHIVE ? "ARS" : "EDM");
            invoice.HEADER = edm::invoices::HEADER{.ENVELOPE_IDENTIFIER = "zarf-1"};
            invoice.CONTENT.reset();
            return edm::invoices::SendInvoiceResponse{
                {.REQUEST_RETURN = edm::REQUEST_RETURNType{}, .INVOICE = {invoice}}};
        });
        server.onBare<edm::invoices::LoadInvoiceRequest>([this](const auto& request) {
            auto invoice = request.INVOICE.at(0);
            invoice.ID = nextNumber("TSL");
            invoice.CONTENT.reset();
            return edm::invoices::LoadInvoiceResponse{
                {.REQUEST_RETURN = edm::REQUEST_RETURNType{}, .INVOICE = {invoice}}};
        });
        server.onBare<edm::despatches::SendDespatchRequest>([this](const auto& request) {
            if (const auto refusal = refusedSession(request))
                return edm::despatches::SendDespatchResponse{{.REQUEST_RETURN = refusal}};
            auto dispatch = request.DESPATCH.at(0);
            dispatch.ID = nextNumber("IRS");
            dispatch.HEADER = edm::despatches::HEADER{.ENVELOPE_IDENTIFIER = "zarf-2"};
            dispatch.CONTENT.reset();
            return edm::despatches::SendDespatchResponse{
                {.REQUEST_RETURN = edm::REQUEST_RETURNType{}, .DESPATCH = {dispatch}}};
        });
    }

    static edm::REQUEST_RETURNType refusal(int code, const QString& warning) {
        return {.RETURN_CODE = code, .WARNINGS = {warning}};
    }

    /// Of a request without the session that the log-in opened.
    template <class Request>
    static std::optional<edm::REQUEST_RETURNType> refusedSession(const Request& request) {
        if (request.REQUEST_HEADER && request.REQUEST_HEADER->SESSION_ID == "oturum-7")
            return std::nullopt;
        return refusal(2005, "Oturum geçersiz");
    }

    QString nextNumber(const QString& series) {
        return series + QString::number(QDate::currentDate().year()) +
               QString::number(++numbered).rightJustified(9, '0');
    }

    int numbered = 0;
    std::map<QString, QByteArray> ublOf; ///< what the service was given, by UUID; only its handlers touch it
};

} // namespace kavrel
