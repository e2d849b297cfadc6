#pragma once

#include "edocuments/providers/provider_module.h"
#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/soap/soap_server.h"

namespace kavrel {

/// The small firm with accounts at an integrator whose services run on one loopback address. 120.001 is a registered
/// user with a mailbox, 120.002 a person; sales invoices are e-invoices of the series KVR, the type ARSIV gives
/// e-archive invoices, and with dispatches, sales dispatches are e-dispatches of the series IRS to 120.001.
class IntegratorTest : public EDocumentTest {
protected:
    static constexpr auto RegisteredTaxNo = "1234567890", Mailbox = "urn:mail:defaultpk@alici.example";
    static constexpr int ArchiveType = 20'101;

    enum class Dispatches { No, Yes };
    explicit IntegratorTest(Dispatches dispatches) {
        session().iseDocCompany = true;
        session().ServerPrgPath = programFolder.path() + '/';
        const bool withDispatches = dispatches == Dispatches::Yes;
        db().execute("UPDATE ACT SET TAXOFFICE = 'Konak', CITY = 'İzmir', TOWN = 'Konak', COUNTRY = 'Türkiye', "
                     "POSTALCODE = '06420'");
        db().execute("UPDATE ACT SET TAXNO = :NO, EFATURA = 1, GIBETIKET = :BOX WHERE ACTID = :ID", RegisteredTaxNo,
                     Mailbox, firm::Customer);
        if (withDispatches)
            db().execute("UPDATE ACT SET EIRSALIYE = 1, EIRSGIBETIKET = :BOX WHERE ACTID = :ID", Mailbox,
                         firm::Customer);
        db().execute("UPDATE ACT SET TAXNO = '', TCNO = '10000000146', ACTNAME = 'Ayşe Yılmaz' WHERE ACTID = :ID",
                     firm::OtherCustomer);
        setDocumentType(101, {{"EFAT", true}, {"ESERI", "KVR"}});
        if (withDispatches)
            setDocumentType(102, {{"EDESPATCH", true}, {"ESERI", "IRS"}});
        insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", ArchiveType},
                                {"ROOT", 101},
                                {"DOCUMENTTYPE", "ARSIV"},
                                {"DEPOTID", firm::MainDepot},
                                {"EARS", true},
                                {"ESERI", "ARS"}});
    }

    /// The requests of an operation, as the service read them.
    template <class Request>
    std::vector<Request> received() const {
        std::vector<Request> requests;
        for (const SoapServer::Request& sent : server.requests(Request::recordName)) {
            const XmlDocument envelope(sent.body);
            soap::read(envelope.root()["Body"][Request::recordName], requests.emplace_back());
        }
        return requests;
    }

    /// The module of the company's account for the kind, which waits for the service no longer than a test may.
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
