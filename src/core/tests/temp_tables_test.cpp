#include "core/lists/temp_tables.h"

#include "core/data/transactions.h"
#include "core/screens/record_log.h"
#include "platform/data/memory_data.h"
#include "tests/support/company/company_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class TempTables : public CompanyTest {
protected:
    TempTables() {
        db().execute("CREATE TABLE LINES (COMPANYID INT, HEADID INT, ITEMNO INT, AMOUNT FLOAT, "
                     "PRIMARY KEY (COMPANYID, HEADID, ITEMNO))");
        qryLines.sql("SELECT * FROM LINES WHERE HEADID = :HEADID").open(1);
        tmpLines.with({{"HEADID", ftInteger}, {"ITEMNO", ftInteger}, {"AMOUNT", ftFloat}}).Open();
    }

    void addLine(int itemNo, double amount) {
        tmpLines.append({{"HEADID", 1}, {"ITEMNO", itemNo}, {"AMOUNT", amount}});
    }

    Component form;
    TupQuery& qryLines = form.add<TupQuery>("qryLines");
    TupMemoryData& tmpLines = form.add<TupMemoryData>("tmpLines");
    TupMemoryData header{{{"COMPANYID", ftInteger}, {"HEADID", ftInteger}, {"TOTAL", ftFloat}}};
};

TEST_F(TempTables, LinesWithoutANumberFollowTheHighestAndLoadingReplaces) {
    addLine(0, 1.5);
    addLine(7, 2);
    addLine(0, 3);
    SaveTempTable(tmpLines, qryLines);
    EXPECT_THAT(rows("SELECT COMPANYID, ITEMNO, AMOUNT FROM LINES ORDER BY 2"),
                ElementsAre("11|7|2", "11|8|1.5", "11|9|3"));

    LoadTempTable(qryLines, tmpLines, true);
    header.Append();
    HizliToplamDataSet(header, tmpLines, "TOTAL", "AMOUNT");
    EXPECT_EQ(header["TOTAL"].AsFloat(), 6.5);
    EXPECT_EQ(tmpLines.Tag, 0);
}

// The pairs of fields of a copy are kept between copies: each copy must still go by the fields that both sides have
// then.
TEST_F(TempTables, EachCopyGoesByTheFieldsThatBothSidesHaveThen) {
    addLine(1, 1.5);
    const auto copied = [&](TupMemoryData& target) {
        LoadTempTable(tmpLines, target, true);
        QStringList values;
        for (const Field* field : target.Fields())
            values << field->FieldName() + "=" + target.valueAt(0, *field).toString();
        return values.join(' ');
    };
    auto target = std::make_unique<TupMemoryData>(std::vector<FieldDef>{{"ITEMNO", ftInteger}, {"AMOUNT", ftFloat}});
    target->Open();
    EXPECT_EQ(copied(*target), "ITEMNO=1 AMOUNT=1.5");
    target->renameField((*target)["AMOUNT"], "PRICE");
    EXPECT_EQ(copied(*target), "ITEMNO=1 PRICE=");
    tmpLines.renameField(tmpLines["AMOUNT"], "PRICE");
    EXPECT_EQ(copied(*target), "ITEMNO=1 PRICE=1.5");
    tmpLines["ITEMNO"].InUpdate = false;
    EXPECT_EQ(copied(*target), "ITEMNO= PRICE=1.5");
    tmpLines["ITEMNO"].InUpdate = true;
    tmpLines.removeField(tmpLines["PRICE"]);
    EXPECT_EQ(copied(*target), "ITEMNO=1 PRICE=");
    // Another table, perhaps where the first one was.
    target.reset();
    TupMemoryData other{{{"HEADID", ftInteger}, {"ITEMNO", ftInteger}}};
    other.Open();
    EXPECT_EQ(copied(other), "HEADID=1 ITEMNO=1");
}

TEST_F(TempTables, AFailedLineNamesItsTableAndLeavesNoEditOpen) {
    addLine(1, 1);
    addLine(1, 2);
    EXPECT_THAT([&] { SaveTempTable(tmpLines, qryLines); },
                ThrowsMessage<SqlError>(HasSubstr("Kaydedilemedi. \rqryLines")));
    EXPECT_FALSE(qryLines.editing() || qryLines.ControlsDisabled() || tmpLines.ControlsDisabled());
}

