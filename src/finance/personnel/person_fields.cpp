#include "finance/personnel/person_fields.h"

#include "core/lookups/value_lists.h"
#include "finance/cards/card_pieces.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

constexpr int TaskTypes = 54;
constexpr int GrossWage = 4100;

} // namespace

Item nameFields() { return Inline{Edit{"FIRSTNAME", "Adı"}.required(), Edit{"LASTNAME", "Soyadı"}}; }

QString fullName(const DataSet& person) { return person["FIRSTNAME"].AsString() + ' ' + person["LASTNAME"].AsString(); }

Item personalGroup() {
    return Group{"Kişisel Bilgiler",
                 Edit{"COUNTRYIDNO", "T.C. Kimlik No"},
                 Edit{"INSURANCENO", "S.S.K. No"},
                 Edit{"TAXNO", "Vergi No"},
                 Choice{"GENDER", "Cinsiyeti"},
                 DateEdit{"BIRTHDATE", "Doğum Tarihi"},
                 Edit{"BLOODGROUP", "Kan Grubu"}};
}

Item employmentGroup(DataSet& person) {
    for (const char* code : {"SPECCODEUNVAN", "SPECCODEUZMANLIK"})
        person[code].LookupKeyFields = "SPECCODE";
    const auto offerTasks = [](CustomEdit& edit) { FillSpecTypeCombo(edit.Properties, {TaskTypes}); };
    return Group{"İş Bilgileri",
                 DateEdit{"ENTRYDATE", "Giriş Tarihi"},
                 DateEdit{"EXITDATE", "Çıkış Tarihi"},
                 Choice{"TASKTYPE", "Görevi"}.with(offerTasks),
                 Choice{"SPECCODEUNVAN", "Ünvanı"},
                 Choice{"SPECCODEUZMANLIK", "Uzmanlığı"},
                 Choice{"USERID", "Kullanıcısı"}};
}

Item payGroup(DataSet& person) {
    person["PAYMENTTYPE"].LookupKeyFields = "EMPLOYEEPAYMENTTYPE";
    return Group{"Ücret", Number{"PAYMENT", "Ücreti"}.format("#,##0.00"), Choice{"PAYMENTTYPE", "Ücret Tipi"},
                 Edit{"BANKBILLNO", "Bank. Hes. No"}, Edit{"IBANNO", "IBAN No"}};
}

Item addressAndContactGroups(Form& form) {
    return Columns{Group{"Adres", addressFields().add(Edit{"STATE", "Eyalet"})},
                   contactGroup(form, "İletişim", "İlgili")};
}

void presetPerson(DataSet& person) { person["PAYMENTTYPE"] = GrossWage; }

} // namespace kavrel
