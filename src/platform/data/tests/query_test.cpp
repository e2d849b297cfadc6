#include "platform/data/change_log.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/data/sql_text.h"
#include "tests/support/database/test_database.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace kavrel {
namespace {

class Query : public testing::Test {
protected:
    Query() {
        db().open(database.address());
        db().execute(R"(
            CREATE TABLE DEPOT (DEPOTID INT NOT NULL, NAME NVARCHAR(5), RENT DECIMAL(18,2), USERPASSWORD NVARCHAR(20),
                                PRIMARY KEY (DEPOTID))
            CREATE TABLE SHELF (DEPOTID INT NOT NULL, SHELFNO INT NOT NULL, NAME NVARCHAR(10), PRIMARY KEY (DEPOTID, SHELFNO))
            INSERT INTO DEPOT (DEPOTID, NAME, RENT) VALUES (1, 'Ana', 5), (2, 'Yedek', 5)
            INSERT INTO SHELF VALUES (1, 1, 'A'), (1, 2, 'B'), (2, 1, 'C'))");
    }
    ~Query() override {
        upUtils().reset();
        db().close();
    }

    static QString stored(const QString& text) {
        QStringList cells;
        for (const Values& row : db().select(text).rows) {
            for (const Value& value : row)
                cells << value.toString();
        }
        return cells.join(' ');
    }

    static void change(DataSet& data, const QString& field, const Value& value) {
        data.Edit();
        data[field] = value;
        data.Post();
    }