TEST_F(TempTables, OnlyTheLinesOfTheHeaderAreDeleted) {
    db().execute("INSERT INTO LINES VALUES (11, 1, 1, 0), (11, 1, 2, 0), (99, 1, 1, 0), (11, 2, 1, 0)");
    header.append({{"COMPANYID", CompanyId}, {"HEADID", 2}});
    DetaySil(qryLines, header);
    EXPECT_EQ(count("LINES"), 4) << "the query still reads the lines of another header";

    header.append({{"COMPANYID", CompanyId}, {"HEADID", 1}});
    DetaySil(qryLines, header);
    EXPECT_THAT(rows("SELECT COMPANYID, HEADID FROM LINES ORDER BY 1"), ElementsAre("11|2", "99|1"));
}

TEST_F(TempTables, ADatasetThatFailsToOpenDoesNotStopTheOthers) {
    auto& broken = form.add<TupQuery>("qryBroken").sql("SELECT * FROM NOSUCH");
    auto& own = form.add<TupQuery>("qryOwn").sql("SELECT 1 A");
    own.Tag = 1;
    qryLines.Close();
    expectLogged("(qryBroken)Connection=NIL mi ?\r\n");
    OpenAllTable({&broken, &own, &qryLines});
    EXPECT_TRUE(qryLines.Active());
    EXPECT_FALSE(own.Active());
}

/// A form's loading: the memory table held while it is copied, and settled once it is free again.
class LoadingAgain : public TempTables {
public:
    using TempTables::addLine, TempTables::header, TempTables::qryLines, TempTables::tmpLines;

protected:
    LoadingAgain() {
        db().execute("INSERT INTO LINES VALUES (11, 1, 1, 1.5), (11, 1, 2, 2)");
        qryLines.Requery();
    }

    /// The rows that the load posted into the memory table.
    int load(bool reuse = true) {
        int posted = 0;
        const auto counting = tmpLines.AfterPost += [&] { ++posted; };
        {
            const Quiet held(tmpLines);
            loaded.load(qryLines, tmpLines, reuse);
        }
        loaded.settle();
        tmpLines.AfterPost -= counting;
        return posted;
    }

    QStringList shown() {
        QStringList lines;
        for (int row = 0; row < tmpLines.rowCount(); ++row)
            lines << QString("%1|%2")
                         .arg(tmpLines.valueAt(row, tmpLines["ITEMNO"]).toInt())
                         .arg(tmpLines.valueAt(row, tmpLines["AMOUNT"]).toDouble());
        return lines;
    }

    LoadedTempTables loaded;
};

struct Meanwhile {
    const char* name;
    std::function<void(LoadingAgain&)> happens;
    bool reuse;
    int posted; ///< by the second load
    QStringList shown;
};

void PrintTo(const Meanwhile& meanwhile, std::ostream* out) { *out << meanwhile.name; }

class AfterALoad : public LoadingAgain, public testing::WithParamInterface<Meanwhile> {};

TEST_P(AfterALoad, TheNextCopiesOnlyWhenSomethingHasChanged) {
    ASSERT_EQ(load(), 2);
    GetParam().happens(*this);
    EXPECT_EQ(load(GetParam().reuse), GetParam().posted);
    EXPECT_EQ(shown(), GetParam().shown);
    EXPECT_TRUE(qryLines.Eof()) << "the query is left at its end, as a copy leaves it";
    EXPECT_EQ(qryLines.RecNo(), qryLines.rowCount());
    EXPECT_FALSE(tmpLines.ControlsDisabled() || qryLines.ControlsDisabled());
}

const QStringList stored{"1|1.5", "2|2"};

