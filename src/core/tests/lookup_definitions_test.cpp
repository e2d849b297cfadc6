#include "core/ledger/account_rules.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/quick_search.h"
#include "core/lookups/special_codes.h"
#include "core/lookups/value_lists.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class LookupDefinitions : public CompanyTest {
protected:
    static QStringList choicesOf(const Field& field) {
        QStringList choices;
        for (const ChoiceItem& item : readComboValues(&field, ComboSorgusuHazirla(field).SQL))
            choices << item.value.toString() + '=' + item.description;
        return choices;
    }

    static void insertCode(int company, const QString& root, int itemNo, const QString& code, const Value& text) {
        insert("GLBSPECDEF", {{"COMPANYID", company},
                              {"ROOT", root},
                              {"ROOTFIELD", "GROUPCODE"},
                              {"ITEMNO", itemNo},
                              {"CODE", code},
                              {"DESCRIPTION", text}});
    }

    Component owner;
    TupMemoryData& row = owner.add<TupMemoryData>("tmpLine");
};

TEST_F(LookupDefinitions, AValueListHasTheCompanysRowsNarrowedByOriginAndFilter) {
    for (const auto& [id, number] : {std::pair{1, "B"}, {2, "A"}, {3, "C'"}})
        insert("DEPOT",
               {{"DEPOTID", id}, {"DEPOTNO", number}, {"DEPOTNAME", QString("Depo ") + number}, {"STATUS", 2}});
    insert("DEPOT", {{"COMPANYID", 99}, {"DEPOTID", 4}, {"DEPOTNO", "D"}, {"STATUS", 2}});
    row.with({{"DEPOTID", ftInteger}, {"OTHER", ftWideString}}).Open();
    row.append({{"OTHER", "C'"}});
    EXPECT_THAT(choicesOf(row["DEPOTID"]), ElementsAre("0=", "2=Depo A", "1=Depo B", "3=Depo C'"));

    row["DEPOTID"].Origin = "DEPOTNO = :OTHER OR DEPOTID IN (1, 4)";
    EXPECT_THAT(choicesOf(row["DEPOTID"]), ElementsAre("0=", "1=Depo B", "3=Depo C'"));

    const Override filter(ComboSQLFilter, {"DEPOTID;DEPOTID > 1", "EMPLOYEEID;1 = 0"});
    EXPECT_THAT(choicesOf(row["DEPOTID"]), ElementsAre("0=", "3=Depo C'"));

    EXPECT_EQ(GetComboValue("DEPOTID", "DEPOTID", "DEPOTNO", 2), "A");
    EXPECT_EQ(GetComboValue("DEPOTID", "DEPOTID", "NOSUCH", 2), "");
}

TEST_F(LookupDefinitions, EveryBuiltInValueListRuns) {
    for (const QString& name : rows("SELECT COMBONAME FROM COMBO WHERE COMBOSQL <> ''"))
        EXPECT_NO_THROW(readComboValues(nullptr, ComboSorgusuHazirla(lookupDefinition(name)).SQL)) << name;
}

TEST_F(LookupDefinitions, AFieldFindsItsListOfSpecialCodes) {
    const struct {
        const char *dataSet, *field, *definition, *root, *rootField;
    } cases[] = {
        {"tmpA", "RENK", "SPECCODE_RENK", "GENEL", "RENK"},
        {"tmpUsrDetailVe_Act", "RENK", "SPECCODE_RENK", "USRVE_ACT", "RENK"},
        {"tmpUSRDETAIL_CARI", "RENK", "SPECCODE", "USRCARI", "RENK"},
        {"tmpB", "GROUPCODEACT", "SPECCODE", "VE_ACT", "GROUPCODE"},
        {"tmpC", "SPECCODE5STOCK", "", "VE_STOCK", "SPECCODE5"},
        {"tmpStokHizliGiris", "SPECCODE1", "", "VE_STOCK", "SPECCODE1"},
        {"tmpBarcodes", "SPECCODE1", "", " STOCKBARCODES", "SPECCODE1"},
    };
    owner.add<TupQuery>("qryBarcodes").sql("SELECT * FROM StockBarcodes WHERE 1 = 1");
    for (const auto& given : cases) {
        Field& field = owner.add<TupMemoryData>(given.dataSet).declare(given.field, ftWideString);
        field.LookupKeyFields = given.definition;
        const SpecialCodeList list = specialCodeListOf(field);
        EXPECT_EQ(list.root + '/' + list.rootField, QString(given.root) + '/' + given.rootField);
    }
}

