#include "core/ledger/account_rules.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/quick_search.h"
#include "core/lookups/special_codes.h"
#include "core/lookups/value_lists.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"
#include "tests/support/database/announcements.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class LookupDefinitions : public CompanyTest {
protected:
    static QStringList choicesOf(const Field& field) {
        QStringList choices;
        for (const ChoiceItem& item : readComboValues(&field, ComboSorgusuHazirla(field).ordered()))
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

    // The statement ends after its conditions, so a caller can narrow it further; the list comes in its order.
    const ValueListSource list = ComboSorgusuHazirla(row["DEPOTID"]);
    EXPECT_THAT(list.SQL.toStdString(), Not(HasSubstr("ORDER BY")));
    EXPECT_THAT(list.SQL.toStdString(), HasSubstr("DEPOTID > 1"));
    EXPECT_EQ(list.Order, "ORDER BY DEPOTNO");
    std::vector<ChoiceItem> narrowed = readComboValues(nullptr, list.SQL + " AND DEPOTNO <> 'A' " + list.Order);
    ASSERT_EQ(narrowed.size(), 2u);
    EXPECT_EQ(narrowed[1].description, "Depo C'");

    EXPECT_EQ(GetComboValue("DEPOTID", "DEPOTID", "DEPOTNO", 2), "A");
    EXPECT_EQ(GetComboValue("DEPOTID", "DEPOTID", "NOSUCH", 2), "");
}

TEST_F(LookupDefinitions, BudgetsCustomsTypesAndCreditsAreOfferedOnlyWhileActive) {
    for (const auto& [id, status] : {std::pair{1, Value(2)}, {2, Value(3)}, {3, Value()}}) {
        const QString number = QString::number(id);
        insert("BUDGET",
               {{"BUDGETID", id}, {"BUDGETNO", "B" + number}, {"BUDGETNAME", "Bütçe " + number}, {"STATUS", status}});
        insert("GTYPE",
               {{"GTYPEID", id}, {"GTYPENO", "G" + number}, {"GTYPENAME", "Tip " + number}, {"STATUS", status}});
    }
    // Credits come in the order of their documents' dates, not of their numbers.
    insert("BANKCREDIT", {{"BANKCREDITID", 1}, {"DOCUMENTNO", "K1"}, {"DOCUMENTDATE", thisYear(5, 1)}, {"STATUS", 2}});
    insert("BANKCREDIT", {{"BANKCREDITID", 2}, {"DOCUMENTNO", "K2"}, {"DOCUMENTDATE", thisYear(2, 1)}, {"STATUS", 2}});
    insert("BANKCREDIT", {{"BANKCREDITID", 3}, {"DOCUMENTNO", "K3"}, {"DOCUMENTDATE", thisYear(1, 1)}, {"STATUS", 3}});
    insert("VEHICLE", {{"VEHICLEID", 1}, {"VEHICLENO", "34 AB 12"}, {"VEHICLENAME", "Kamyonet"}});
    row.with({{"BUDGETID", ftInteger}, {"GTYPEID", ftInteger}, {"BANKCREDITID", ftInteger}, {"VEHICLEID", ftInteger}})
        .Open();
    row.append({});

    // A budget without a status counts as active.
    EXPECT_THAT(choicesOf(row["BUDGETID"]), ElementsAre("0=", "1=Bütçe 1", "3=Bütçe 3"));
    EXPECT_THAT(choicesOf(row["GTYPEID"]), ElementsAre("0=", "1=Tip 1"));
    EXPECT_THAT(choicesOf(row["BANKCREDITID"]), ElementsAre("0=", "2=K2", "1=K1"));
    EXPECT_THAT(choicesOf(row["VEHICLEID"]), ElementsAre("0=", "1=34 AB 12"));
}