INSTANTIATE_TEST_SUITE_P(
    TempTables, AfterALoad,
    testing::Values(
        Meanwhile{"Nothing", [](LoadingAgain&) {}, true, 0, stored},
        Meanwhile{"TheSameRowsReadAgain", [](LoadingAgain& test) { test.qryLines.Requery(); }, true, 0, stored},
        Meanwhile{"TheQueryMovedToItsFirstRow", [](LoadingAgain& test) { test.qryLines.First(); }, true, 0, stored},
        Meanwhile{"AStoredValueChanged",
                  [](LoadingAgain& test) {
                      db().execute("UPDATE LINES SET AMOUNT = 7 WHERE ITEMNO = 2");
                      test.qryLines.Requery();
                  },
                  true,
                  2,
                  {"1|1.5", "2|7"}},
        Meanwhile{"AValueChangedInTheQuery",
                  [](LoadingAgain& test) {
                      test.qryLines.Edit();
                      test.qryLines["AMOUNT"] = 4;
                      test.qryLines.Post();
                  },
                  true,
                  2,
                  {"1|1.5", "2|4"}},
        Meanwhile{"ARowWasStored",
                  [](LoadingAgain& test) {
                      db().execute("INSERT INTO LINES VALUES (11, 1, 3, 3)");
                      test.qryLines.Requery();
                  },
                  true,
                  3,
                  {"1|1.5", "2|2", "3|3"}},
        Meanwhile{
            "TheQueryWasFiltered", [](LoadingAgain& test) { test.qryLines.setFilter("ITEMNO = 2"); }, true, 1, {"2|2"}},
        Meanwhile{"ALineOfTheMemoryTableChanged",
                  [](LoadingAgain& test) {
                      test.tmpLines.Edit();
                      test.tmpLines["AMOUNT"] = 9;
                      test.tmpLines.Post();
                  },
                  true, 2, stored},
        Meanwhile{"ALineWasBegunAndDropped",
                  [](LoadingAgain& test) {
                      test.tmpLines.Append();
                      test.tmpLines.Cancel();
                  },
                  true, 2, stored},
        Meanwhile{"TheMemoryTableWasEmptied", [](LoadingAgain& test) { test.tmpLines.EmptyTable(); }, true, 2, stored},
        Meanwhile{"TheMemoryTableWasLoadedFromElsewhere",
                  [](LoadingAgain& test) { LoadTempTable(test.header, test.tmpLines, true); }, true, 2, stored},
        Meanwhile{"NothingButTheCallerDoesNotKeepTheRows", [](LoadingAgain&) {}, false, 2, stored}));

TEST_F(LoadingAgain, AMemoryTableWhoseControlsFollowItIsCopiedEachTime) {
    load();
    loaded.load(qryLines, tmpLines, true);
    EXPECT_EQ(shown(), stored);
    int posted = 0;
    tmpLines.AfterPost += [&] { ++posted; };
    loaded.load(qryLines, tmpLines, true);
    EXPECT_EQ(posted, 2);
}

TEST_F(LoadingAgain, AFieldThatCannotBeAssignedIsWarnedOfAtEachLoad) {
    TupQuery& qryTexts = form.add<TupQuery>("qryTexts").sql("SELECT ITEMNO, 'çok' AS AMOUNT FROM LINES").open();
    for (int load = 0; load < 2; ++load) {
        expectMessage("tmpLines - AMOUNT Alanı Atanamamıyor");
        expectMessage("tmpLines - AMOUNT Alanı Atanamamıyor");
        {
            const Quiet held(tmpLines);
            loaded.load(qryTexts, tmpLines, true);
        }
        loaded.settle();
        EXPECT_EQ(tmpLines.rowCount(), 2);
    }
}

struct EmptyLoad {
    const char* name;
    std::function<void(LoadingAgain&)> before; ///< with the stored lines gone
    bool copies;                               ///< whether the memory table is emptied, and so changes
};

void PrintTo(const EmptyLoad& load, std::ostream* out) { *out << load.name; }

class NothingStored : public LoadingAgain, public testing::WithParamInterface<EmptyLoad> {};

TEST_P(NothingStored, LeavesAMemoryTableThatHoldsNothingAsItIs) {
    db().execute("DELETE FROM LINES");
    qryLines.Requery();
    GetParam().before(*this);
    const quint64 revision = tmpLines.revision();
    EXPECT_EQ(load(false), 0);
    EXPECT_EQ(tmpLines.revision() != revision, GetParam().copies);
    EXPECT_TRUE(qryLines.Eof());
    tmpLines.setFilter("");
    EXPECT_TRUE(tmpLines.IsEmpty() && !tmpLines.editing());
}

