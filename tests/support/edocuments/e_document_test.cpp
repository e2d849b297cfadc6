#include "tests/support/edocuments/e_document_test.h"
#include "tests/support/database/document_seeding.h"

#include "core/data/conditions.h"
#include "core/settings/cipher.h"
#include "edocuments/providers/contract.h"

namespace kavrel {

EDocumentTest::EDocumentTest() {
    FreeDocumentModules();
    eDocumentFolders() = foldersOf(dteInvoice);
    update("COMPANY", CompanyCond(),
           {{"TAXNO", OwnTaxNo},
            {"TAXOFFICE", "Kadıköy"},
            {"CONTACTNAME", "Ayşe Yılmaz"},
            {"ADRESS1", "Caferağa Mah. Moda Cad."},
            {"ADRESS3", "12"},
            {"TOWN", "Kadıköy"},
            {"CITY", "İstanbul"},
            {"COUNTRY", "Türkiye"},
            {"POSTCODE", "34710"},
            {"PHONEAREACODE", "216"},
            {"PHONE1", "5550102"},
            {"EMAIL", "muhasebe@deneme.example"}});
}

int EDocumentTest::addIntegrator(const QString& code, const Row& values) {
    const int id = count("EINVENTEGRATOR") + 701;
    const char* registration = code.contains("_eArsiv")       ? "EARSIVREGISTERDATE"
                               : code.contains("_eIrsaliye")  ? "EIRSALIYEREGISTERDATE"
                               : code.contains("_eMustahsil") ? "EMUSTAHSILREGISTERDATE"
                                                              : "EFATURAREGISTERDATE";
    insert("EINVENTEGRATOR", {{"UNIID", id},
                              {"ENTEGRATORCODE", code},
                              {registration, QDate(2020, 1, 1)},
                              {"COMPANYNAME", "Deneme Kırtasiye A.Ş."},
                              {"CORPORATECODE", "KURUM"},
                              {"USERNAME", "kullanici"},
                              {"PASSWORD", LibEncryptString("gizli")}});
    update("EINVENTEGRATOR", QString("UNIID = %1").arg(id), values);
    return id;
}

void EDocumentTest::update(const QString& table, const QString& condition, const Row& values) {
    const DocumentSeeding seeding;
    for (const auto& [column, value] : values)
        db().execute("UPDATE " + table + " SET " + column + " = :VALUE WHERE " + condition, value);
}

} // namespace kavrel