    TestDatabase database;
};

TEST_F(Query, WritesThroughAViewAndNormalisesTheRecord) {
    db().execute("CREATE VIEW VE_DEPOT AS SELECT *, RENT * 12 AS YEARLY FROM DEPOT");
    TupQuery depots("SELECT * FROM VE_DEPOT");
    depots.append({{"DEPOTID", 3}, {"NAME", "Üçüncü"}, {"YEARLY", 99}});
    change(depots, "RENT", 1.005);
    EXPECT_EQ(depots["RENT"].AsFloat(), 1.01);
    change(depots, "DEPOTID", 4);
    depots.First();
    depots.Delete();
    EXPECT_EQ(stored("SELECT DEPOTID, NAME, RENT FROM DEPOT"), "2 Yedek 5.00 4 Üçünc 1.01");
}

TEST_F(Query, PostsNullsAsZerosAndAZeroMomentAsNull) {
    db().execute("CREATE TABLE FLAGS (ID INT PRIMARY KEY, ACTIVE BIT, PPARENTID INT, AMOUNT FLOAT, NOTE NVARCHAR(5), "
                 "STAMP DATETIME, DAY DATE)");
    const QDate zero(1899, 12, 30);
    TupQuery flags("SELECT * FROM FLAGS");
    flags.append({{"ID", 1}, {"STAMP", QDateTime(zero, {})}, {"DAY", zero}});
    EXPECT_EQ(stored("SELECT ACTIVE, AMOUNT, CONCAT('[', NOTE, ']'), ISNULL(PPARENTID, -1), "
                     "CASE WHEN STAMP IS NULL THEN 'null' END, DAY FROM FLAGS"),
              "0 0 [] -1 null 1899-12-30 00:00:00.000");
}

TEST_F(Query, CutsWhatCodeAssignsToTheColumnInCharactersNeverInsideOne) {
    TupQuery depots("SELECT * FROM DEPOT WHERE DEPOTID = 1");
    change(depots, "NAME", "ab😀😀😀");
    EXPECT_EQ(stored("SELECT NAME FROM DEPOT WHERE DEPOTID = 1"), "ab😀😀😀");
    change(depots, "NAME", "abc😀😀😀");
    EXPECT_EQ(stored("SELECT NAME FROM DEPOT WHERE DEPOTID = 1"), "abc😀😀");
}

TEST_F(Query, WritesOnlyTheFirstTableOfAJoin) {
    TupQuery shelves("SELECT S.*, D.NAME, D.RENT FROM SHELF S JOIN DEPOT D ON D.DEPOTID = S.DEPOTID ORDER BY S.NAME");
    shelves.Edit();
    shelves["NAME_1"] = "Başka";
    change(shelves, "NAME", "Z");
    EXPECT_EQ(stored("SELECT NAME FROM SHELF") + stored("SELECT NAME FROM DEPOT"), "Z B CAna Yedek");
}

TEST_F(Query, TellsEqualRowsApartByAKeyThatWasNotSelected) {
    TupQuery second("SELECT RENT FROM DEPOT WHERE DEPOTID = :ID", 2);
    change(second, "RENT", 6);
    change(second, "RENT", 7);
    EXPECT_EQ(stored("SELECT RENT FROM DEPOT"), "5.00 7.00");
}

TEST_F(Query, RefusesToHitAnotherNumberOfRowsThanOne) {
    db().execute("CREATE TABLE LOOSE (A INT, B INT) INSERT INTO LOOSE VALUES (1, NULL), (2, 2), (2, 2)");
    TupQuery loose("SELECT * FROM LOOSE ORDER BY A");
    change(loose, "A", 0);
    loose.Last();
    EXPECT_THROW(loose.Delete(), Error);
    EXPECT_EQ(stored("SELECT A FROM LOOSE ORDER BY A"), "0 2 2");

    TupQuery depots("SELECT * FROM DEPOT");
    db().execute("DELETE DEPOT");
    EXPECT_THROW(change(depots, "NAME", "Yok"), Error);
    EXPECT_EQ(depots["NAME"].AsString(), "Yok");
}

// Alone and in a batch, where records of the same columns go together.
TEST_F(Query, InsertsEachRecordIntoTheColumnsThatItFills) {
    db().execute("CREATE TABLE VISIT (ID INT PRIMARY KEY, DAY DATETIME, NOTE NVARCHAR(5))");
    for (const bool batch : {false, true}) {
        db().execute("DELETE FROM VISIT");
        TupQuery visits("SELECT * FROM VISIT");
        visits.BatchUpdates = batch;
        const QDateTime day({2026, 3, 1}, {});
        visits.append({{"ID", 1}, {"DAY", day}, {"NOTE", "ilk"}});
        visits.append({{"ID", 2}, {"NOTE", "gün"}});
        visits.append({{"ID", 3}, {"NOTE", "son"}});
        visits.append({{"ID", 4}, {"DAY", day}});
        visits.append({{"ID", 5}, {"DAY", day}, {"NOTE", "yine"}});
        visits.UpdateBatch();
        EXPECT_EQ(stored("SELECT ID, CASE WHEN DAY IS NULL THEN 'yok' ELSE 'var' END, NOTE FROM VISIT ORDER BY ID"),
                  "1 var ilk 2 yok gün 3 yok son 4 var  5 var yine")
            << batch;
    }
    // A query made anew fills its own columns, whatever the one before it into the table filled.
    TupQuery("SELECT * FROM VISIT").append({{"ID", 6}, {"NOTE", "yeni"}});
    TupQuery("SELECT * FROM VISIT").append({{"ID", 7}, {"DAY", QDateTime({2026, 3, 2}, {})}});
    TupQuery("SELECT * FROM VISIT").append({{"ID", 8}, {"DAY", QDateTime({2026, 3, 2}, {})}});
    EXPECT_EQ(stored("SELECT ID, CASE WHEN DAY IS NULL THEN 'yok' ELSE 'var' END, NOTE FROM VISIT WHERE ID > 5"
                     " ORDER BY ID"),
              "6 yok yeni 7 var  8 var ");
}

TEST_F(Query, ReadsBackAnIdentity) {
    db().execute("CREATE TABLE NOTE (ID INT IDENTITY (7, 1) NOT NULL, BODY NVARCHAR(9))");
    TupQuery notes("SELECT * FROM NOTE");
    notes.append({{"BODY", "ilk"}});
    change(notes, "BODY", "son");
    EXPECT_EQ(notes["ID"].AsInteger(), 7);
    EXPECT_EQ(stored("SELECT * FROM NOTE"), "7 son");
}

TEST_F(Query, ADetailFollowsItsMasterAndIsPostedBeforeItMoves) {
    TupQuery depots("SELECT * FROM DEPOT"), shelves;
    shelves.detailOf(depots).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID").Open();
    shelves.Append();
    shelves["SHELFNO"] = 3;
    depots.Next();
    EXPECT_EQ(shelves["NAME"].AsString(), "C");
    EXPECT_EQ(stored("SELECT SHELFNO FROM SHELF WHERE DEPOTID = 1"), "1 2 3");
}

// A change of the master's record reads a detail again only when it gives one of the detail's parameters another value.
TEST_F(Query, ADetailIsReadAgainOnlyForAnotherValueOfItsParameter) {
    TupQuery depots("SELECT * FROM DEPOT ORDER BY DEPOTID"), shelves;
    shelves.detailOf(depots).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY SHELFNO").Open();
    depots.Edit();
    const auto readingsAfter = [&](const char* field, const Value& value) {
        const qint64 before = db().statementCount();
        depots[field] = value;
        return db().statementCount() - before;
    };
    EXPECT_EQ(readingsAfter("NAME", "Depo"), 0);
    EXPECT_EQ(readingsAfter("DEPOTID", 1), 0);
    EXPECT_EQ(shelves.RecordCount(), 2);
    EXPECT_EQ(readingsAfter("DEPOTID", 2), 1);
    EXPECT_EQ(shelves["NAME"].AsString(), "C");
    EXPECT_EQ(readingsAfter("DEPOTID", 2), 0);
    EXPECT_EQ(readingsAfter("DEPOTID", 1), 1);
    EXPECT_EQ(shelves.RecordCount(), 2);
    depots.Cancel();
}

// A record and rows that another writer stored are taken as the store holds them, with nothing written or read, and
// can be changed and read again as if the query had written them itself.
TEST_F(Query, TakesWhatAnotherWriterStoredWithoutWritingOrReadingIt) {
    TupQuery depot("SELECT * FROM DEPOT WHERE DEPOTID = :ID", 3), shelves;
    shelves.detailOf(depot).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY SHELFNO").Open();
    QStringList heard;
    const auto posting = depot.BeforePost += [&](DataSet&) { heard << "before"; };
    const auto posted = depot.AfterPost += [&](DataSet&) { heard << "after"; };
    const auto scrolled = shelves.AfterScroll += [&](DataSet&) { heard << "shelves"; };
    depot.Append();
    depot["DEPOTID"] = 3;
    depot["NAME"] = "Yeni";
    db().execute("INSERT INTO DEPOT (DEPOTID, NAME, RENT) VALUES (3, 'Yeni', 7.5)"
                 "INSERT INTO SHELF VALUES (3, 1, 'A'), (3, 2, 'B')");
    TupMemoryData typed({{"SHELFNO", ftInteger}, {"NAME", ftString}, {"DEPOTID", ftInteger}});
    typed.append({{"SHELFNO", 1}, {"NAME", "A"}});
    typed.append({{"SHELFNO", 2}, {"NAME", "B"}});

    const qint64 before = db().statementCount();
    depot.keepAsStored({{"RENT", 7.5}, {"NOTACOLUMN", 1}});
    EXPECT_TRUE(shelves.keepRowsAsStored(typed)) << "given in the order of the reading";
    EXPECT_EQ(db().statementCount(), before) << "nothing written or read";
    EXPECT_EQ(depot.State(), dsBrowse);
    EXPECT_EQ(depot.rowCount(), 1);
    EXPECT_EQ(depot["RENT"].AsFloat(), 7.5);
    EXPECT_EQ(heard, QStringList{"shelves"}) << "no handler of a post; the rows as after a reading";
    ASSERT_EQ(shelves.rowCount(), 2);
    EXPECT_EQ(shelves.currentRow(), 0);
    EXPECT_EQ(shelves["DEPOTID"].AsInteger(), 3) << "the master's value where the row has none";

    change(depot, "NAME", "Depo");
    shelves.Last();
    change(shelves, "NAME", "Son");
    EXPECT_EQ(stored("SELECT NAME, RENT FROM DEPOT WHERE DEPOTID = 3"), "Depo 7.50");
    EXPECT_EQ(stored("SELECT NAME FROM SHELF WHERE DEPOTID = 3 ORDER BY SHELFNO"), "A Son");
    depot.BeforePost -= posting;
    depot.AfterPost -= posted;
    shelves.AfterScroll -= scrolled;

    // Given by column, a row leaves null what it does not give; a record that was being edited is given up.
    shelves.Edit();
    shelves["NAME"] = "Yazılan";
    shelves.keepRowsAsStored({{{"DEPOTID", 3}, {"SHELFNO", 1}, {"NOTACOLUMN", 2}}});
    EXPECT_FALSE(shelves.editing());
    ASSERT_EQ(shelves.rowCount(), 1);
    EXPECT_TRUE(shelves["NAME"].IsNull());
    EXPECT_EQ(stored("SELECT NAME FROM SHELF WHERE DEPOTID = 3 ORDER BY SHELFNO"), "A Son");
    // Each row is taken by its own columns, whatever the order in which the rows before named theirs.
    const QString number = "SHELFNO", name = "NAME";
    shelves.keepRowsAsStored({{{number, 1}, {name, "A"}}, {{name, "B"}, {number, 2}}, {{number, 3}}});
    ASSERT_EQ(shelves.rowCount(), 3);
    QStringList rows;
    for (shelves.First(); !shelves.Eof(); shelves.Next())
        rows << shelves["SHELFNO"].AsString() + shelves["NAME"].AsString();
    EXPECT_EQ(rows, (QStringList{"1A", "2B", "3"}));
    EXPECT_THROW(depot.keepAsStored(), Error) << "no record is being edited";

    // Given in another order, they stand as the reading orders them, from the first.
    EXPECT_FALSE(shelves.keepRowsAsStored({{{"SHELFNO", 2}, {"NAME", "B"}}, {{"SHELFNO", 1}, {"NAME", "A"}}}));
    ASSERT_EQ(shelves.rowCount(), 2);
    EXPECT_EQ(shelves.currentRow(), 0);
    EXPECT_EQ(shelves["SHELFNO"].AsInteger(), 1);
    EXPECT_EQ(shelves.valueAt(1, shelves["NAME"]).toString(), "B");
    // Once its text orders them otherwise, by that order.
    shelves.SQL = "SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY SHELFNO DESC";
    EXPECT_FALSE(shelves.keepRowsAsStored({{{"SHELFNO", 1}, {"NAME", "A"}}, {{"SHELFNO", 2}, {"NAME", "B"}}}));
    EXPECT_EQ(shelves["SHELFNO"].AsInteger(), 2);
    EXPECT_TRUE(shelves.keepRowsAsStored({{{"SHELFNO", 1}, {"NAME", "A"}}})) << "one row is in any order";
}

// Rows kept to be kept again are shown again as they were kept, with what that keep answered, until the query holds
// other rows; rows that took the master's value are not, since the caller's rows lack it.
TEST_F(Query, RowsKeptToBeKeptAgainAreShownAgainAsKeptUntilTheyChange) {
    TupQuery depot("SELECT * FROM DEPOT WHERE DEPOTID = :ID", 1), shelves;
    shelves.detailOf(depot).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY SHELFNO").Open();
    int scrolled = 0;
    const auto scrolling = shelves.AfterScroll += [&](DataSet&) { ++scrolled; };
    TupMemoryData written({{"DEPOTID", ftInteger}, {"SHELFNO", ftInteger}, {"NAME", ftInteger}});
    written.append({{"DEPOTID", 1}, {"SHELFNO", 2}, {"NAME", 20}});
    written.append({{"DEPOTID", 1}, {"SHELFNO", 1}, {"NAME", 10}});
    const auto rows = [&] {
        QStringList shown;
        for (const auto& shelf : shelves.rows())
            shown << shelf["SHELFNO"].AsString() + shelf["NAME"].AsString();
        return shown.join(' ');
    };

    const qint64 before = db().statementCount();
    EXPECT_FALSE(shelves.keepRowsAsStored(written, true));
    shelves.Last();
    scrolled = 0;
    EXPECT_EQ(shelves.keepKeptRowsAgain(), std::optional(false)) << "as the keep answered: not in the given order";
    EXPECT_EQ(rows(), "110 220") << "in the reading's order, the names as the fields converted them";
    EXPECT_TRUE(shelves["NAME"].value().isText());
    EXPECT_EQ(shelves.currentRow(), 0);
    EXPECT_EQ(scrolled, 1) << "told as after a keep";
    EXPECT_EQ(db().statementCount(), before) << "nothing read";
    EXPECT_EQ(shelves.keepKeptRowsAgain(), std::nullopt) << "kept again once";

    const auto keptAgainAfter = [&](const std::function<void()>& work) {
        shelves.keepRowsAsStored(written, true);
        work();
        return shelves.keepKeptRowsAgain().has_value();
    };
    EXPECT_TRUE(keptAgainAfter([&] { shelves.First(), shelves.Next(); })) << "moving changes no row";
    EXPECT_FALSE(keptAgainAfter([&] { change(shelves, "NAME", "Yeni"); }));
    EXPECT_FALSE(keptAgainAfter([&] { shelves.Requery(); }));
    EXPECT_FALSE(keptAgainAfter([&] { shelves.keepRowsAsStored(written); })) << "kept since, not to be kept again";
    EXPECT_EQ(rows(), "110 220");
    written.First();
    written.Edit();
    written["DEPOTID"] = Null;
    written.Post();
    EXPECT_FALSE(shelves.keepRowsAsStored(written, true));
    EXPECT_EQ(shelves.valueAt(1, shelves["DEPOTID"]).toInt(), 1) << "the master's value";
    EXPECT_EQ(shelves.keepKeptRowsAgain(), std::nullopt);
    shelves.AfterScroll -= scrolling;
}

// Kept again, the rows are those that were kept: not what a calculation of each record, or a value given to a
// calculated field since, made of them.
TEST_F(Query, RowsKeptAgainAreTheRowsAsTheyWereKept) {
    TupQuery shelves("SELECT * FROM SHELF ORDER BY SHELFNO");
    Field& mark = shelves.calculated("MARK", ftInteger);
    shelves.Open();
    TupMemoryData written({{"DEPOTID", ftInteger}, {"SHELFNO", ftInteger}, {"NAME", ftWideString, 10}});
    written.append({{"DEPOTID", 1}, {"SHELFNO", 1}, {"NAME", "A"}});
    written.append({{"DEPOTID", 1}, {"SHELFNO", 2}, {"NAME", "B"}});

    EXPECT_TRUE(shelves.keepRowsAsStored(written, true));
    mark = 7;
    EXPECT_EQ(shelves.keepKeptRowsAgain(), std::optional(true));
    EXPECT_TRUE(mark.value().isNull()) << "null as kept";
    EXPECT_EQ(shelves.valueAt(1, shelves["NAME"]).toString(), "B");

    shelves.OnCalcFields += [&](DataSet& data) { data["NAME"] = data["NAME"].AsString() + "+"; };
    shelves.keepRowsAsStored(written, true);
    EXPECT_EQ(shelves.keepKeptRowsAgain(), std::optional(true));
    EXPECT_EQ(shelves["NAME"].AsString(), "A+") << "worked out once, from the kept value";
}

// Another query's rows are kept as it shows them, by its data fields alone.
TEST_F(Query, RowsOfAnotherQueryAreKeptAsItShowsThem) {
    TupQuery written("SELECT * FROM SHELF WHERE DEPOTID = 1 ORDER BY SHELFNO"),
        shelves("SELECT * FROM SHELF WHERE DEPOTID = 2 ORDER BY SHELFNO");
    for (TupQuery* query : {&written, &shelves}) {
        query->calculated("MARK", ftInteger);
        query->Open();
    }
    written["MARK"] = 7;
    const auto kept = [&] {
        QStringList shown;
        for (const auto& shelf : shelves.rows())
            shown << shelf["SHELFNO"].AsString() + shelf["NAME"].AsString() + shelf["MARK"].AsString();
        return shown.join(' ');
    };

    EXPECT_TRUE(shelves.keepRowsAsStored(written));
    EXPECT_EQ(kept(), "1A 2B");
    EXPECT_TRUE(shelves.valueAt(0, shelves["MARK"]).isNull()) << "a calculated field is not kept";
    written.setFilter("SHELFNO = 2");
    EXPECT_TRUE(shelves.keepRowsAsStored(written));
    EXPECT_EQ(kept(), "2B") << "the rows that it shows";
}

// The details that a master's one record makes read again go to the server together, each with the values that the
// record gives its parameters, and its own for the others.
TEST_F(Query, TheDetailsOfOneRecordAreReadTogether) {
    TupQuery depot("SELECT * FROM DEPOT WHERE DEPOTID = :ID", 1), shelves, higher;
    shelves.detailOf(depot).sql("SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY SHELFNO").Open();
    higher.detailOf(depot).sql("SELECT COUNT(*) N FROM SHELF WHERE DEPOTID = :DEPOTID AND SHELFNO >= :FROM");
    higher.ParamByName("FROM") = 2;
    higher.Open();
    const auto readFor = [&](int id) {
        const qint64 before = db().statementCount();
        depot.ParamByName("ID") = id;
        depot.Requery();
        QStringList names;
        for (const auto& shelf : shelves.rows())
            names << shelf["NAME"].AsString();
        return std::tuple(db().statementCount() - before, names.join(' '), higher["N"].AsInteger());
    };
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(readFor(2), std::tuple(2, QString("C"), 0)) << "the depot, then both details in one exchange";
        EXPECT_EQ(readFor(1), std::tuple(2, QString("A B"), 1));
    }
}

