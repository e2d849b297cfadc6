#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/transactions.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kavrel {
namespace {

TEST(NumberTail, GrowsWithoutLosingItsZeros) {
    for (const auto& [number, next] : {std::pair{"A0009", "A0010"},
                                       {"A0099", "A0100"},
                                       {"A100", "A101"},
                                       {"99", "100"},
                                       {"A-9", "A-10"},
                                       {"ABC", "ABC"},
                                       {"FTR2024999999999", "FTR2025000000000"}})
        EXPECT_EQ(incrementedNumber(number), next);
}

class Numbering : public CompanyTest {
protected:
    Numbering() {
        db().execute(
            "CREATE TABLE CARD (COMPANYID INT, CARDID INT, ITEMNO INT, CARDNO NVARCHAR(30), DOCNO NVARCHAR(30))");
    }

    static void store(const QStringList& numbers) {
        for (const QString& number : numbers)
            insert("CARD", {{"CARDNO", number}});
    }

    static int nextLine(int companyId) {
        TupMemoryData line({{"COMPANYID", ftInteger}, {"ITEMNO", ftInteger}});
        line.Append();
        line["COMPANYID"] = companyId;
        TableMaxValue(line, "CARD", "ITEMNO;COMPANYID");
        return line["ITEMNO"].AsInteger();
    }
};

TEST_F(Numbering, ACounterStepsBackOnlyForItsLastNumber) {
    setCounter("CARDNO", "A0099");
    EXPECT_EQ(KartNoDuzenle("CARDNO", {}, {}, false), "A0100");
    EXPECT_EQ(KartNoDuzenle("CARDNO"), "A0100");
    EXPECT_EQ(KartNoDuzenle("CARDNO", "B0100"), "A0100");
    EXPECT_EQ(KartNoDuzenle("CARDNO", "A0100"), "A0099");
    EXPECT_EQ(KartNoDuzenle("CARDNO"), "A0100");
    EXPECT_EQ(KartNoDuzenle("YOK' OR '1'='1"), "");
}

TEST_F(Numbering, AShopHasACounterOfItsOwn) {
    db().execute("ALTER TABLE COMPSHOP ADD PRMCARDNO NVARCHAR(30)");
    insert("COMPSHOP", {{"COMPSHOPID", 3}, {"PRMCARDNO", "M01"}});
    setCounter("CARDNO", "A01");
    session().CompShopId = 3;
    EXPECT_EQ(KartNoDuzenle("CARDNO", {}, {}, false), "M02");
    EXPECT_EQ(KartNoDuzenle("CARDNO"), "M03");
    session().CompShopId = 0;
    EXPECT_EQ(KartNoDuzenle("CARDNO"), "A02");
}

TEST_F(Numbering, AnElectronicTypeLeavesItsCounterAlone) {
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 901}, {"RECEIPTNO", "F009"}});
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 902}, {"RECEIPTNO", "E001"}, {"EFAT", true}});
    EXPECT_EQ(GetKartLastNo("CARD", "CARDNO", {}, 901), "F010");
    EXPECT_EQ(KartNoDuzenleTipli(902), "");
    EXPECT_EQ(GetDocumentTypeValue(901, "RECEIPTNO"), Value("F010"));
    EXPECT_EQ(GetDocumentTypeValue(902, "RECEIPTNO"), Value("E001"));
}

TEST_F(Numbering, ATypedNumberIsNeverAnsweredWithATakenOne) {
    store({"FT0009", "FT0010", "ABC", "XY-", "K_1"});
    insert("CARD", {{"COMPANYID", 99}, {"CARDNO", "FT0500"}});
    for (const auto& [typed, free] : {std::pair{"FT", "FT0011"},
                                      {"FT0009", "FT0011"},
                                      {"FT0005", "FT0005"},
                                      {"ABC", "ABC.001"},
                                      {"XY-", "XY-0001"},
                                      {"-5", ""},
                                      {"O'N", "O'N"}})
        EXPECT_EQ(GetKartLastNo("CARD", "CARDNO", typed), free) << typed;

    EXPECT_EQ(GetKartLastNoNoLength("CARD", "AND CARDNO <> 'FT0010'", "CARDNO", "FT"), "FT0010");
    EXPECT_EQ(GetKartLastNoNoLength("CARD", "", "CARDNO", "F_"), "F_");
}

