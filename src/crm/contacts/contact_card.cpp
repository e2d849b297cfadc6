// CRM contacts: prospects and customers before and beside their current accounts.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "crm/contacts/party_card.h"
#include "documents/slips/document_requests.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Active = 2510210;
constexpr int Seller = 2510120, BuyerAndSeller = 2510130;
constexpr int PersonOfContact = 1; ///< `TRANST` of an account-table row that belongs to a CRM contact

const PartyTable contacts{.className = "TfrmCRMCONTACTS",
                          .caption = "Müşteriler",
                          .table = "VE_CRMCONTACTS",
                          .key = "CRMCONTACTSID",
                          .type = "CRMCONTACTSTYPE"};

/// The current account that a contact becomes: its type follows the contact's.
int accountTypeOf(int contactType) { return contactType == Seller ? 501 : contactType == BuyerAndSeller ? 502 : 500; }

class TfrmCRMCONTACTS final : public PartyCard {
public:
    TfrmCRMCONTACTS() : PartyCard(contacts) {}

private:
    TupMemoryData& tmpImpDates = detail("CRMCONTACTSIMPDATE", R"(
        SELECT * FROM VE_CRMCONTACTSIMPDATE WHERE COMPANYID = :COMPANYID AND CRMCONTACTSID = :CRMCONTACTSID
        ORDER BY ITEMNO)");
    TupMemoryData& tmpActContacts = detail("ActContacts", R"(
        SELECT * FROM VE_ACTCONTACTS WHERE COMPANYID = :COMPANYID AND ACTID = :CRMCONTACTSID AND TRANST = 1)");
    TupMemoryData& tmpActVisit = detail("ActVisit", R"(
        SELECT * FROM VE_ACTVISIT WHERE COMPANYID = :COMPANYID AND ACTID = :CRMCONTACTSID AND TRANST = 1
        ORDER BY ORDBY, ITEMNO)");