/// A calculation that changed only calculated fields is heard with the field assigned, so that the controls of the
/// other fields need not show them again; a detail that a calculated field feeds is read again all the same, and a
/// calculation that changed another field is heard as a change of any.
TEST_F(Query, AFieldsChangeComesWithTheCalculatedFieldsThatFollowIt) {
    struct Recorder final : DataObserver {
        QStringList heard;
        void dataChanged(Change change, Field* field) override {
            if (change == Change::Values)
                heard << (field ? field->FieldName() : "*");
        }
    };
    TupMemoryData depot({{"DEPOTID", ftInteger}, {"NAME", ftWideString, 10}});
    depot.calculated("NEXTID", ftInteger);
    depot.OnCalcFields += [](DataSet& data) {
        data["NEXTID"] = data["DEPOTID"].AsInteger() + 1;
        if (data["DEPOTID"].AsInteger() == 5)
            data["NAME"] = "Uzak";
    };
    TupQuery next;
    next.detailOf(depot).sql("SELECT * FROM SHELF WHERE DEPOTID = :NEXTID ORDER BY SHELFNO");
    depot.Append();
    next.Open();
    Recorder recorder;
    depot.addObserver(recorder);
    const auto shelves = [&] {
        QStringList names;
        for (const auto& shelf : next.rows())
            names << shelf["NAME"].AsString();
        return names.join(' ');
    };

    depot["DEPOTID"] = 0;
    EXPECT_EQ(recorder.heard, QStringList{"DEPOTID"});
    EXPECT_EQ(shelves(), "A B");
    depot["NAME"] = "Ana";
    depot["DEPOTID"] = 1;
    EXPECT_EQ(recorder.heard, QStringList({"DEPOTID", "NAME", "DEPOTID"}));
    EXPECT_EQ(shelves(), "C") << "the calculated parameter changed with the field";
    depot["DEPOTID"] = 5;
    EXPECT_EQ(recorder.heard.last(), "*");
    EXPECT_EQ(depot["NAME"].AsString(), "Uzak");
    EXPECT_EQ(shelves(), "");
    depot.removeObserver(recorder);
}