TEST_F(LookupDefinitions, SpecialCodesAreListedAndCopiedOnce) {
    insertCode(CompanyId, "VE_ACT", 1, "B", "Bayi");
    insertCode(CompanyId, "VE_ACT", 2, "A", Null);
    insertCode(99, "VE_ACT", 1, "X", "X");
    insertCode(99, "VE_COPY", 1, "X", "X");
    row.declare("GROUPCODEACT", ftWideString).LookupKeyFields = "SPECCODE";
    EXPECT_THAT(choicesOf(row["GROUPCODEACT"]), ElementsAre("=", "A=A", "B=B-Bayi"));

    CopySpecCodes("VE_ACT", "VE_COPY", {"GROUPCODE"});
    CopySpecCodes("VE_ACT", "VE_COPY", {"GROUPCODE"});
    EXPECT_EQ(count("GLBSPECDEF", "ROOT = 'VE_COPY'"), 3);
    EXPECT_EQ(GetSpecCodeDescription("VE_COPY", "GROUPCODE", "B"), "Bayi");
}

TEST_F(LookupDefinitions, TheQuickSearchShowsBalancesOnlyWithTheStatementRight) {
    for (const QString card : {"ACT", "STOCK", "CASH", "BANK", "EXPREV", "ACC"}) {
        declareLookup(row, card + "ID", {{card + "NO", card + "NO"}, {card + "NAME", card + "NAME"}});
        EXPECT_NO_THROW(TupQuery{quickSearchSourceOf(row[card + "NO"]).sql}) << card;
    }
    const auto statement = [this](const char* field) { return quickSearchSourceOf(row[field]).sql.toStdString(); };
    EXPECT_THAT(statement("ACTNAME"), HasSubstr("ACTID,ACTNAME,ACTNO,REMTOTAL"));
    deny(401, 401001);
    EXPECT_THAT(statement("ACTNAME"), Not(HasSubstr("REMTOTAL")));

    EXPECT_THAT(statement("STOCKNO"), Not(HasSubstr("TEKSSTOCK")));
    setParameter("ERPTYPE", "5912");
    EXPECT_THAT(statement("STOCKNO"), HasSubstr("TEKSSTOCK"));
}

using LedgerAccounts = CompanyTest;

TEST_F(LedgerAccounts, AnAccountNeedsAParentWithoutPostings) {
    const int parent = MuhHesapEkle("120.01", "Yurt içi", "TL", 0);
    EXPECT_TRUE(MuhHesapAltVarmi("120"));
    EXPECT_FALSE(MuhHesapAltVarmi("1_0")) << "no wildcard";
    insert("ACCRECEIPTITEM", {{"RECEIPTID", 1}, {"ITEMNO", 1}, {"ACCID", parent}});

    const std::pair<const char*, QStringList> refused[] = {
        {"120.99.1", {"Tanımlı Üst Hesap Yok", "Otomatik Muhasebe Kodu Açılamadı"}},
        {"120.01.1", {"'120.01' Nolu Hesap İşlem Görmüş", "Otomatik Muhasebe Kodu Açılamadı"}},
        {"120", {"Alt Hesap Var"}},
    };
    for (const auto& [number, warnings] : refused) {
        for (const QString& warning : warnings)
            expectMessage(warning);
        EXPECT_THROW(MuhHesapEkle(number, "X", "TL", 0), Abort) << number;
    }
    EXPECT_EQ(count("ACC", "ACCNAME = 'X'"), 0);
}

TEST_F(LedgerAccounts, VouchersWithoutATypeAreListed) {
    insert("ACCRECEIPT", {{"RECEIPTID", 1}, {"RECEIPTNO", "1"}, {"TRANSTYPE", 5}, {"TRANSDATE", QDate::currentDate()}});
    EXPECT_FALSE(CheckNullTransTypeTransDate());
    insert("ACCRECEIPT", {{"RECEIPTID", 2}, {"RECEIPTNO", "7"}, {"TRANSTYPE", 0}, {"TRANSDATE", QDate::currentDate()}});
    expectMessage("2 / 7 --> Fiş Tipi Boş");
    EXPECT_TRUE(CheckNullTransTypeTransDate());
}

} // namespace
} // namespace kavrel
