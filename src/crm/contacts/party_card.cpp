#include "crm/contacts/party_card.h"

#include "crm/contacts/web_addresses.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"

namespace kavrel {

PartyCard::PartyCard(const PartyTable& party) : RecordCard(row_), row_(rowOf(party)) {}

RecordCardRow PartyCard::rowOf(const PartyTable& party) {
    const ChoiceItems genders{{0, ""}, {1, "Erkek"}, {2, "Kadın"}};
    return {
        .className = party.className,
        .caption = party.caption,
        .table = {.table = party.table, .key = party.key, .order = "FIRSTNAME"},
        .list = {Column{"FIRSTNAME", "Adı"}.width(30),
                 Column{"LASTNAME", "Yetkili"}.width(22),
                 Column{party.type, "Tipi"}.choice().width(14),
                 {"CITY", "Şehir"},
                 {"PHONE1", "Telefon 1"},
                 Column{"EMPLOYEEID", "Temsilcisi"}.choice().width(20),
                 Column{"ASTATUS", "Durum"}.choice()},
        .header = {{"Genel Bilgiler",
                    {Edit{"FIRSTNAME", "Adı"}.required(), Edit{"LASTNAME", "Yetkili"}, Choice{party.type, "Tipi"},
                     Choice{"ASTATUS", "Durum"}, Choice{"RATINGID", "Derecesi"}, Choice{"EMPLOYEEID", "Temsilcisi"}}},
                   {"Sınıflandırma",
                    {Choice{"SECTORID", "Sektör"}, Choice{"OCCUPATIONID", "Meslek"},
                     Choice{"REVENUEID", "Gelir Aralığı"}, Choice{"EDUCATIONID", "Eğitim"},
                     DateEdit{"BIRTHDATE", "Doğum Tarihi"}, Edit{"BIRTHPLACE", "Doğum Yeri"},
                     Choice{"GENDER", "Cinsiyet", genders}}},
                   {"Kodlar",
                    {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"},
                     DateEdit{"CANCELDATE", "İptal Tarihi"}}}},
    };
}

void PartyCard::define() {
    RecordCard::define();
    qryMaster["EMPLOYEEID"].LookupKeyFields = "SALESEMPLOYEEID";
}

void PartyCard::definePages() {
    page("Adres ve İletişim",
         Columns{Rows{Edit{"ADDRESS1", "Adres 1"}, Edit{"ADDRESS2", "Adres 2"}, Edit{"ADDRESS3", "Adres 3"},
                      Edit{"POSTALCODE", "Posta Kodu"}, Edit{"TOWN", "İlçe"}, Edit{"CITY", "Şehir"},
                      Edit{"REGION", "Bölge"}, Edit{"COUNTRY", "Ülke"}, Edit{"COUNTRY2", "Cari Ülke"}},
                 Rows{Edit{"PHONE1", "Telefon 1"}, Edit{"PHONE2", "Telefon 2"}, Edit{"GSM", "Cep Telefonu"},
                      Edit{"FAX", "Faks"},
                      Edit{"EMAIL", "E-Posta"}.onButton([this] { open(mailTarget(qryMaster["EMAIL"].AsString())); }),
                      Edit{"WEB", "Web Adresi"}.onButton([this] { open(webTarget(qryMaster["WEB"].AsString())); }),
                      Edit{"TAXNO", "Vergi No"}, Edit{"TAXOFFICE", "Vergi Dairesi"}}});
}

void PartyCard::open(const QString& target) {
    if (!target.isEmpty())
        openWithDesktop(target);
}

void PartyCard::numberRows(TupMemoryData& rows) {
    rows.BeforePost += [&rows] {
        if (rows["ITEMNO"].AsInteger() == 0)
            rows["ITEMNO"] = DetailMaxNoFromGrid(rows, "ITEMNO");
    };
}

} // namespace kavrel