TEST_F(Query, WritesABatchWholeOrNotAtAll) {
    TupQuery shelves("SELECT * FROM SHELF WHERE DEPOTID = 1");
    shelves.BatchUpdates = true;
    shelves.Delete();
    shelves.append({{"DEPOTID", 2}, {"SHELFNO", 2}, {"NAME", "D"}});
    shelves.append({{"DEPOTID", 2}, {"SHELFNO", 1}, {"NAME", "E"}});
    EXPECT_THROW(shelves.UpdateBatch(), SqlError);
    EXPECT_EQ(stored("SELECT NAME FROM SHELF"), "A B C");

    db().execute("DELETE SHELF WHERE DEPOTID = 2");
    shelves.UpdateBatch();
    EXPECT_EQ(stored("SELECT NAME FROM SHELF"), "B E D");
}

// The lines of a document share the key's first columns, so their deletions go together.
TEST_F(Query, DeletesTheRowsOfABatchTogetherAndWholeOrNotAtAll) {
    db().execute("INSERT INTO SHELF VALUES (1, 3, 'D'), (1, 4, 'E'), (2, 2, 'F')");
    TupQuery shelves("SELECT * FROM SHELF ORDER BY DEPOTID, SHELFNO");
    shelves.BatchUpdates = true;
    const auto deleteAll = [&] {
        shelves.Requery();
        while (!shelves.IsEmpty())
            shelves.Delete();
    };
    deleteAll();
    db().execute("DELETE SHELF WHERE DEPOTID = 1 AND SHELFNO = 3");
    EXPECT_THROW(shelves.UpdateBatch(), Error) << "a row that another user deleted";
    EXPECT_EQ(stored("SELECT NAME FROM SHELF ORDER BY DEPOTID, SHELFNO"), "A B E C F");

    deleteAll();
    const qint64 before = db().statementCount();
    shelves.UpdateBatch();
    EXPECT_EQ(db().statementCount() - before, 3) << "a deletion for each depot, and the commit";
    EXPECT_EQ(stored("SELECT COUNT(*) FROM SHELF"), "0");
}

TEST_F(Query, KeepsItsFieldsWhileClosedAndOverAnotherText) {
    TupQuery query;
    Field& name = query.sql("SELECT * FROM DEPOT")["NAME"];
    EXPECT_EQ(name.Size, 5);
    query.sql("SELECT COUNT(*) FROM DEPOT").Open();
    EXPECT_FALSE(query.has("NAME"));
    query.sql("SELECT RENT, NAME FROM DEPOT").Requery();
    EXPECT_EQ(name.AsString(), "Ana");
}

TEST_F(Query, ReadingAgainBindsTheColumnsToTheFieldsOfNow) {
    TupQuery shelves("SELECT S.*, D.NAME FROM SHELF S JOIN DEPOT D ON D.DEPOTID = S.DEPOTID ORDER BY S.SHELFNO, 1");
    Field& depotName = shelves["NAME_1"];
    const auto fieldNames = [&] {
        QStringList names;
        for (const Field* field : shelves.Fields())
            names << field->FieldName();
        return names.join(' ');
    };
    const std::tuple<const char*, std::function<void()>, const char*> changes[] = {
        {"nothing", [] {}, "DEPOTID SHELFNO NAME NAME_1"},
        {"a declared field", [&] { shelves.declare("NOTE", ftString); }, "DEPOTID SHELFNO NAME NAME_1 NOTE"},
        {"a removed column", [&] { shelves.removeField(shelves["SHELFNO"]); }, "DEPOTID SHELFNO NAME NAME_1 NOTE"},
        {"a renamed column", [&] { shelves.renameField(shelves["NAME"], "SHELFNAME"); },
         "DEPOTID SHELFNO NAME NAME_1 NOTE"},
        {"another text", [&] { shelves.SQL = "SELECT NAME, SHELFNO FROM SHELF ORDER BY NAME"; }, "NAME SHELFNO NOTE"},
        {"the first text", [&] { shelves.SQL.replace("SELECT NAME, SHELFNO FROM SHELF", "SELECT * FROM SHELF"); },
         "DEPOTID SHELFNO NAME NOTE"},
    };
    for (const auto& [change, make, expected] : changes) {
        make();
        shelves.Requery();
        EXPECT_EQ(fieldNames(), expected) << change;
        EXPECT_EQ(shelves["NAME"].AsString(), "A") << change;
        EXPECT_EQ(shelves["SHELFNO"].AsInteger(), 1) << change;
        EXPECT_EQ(shelves["SHELFNO"].BaseTable, "SHELF") << change;
        if (shelves.has("NAME_1"))
            EXPECT_EQ(&shelves["NAME_1"], &depotName) << change;
    }
}