TEST_F(LookupDefinitions, AListOfATableThatAnnouncesItsChangesIsKeptUntilItsRowsChange) {
    insert("GLBCURR", {{"CURRCODE", "XTS"}, {"CURRNAME", "Deneme"}});
    const auto names = [](const QString& statement) {
        QStringList all;
        for (const ChoiceItem& item : readComboValues(nullptr, statement))
            all << item.description;
        return all;
    };
    const QString currencies = "SELECT CURRCODE, CURRNAME FROM GLBCURR WHERE CURRCODE = 'XTS' ORDER BY 1";
    auto sent = [&, count = db().statementCount()](const QString& statement) mutable {
        const QStringList read = names(statement);
        return std::pair(read, db().statementCount() - std::exchange(count, db().statementCount()));
    };
    EXPECT_EQ(sent(currencies), std::pair(QStringList{"", "Deneme"}, qint64(1)));
    EXPECT_EQ(sent(currencies), std::pair(QStringList{"", "Deneme"}, qint64(0)));

    sql::Connection other(db().address());
    const quint64 mark = db().rowsChangeMark({"GLBCURR"});
    other.execute("UPDATE GLBCURR SET CURRNAME = 'Başka' WHERE CURRCODE = 'XTS'");
    changedMark(db(), {"GLBCURR"}, mark);
    EXPECT_EQ(sent(currencies), std::pair(QStringList{"", "Başka"}, qint64(1)));

    // Its own changes count at once, and one that is rolled back leaves nothing behind.
    {
        sql::Transaction undone(db());
        db().execute("UPDATE GLBCURR SET CURRNAME = 'Geri' WHERE CURRCODE = 'XTS'");
        EXPECT_THAT(names(currencies), ElementsAre("", "Geri"));
    }
    EXPECT_THAT(names(currencies), ElementsAre("", "Başka"));

    // Another table, a join or a function is read each time.
    for (const QString& statement :
         {QString("SELECT DEPOTID, DEPOTNAME FROM DEPOT ORDER BY 1"),
          QString("SELECT CURRCODE, CURRNAME FROM GLBCURR WHERE CURRCODE IN (SELECT CURRCODE FROM STOCK)"),
          QString("SELECT CURRCODE, UPPER(CURRNAME) FROM GLBCURR ORDER BY 1"),
          QString("SELECT CURRCODE, CURRNAME FROM GLBCURR WHERE 1 = 1 UNION SELECT DEPOTNO, DEPOTNAME FROM DEPOT"),
          QString("SELECT CURRCODE, CURRNAME FROM GLBCURR WHERE CURRCODE <> CURRENT_USER")}) {
        sent(statement);
        EXPECT_EQ(sent(statement).second, 1) << statement.toStdString();
    }
}