TEST_F(Numbering, ANumberKeepsItsLeadingZeros) {
    store({"0007", "0041"});
    EXPECT_EQ(
        NextNumberKeepingLength("SELECT MAX(N) FROM (SELECT CAST(CARDNO AS BIGINT) N FROM CARD WHERE COMPANYID = 11 "
                                "AND ISNUMERIC(CARDNO) = 1) TBL ",
                                "CARDNO", "CARD"),
        "0042");
}

TEST_F(Numbering, LineNumbersStayInsideTheRangeOfTheBranch) {
    for (const int itemNo : {5, 1500, 2500})
        insert("CARD", {{"ITEMNO", itemNo}});
    EXPECT_EQ(nextLine(CompanyId), 2501);
    EXPECT_EQ(nextLine(99), 1);
    session().CompanyStartId = 1000;
    session().CompanyStopId = 2000;
    EXPECT_EQ(nextLine(CompanyId), 1501);
    EXPECT_EQ(nextLine(99), 1001);
    session().CompanyStopId = 1501;
    EXPECT_THROW(nextLine(CompanyId), Error);
}

// The counter is raised over the keys in use in one statement; outside a transaction its COMMIT goes with it.
TEST_F(Numbering, AKeyIsDrawnInOneStatement) {
    EXPECT_EQ(GetMaxId("CARD", "CARDID"), 2);
    qint64 before = db().statementCount();
    EXPECT_EQ(GetMaxId("CARD", "CARDID"), 3);
    EXPECT_EQ(db().statementCount() - before, 1) << "BEGIN, the statement and COMMIT in one exchange";
    EXPECT_EQ(db().transactionCount(), 0);
    inTransaction([&] {
        insert("CARD", {{"CARDID", 7}});
        before = db().statementCount();
        EXPECT_EQ(GetMaxId("CARD", "CARDID"), 9);
        EXPECT_EQ(db().statementCount() - before, 1);
    });
}

TEST_F(Numbering, EightProcessesNeverDrawTheSame) {
    constexpr int Processes = 8;
    constexpr int Draws = 25;
    setCounter("CARDNO", "A0000");
    insert("DOCUMENTTYPE", {{"DOCUMENTTYPEID", 901}, {"RECEIPTNO", "F0000"}});
    const auto work = [&] {
        db().open(address());
        for (int i = 0; i < Draws; ++i) {
            // Each is drawn on its own, so that no lock covers for another.
            Row row{{"CARDID", GetMaxId("CARD", "CARDID")},
                    {"CARDNO", KartNoDuzenle("CARDNO")},
                    {"DOCNO", KartNoDuzenleTipli(901)}};
            inTransaction([&] {
                row.emplace_back("ITEMNO", nextLine(CompanyId));
                insert("CARD", row);
            });
        }
    };
    std::vector<pid_t> children;
    while (children.size() < Processes) {
        children.push_back(fork());
        if (children.back() == 0) {
            std::thread(work).join(); // A new thread has a connection of its own.
            _exit(0);
        }
    }
    for (const pid_t child : children)
        waitpid(child, nullptr, 0);

    EXPECT_THAT(rows("SELECT COUNT(DISTINCT CARDID), COUNT(DISTINCT ITEMNO), COUNT(DISTINCT CARDNO), "
                     "COUNT(DISTINCT DOCNO), MAX(CARDNO) FROM CARD"),
                testing::ElementsAre("200|200|200|200|A0200"));
}

} // namespace
} // namespace kavrel