// What is kept for a query's fields is kept for as long as the stamp stays: it changes with each change of the fields
// and of the text, and stays over readings of the same text.
TEST_F(Query, TheFieldsStampChangesWithTheFieldsOrTheTextAndStaysOverReadings) {
    TupQuery depots("SELECT * FROM DEPOT ORDER BY DEPOTID");
    TupMemoryData names{{{"DEPOTID", ftInteger}, {"LABEL", ftWideString}}};
    const std::tuple<const char*, std::function<void()>, bool> changes[] = {
        {"read again", [&] { depots.Requery(); }, false},
        {"closed and opened", [&] { depots.Close(), depots.Open(); }, false},
        {"a field declared", [&] { depots.declare("NOTE", ftWideString, 5), depots.Requery(); }, true},
        {"read again with it", [&] { depots.Requery(); }, false},
        {"a column resized", [&] { db().execute("ALTER TABLE DEPOT ALTER COLUMN NAME NVARCHAR(8)"), depots.Requery(); },
         true},
        {"a column retyped", [&] { db().execute("ALTER TABLE DEPOT ALTER COLUMN RENT FLOAT"), depots.Requery(); },
         true},
        {"a field made calculated", [&] { depots.calculated("NOTE", ftWideString, 5), depots.Requery(); }, true},
        {"a field made to look up",
         [&] {
             Field& note = depots["NOTE"];
             note.FieldKind = fkLookup;
             note.LookupDataSet = &names;
             note.KeyFields = note.LookupKeyFields = "DEPOTID";
             note.LookupResultField = "LABEL";
             depots.Requery();
         },
         true},
        {"a field renamed", [&] { depots.renameField(depots["NOTE"], "REMARK"), depots.Requery(); }, true},
        {"a field removed", [&] { depots.removeField(depots["REMARK"]), depots.Requery(); }, true},
        {"another text of the same columns",
         [&] { depots.SQL.replace("ORDER BY", "WHERE 1 = 1 ORDER BY"), depots.Requery(); }, true},
        {"described by another text of the same columns",
         [&] { depots.Close(), depots.SQL.replace("1 = 1", "2 = 2"), depots.describe(); }, true},
        {"opened by the text that it was described by", [&] { depots.Open(); }, false},
    };
    for (const auto& [change, make, renews] : changes) {
        const quint64 before = depots.fieldsStamp();
        make();
        EXPECT_EQ(depots.fieldsStamp() != before, renews) << change;
    }
    EXPECT_EQ(depots["NAME"].Size, 8);
    EXPECT_EQ(depots["RENT"].DataType, ftFloat);
}

// A query keeps what it learnt of its table's columns over its readings, while they bring the same columns.
TEST_F(Query, WritesWhereItReadsNowAfterEachReading) {
    db().execute("SELECT * INTO SHELFCOPY FROM SHELF ALTER TABLE SHELFCOPY ADD PRIMARY KEY (DEPOTID, SHELFNO)");
    TupQuery shelves("SELECT * FROM SHELF WHERE DEPOTID = 1 ORDER BY SHELFNO");
    const std::tuple<const char*, std::function<void()>, const char*, const char*> readings[] = {
        {"the same text", [] {}, "SHELF", "1"},
        {"another table of the same columns", [&] { shelves.SQL.replace("SHELF ", "SHELFCOPY "); }, "SHELFCOPY", "2"},
        {"a column more", [&] { db().execute("ALTER TABLE SHELFCOPY ADD NOTE NVARCHAR(5)"); }, "SHELFCOPY", "3"},
        {"the first table again", [&] { shelves.SQL.replace("SHELFCOPY ", "SHELF "); }, "SHELF", "4"},
    };
    for (const auto& [reading, make, table, name] : readings) {
        make();
        shelves.Requery();
        change(shelves, "NAME", name);
        if (shelves.has("NOTE"))
            change(shelves, "NOTE", "not");
        EXPECT_EQ(stored(QString("SELECT NAME FROM %1 WHERE DEPOTID = 1 AND SHELFNO = 1").arg(table)), name) << reading;
    }
    EXPECT_EQ(stored("SELECT NAME, ISNULL(NOTE, '-') FROM SHELFCOPY ORDER BY DEPOTID, SHELFNO"), "3 not B - C -");

    // Rows waiting in a batch go with the rows that they were posted among.
    shelves.BatchUpdates = true;
    shelves.append({{"DEPOTID", 1}, {"SHELFNO", 5}, {"NAME", "E"}});
    shelves.Requery();
    shelves.append({{"DEPOTID", 1}, {"SHELFNO", 6}, {"NAME", "F"}});
    shelves.UpdateBatch();
    EXPECT_EQ(stored("SELECT SHELFNO FROM SHELF WHERE DEPOTID = 1"), "1 2 6");
}

// Queries opened afresh on the same columns of tables of other keys, and of a table made again with another key: each
// writes by the key of its table as it is now. A key of another table, or of the table before, would hit both rows.
TEST_F(Query, AWriterMadeAfreshWritesByTheKeyOfItsTableAsItIsNow) {
    const std::pair<const char*, const char*> tables[] = {
        {"SHELFA", "CREATE TABLE SHELFA (A INT NOT NULL, B INT NOT NULL, NOTE NVARCHAR(5), PRIMARY KEY (A)) "
                   "INSERT INTO SHELFA VALUES (1, 1, '-'), (2, 1, '-')"},
        {"SHELFB", "CREATE TABLE SHELFB (A INT NOT NULL, B INT NOT NULL, NOTE NVARCHAR(5), PRIMARY KEY (A, B)) "
                   "INSERT INTO SHELFB VALUES (1, 1, '-'), (1, 2, '-')"},
        {"SHELFA", "DROP TABLE SHELFA "
                   "CREATE TABLE SHELFA (A INT NOT NULL, B INT NOT NULL, NOTE NVARCHAR(5), PRIMARY KEY (A, B)) "
                   "INSERT INTO SHELFA VALUES (1, 1, '-'), (1, 2, '-')"},
    };
    for (const auto& [table, made] : tables) {
        db().execute(made);
        const QString written = [&] {
            try {
                TupQuery rows(QString("SELECT * FROM %1 ORDER BY A, B").arg(table));
                rows.Open();
                change(rows, "NOTE", "x");
                return stored(QString("SELECT NOTE FROM %1 ORDER BY A, B").arg(table));
            } catch (const Error& error) {
                return error.message();
            }
        }();
        EXPECT_EQ(written, "x -") << made;
    }
}

TEST_F(Query, ADescriptionServesTheTextsThatOnlyNarrowOrOrderItsRows) {
    TupQuery query;
    const auto statementsOfDescribing = [&](const QString& text) {
        const qint64 before = db().statementCount();
        query.sql(text).describe();
        return db().statementCount() - before;
    };
    EXPECT_EQ(statementsOfDescribing("SELECT * FROM DEPOT (NOLOCK)"), 1);
    EXPECT_EQ(statementsOfDescribing("SELECT * FROM DEPOT (NOLOCK) WHERE DEPOTID = :ID ORDER BY NAME"), 0);
    EXPECT_EQ(query.columnNames(), QStringList({"DEPOTID", "NAME", "RENT", "USERPASSWORD"}));
    EXPECT_EQ(query.open(2)["NAME"].AsString(), "Yedek");
    query.Close();

    EXPECT_EQ(statementsOfDescribing("SELECT NAME FROM DEPOT (NOLOCK) WHERE DEPOTID = :ID"), 1);
    EXPECT_FALSE(query.has("RENT"));
    EXPECT_EQ(statementsOfDescribing("SELECT * FROM SHELF WHERE DEPOTID = :ID"), 1);
    EXPECT_EQ(query["SHELFNO"].DataType, ftInteger);
    EXPECT_EQ(statementsOfDescribing("SELECT * FROM SHELF WHERE DEPOTID = :ID UNION SELECT * FROM SHELF"), 1);
}