TEST_F(LookupDefinitions, EveryBuiltInValueListRuns) {
    for (const QString& name : rows("SELECT COMBONAME FROM COMBO WHERE COMBOSQL <> ''"))
        EXPECT_NO_THROW(readComboValues(nullptr, ComboSorgusuHazirla(lookupDefinition(name)).ordered())) << name;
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

TEST_F(LookupDefinitions, TheChoicesOfAFormAreReadTogetherWithTheSameRows) {
    const struct {
        const char *root, *rootField;
        int itemNo;
        const char* code;
        Value text;
    } codes[] = {
        {"VE_ACT", "GROUPCODE", 1, "Ş", "Şube"},    {"VE_ACT", "GROUPCODE", 2, "S", "Satış"},
        {"VE_ACT", "GROUPCODE", 3, "Ç", Null},      {"VE_ACT", "GROUPCODE", 4, "C", "C"},
        {"VE_ACT", "GROUPCODE", 5, "İ", "İzmir"},   {"VE_ACT", "GROUPCODE", 6, "I", "Iğdır"},
        {"VE_ACT", "SPECCODE1", 1, "TEK", "Tekli"}, {"VE_STOCK", "SPECCODE1", 1, "B", "Beyaz"},
        {"VE_STOCK", "SPECCODE1", 2, "A", "Ağır"},  {"GENEL", "RENK", 1, "K", "Kırmızı"},
        {"GENEL", "RENK", 2, "G", "Gri"},           {"Line", "DGROUPCODE", 1, "Y", "Yeşil"},
        {"Line", "DGROUPCODE", 2, "YA", Null},
    };
    for (const auto& code : codes)
        insert("GLBSPECDEF", {{"COMPANYID", CompanyId},
                              {"ROOT", code.root},
                              {"ROOTFIELD", code.rootField},
                              {"ITEMNO", code.itemNo},
                              {"CODE", code.code},
                              {"DESCRIPTION", code.text}});
    insert("GLBSPECDEF", {{"COMPANYID", 99},
                          {"ROOT", "VE_ACT"},
                          {"ROOTFIELD", "GROUPCODE"},
                          {"ITEMNO", 9},
                          {"CODE", "X"},
                          {"DESCRIPTION", "Başka şirket"}});
    insert("DEPOT", {{"DEPOTID", 1}, {"DEPOTNO", "A"}, {"DEPOTNAME", "Depo A"}, {"STATUS", 2}});
    insert("UPSYSSPECTYPE", {{"UPSYSSPECTYPEID", 99002}, {"GROUPID", 990}, {"DESCRIPTION", "Işık ve Çiğdem"}});
    insert("UPSYSSPECTYPE", {{"UPSYSSPECTYPEID", 99001}, {"GROUPID", 990}, {"DESCRIPTION", "İğne"}});
    insert("UPSYSSPECTYPE", {{"UPSYSSPECTYPEID", 99101}, {"GROUPID", 992}, {"DESCRIPTION", "Tek"}});
    for (const auto& [name, group] : {std::pair{"TURLER", 990}, {"BOSGRUP", 991}, {"TEKTUR", 992}})
        insert("COMBO", {{"COMBOID", 90000 + group},
                         {"COMBONAME", name},
                         {"COMBOSQL", QString("SELECT UPSYSSPECTYPEID, DESCRIPTION FROM VE_UPSYSSPECTYPE WHERE "
                                              "GROUPID=%1")
                                          .arg(group)},
                         {"ORDERTEXT", "ORDER BY UPSYSSPECTYPEID"},
                         {"GRIDCOLUMNTYPE", "C"}});
    LoadCombo();

    // Lists of special codes of both kinds and of system types, with one row or none, some narrowed by the row, and a
    // value list of cards.
    const struct {
        const char *field, *definition, *origin;
    } fields[] = {
        {"GROUPCODEACT", "SPECCODE", ""},
        {"SPECCODE1ACT", "SPECCODE", ""},
        {"SPECCODE1STOCK", "SPECCODE", ""},
        {"SPECCODE2ACT", "SPECCODE", ""},
        {"RENKLER", "SPECCODE_RENK", ""},
        {"DGROUPCODE", "DSPECCODE_RENK", ""},
        {"SPECCODE2STOCK", "SPECCODE", "CODE <> 'B'"},
        {"DEPOTID", "", ""},
        {"TURU", "TURLER", ""},
        {"BOS", "BOSGRUP", ""},
        {"TEK", "TEKTUR", ""},
        {"DURUM", "STATUS", ""},
        {"CINS", "TRANSTYPE_100_101", ""},
        {"ISLEM", "TRANSTYPE_305", ""},
        {"TURU2", "TURLER", "UPSYSSPECTYPEID > 99001"},
    };
    std::vector<const Field*> declared;
    for (const auto& given : fields) {
        const bool isCode = QString(given.definition).contains("SPECCODE");
        Field& field = row.declare(given.field, isCode ? ftWideString : ftInteger);
        field.LookupKeyFields = given.definition;
        field.Origin = given.origin;
        declared.push_back(&field);
    }
    row.Open();
    row.append({});

    std::vector<QStringList> alone;
    for (const Field* field : declared)
        alone.push_back(choicesOf(*field));
    EXPECT_THAT(alone[0], ElementsAre("=", "C=C", "Ç=Ç", "I=I-Iğdır", "İ=İ-İzmir", "S=S-Satış", "Ş=Ş-Şube"));
    EXPECT_THAT(alone[1], ElementsAre("=", "TEK=TEK-Tekli"));
    EXPECT_THAT(alone[2], ElementsAre("=", "A=A-Ağır", "B=B-Beyaz"));
    EXPECT_THAT(alone[3], ElementsAre("="));
    EXPECT_THAT(alone[4], ElementsAre("=", "G=G-Gri", "K=K-Kırmızı"));
    EXPECT_THAT(alone[5], ElementsAre("=", "Y=Y-Yeşil", "YA=YA-"));
    EXPECT_THAT(alone[6], ElementsAre("="));
    EXPECT_THAT(alone[7], ElementsAre("0=", "1=Depo A"));
    EXPECT_THAT(alone[8], ElementsAre("0=", "99001=İğne", "99002=Işık ve Çiğdem"));
    EXPECT_THAT(alone[9], ElementsAre("0="));
    EXPECT_THAT(alone[10], ElementsAre("0=", "99101=Tek"));
    EXPECT_THAT(alone[11], ElementsAre("0=", "2=Aktif", "3=Pasif"));
    EXPECT_THAT(alone[14], ElementsAre("0=", "99002=Işık ve Çiğdem"));

    const qint64 before = db().statementCount();
    std::vector<QStringList> together;
    {
        const ChoiceBatch batch(declared);
        for (const Field* field : declared)
            together.push_back(choicesOf(*field));
        // A list is taken from the batch once; read again, it is current.
        insert("GLBSPECDEF", {{"COMPANYID", CompanyId},
                              {"ROOT", "VE_ACT"},
                              {"ROOTFIELD", "SPECCODE1"},
                              {"ITEMNO", 2},
                              {"CODE", "YENİ"},
                              {"DESCRIPTION", Null}});
        EXPECT_THAT(choicesOf(row["SPECCODE1ACT"]), ElementsAre("=", "TEK=TEK-Tekli", "YENİ=YENİ"));
    }
    EXPECT_EQ(together, alone);
    // One statement for the plain codes, one for the described and one for the system types; the two narrowed lists
    // and the value list alone; then the insert and the list read again.
    EXPECT_EQ(db().statementCount() - before, 3 + 3 + 2);

    const ChoiceBatch unused(declared);
    EXPECT_EQ(db().statementCount() - before, 8);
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
