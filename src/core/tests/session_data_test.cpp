#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/log/log.h"
#include "core/numbers/amount_in_words.h"
#include "core/numbers/currency.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "core/session/system_parameters.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "tests/support/company/company_test.h"

#include <map>

namespace kavrel {
namespace {

using SessionData = CompanyTest;

TEST_F(SessionData, ParametersBelongToThePeriodAndCostNoStatement) {
    setParameter("YESNO_A", "20");
    setParameter("YESNO_B", "020");
    setParameter("SAYI", "-7");
    const qint64 statements = db().statementCount();
    EXPECT_TRUE(isSwitchOn("yesno_a"));
    EXPECT_FALSE(isSwitchOn("YESNO_B"));
    EXPECT_EQ(GetSysParamInt("SAYI"), -7);
    EXPECT_EQ(db().statementCount(), statements);

    session().CPeriodId = 13;
    LoadSysParams();
    EXPECT_EQ(GetSysParam("SAYI"), "");
}

TEST_F(SessionData, ParametersThatCannotBeReadAreLoggedAndTheELedgerSwitchKeepsWhatItWas) {
    setParameter("YESNO_A", "20");
    session().edefterSirketi = true;
    db().execute("EXEC sp_rename 'UPSYSPARAM.PARAMVALUE', 'PARAMDEGERI', 'COLUMN'");
    expectLogged("LoadSysParams:");
    EXPECT_NO_THROW(LoadSysParams());
    EXPECT_FALSE(isSwitchOn("YESNO_A"));
    EXPECT_TRUE(session().edefterSirketi);
}

TEST_F(SessionData, ConditionsTakeTheOtherPeriodsOnlyWhenThereAreAny) {
    EXPECT_EQ(AliasCompanyPeriodInCond("A"), " A.COMPANYID = 11 AND  A.CPERIODID  IN (12)");
    EXPECT_EQ(AddPeriodColumn("SELECT") + AddPeriodColumn("GROUP BY"), "SELECT 0 AS CPERIODID, ");
    session().otherPeriods = {3, 7};
    EXPECT_EQ(PeriodInCond(), " CPERIODID  IN (12,3,7)");
    EXPECT_EQ(AddPeriodColumn("GROUP BY X", "A"), "GROUP BY X,A.CPERIODID");
}

TEST_F(SessionData, ConditionsHoldTheCompanyAndPeriodOfTheSessionAsItIsThen) {
    const auto conditions = [](const QString& alias) {
        return AliasCompanyCond(alias) + '|' + AliasPeriodCond(alias) + '|' + AliasCompanyPeriodCond(alias);
    };
    EXPECT_EQ(conditions("A"), " A.COMPANYID = 11| A.CPERIODID = 12| A.COMPANYID = 11 AND  A.CPERIODID = 12");
    EXPECT_EQ(conditions({}), " COMPANYID = 11| CPERIODID = 12| COMPANYID = 11 AND  CPERIODID = 12");
    EXPECT_EQ(CompanyPeriodCond(), " COMPANYID = 11 AND  CPERIODID = 12");
    session().CPeriodId = 13;
    EXPECT_EQ(conditions("A"), " A.COMPANYID = 11| A.CPERIODID = 13| A.COMPANYID = 11 AND  A.CPERIODID = 13");
    session().CompanyId = 5;
    EXPECT_EQ(CompanyCond() + PeriodCond(), " COMPANYID = 5 CPERIODID = 13");
    // More aliases than are kept, and back to the first.
    for (const QString alias : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
        EXPECT_EQ(AliasCompanyPeriodCond(alias), u' ' + alias + ".COMPANYID = 5 AND  " + alias + ".CPERIODID = 13");
    session().CompanyId = 11;
    session().CPeriodId = 12;
    EXPECT_EQ(conditions("A"), " A.COMPANYID = 11| A.CPERIODID = 12| A.COMPANYID = 11 AND  A.CPERIODID = 12");
}

TEST_F(SessionData, AJoinedConditionIsRepairedOnlyWhenItMustBe) {
    const QString list = "SELECT COMPANYNO FROM COMPANY WHERE COMPANYTYPE = 2";
    EXPECT_EQ(BuildConditionSql(list, "COMPANYNAME = 'a  b=c'", "AND"), list + " AND COMPANYNAME = 'a  b=c'");
    EXPECT_EQ(BuildConditionSql(list, "PARENTID = 11 AND COMPANYTYPE = 1", "AND"), list + " AND PARENTID = 11");
    EXPECT_EQ(BuildConditionSql(list, "COMPANYTYPE = 1", "AND"), list + " AND COMPANYTYPE = 1");
    // A repair that the server refuses leaves the condition as it was, and says so in the log.
    EXPECT_EQ(BuildConditionSql(list, "COMPANYTYPE IN (1, 2)", "AND"), list + " AND COMPANYTYPE IN (1, 2)");
    const QString log = readTextFile(LogFileName());
    EXPECT_TRUE(log.contains("TfrmFinansLib.ExecuteTempSQL ExTemp:") && log.contains(list + " AND 2)") &&
                log.contains("  ***"));
    EXPECT_TRUE(SqlHasField(list + " AND COMPANYID = :ID", "companyno"));
    EXPECT_FALSE(SqlHasField(list, "COMPANYID"));
}

TEST_F(SessionData, TheClockFollowsTheServerAndTheCompanysZone) {
    EXPECT_EQ(session().ServerTimeOffset, 0);
    session().ServerTimeOffset = 90;
    session().CompanyTimeOffset = 3;
    const QDateTime utc = db().scalar("SELECT GETUTCDATE()").toDateTime();
    EXPECT_NEAR(utc.secsTo(ServerNow()), 3 * 3600 + 90, 5);
}

TEST_F(SessionData, APlainPasswordIsHashedAtTheFirstAttempt) {
    db().execute("UPDATE AUTUSERS SET PASS = 'gizli', CODE = 0");
    EXPECT_FALSE(checkUserPassword(UserId, "yanlış"));
    EXPECT_EQ(count("AUTUSERS", "USERCODE = 'AYSE' AND CODE = 1 AND PASS LIKE '$argon2id-scram$%'"), 1);
    EXPECT_TRUE(checkUserPassword(UserId, "GİZLİ"));
    setUserPassword(UserId, "");
    EXPECT_TRUE(checkUserPassword(UserId, ""));
    EXPECT_FALSE(checkUserPassword(UserId + 1000, ""));
}

TEST_F(SessionData, AnEarlierHashBecomesAStoredKeyAtTheNextLogOnAndTheRowAloneIsNoPassword) {
    db().execute("UPDATE AUTUSERS SET PASS = :PASS, CODE = 1 WHERE USERID = :ID", hashPassword("Eski1!"), UserId);
    EXPECT_TRUE(checkUserPassword(UserId, "eski1!"));
    const QString stored = db().scalar("SELECT PASS FROM AUTUSERS WHERE USERID = :ID", UserId).toString();
    EXPECT_TRUE(isUserPasswordKey(stored));
    EXPECT_TRUE(checkUserPassword(UserId, "ESKİ1!"));
    EXPECT_FALSE(checkUserPassword(UserId, stored));
}

TEST_F(SessionData, AmountsInWords) {
    insert("GLBCURR", {{"CURRCODE", "DNM"}, {"INTEGERDESC", "Lira"}, {"DECIMALDESC", "Kuruş"}});
    for (const auto& [amount, words] : {std::pair{1234.56, "BİNİKİYÜZOTUZDÖRT Lira ELLİALTI Kuruş"},
                                        {101000, "YÜZBİRBİN Lira "},
                                        {2001000, "İKİMİLYONBİN Lira "},
                                        {1e9, "BİRMİLYAR Lira "},
                                        {0.995, "BİR Lira "},
                                        {0.004, "SIFIR Lira "},
                                        {0, "SIFIR Lira "},
                                        {-10.5, "EKSİ ON Lira ELLİ Kuruş"},
                                        {1e15, "Çevrim Hatası"}})
        EXPECT_EQ(TotalToStrParaBirim(amount, "DNM"), words) << amount;
    EXPECT_EQ(TotalToStrParaBirim(5.05, "YOK"), "BEŞ TL. BEŞ KR. ");
    EXPECT_EQ(TotalToStrParaBirim(0, "YOK"), "SIFIR TL. ");
}

TEST_F(SessionData, AmountsInEnglishWords) {
    insert("GLBCURR", {{"CURRCODE", "DLR"}, {"INTEGERDESC", "Dollar"}, {"DECIMALDESC", "Cent"}});
    for (const auto& [amount, currency, words] : {std::tuple{121.05, "", "ONE HUNDRED TWENTY-ONE FIVE"},
                                                  {-12.5, "", "MINUS TWELVE FIFTY"},
                                                  {2005, "DLR", "TWO THOUSAND FIVE DOLLAR"},
                                                  {18.40, "DLR", "EIGHTEEN DOLLAR FORTY CENT"},
                                                  {1'000'000'014, "DLR", "ONE BILLION FOURTEEN DOLLAR"},
                                                  {3'200'000'000'000, "", "THREE TRILLION TWO HUNDRED BILLION"},
                                                  {0.75, "DLR", "SEVENTY-FIVE CENT"},
                                                  {0, "DLR", "ZERO DOLLAR"},
                                                  {0, "", "ZERO"}})
        EXPECT_EQ(RakamToYaziEng(amount, currency), words) << amount;
    EXPECT_THROW(RakamToYaziEng(1e15), Error);
}

TEST_F(SessionData, AMissingRateIsAskedOfTheUser) {
    struct Clerk : ExchangeRateEntry {
        bool enterRates(QDate date) override {
            insert("GLBCURRTRANS", {{"CURRCODE", "USD"}, {"CURRDATE", date}, {"CURRBUY", 40.1}, {"CURRSELL", 40.2}});
            return true;
        }
    };
    const QDate friday(2026, 3, 6);
    EXPECT_EQ(DovizKur(friday, "USD"), 0);
    exchangeRateEntry.connect<Clerk>();
    EXPECT_EQ(DovizKur(friday, "USD"), 40.2);
    EXPECT_EQ(DovizKur(friday.addDays(2), "USD", GetKurField("9501")), 40.1);
    EXPECT_EQ(count("GLBCURRTRANS"), 1);
    exchangeRateEntry.disconnect();
    // An unknown rate column is no rate, not an error for the document that asked.
    EXPECT_EQ(DovizKur(friday, "USD", "CURRMID"), 0);
}

/// The system currency is local money, and so is the lira by any of its codes; the check of an e-invoice's line
/// currencies and the prices of lines ask the same question.
TEST_F(SessionData, LocalMoneyIsTheSystemCurrencyOrTheLira) {
    for (const auto& [system, code, local] : {std::tuple("TL", "TL", true),
                                              {"TL", "TRY", true},
                                              {"TL", "TRL", true},
                                              {"TL", "USD", false},
                                              {"TL", "", false},
                                              {"YTL", "YTL", true},
                                              {"YTL", "TL", true},
                                              {"YTL", "tl", false}}) {
        const Override currency(session().SystemDoviz, QString(system));
        EXPECT_EQ(isLocalCurrency(code), local) << system << " " << code;
    }
}

TEST_F(SessionData, LinesTakeTheStampOfTheirCard) {
    struct Card : Component, DataScreen, CardScreen {
        DataSet* record = nullptr;
        void SetButtons() override {}
        void SetDataSetControls(bool, const QString&) override {}
        void GetStockBilgi(int, bool) override {}
        DataSet* masterRecord() const override { return record; }
        DataSet& recordList() override { return *record; }
        void DetayKayitAc() override {}
        void SetMasterFieldCaption() override {}
        void btnDetayAcClick() override {}
        void showDetailPage() override {}
        bool isDetailPageShown() const override { return true; }
        void rebuildListColumns() override {}
    } card;
    const std::vector<FieldDef> columns{{"COMPANYID", ftInteger},
                                        {"CPERIODID", ftInteger},
                                        {"INSERTUSERID", ftInteger},
                                        {"EDITUSERID", ftInteger},
                                        {"INSERTDATE", ftDateTime}};
    auto& master = card.add<TupMemoryData>("qryMaster", columns);
    card.record = &master;
    auto& line = card.add<TupMemoryData>("qryDetail", columns);
    const QDate lastYear(2025, 5, 1);
    master.append({{"COMPANYID", 7}, {"CPERIODID", 3}, {"INSERTUSERID", 5}, {"INSERTDATE", lastYear}});

    master.Edit();
    DNTableBeforePostEvent(master);
    EXPECT_EQ(master.snapshot(), (Values{7, PeriodId, 5, UserId, lastYear}));
    line.Append();
    DNTableBeforePostEvent(line);
    EXPECT_EQ(line.snapshot(), (Values{CompanyId, PeriodId, 5, UserId, lastYear}));
}

TEST(FieldCopy, FitsEachValueToItsTarget) {
    TupMemoryData source(
        {{"NAME", ftString, 40}, {"TOTAL", ftFloat}, {"NOTE", ftString, 9}, {"STOCK", ftInteger}, {"SAME", ftInteger}});
    TupMemoryData target(
        {{"NAME", ftString, 5}, {"TOTAL", ftFloat}, {"NOTE", ftString, 9}, {"STOCK", ftInteger}, {"SAME", ftInteger}});
    source.append({{"NAME", "Kurşun kalem"}, {"STOCK", 4}, {"SAME", 1}});
    target.append({{"TOTAL", 9}, {"NOTE", "eski"}, {"STOCK", 8}, {"SAME", 1}});
    target["SAME"].OnChange += [] { ADD_FAILURE() << "An equal field was written."; };
    target.Edit();
    KarsilikliAlanYaz(source, target, "STOCKID", true);
    EXPECT_EQ(target.snapshot(), (Values{"Kurşu", 0, Null, 8, 1}));
}

// Copies between the same datasets find the fields of each as they are at that copy.
TEST(FieldCopy, FindsTheFieldsOfEachCopyAsTheyAreThen) {
    TupMemoryData source({{"A", ftInteger}, {"B", ftInteger}, {"C", ftInteger}});
    source.append({{"A", 1}, {"B", 2}, {"C", 3}});
    const auto copied = [&](TupMemoryData& target) {
        target.Append();
        KarsilikliAlanYaz(source, target);
        return target.snapshot();
    };
    TupMemoryData target({{"A", ftInteger}, {"B", ftInteger}});
    EXPECT_EQ(copied(target), (Values{1, 2}));
    target.declare("C", ftInteger);
    EXPECT_EQ(copied(target), (Values{1, 2, 3}));
    source.renameField(source["B"], "D");
    EXPECT_EQ(copied(target), (Values{1, Null, 3}));
    target.removeField(target["A"]);
    EXPECT_EQ(copied(target), (Values{Null, Null, 3})); // by the fields' slots, so the removed one reads as null
    // A handler that adds a field to the target while the copy goes on.
    target.declare("A", ftInteger).OnChange += [&](Field&) {
        if (!target.has("E"))
            target.declare("E", ftInteger);
    };
    EXPECT_EQ(copied(target)[2], 3);
    // Another target in the place of one that is gone.
    for (const auto& [name, value] : {std::pair{"A", 1}, {"C", 3}, {"D", 2}}) {
        TupMemoryData other({{name, ftInteger}});
        EXPECT_EQ(copied(other), (Values{value})) << name;
    }
    // Targets made anew of the same names, as code that runs again makes them, and of those names in another order.
    const std::map<QString, Value> values{{"A", 1}, {"C", 3}, {"D", 2}};
    for (const QStringList& names :
         {QStringList{"A", "C", "D"}, QStringList{"A", "C", "D"}, QStringList{"D", "A", "C"}}) {
        std::vector<FieldDef> fields;
        Values expected;
        for (const QString& name : names) {
            fields.push_back({name, ftInteger});
            expected.push_back(values.at(name));
        }
        TupMemoryData other(fields);
        EXPECT_EQ(copied(other), expected) << names.join(' ').toStdString();
    }
}

/// The default of a null target is replaced at once by the copied value. Unless a handler or an observer can see it
/// there, it is left out: the target ends the same, and its calculation runs once, from the last value.
TEST(FieldCopy, ADefaultThatNobodySeesIsLeftOut) {
    const QDateTime dayZero({1899, 12, 30}, {});
    const std::tuple<FieldType, Value, FieldType, int, Value> cases[] = {
        {ftString, "Kurşun kalem", ftString, 5, "Kurşu"},
        {ftWideString, "Kalem", ftString, 5, "Kalem"}, // as long as its column
        {ftMemo, "Uzun not", ftString, 4, "Uzun"},
        {ftString, "", ftString, 5, ""},
        {ftInteger, 4, ftInteger, 0, 4},
        {ftFloat, 0.0, ftBCD, 2, 0},
        {ftString, "", ftFloat, 0, 0},
        {ftString, "abc", ftInteger, 0, 0}, // refused, so the target keeps its default
        {ftDateTime, dayZero, ftString, 10, Null},
        {ftMemo, "not", ftWideString, 0, "not"},
        {ftInteger, 7, ftMemo, 0, "7"},
    };
    for (const auto& [from, given, to, size, expected] : cases) {
        TupMemoryData source({{"VALUE", from}});
        source.append({{"VALUE", given}});
        const auto copy = [&](bool seen) {
            TupMemoryData target({{"VALUE", to, size}});
            int calculations = 0;
            Value calculatedFrom;
            target.OnCalcFields += [&] {
                ++calculations;
                calculatedFrom = target["VALUE"].value();
            };
            if (seen)
                target["VALUE"].OnChange += [] {};
            target.Append();
            const Quiet quiet(target);
            QString refusal;
            try {
                AssignFieldValue(target["VALUE"], source["VALUE"]);
            } catch (const Error& error) {
                refusal = error.message();
            }
            return std::tuple{target["VALUE"].value(), calculatedFrom, target.Modified(), refusal, calculations};
        };
        const auto [value, calculatedFrom, modified, refusal, calculations] = copy(false);
        const auto seen = copy(true);
        const QString label = given.toString() + " into a field of type " + QString::number(to);
        EXPECT_EQ(value, expected) << label.toStdString();
        EXPECT_EQ(value.kind(), std::get<0>(seen).kind()) << label.toStdString();
        EXPECT_EQ(std::tuple(value, calculatedFrom, modified, refusal),
                  std::tuple(std::get<0>(seen), std::get<1>(seen), std::get<2>(seen), std::get<3>(seen)))
            << label.toStdString();
        EXPECT_EQ(calculations, 1) << label.toStdString();
        EXPECT_EQ(std::get<4>(seen), refusal.isEmpty() ? 2 : 1) << label.toStdString();
    }
}

} // namespace
} // namespace kavrel