TEST_F(Query, OpensWithoutRowsFromTheCatalogueWithNothingSentOrObserved) {
    db().execute("CREATE VIEW VE_DEPOT AS SELECT *, RENT * 12 AS YEARLY FROM DEPOT");
    QStringList emitted;
    db().observeEmittedSql([&](const QString& text) { emitted << text; });
    const auto opened = [&](const QString& text) {
        emitted.clear();
        auto query = std::make_unique<TupQuery>();
        query->sql(text).openWithoutRows();
        return std::pair(std::move(query), emitted.size());
    };
    const auto [depots, depotsHeard] = opened("SELECT * FROM VE_DEPOT WHERE 0 = 1");
    EXPECT_EQ(depotsHeard, 0);
    EXPECT_TRUE(depots->Active());
    EXPECT_TRUE(depots->IsEmpty());
    const TupQuery described("SELECT * FROM VE_DEPOT WHERE 0 = 1");
    EXPECT_EQ(depots->columnNames(), described.columnNames());
    EXPECT_EQ((*depots)["NAME"].Size, 5);
    EXPECT_EQ((*depots)["RENT"].DataType, described["RENT"].DataType);
    EXPECT_EQ((*depots)["YEARLY"].BaseTable, "");

    // Its rows are written through the view into the table, as those of a query that was read.
    depots->UpdateTable = "DEPOT";
    depots->append({{"DEPOTID", 3}, {"NAME", "Üçüncü"}, {"RENT", 2}});
    EXPECT_EQ(stored("SELECT DEPOTID, NAME, RENT FROM DEPOT WHERE DEPOTID = 3"), "3 Üçünc 2.00");

    // A text with rows, or parameters, is read as ever.
    const auto [read, readHeard] = opened("SELECT * FROM DEPOT WHERE DEPOTID = 1");
    EXPECT_EQ(readHeard, 1);
    EXPECT_EQ((*read)["NAME"].AsString(), "Ana");
    EXPECT_EQ(opened("SELECT * FROM DEPOT WHERE 0 = 1 AND DEPOTID = :ID").first->IsEmpty(), true);
    EXPECT_THAT([&] { opened("SELECT * FROM MISSING WHERE 0 = 1"); },
                testing::Throws<SqlError>(testing::Field(&SqlError::number, 208)));
    db().observeEmittedSql({});
}

TEST_F(Query, ALostConnectionIsClosedAndAnnouncedOnlyWhenAsked) {
    int lost = 0;
    const auto watch = connectionLostEvent() += [&] { ++lost; };
    for (const bool autoDisconnect : {false, true}) {
        sql::Connection own(database.address());
        TupQuery depots;
        depots.Connection = &own;
        depots.AutoDisconnect = autoDisconnect;
        int told = 0;
        depots.OnConnectionLost += [&](TupQuery& query, const Error&) { told += &query == &depots; };
        db().execute("KILL " + QString::number(own.processId()));

        EXPECT_THROW(depots.sql("SELECT * FROM DEPOT").Open(), SqlError);
        EXPECT_EQ(std::pair(told, lost), std::pair(int(autoDisconnect), int(autoDisconnect))) << autoDisconnect;
    }
    connectionLostEvent() -= watch;
}

TEST(ColumnsOfAStatement, AreDecidedBeforeItsWhereAndOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM VE_DEPOT (NOLOCK) WHERE COMPANYID = :CI\n ORDER BY 2", "SELECT * FROM VE_DEPOT (NOLOCK)"},
        {"select D.*,\n  S.NAME from DEPOT D join SHELF S on S.DEPOTID = D.DEPOTID order by 1",
         "select D.*, S.NAME from DEPOT D join SHELF S on S.DEPOTID = D.DEPOTID"},
        {"SELECT TOP 200 * FROM DEPOT WHERE NAME IN (SELECT NAME FROM SHELF) AND NAME <> 'UNION'",
         "SELECT TOP 200 * FROM DEPOT"},
        {"SELECT * FROM DEPOT", "SELECT * FROM DEPOT"},
        {"SELECT * FROM DEPOT WHERE 1 = 1 UNION SELECT * FROM DEPOT", ""},
        {"SELECT DEPOTID, COUNT(*) FROM SHELF WHERE NAME > '' GROUP BY DEPOTID", ""},
        {"SELECT * INTO #COPY FROM DEPOT", ""},
        {"SELECT * FROM DEPOT WHERE DEPOTID = 1 DELETE FROM DEPOT", ""},
        {"WITH D AS (SELECT * FROM DEPOT) SELECT * FROM D", ""},
        {"EXEC SP_DEPOTS", ""},
        {"", ""},
    };
    for (const auto& [text, part] : cases)
        EXPECT_EQ(columnsPart(text), part) << text;
}

TEST(OrderOfAStatement, IsThatOfItsPlainColumns) {
    using Columns = std::vector<std::pair<QString, bool>>;
    const std::pair<const char*, Columns> cases[] = {
        {"SELECT * FROM SHELF WHERE DEPOTID = :DEPOTID ORDER BY SHELFNO", {{"SHELFNO", false}}},
        {"select S.* from SHELF S where S.NAME <> 'ORDER BY X' order by S.DEPOTID desc,\n [SHELFNO] ASC",
         {{"DEPOTID", true}, {"SHELFNO", false}}},
        {"SELECT *, ROW_NUMBER() OVER (ORDER BY NAME) N FROM SHELF", {}},
        {"SELECT * FROM SHELF ORDER BY 2", {}},
        {"SELECT * FROM SHELF ORDER BY ISNULL(NAME, '')", {}},
        {"SELECT DEPOTID, COUNT(*) FROM SHELF GROUP BY DEPOTID ORDER BY DEPOTID", {}},
    };
    for (const auto& [text, columns] : cases)
        EXPECT_EQ(orderColumns(text), columns) << text;
}

TEST(NameInCapitals, IsTheNameItselfWhenGivenSo) {
    const QString given = "RECEIPT_NO2";
    EXPECT_EQ(nameInCapitals(given).constData(), given.constData()) << "shared, not made anew";
    const std::pair<QString, QString> cases[] = {
        {"receiptNo", "RECEIPTNO"}, {"şirket", "ŞIRKET"}, {"İLÇE", "İLÇE"}, {"straße", "STRASSE"}, {"", ""}};
    for (const auto& [name, capitals] : cases)
        EXPECT_EQ(nameInCapitals(name), capitals) << name;
}

TEST(TableOfAStatement, IsTheFirstAfterFrom) {
    EXPECT_EQ(GetTableNameFromSQL("select A.*, B.X from dbo.STOCK A join UNIT B on B.ID = A.UNITID"), "dbo.STOCK");
    EXPECT_EQ(GetTableNameFromSQL("SELECT * FROM\n  [VE_DEPOT] WHERE DEPOTID = :ID"), "VE_DEPOT");
    EXPECT_EQ(GetTableNameFromSQL("SELECT GETDATE()"), "");
}

