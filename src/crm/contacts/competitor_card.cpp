// Competing firms, kept as contacts are, with their important dates and people.
#include "crm/contacts/party_card.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int ActiveRecord = 2510210;

const PartyTable competitors{.className = "TfrmCRMopponent",
                             .caption = "Rakip Kartları",
                             .table = "VE_CRMOPPONENT",
                             .key = "CRMOPPONENTID",
                             .type = "CRMOPPONENTTYPE"};

class TfrmCRMopponent final : public PartyCard {
public:
    TfrmCRMopponent() : PartyCard(competitors) {}

private:
    TupMemoryData& tmpImpDates = recordLines("CRMopponentIMPDATE", "VE_CRMOPPONENTIMPDATE");
    TupMemoryData& tmpRelatedPersons = recordLines("RelatedPersons", "VE_CRMOPPONENTPERSON");

    void define() override {
        PartyCard::define();
        get<CustomEdit>("edtBIRTHDATE").Caption = "Kuruluş Tarihi";
        get<CustomEdit>("edtBIRTHPLACE").Caption = "Kuruluş Yeri";
        group("Kodlar", Edit{"SPECCODE3", "Özel Kod 3"}, Edit{"SPECCODE4", "Özel Kod 4"});
        numberRows(tmpImpDates);
        numberRows(tmpRelatedPersons);
    }

    void definePages() override {
        PartyCard::definePages();
        page("Önemli Tarihler", Grid{tmpImpDates,
                                     {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                      Column{"CRMIMPDATEID", "Tarih Tipi"}.choice().width(20),
                                      {"IMPDATE", "Tarih"},
                                      Column{"DESCRIPTION", "Açıklama"}.width(30)}}
                                    .navigator()
                                    .named("grdImpDates"));
        page("İlgili Kişiler", Grid{tmpRelatedPersons,
                                    {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                     Column{"NAME", "Adı"}.width(16),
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
                                     Column{"GROUPCODE", "Grup Kodu"}.hidden()}}
                                   .navigator()
                                   .named("grdRelatedPersons"));
    }

    void qryMasterAfterInsert() override {
        PartyCard::qryMasterAfterInsert();
        // "Aktif" of the record states, as a new contact or interview starts.
        qryMaster["ASTATUS"] = ActiveRecord;
    }
};

const RegisterForm<TfrmCRMopponent> registration{"TfrmCRMopponent"};

} // namespace
} // namespace kavrel
