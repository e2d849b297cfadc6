#pragma once

#include "core/settings/cipher.h"
#include "edocuments/providers/provider_module.h"
#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/soap/soap_server.h"

#include <functional>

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

    /// Enters the company's accounts again as the administrator does, on Vovudiv's screen of e-document accounts, so
    /// that the integrator Kavrel sends to is the one chosen there.
    void chooseInVovudiv() {
        const QStringList columns{"ENTEGRATORCODE", "CORPORATECODE",  "USERNAME",      "PASSWORD",
                                  "ETIKET",         "ETIKETPK",       "WSURL",         "DESPATCH_WSURL",
                                  "EDOCSENDNOW",    "SERIEFROMGROUP", "DOCSENDTODRAFT"};
        const QStringList accounts = rows("SELECT " + columns.join(", ") + " FROM EINVENTEGRATOR ORDER BY UNIID");
        db().execute("DELETE FROM EINVENTEGRATOR");
        const QString program = session().ProgramName;
        session().ProgramName = "VOVUDIV";
        Screen screen = open("TfrmeDocumentEntegrator");
        for (const QString& account : accounts) {
            const QStringList values = account.split('|');
            const QString code = values.at(0);
            std::vector<std::pair<QString, bool>> hidden;
            screen.click("BTNYeni").fill("ENTEGRATORCODE", captionOf(code)).fill("COMPANYID", "DENEME");
            screen.fill(registrationOf(code), "01.01.2020");
            for (int column = 1; column < columns.size(); ++column) {
                const QString& field = columns.at(column);
                const QString& value = values.at(column);
                if (field == "PASSWORD")
                    screen.fill("edtPASSWORD", LibDecryptString(value));
                else if (field.startsWith("EDOC") || field.startsWith("SERIE") || field.startsWith("DOCSEND")) {
                    if (!screen.control(field).Visible)
                        hidden.push_back({field, value == "1"});
                    else if (screen.edit(field).EditValue().toBool() != (value == "1"))
                        screen.click(field);
                } else if (!value.isEmpty())
                    screen.fill(field, value);
            }
            screen.click("BTNKaydet");
            // An option that the screen hides for this kind of account keeps what the firm was given.
            for (const auto& [option, on] : hidden)
                db().execute("UPDATE EINVENTEGRATOR SET " + option + " = :ON WHERE ENTEGRATORCODE = :CODE", on, code);
        }
        screen.close();
        session().ProgramName = program;
        EXPECT_EQ(count("EINVENTEGRATOR"), accounts.size());
    }

    static QString captionOf(const QString& code) {
        static const std::map<QString, QString> captions{{"EDM", "EDM - EDM Bilişim"},
                                                         {"EDM_eArsiv", "EDM - EDM Bilişim eArşiv"},
                                                         {"EDM_eIrsaliye", "EDM - EDM Bilişim eİrsaliye"},
                                                         {"EFB", "EFB - eFinans"},
                                                         {"EFB_eArsiv", "EFB - eFinans eArşiv"},
                                                         {"ING", "ING - ingBank"},
                                                         {"ING_eArsiv", "ING - Fitcons eArşiv"},
                                                         {"PARK", "PARK - Park Entegrasyon"},
                                                         {"PARK_eArsiv", "PARK - Park eArşiv"},
                                                         {"PARK_eIrsaliye", "PARK - Park eİrsaliye"}};
        return captions.at(code);
    }

    static QString registrationOf(const QString& code) {
        return code.contains("_eArsiv")      ? "EARSIVREGISTERDATE"
               : code.contains("_eIrsaliye") ? "EIRSALIYEREGISTERDATE"
                                             : "EFATURAREGISTERDATE";
    }

    int callsOf(const QString& operation) const { return static_cast<int>(server.requests(operation).size()); }

    /// The columns of the latest document of `table`, joined by "|".
    static QString stored(const QString& columns, const QString& table = "INVOICE") {
        return rows("SELECT " + columns + " FROM " + table + " ORDER BY RECEIPTID DESC").value(0);
    }

    /// Sending the latest invoice again is refused, and the service heard of it once by `operation`.
    void expectNoSecondSend(const QString& operation) const {
        const QString again = moduleFor(dteInvoice)
                                  ->SendeDocumentData(stored("RECEIPTID").toInt(), RegisteredTaxNo, Mailbox,
                                                      "TEMELFATURA", dteInvoice, false);
        EXPECT_TRUE(again.contains("daha önce gönderilmiş")) << again.toStdString();
        EXPECT_EQ(callsOf(operation), 1);
    }

    /// The outgoing desk asks the state of every invoice that it sent.
    static void askStates(Screen& desk) {
        desk.click("tabGiden");
        desk.grid("dbgSorgula").SelectAll();
        desk.click("btnDurumDegisen");
    }

    /// The outgoing desk shows the invoice `uuid` that the service sends back, and keeps its PDF with the invoice.
    void expectShownAndKept(Screen& desk, const QString& uuid) {
        whenShown("TfrmEBelgeGoster", [uuid](Screen viewer) {
            EXPECT_EQ(viewer.text("edtfaturaId"), uuid);
            viewer.click("BitBtnKapat");
        });
        desk.click("btnOku");
        EXPECT_THAT(rows("SELECT ROOT, DESCRIPTION FROM DOCUMENTS"), testing::ElementsAre("VE_INVOICE|" + uuid));
    }

    /// The viewer that the incoming desk opens next, after `look` at it, rejects its invoice as priced wrongly.
    void rejectInTheViewer(std::function<void(Screen&)> look = {}) {
        whenShown("TfrmEBelgeGoster", [look](Screen viewer) {
            if (look)
                look(viewer);
            viewer.click("BitBtnReddet");
        });
        whenShown("TfrmRedSebep", [](Screen reason) {
            reason.fill("EditAciklama", "Fiyat yanlış");
            reason.click("btnOk");
        });
    }

    /// The viewer that the incoming desk opens next accepts its invoice with a line matched to no stock card; the
    /// purchase invoice opens with that line to complete and is left unsaved.
    void acceptInTheViewerLeavingThePurchaseUnsaved() {
        whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
            answer(Yes).to("Eşleştirilmemiş Stok bilgileri var");
            viewer.click("actFaturaKabulEt");
            expectMessage("Kart Ref. - [CARDID]   Alanını Boş Geçemezsiniz.");
            whenShown("TfrmFaturalar", [this](Screen invoice) {
                answer(Yes).to("Yapılan Değişiklikler İptal edilecek");
                invoice.close();
            });
        });
    }

    QTemporaryDir programFolder;
    SoapServer server;
};

} // namespace kavrel