TEST_F(Query, LogsTheChangesOfAFormButNoPassword) {
    db().execute(
        R"(CREATE TABLE LOGS (COMPANYID INT, RECEIPTID INT, ITEMNO INT, TAG INT, TRANSDATE DATETIME, ID NVARCHAR(30),
                    USERID INT, PC NVARCHAR(30), TABLENAME NVARCHAR(30), ACTION NVARCHAR(9), TRANS NTEXT))");
    Component form;
    form.Tag = 305;
    auto& depots = form.add<TupQuery>("qryMaster").sql("SELECT * FROM DEPOT").open();
    change(depots, "RENT", 6);
    upUtils() = TupUtils{.VUserId = 8, .VCompanyId = 1};

    depots["NAME"].DisplayLabel = "Adı";
    depots.Edit();
    depots["USERPASSWORD"] = "gizli";
    change(depots, "NAME", "Yeni");
    EXPECT_EQ(stored("SELECT RECEIPTID, ID, TAG, USERID, TABLENAME, ACTION, TRANS FROM LOGS"),
              "1 DEPOTID 305 8 DEPOT Update qryMaster\r" + QString("Adı[NAME]").leftJustified(40) + "='Ana'>'Yeni'\r");

    // A caption given anew shows in the next line, however many the query logged under the old one.
    depots["NAME"].DisplayLabel = "Depo";
    change(depots, "NAME", "Son");
    EXPECT_EQ(stored("SELECT TRANS FROM LOGS WHERE TRANS LIKE '%Son%'"),
              "qryMaster\r" + QString("Depo[NAME]").leftJustified(40) + "='Yeni'>'Son'\r");

    // Another query of the table, as each save opens its own, logs its fields under the captions that it gives them.
    auto& other = form.add<TupQuery>("qryOther").sql("SELECT * FROM DEPOT").open();
    other["NAME"].DisplayLabel = "Ambar";
    change(other, "NAME", "Öbür");
    EXPECT_EQ(stored("SELECT TRANS FROM LOGS WHERE TRANS LIKE '%Öbür%'"),
              "qryOther\r" + QString("Ambar[NAME]").leftJustified(40) + "='Son'>'Öbür'\r");
    depots.Requery();

    // A deleted record is told by its number and what the user could change.
    depots["DEPOTID"].ReadOnly = depots["NAME"].ReadOnly = true;
    depots.Delete();
    EXPECT_EQ(stored("SELECT TRANS FROM LOGS WHERE ACTION = 'Delete'"),
              "qryMaster\r" + QString("DEPOTID").leftJustified(40) + "='1'\r" + QString("RENT").leftJustified(40) +
                  "='6'\r");
}

// The table's name and whether a column holds a secret are worked out once for each text: each row must still get
// those of its own query as it reads now, and a password column stays out however often it changes.
TEST_F(Query, EachLoggedRowNamesTheTableThatItsQueryReadsThen) {
    db().execute(
        R"(CREATE TABLE LOGS (COMPANYID INT, RECEIPTID INT, ITEMNO INT, TAG INT, TRANSDATE DATETIME, ID NVARCHAR(30),
                    USERID INT, PC NVARCHAR(30), TABLENAME NVARCHAR(30), ACTION NVARCHAR(9), TRANS NTEXT,
                    IDY INT IDENTITY))");
    upUtils() = TupUtils{.VUserId = 8, .VCompanyId = 1};
    Component form;
    form.Tag = 305;
    auto& first = form.add<TupQuery>("qryFirst").sql("SELECT * FROM DEPOT").open();
    auto& second = form.add<TupQuery>("qrySecond").sql("SELECT * FROM SHELF").open();
    struct Case {
        TupQuery* query;
        const char* sql; ///< read anew before the change, when given
        const char* field;
        const char* value;
        const char* logged;
    };
    const Case cases[] = {
        {&first, nullptr, "USERPASSWORD", "gizli", ""},
        {&first, nullptr, "NAME", "Bir", "DEPOT Update"},
        {&second, nullptr, "NAME", "İki", "SHELF Update"},
        {&first, nullptr, "USERPASSWORD", "başka", ""},
        {&first, "SELECT * FROM SHELF WHERE DEPOTID = 2", "NAME", "Üç", "SHELF Update"},
        {&second, "SELECT * FROM [DEPOT]", "NAME", "Dört", "DEPOT Update"},
        {&second, nullptr, "USERPASSWORD", "gizli", ""},
    };
    int rows = 0;
    for (const Case& each : cases) {
        if (each.sql) {
            each.query->Close();
            each.query->sql(each.sql).open();
        }
        change(*each.query, each.field, each.value);
        const QString last =
            stored(QString("SELECT TOP 1 TABLENAME, ACTION FROM LOGS WHERE IDY > %1 ORDER BY IDY").arg(rows));
        EXPECT_EQ(last, each.logged) << each.query->Name << " " << each.field;
        rows += !last.isEmpty();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGS WHERE TRANS LIKE '%gizli%' OR TRANS LIKE '%başka%'"), 0);
}

TEST_F(Query, LogsANewRecordWithoutItsEmptyAndZeroValues) {
    db().execute(
        R"(CREATE TABLE LOGS (COMPANYID INT, RECEIPTID INT, ITEMNO INT, TAG INT, TRANSDATE DATETIME, ID NVARCHAR(30),
                    USERID INT, PC NVARCHAR(30), TABLENAME NVARCHAR(30), ACTION NVARCHAR(9), TRANS NTEXT)
           CREATE TABLE AMOUNTS (ID INT PRIMARY KEY, A FLOAT, B FLOAT, C FLOAT, D INT, E BIT, F NVARCHAR(5),
                                 G DECIMAL(18,2), H DECIMAL(18,2), I FLOAT, J NVARCHAR(5), K NVARCHAR(5)))");
    upUtils() = TupUtils{.VUserId = 8, .VCompanyId = 1};
    Component form;
    form.Tag = 305;
    auto& amounts = form.add<TupQuery>("qryAmounts").sql("SELECT * FROM AMOUNTS").open();
    amounts.append({{"ID", 1},
                    {"A", 0.0},
                    {"B", -0.0},
                    {"C", 0.5},
                    {"D", 0},
                    {"E", false},
                    {"F", ""},
                    {"G", 0},
                    {"H", -2.25},
                    {"J", "0"},
                    {"K", "00"}});
    const auto entry = [](const char* name, const char* text) { return QString(name).leftJustified(30) + "= " + text; };
    EXPECT_EQ(stored("SELECT TRANS FROM LOGS"),
              QStringList({"qryAmounts", entry("ID", "1"), entry("C", "0,5"), entry("E", "False"), entry("H", "-2,25"),
                           entry("K", "00")})
                  .join('\r'));

    // A field that the program works out after the columns is not logged, and the last column still ends the text.
    db().execute("DELETE FROM LOGS");
    amounts.calculated("SHOWN", ftString);
    amounts.append({{"ID", 2}, {"K", "01"}, {"SHOWN", "görünen"}});
    EXPECT_EQ(stored("SELECT TRANS FROM LOGS"),
              QStringList({"qryAmounts", entry("ID", "2"), entry("E", "False"), entry("K", "01")}).join('\r'));
}