    void define() override {
        PartyCard::define();
        group("Genel Bilgiler", Inline{Lookup{"ACTNO", "Cari No"}.readOnly(), Lookup{"ACTNAME"}.readOnly()});
        numberRows(tmpImpDates);
        tmpActContacts.AfterInsert += [this] {
            if (!OnLoadTmp)
                tmpActContacts["STATUS"] = 2;
        };
        stored(tmpActContacts).BeforePost += [this](DataSet& person) {
            person["ACTID"] = masterKey().value();
            person["TRANST"] = PersonOfContact;
            if (person["ACTCONTACTID"].AsInteger() == 0)
                person["ACTCONTACTID"] = GetMaxId("ACTCONTACTS", "ACTCONTACTID");
        };
        // Visits share their numbers with those of the current account of the same id.
        stored(tmpActVisit).BeforePost += [this](DataSet& visit) {
            visit["ACTID"] = masterKey().value();
            visit["TRANST"] = PersonOfContact;
            const bool taken =
                visit["ITEMNO"].AsInteger() == 0 ||
                TableHasRecord("ACTVISIT",
                               CompanyCond() + " AND ACTID = :ID AND ITEMNO = :ITEMNO AND ISNULL(TRANST, 0) <> 1",
                               {masterKey().value(), visit["ITEMNO"].value()});
            if (taken)
                visit["ITEMNO"] = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM ACTVISIT WHERE COMPANYID = "
                                              ":CI AND ACTID = :ID",
                                              session().CompanyId, masterKey().value())
                                      .toInt();
        };
        pmIslemler.item("lemler1", "Müşteri İşlemleri", [this] { openOperations(); });
        pmIslemler.item("miCariyeGonder", "Cariye Gönder", [this] { miCariyeGonderClick(); });
        pmIslemler.item("miSatisTeklifOlustur", "Satış Teklifi Oluştur", [this] { miSatisTeklifOlusturClick(); });
    }

    void definePages() override {
        PartyCard::definePages();
        page("Önemli Tarihler", Grid{tmpImpDates,
                                     {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                      Column{"CRMIMPDATEID", "Tarih Tipi"}.choice().width(20),
                                      Column{"DESCRIPTION", "Açıklama"}.width(30),
                                      {"IMPDATE", "Tarih"}}}
                                    .navigator()
                                    .named("grdImpDates"));
        page("İlgili Kişiler", Grid{tmpActContacts,
                                    {Column{"NAME", "Adı"}.width(16),
                                     Column{"SURNAME", "Soyadı"}.width(16),
                                     Column{"MISSION", "Görevi"}.width(16),
                                     {"PHONE1", "Telefon 1"},
                                     {"PHONE2", "Telefon 2"},
                                     Column{"PHONE3", "Telefon 3"}.hidden(),
                                     Column{"EMAIL", "E-Posta"}.width(20),
                                     Column{"WEB", "Web"}.hidden(),
                                     Column{"SPECCODE1", "Özel Kod 1"}.hidden(),
                                     Column{"SPECCODE2", "Özel Kod 2"}.hidden(),
                                     Column{"SPECCODE3", "Özel Kod 3"}.hidden(),
                                     Column{"SPECCODE4", "Özel Kod 4"}.hidden(),
                                     Column{"GROUPCODE", "Grup Kodu"}.hidden(),
                                     {"BIRTHDATE", "Doğum Tarihi"},
                                     Column{"DESCRIPTION", "Açıklama"}.width(20),
                                     Column{"STATUS", "Durum"}.choice()}}
                                   .navigator()
                                   .named("grdActContacts"));
        page("Ziyaret Zamanları", Grid{tmpActVisit,
                                       {Column{"DAY", "Gün"}.width(14),
                                        Column{"EMPLOYEEID", "Personel"}.choice().width(22),
                                        Column{"DESCRIPTION", "Açıklama"}.width(30),
                                        {"ORDBY", "Ziyaret Sırası"}}}
                                      .navigator()
                                      .named("grdActVisit"));
        reservedFields();
    }

    /// The reserved fields, under the captions that the company gave them.
    void reservedFields() {
        const TupQuery captions("SELECT OBJNAME, OBJORJVALUE, OBJVALUE FROM CRMFRMOBJECTS WHERE FORMNAME = "
                                "'CRMCONTACTS' AND OBJTYPE = 1");
        const auto caption = [&captions](const QString& field, const QString& builtIn) {
            for (DataRow row : captions.rows())
                if ((row["OBJNAME"].AsString() == field || row["OBJORJVALUE"].AsString() == builtIn) &&
                    !row["OBJVALUE"].AsString().trimmed().isEmpty())
                    return row["OBJVALUE"].AsString();
            return builtIn;
        };
        std::vector<Item> texts[3], choices;
        for (int n = 1; n <= 30; ++n) {
            const QString field = QString("RESFIELDC%1").arg(n);
            texts[(n - 1) / 10].push_back(Edit{field, caption(field, QString("%1.Metin Alan").arg(n))});
        }
        for (int n = 1; n <= 5; ++n) {
            const QString field = QString("RESFIELDB%1").arg(n);
            choices.push_back(Check{field, caption(field, QString("%1. Seçim Alanı").arg(n))});
        }
        TabSheet& sheet = page("Ayrılmış Alanlar");
        Container& columns = static_cast<Container&>(sheet.append(Columns{}));
        for (auto* items : {&texts[0], &texts[1], &texts[2], &choices}) {
            Container& rows = static_cast<Container&>(columns.append(Rows{}));
            for (const Item& item : *items)
                rows.append(item);
        }
    }

    void qryMasterAfterInsert() override {
        PartyCard::qryMasterAfterInsert();
        qryMaster["ASTATUS"] = Active;
    }

    void openOperations() {
        DetayKayitAc();
        const Owned<> overview = makeFormWithCode("TfrmCRMContactsIslem", Tag, this);
        overview->ShowModal();
    }

    /// Makes a current account of the contact, and ties the contact to it.
    void miCariyeGonderClick() {
        DetayKayitAc();
        if (qryMaster["ACTID"].AsInteger() >= 1) {
            MsgUyar("Bu Cariye ait Kart açılmış.");
            return;
        }
        TupQuery account("SELECT * FROM ACT WHERE 0 = 1");
        account.Append();
        account["COMPANYID"] = session().CompanyId;
        account["ACTID"] = GetMaxId("ACT", "ACTID");
        account["ACTNO"] = "CRM-" + masterKey().AsString();
        account["ACTNAME"] = qryMaster["FIRSTNAME"].AsString();
        account["CONTACTNAME"] = qryMaster["FIRSTNAME"].AsString() + " " + qryMaster["LASTNAME"].AsString();
        account["STATUS"] = 2;
        account["ACTTYPE"] = accountTypeOf(qryMaster["CRMCONTACTSTYPE"].AsInteger());
        account["CURRCODE"] = session().CompanyCurrCode;
        for (const char* field : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "TOWN", "CITY", "REGION", "PHONE1",
                                  "PHONE2", "GSM", "FAX", "EMAIL", "WEB", "TAXNO", "TAXOFFICE"})
            account[field] = qryMaster[field].value();
        account["COUNTRY"] = qryMaster["COUNTRY2"].value();
        DNTableBeforePostEvent(account);
        account.Post();

        BTNDuzeltClick();
        qryMaster["ACTID"] = account["ACTID"].value();
        btnKaydetClick();
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }

    /// A new sales offer to the contact, by its account and representative where it has them.
    void miSatisTeklifOlusturClick() {
        DetayKayitAc();
        DocumentRequest offer{.screen = "frmTeklifler"};
        offer.draft.kind = kind::SalesOffer;
        for (const char* field : {"ACTID", "EMPLOYEEID", "CRMCONTACTSID"})
            if (qryMaster[field].AsInteger() != 0)
                offer.draft.header[field] = qryMaster[field].value();
        startDocument(*this, offer);
    }
};

const RegisterForm<TfrmCRMCONTACTS> registration{"TfrmCRMCONTACTS"};

} // namespace
} // namespace kavrel