INSTANTIATE_TEST_SUITE_P(
    TempTables, NothingStored,
    testing::Values(EmptyLoad{"AlreadyEmpty", [](LoadingAgain& test) { test.tmpLines.EmptyTable(); }, false},
                    EmptyLoad{"HoldingLines", [](LoadingAgain& test) { test.addLine(1, 5); }, true},
                    EmptyLoad{"HidingItsLinesByAFilter",
                              [](LoadingAgain& test) {
                                  test.addLine(1, 5);
                                  test.tmpLines.setFilter("ITEMNO = 2");
                              },
                              true},
                    EmptyLoad{"WithALineBegun",
                              [](LoadingAgain& test) {
                                  test.tmpLines.EmptyTable();
                                  test.tmpLines.Append();
                              },
                              true}));

using RecordLog = CompanyTest;

TEST_F(RecordLog, TheCardOfADocumentIsReadWhenItHasOnlyTheId) {
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.1"}, {"ACTNAME", "Öz Gıda"}});
    TupMemoryData invoice({{"RECEIPTID", ftInteger}, {"RECEIPTNO", ftWideString}, {"ACTID", ftInteger}});
    invoice.append({{"RECEIPTID", 3}, {"RECEIPTNO", "ABC2026000000001"}, {"ACTID", 5}});
    WriteRecordLog("Ekle", invoice);
    EXPECT_THAT(rows("SELECT TRANS, USERID, RECEIPTID, RECEIPTNO, CARDID, CARDNO, CARDNAME FROM LOGFILE"),
                ElementsAre("Ekle|21|3|ABC2026000|5|120.1|Öz Gıda"));
}

// Each entry has its own values, none of the one before, also after an entry that the server refused.
TEST_F(RecordLog, EachEntryIsWrittenWithItsOwnValues) {
    insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.1"}, {"ACTNAME", "Öz Gıda"}});
    TupMemoryData withCard({{"RECEIPTID", ftInteger}, {"ACTID", ftInteger}}), alone({{"RECEIPTID", ftInteger}});
    withCard.append({{"RECEIPTID", 3}, {"ACTID", 5}});
    alone.append({{"RECEIPTID", 4}});
    WriteRecordLog("Ekle", withCard);
    WriteRecordLog("Sil", alone);
    db().execute("CREATE TRIGGER REFUSE ON LOGFILE AFTER INSERT AS RAISERROR('Kilitli', 16, 1)");
    expectLogged("Kilitli");
    WriteRecordLog("Düzeltme", alone);
    db().execute("DROP TRIGGER REFUSE");
    WriteRecordLog("Ekle", alone);
    EXPECT_THAT(rows("SELECT TRANS, RECEIPTID, ISNULL(CARDID, 0), CARDNO FROM LOGFILE ORDER BY TRANS DESC, RECEIPTID"),
                ElementsAre("Sil|4|0|", "Ekle|3|5|120.1", "Ekle|4|0|"));
}

// Inside a transaction an entry goes with the next statement, and one that the server refuses leaves the rest of the
// transaction as it is.
TEST_F(RecordLog, AnEntryGoesWithTheNextStatementAndARefusalOnlyLosesIt) {
    TupMemoryData entry({{"RECEIPTID", ftInteger}});
    entry.append({{"RECEIPTID", 4}});
    WriteRecordLog("Ekle", entry);
    db().execute("CREATE TRIGGER REFUSE ON LOGFILE AFTER INSERT AS "
                 "IF EXISTS (SELECT 1 FROM inserted WHERE TRANS = 'Sil') RAISERROR('Kilitli', 16, 1)");
    expectLogged("Kilitli");
    inTransaction([&] {
        const qint64 before = db().statementCount();
        WriteRecordLog("Düzeltme", entry);
        WriteRecordLog("Sil", entry);
        EXPECT_EQ(db().statementCount() - before, 0);
        insert("ACT", {{"ACTID", 5}, {"ACTNO", "120.1"}});
        WriteRecordLog("Düzeltme", entry);
    });
    EXPECT_EQ(count("ACT"), 1);
    EXPECT_THAT(rows("SELECT TRANS FROM LOGFILE ORDER BY TRANS"), ElementsAre("Düzeltme", "Düzeltme", "Ekle"));
}

} // namespace
} // namespace kavrel