// Rows completed in steps are written and logged once, as the new rows that they are, with what the steps gave them.
TEST_F(Query, HeldPostsAreWrittenAndLoggedOnlyOnceTheRowsArePostedAsNew) {
    db().execute(
        R"(CREATE TABLE LOGS (COMPANYID INT, RECEIPTID INT, ITEMNO INT, TAG INT, TRANSDATE DATETIME, ID NVARCHAR(30),
                    USERID INT, PC NVARCHAR(30), TABLENAME NVARCHAR(30), ACTION NVARCHAR(9), TRANS NTEXT))");
    upUtils() = TupUtils{.VUserId = 8, .VCompanyId = 1};
    Component form;
    form.Tag = 305;
    auto& depots = form.add<TupQuery>("qryDepots").sql("SELECT * FROM DEPOT WHERE 0 = 1");
    depots.openWithoutRows();
    depots.BatchUpdates = true;
    depots.HoldsPosts = true;
    const qint64 before = db().statementCount();
    depots.append({{"DEPOTID", 3}, {"RENT", 7}});
    depots.append({{"DEPOTID", 4}, {"NAME", "Dört"}});
    depots.First();
    change(depots, "RENT", 1.005);
    EXPECT_EQ(db().statementCount(), before);
    EXPECT_TRUE(depots["NAME"].IsNull()) << "A held row keeps its nulls.";
    EXPECT_EQ(depots["RENT"].AsFloat(), 1.005);

    depots.postHeldRows();
    EXPECT_FALSE(depots.HoldsPosts);
    EXPECT_EQ(depots.State(), dsBrowse);
    EXPECT_EQ(depots.RecNo(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM DEPOT"), 2) << "Nothing is written before the batch.";
    depots.UpdateBatch();
    EXPECT_EQ(stored("SELECT DEPOTID, NAME, RENT FROM DEPOT WHERE DEPOTID > 2 ORDER BY DEPOTID"),
              "3  1.01 4 Dört 0.00");
    const auto entry = [](const char* name, const char* text) { return QString(name).leftJustified(30) + "= " + text; };
    EXPECT_EQ(stored("SELECT ACTION, TRANS FROM LOGS ORDER BY RECEIPTID"),
              "Insert " + QStringList({"qryDepots", entry("DEPOTID", "3"), entry("RENT", "1,005")}).join('\r') + "\r" +
                  " Insert " + QStringList({"qryDepots", entry("DEPOTID", "4"), entry("NAME", "Dört")}).join('\r') +
                  "\r");
}

// A new record's writer leaves some columns to the table: those that are still null when it is posted take the
// table's default, or NULL, as an INSERT without them stores them; the other nulls are made empty or 0, and a value
// given stays, whether the record was posted at once or held until its steps were done.
TEST_F(Query, ColumnsLeftToTheTableTakeItsDefaultOrNullWhereTheyAreStillNull) {
    db().execute("CREATE TABLE RACK (RACKID INT NOT NULL, FLOORS INT DEFAULT 1, NAME NVARCHAR(5), WIDTH FLOAT, "
                 "DEPTH FLOAT DEFAULT 2, PRIMARY KEY (RACKID))");
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "posted at once");
        db().execute("DELETE FROM RACK");
        TupQuery racks("SELECT * FROM RACK WHERE 0 = 1");
        racks.openWithoutRows();
        racks.HoldsPosts = held;
        const auto left = std::make_shared<const std::vector<const Field*>>(
            std::vector<const Field*>{&racks["FLOORS"], &racks["NAME"], &racks["DEPTH"]});
        racks.Append();
        racks["RACKID"] = 1;
        racks.leaveToTable(left);
        racks["DEPTH"] = 0; // given after all
        racks.Post();
        racks.Append();
        racks["RACKID"] = 2; // nothing left to the table
        racks.Post();
        if (held)
            racks.postHeldRows();
        EXPECT_EQ(stored("SELECT RACKID, FLOORS, ISNULL(NAME, 'null'), WIDTH, DEPTH FROM RACK ORDER BY RACKID"),
                  "1 1 null 0 0 2 0  0 0");
    }
}

// A fraction is logged as `Value::toString` writes the number, with a decimal comma, also where the log writes its
// digits itself: amounts of every scale, the edges of that way, and doubles of every exponent.
TEST(ChangeLog, WritesAFractionAsTheNumberReadsAsText) {
    TupMemoryData rows{{{"A", ftFloat}}};
    rows.Append();
    rows["A"] = 7.5;
    Field& field = rows["A"];
    const auto logged = [&](double former) {
        const QString text = Value(former).toString().replace('.', ',');
        return text == "7,5" ? QString() : QString("A").leftJustified(40) + "='" + text + "'>'7,5'";
    };
    std::vector<double> numbers = {0.0,
                                   -0.0,
                                   0.1,
                                   -2.25,
                                   1.005,
                                   2.675,
                                   1180.4,
                                   1.0 / 3,
                                   1e-9,
                                   -1e-9,
                                   std::nextafter(1e-9, 0.0),
                                   std::nextafter(1e-9, 1.0),
                                   0x1p53,
                                   -0x1p53,
                                   std::nextafter(0x1p53, 0.0),
                                   0x1p57,
                                   1e17,
                                   1e18,
                                   1e-300,
                                   5e-324,
                                   std::numeric_limits<double>::max(),
                                   std::nan(""),
                                   INFINITY};
    std::mt19937_64 random(25);
    for (int i = 0; i < 20000; ++i) {
        const auto cents = static_cast<qint64>(random() % 2000000000000) - 1000000000000;
        numbers.push_back(static_cast<double>(cents) / 100);
        numbers.push_back(static_cast<double>(cents) / 1000000);
        const quint64 bits = random();
        if (const double any = std::bit_cast<double>(bits); std::isfinite(any))
            numbers.push_back(any);
    }
    for (const double number : numbers)
        ASSERT_EQ(changeEntry(field, number), logged(number)) << number;
}

TEST_F(Query, LogsTheRowsOfATransactionTogetherAsTheyWouldBeOneByOne) {
    db().execute(R"(CREATE TABLE LOGS (COMPANYID INT, RECEIPTID INT, ITEMNO INT, TAG INT, TRANSDATE DATETIME,
                    ID NVARCHAR(50), USERID INT, PC NVARCHAR(50), TABLENAME NVARCHAR(50), ACTION NVARCHAR(100),
                    TRANS NTEXT, IDY INT IDENTITY))");
    upUtils() = TupUtils{.VUserId = 8, .VCompanyId = 1};
    Component form;
    form.Tag = 305;
    auto& depots = form.add<TupQuery>("qryMaster").sql("SELECT * FROM DEPOT").open();
    auto& shelves = form.add<TupQuery>("qryShelves").sql("SELECT * FROM SHELF").open();
    shelves.BatchUpdates = true;
    // A depot with three shelves, and then an edit of the depot and of a shelf.
    const auto save = [&] {
        depots.append({{"DEPOTID", 3}, {"NAME", "Üç"}, {"RENT", 2.5}});
        for (int shelf = 1; shelf <= 3; ++shelf)
            shelves.append({{"DEPOTID", 3}, {"SHELFNO", shelf}, {"NAME", QString("Raf '%1").arg(shelf)}});
        shelves.UpdateBatch();
        change(depots, "RENT", 7);
        change(shelves, "NAME", "Son");
        shelves.UpdateBatch();
    };
    const auto logged = [] {
        return stored("SELECT COMPANYID, RECEIPTID, ITEMNO, TAG, ID, USERID, PC, TABLENAME, ACTION, "
                      "CAST(TRANS AS NVARCHAR(MAX)) FROM LOGS ORDER BY IDY");
    };
    const auto forget = [&] {
        db().execute("DELETE FROM SHELF WHERE DEPOTID = 3 DELETE FROM DEPOT WHERE DEPOTID = 3 DELETE FROM LOGS");
        depots.Requery();
        shelves.Requery();
    };

    const qint64 start = db().statementCount();
    save();
    const qint64 alone = db().statementCount() - start;
    const QString oneByOne = logged();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGS"), 6);
    forget();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    {
        sql::Transaction transaction(db());
        const qint64 begun = db().statementCount();
        save();
        EXPECT_LT(db().statementCount() - begun, alone);
        transaction.commit();
    }
    EXPECT_EQ(logged(), oneByOne);
    EXPECT_TRUE(db().scalar("SELECT MIN(TRANSDATE) FROM LOGS").toDateTime() >= before);

    // What a rolled back transaction logged is gone; what waits when it commits goes with the commit.
    forget();
    {
        sql::Transaction transaction(db());
        save();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGS"), 0);
    {
        sql::Transaction transaction(db());
        shelves.append({{"DEPOTID", 2}, {"SHELFNO", 9}, {"NAME", "Bekleyen"}});
        transaction.commit();
    }
    EXPECT_EQ(db().scalar("SELECT ACTION FROM LOGS"), "Insert");
}

} // namespace
} // namespace kavrel
