#pragma once

#include "edocuments/dtp/despatch_messages.h"
#include "edocuments/dtp/dtp_module.h"
#include "edocuments/dtp/invoice_messages.h"
#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/soap/soap_server.h"

namespace kavrel {

/// The small firm with accounts at DTP, whose services run on the loopback address and let it log in.
/// 120.001 receives e-invoices and e-dispatches; 120.002 does not.
class DtpTest : public EDocumentTest {
protected:
    static constexpr auto RegisteredTaxNo = "1234567890", Mailbox = "urn:mail:defaultpk@alici.example";
    static constexpr int ArchiveType = 20'101;

    DtpTest() {
        session().iseDocCompany = true;
        session().ServerPrgPath = programFolder.path() + '/';
        const QString address = server.binding().address;
        for (const char* code : {"DTP", "DTP_eArsiv", "DTP_eIrsaliye", "DTP_eMustahsil"}) {
            addIntegrator(code, {{"EDOCSENDNOW", true},
                                 {"SERIEFROMGROUP", true},
                                 {"WSURL", address},
                                 {"DESPATCH_WSURL", address},
                                 {"GROWER_WSURL", address}});
        }
        db().execute("UPDATE ACT SET TAXOFFICE = 'Konak', CITY = 'İzmir', TOWN = 'Konak', COUNTRY = 'Türkiye'");
        db().execute("UPDATE ACT SET TAXNO = :NO, EFATURA = 1, EIRSALIYE = 1, GIBETIKET = :BOX, EIRSGIBETIKET = :BOX "
                     "WHERE ACTID = :ID",
                     RegisteredTaxNo, Mailbox, firm::Customer);
        db().execute("UPDATE ACT SET TAXNO = '', TCNO = '10000000146', ACTNAME = 'Ayşe Yılmaz' WHERE ACTID = :ID",
                     firm::OtherCustomer);
        setDocumentType(101, {{"EFAT", true}, {"ESERI", "KVR"}});
        setDocumentType(102, {{"EDESPATCH", true}, {"ESERI", "IRS"}});
        insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", ArchiveType},
                                {"ROOT", 101},
                                {"DOCUMENTTYPE", "ARSIV"},
                                {"DEPOTID", firm::MainDepot},
                                {"EARS", true},
                                {"ESERI", "ARS"}});

        server.on<dtp::GetFormsAuthenticationTicket>([](const auto& login) {
            return login.CorporateCode == "KURUM" && login.Password == "gizli" ? "bilet-42" : "";
        });
        listMailboxes({Mailbox});
    }

    static dtp::invoices::EInvoiceCustomerResult customer(const QString& taxNo, const QString& alias,
                                                          const QString& title = "Alıcı Ticaret A.Ş.") {
        return {taxNo, alias, "Ozel", title, QDateTime(QDate(2019, 3, 5), QTime(9, 30))};
    }

    /// Of the registered customer; the register knows nobody else.
    void listMailboxes(const QStringList& aliases) {
        server.on<dtp::invoices::CheckCustomerTaxId>([aliases](const auto& request) {
            dtp::invoices::EInvoiceCustomerListResult reply;
            for (const QString& alias : request.TaxIdOrPersonalId == RegisteredTaxNo ? aliases : QStringList())
                reply.CustomerInfoList.push_back(customer(RegisteredTaxNo, alias));
            return reply;
        });
    }

    static ProviderModule moduleFor(TDocumentType kind) {
        ProviderModule module = CreateEProviderModule(GetDefaultEProvider(kind));
        module->timeoutMilliseconds = 1500;
        return module;
    }

    int callsOf(const QString& operation) const { return static_cast<int>(server.requests(operation).size()); }

    QTemporaryDir programFolder;
    SoapServer server;
};

} // namespace kavrel
