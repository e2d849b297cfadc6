#include "platform/data/data_source.h"
#include "platform/data/formats.h"
#include "platform/data/memory_data.h"
#include "platform/data/powers_of_ten.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <map>

namespace kavrel {
namespace {

class MemoryTable : public testing::Test {
protected:
    MemoryTable() {
        lines.append({{"NO", 1}, {"NAME", "Işık"}, {"TOTAL", 10.5}});
        lines.append({{"NO", 2}, {"NAME", "İnci"}, {"TOTAL", 20}});
        lines.append({{"NO", 3}, {"NAME", "Çam"}});
    }

    QString numbers() {
        QString all;
        lines.forEach([&] { all += lines["NO"].AsString(); });
        return all;
    }

    TupMemoryData lines{{{"NO", ftInteger}, {"NAME", ftWideString, 10}, {"TOTAL", ftBCD, 2}}};
};

TEST_F(MemoryTable, MovingPostsAChangedRecordAndDropsAnUntouchedOne) {
    lines.Append();
    lines["no"] = 4;
    lines.First();
    lines.Insert();
    lines.Last();
    EXPECT_EQ(numbers(), "1234");

    lines.Edit();
    lines["NO"] = 9;
    EXPECT_EQ(lines["NO"].OldValue(), 4);
    lines.Cancel();
    EXPECT_EQ(lines["NO"].AsInteger(), 4);
    EXPECT_THROW(lines["NO"] = 5, Error);
}

TEST_F(MemoryTable, FiresItsEventsInOrder) {
    QStringList fired;
    for (const char* name : {"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"})
        *static_cast<Event<DataSet&>*>(lines.eventNamed(name)) += [&fired, name] { fired << name; };
    lines["NO"].OnChange += [&](Field& field) { fired << (field.editedByUser() ? "typed" : "assigned"); };

    lines.Append();
    lines["NO"] = 4;
    lines["NO"].enter(4);
    lines.Post();
    EXPECT_EQ(fired.join(' '), "BeforeInsert OnNewRecord AfterInsert AfterScroll assigned typed BeforePost AfterPost");
}

TEST_F(MemoryTable, ARefusalKeepsWhatWasEntered) {
    const auto refusal = lines.BeforePost += [] { throw Abort(); };
    lines["TOTAL"].OnValidate += [](Field& total) {
        if (total.AsFloat() < 0)
            throw Error("negative");
    };
    lines.Edit();
    lines["TOTAL"] = 7;
    EXPECT_THROW(lines["TOTAL"] = -1, Error);
    EXPECT_THROW(lines.First(), Abort);
    EXPECT_TRUE(lines.editing());

    lines.BeforePost -= refusal;
    lines.First();
    EXPECT_EQ(lines.sum("TOTAL"), 37.5);
}

/// As after a rolled-back save: the posts are taken back in memory, and the record is edited again as it was typed.
TEST_F(MemoryTable, EditsAPostedRecordAgainWithoutReadingIt) {
    lines.moveTo(1);
    lines.Edit();
    lines["TOTAL"] = 25;
    const Bookmark changed = lines.GetBookmark();
    const Values typed = lines.snapshot(), original = lines.snapshotBeforeEdit();
    lines.Post();
    lines.First();
    EXPECT_TRUE(lines.editAgain(changed, false, original, typed));
    EXPECT_EQ(lines.State(), dsEdit);
    EXPECT_EQ(lines["NAME"].AsString(), "İnci");
    EXPECT_EQ(lines["TOTAL"].AsFloat(), 25);
    EXPECT_EQ(lines["TOTAL"].OldValue(), 20);
    EXPECT_FALSE(lines.editAgain(changed, false, original, typed)) << "It is being edited already.";
    lines.Cancel();
    EXPECT_EQ(lines.sum("TOTAL"), 30.5);

    lines.Append();
    lines["NO"] = 4;
    const Bookmark added = lines.GetBookmark();
    const Values entered = lines.snapshot();
    EXPECT_THAT(lines.snapshotBeforeEdit(), testing::IsEmpty());
    lines.Post();
    EXPECT_TRUE(lines.editAgain(added, true, {}, entered));
    EXPECT_EQ(lines.State(), dsInsert);
    EXPECT_EQ(lines["NO"].AsInteger(), 4);
    lines.Cancel();
    EXPECT_EQ(numbers(), "123");
    EXPECT_FALSE(lines.editAgain(added, true, {}, entered)) << "The record is gone.";
}

TEST_F(MemoryTable, LocatesFiltersAndSortsAsTurkish) {
    EXPECT_TRUE(lines.Locate("NAME", "IŞIK"));
    EXPECT_FALSE(lines.Locate("NAME", "INCI"));
    EXPECT_TRUE(lines.Locate("NO;NAME", {2, "in"}, loPartialKey));
    const Bookmark second = lines.GetBookmark();

    const std::pair<const char*, const char*> filters[] = {{"NO > 1 AND NOT (TOTAL IS NULL)", "2"},
                                                           {"NAME LIKE 'ı%' OR NO IN (3, 4)", "13"},
                                                           {"[TOTAL] <> 20", "13"},
                                                           {"", "123"}};
    for (const auto& [filter, expected] : filters) {
        lines.setFilter(filter);
        EXPECT_EQ(numbers(), expected) << filter;
    }
    EXPECT_THROW(lines.setFilter("NO = "), Error);

    lines.setSort("NAME DESC");
    EXPECT_EQ(numbers(), "213");
    EXPECT_TRUE(lines.GotoBookmark(second));
    lines.Delete();
    EXPECT_FALSE(lines.GotoBookmark(second));
    EXPECT_EQ(numbers(), "13");
}

TEST_F(MemoryTable, CalculatesFieldsAndOutlivesClosing) {
    TupMemoryData copy;
    Field& twice = copy.like(lines).calculated("TWICE", ftFloat);
    copy.OnCalcFields += [&] { twice = copy["TOTAL"].AsFloat() * 2; };
    copy.LoadFromDataSet(lines);
    EXPECT_EQ(copy.sum("TWICE"), 61);
    copy.Edit();
    copy["TOTAL"] = 1;
    EXPECT_EQ(twice.AsFloat(), 2);

    copy.Close();
    EXPECT_EQ(twice.AsFloat(), 0);
    EXPECT_EQ(copy["NAME"].Size, 10);
}

TEST_F(MemoryTable, ControlsHearOfOneFieldUnlessTheCalculationChangedOthers) {
    // Untyped, so that the calculation's values keep their kind.
    Field& band = lines.calculated("BAND", ftUnknown);
    lines.OnCalcFields += [&] {
        const double total = lines["TOTAL"].AsFloat();
        band = total >= 15 ? Value(2) : total == 13 ? Value(1.0) : Value(1);
        if (total == 20)
            lines["NAME"] = "Yirmi";
    };
    TupDataSource source(lines);
    QStringList heard;
    source.OnDataChange += [&](Field* field) { heard << (field ? field->FieldName() : "*"); };

    lines.First();
    lines.Edit();
    heard.clear();
    // A change of the calculated band comes with the field's: what shows the band takes it at any field's change.
    lines["TOTAL"] = 12; // the band is worked out for the first time
    lines["NAME"] = "Ilık";
    lines["TOTAL"] = 11; // the band stays 1
    lines["TOTAL"] = 13; // 1 as a fraction
    lines["TOTAL"] = 16; // the band becomes 2
    lines["TOTAL"] = 16;
    lines["TOTAL"] = 20; // the calculation changes the name as well
    EXPECT_EQ(heard.join(' '), "TOTAL NAME TOTAL TOTAL TOTAL TOTAL *");
    EXPECT_EQ(band.AsInteger(), 2);
    EXPECT_EQ(lines["NAME"].AsString(), "Yirmi");
}

TEST_F(MemoryTable, TakesStoredValuesWithoutAnEditAndTellsOfThoseThatChanged) {
    Field& band = lines.calculated("BAND", ftUnknown);
    lines.OnCalcFields += [&] { band = lines["TOTAL"].AsFloat() >= 15 ? Value(2) : Value(1); };
    TupDataSource source(lines);
    QStringList heard;
    source.OnDataChange += [&](Field* field) { heard << (field ? field->FieldName() : "*"); };
    lines.First();
    heard.clear();
    const quint64 revision = lines.revision();

    lines.takeStored({{&lines["NAME"], lines["NAME"].value()}, {&lines["TOTAL"], lines["TOTAL"].value()}});
    EXPECT_TRUE(heard.isEmpty()) << "nothing differs";
    EXPECT_EQ(lines.revision(), revision);

    lines.takeStored({{&lines["NAME"], "Ilık"}, {&lines["NO"], lines["NO"].value()}, {&lines["TOTAL"], 12.0}});
    EXPECT_EQ(heard.join(' '), "*") << "the band is worked out for the first time";
    heard.clear();
    lines.takeStored({{&lines["NAME"], "Işık"}, {&lines["TOTAL"], 11.0}});
    EXPECT_EQ(heard.join(' '), "NAME TOTAL") << "the band stays 1";
    heard.clear();
    lines.takeStored({{&lines["TOTAL"], 16.0}});
    EXPECT_EQ(heard.join(' '), "*") << "the band becomes 2";
    EXPECT_EQ(band.AsInteger(), 2);
    EXPECT_EQ(lines.State(), dsBrowse);
    EXPECT_FALSE(lines.Modified());
    EXPECT_EQ(numbers(), "123");
    lines.First();
    EXPECT_EQ(lines["TOTAL"].AsFloat(), 16) << "kept in the record, not only shown";

    lines.Edit();
    EXPECT_THROW(lines.takeStored({{&lines["NAME"], "Çam"}}), Error);
}

// Tables made anew with the same fields, as code that runs again makes them, share what finds a field by name: each
// still finds its own, also by a text that the other was asked for, and one's change of its fields is its own.
TEST_F(MemoryTable, TablesOfTheSameFieldNamesShareTheirIndexAndEachFindsItsOwnFields) {
    TupMemoryData first, second;
    first.like(lines).Open();
    second.like(lines).Open();
    EXPECT_EQ(first.namesStamp(), lines.namesStamp());
    EXPECT_EQ(second.namesStamp(), lines.namesStamp());
    EXPECT_NE(first.fieldsStamp(), second.fieldsStamp());
    const QString name = "Name";
    for (DataSet* each : {&first, &second, &lines, &first}) {
        EXPECT_EQ(each->FindField(name), each->Fields()[1]);
        EXPECT_EQ(each->FindField(u"TOTAL"), each->Fields()[2]);
        EXPECT_EQ(each->FindField("NOTE"), nullptr);
    }
    EXPECT_EQ(first.Fields()[1]->FieldName().constData(), second.Fields()[1]->FieldName().constData())
        << "one text of the name for both, so that a name read from one's field is found in the other as the last was";

    Field& note = first.declare("NOTE", ftString);
    EXPECT_NE(first.namesStamp(), second.namesStamp());
    EXPECT_EQ(first.FindField("NOTE"), &note);
    EXPECT_EQ(second.FindField("NOTE"), nullptr);
    first.renameField(first[name], "TITLE");
    EXPECT_EQ(first.FindField(name), nullptr);
    EXPECT_EQ(second.FindField(name), second.Fields()[1]);
    second.removeField(second["NO"]);
    EXPECT_EQ(second.FindField(name), second.Fields()[0]);
    EXPECT_EQ(lines.FindField(name), lines.Fields()[1]);
    EXPECT_EQ(lines.FindField("NO"), lines.Fields()[0]);

    // The same names in another order are another list; a name asked for before its field came is found once it has.
    TupMemoryData reordered{{{"NAME", ftWideString, 10}, {"NO", ftInteger}, {"TOTAL", ftBCD, 2}}};
    EXPECT_NE(reordered.namesStamp(), lines.namesStamp());
    EXPECT_EQ(reordered.FindField("NO"), reordered.Fields()[1]);
    TupMemoryData growing;
    growing.declare("NO", ftInteger);
    EXPECT_EQ(growing.FindField("LATER"), nullptr);
    const Field& later = growing.declare("LATER", ftInteger);
    EXPECT_EQ(growing.FindField("LATER"), &later);
}

// What is kept for a table's fields is kept for as long as the stamp stays: it changes with each change of a field's
// name, type, size or kind, and an opening with the same fields keeps it.
TEST_F(MemoryTable, TheFieldsStampChangesWithWhatTheFieldsAreAndStaysOverOpenings) {
    TupMemoryData names{{{"NO", ftInteger}, {"LABEL", ftWideString}}};
    TupMemoryData alike;
    alike.like(lines);
    const std::tuple<const char*, std::function<void()>, bool> changes[] = {
        {"opened again", [&] { lines.CloseOpen(); }, false},
        {"given the fields of a table like it", [&] { lines.copyFieldsFrom(alike); }, false},
        {"a field declared as it is", [&] { lines.declare("NAME", ftWideString, 10); }, false},
        {"a field declared", [&] { lines.declare("LABEL", ftWideString); }, true},
        {"a field resized", [&] { lines.declare("NAME", ftWideString, 20); }, true},
        {"a field retyped", [&] { lines.declare("TOTAL", ftFloat); }, true},
        {"a field made calculated", [&] { lines.calculated("LABEL", ftWideString); }, true},
        {"a field made to look up, at the next opening",
         [&] {
             Field& label = lines["LABEL"];
             label.FieldKind = fkLookup;
             label.LookupDataSet = &names;
             label.KeyFields = label.LookupKeyFields = "NO";
             label.LookupResultField = "LABEL";
             lines.CloseOpen();
         },
         true},
        {"a field renamed", [&] { lines.renameField(lines["LABEL"], "CAPTION"); }, true},
        {"a field removed", [&] { lines.removeField(lines["CAPTION"]); }, true},
        {"all fields cleared", [&] { lines.clearFields(); }, true},
    };
    for (const auto& [change, make, renews] : changes) {
        const quint64 before = lines.fieldsStamp();
        make();
        EXPECT_EQ(lines.fieldsStamp() != before, renews) << change;
    }
}

TEST_F(MemoryTable, TakesARowOfATableLikeItAsItStandsAndKeepsItsAutoIncrement) {
    TupMemoryData names{{{"NO", ftInteger}, {"LABEL", ftWideString}}};
    names.append({{"NO", 7}, {"LABEL", "yedi"}});
    TupMemoryData entered;
    entered.like(lines).Open();
    entered["TOTAL"].Size = 6;
    entered.append({{"NO", 7}, {"NAME", "Öz"}, {"TOTAL", 1.234567}});
    entered.append({{"NO", 8}});
    Field& label = entered.declare("LABEL", ftWideString);
    label.FieldKind = fkLookup;
    label.LookupDataSet = &names;
    label.KeyFields = label.LookupKeyFields = "NO";
    label.LookupResultField = "LABEL";
    const Field& shown = lines.declare("LABEL", ftWideString);
    lines["NO"].AutoIncrement = true;
    TupDataSource source(lines);
    int heard = 0;
    source.OnDataChange += [&] { ++heard; };

    lines.First();
    EXPECT_THROW(lines.takeRowOf(entered, 0), Error) << "no record is being edited";
    lines.Edit();
    heard = 0;
    lines.takeRowOf(entered, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(lines.Modified());
    EXPECT_EQ(lines["NO"].AsInteger(), 1) << "an auto-increment field keeps its own";
    EXPECT_EQ(lines["NAME"].AsString(), "Öz");
    EXPECT_DOUBLE_EQ(lines["TOTAL"].AsFloat(), 1.234567) << "as it stands: no rounding to the field's decimals";
    EXPECT_EQ(shown.AsString(), "yedi") << "a looked-up value as the row shows it";
    for (const int row : {1, 5}) {
        lines.takeRowOf(entered, row);
        EXPECT_TRUE(lines["NAME"].IsNull() && lines["TOTAL"].IsNull() && shown.IsNull()) << row;
    }
}

TEST_F(MemoryTable, GivesTheValuesOfTheRowsThatShowByTheirSlotsToBePutBackLater) {
    lines.setFilter("NO > 1");
    const std::vector<Values> shown = lines.rowValues();
    EXPECT_EQ(shown, (std::vector<Values>{{2, "İnci", 20.0}, {3, "Çam", Null}}));
    lines.Edit();
    lines["NAME"] = "Gül";
    lines.Post();
    lines.LoadRows(shown);
    EXPECT_EQ(numbers(), "23");
    EXPECT_EQ(lines["NAME"].AsString(), "İnci");

    // Once a field is gone the others keep their slots, and the slot of the one gone stays empty.
    lines.setFilter("");
    lines.removeField(lines["NAME"]);
    const std::vector<Values> kept = lines.rowValues();
    EXPECT_EQ(kept, (std::vector<Values>{{2, Null, 20.0}, {3, Null, Null}}));
    lines.Edit();
    lines["TOTAL"] = 5;
    lines.Post();
    lines.LoadRows(kept);
    EXPECT_EQ(lines["TOTAL"].AsFloat(), 20);
}

/// What the handlers of a record saw while code filled it, and how often its calculated field was worked out.
struct Filling {
    QStringList seen;
    int calculations = 0;
    QString stored;
    QStringList heard; ///< by the bound controls, which are disabled while the rows are filled
    quint64 revision = 0;
};

Filling fill(bool deferred, bool cancels) {
    TupMemoryData rows{{{"A", ftFloat}, {"B", ftFloat}, {"C", ftFloat}, {"D", ftFloat}}};
    Field& sum = rows.calculated("SUM", ftFloat);
    Filling filling;
    rows.OnCalcFields += [&] {
        ++filling.calculations;
        sum = rows["A"].AsFloat() + rows["B"].AsFloat() + rows["C"].AsFloat() + rows["D"].AsFloat();
    };
    const auto see = [&](const char* by) { filling.seen << QString("%1:%2").arg(by).arg(sum.AsFloat()); };
    rows["C"].OnValidate += [&] { see("validating C"); };
    rows["C"].OnChange += [&] { see("C changed"); };
    rows.BeforePost += [&] { see("posting"); };
    rows.BeforeCancel += [&] { see("cancelling"); };
    TupDataSource source(rows);
    bool listening = true;
    source.OnDataChange += [&](Field* field) {
        if (listening)
            filling.heard << (field ? field->FieldName() : "*");
    };
    std::optional<Quiet> quiet(std::in_place, rows);
    for (int record = 1; record <= 2; ++record) {
        rows.Append();
        {
            const std::optional<DeferredCalculation> once =
                deferred ? std::optional<DeferredCalculation>(rows) : std::nullopt;
            rows["A"] = record;
            rows["B"] = 10 * record;
            rows["C"] = 100 * record;
            rows["D"] = 1000 * record;
            if (record == 2 && cancels)
                rows.Cancel();
        }
        see("filled");
        if (rows.editing())
            rows.Post();
    }
    filling.revision = rows.revision();
    quiet.reset();
    listening = false;
    rows.forEach([&] { filling.stored += rows["SUM"].AsString() + " "; });
    return filling;
}

TEST(DeferredCalculation, HandlersSeeWhatTheyWouldHaveSeenAndTheRecordsEndTheSame) {
    for (const bool cancels : {false, true}) {
        const Filling atOnce = fill(false, cancels), deferred = fill(true, cancels);
        EXPECT_EQ(deferred.seen, atOnce.seen) << cancels;
        EXPECT_EQ(deferred.stored, atOnce.stored) << cancels;
        EXPECT_EQ(std::tuple(deferred.heard, deferred.revision), std::tuple(atOnce.heard, atOnce.revision)) << cancels;
        EXPECT_EQ(deferred.heard, QStringList{"*"}) << cancels;
        EXPECT_LT(deferred.calculations, atOnce.calculations) << cancels;
    }
    EXPECT_EQ(fill(false, false).seen.join(' '),
              "validating C:11 C changed:111 filled:1111 posting:1111 validating C:22 C changed:222 filled:2222 "
              "posting:2222");
}

TEST_F(MemoryTable, FindsFieldsByNameAsTheyComeAndGo) {
    const Field* name = &lines["NAME"];
    for (QAnyStringView spelling : {QAnyStringView("NAME"), QAnyStringView("name"), QAnyStringView(u"Name"),
                                    QAnyStringView(QLatin1StringView("nAmE"))})
        EXPECT_EQ(lines.FindField(spelling), name) << spelling.toString().toStdString();

    const quint64 stamp = lines.fieldsStamp();
    Field& amount = lines.declare("MİKTAR", ftFloat);
    EXPECT_NE(lines.fieldsStamp(), stamp);
    EXPECT_EQ(lines.FindField("MİKTAR"), &amount);
    EXPECT_EQ(lines.FindField(u"MİKTAR"), &amount);
    EXPECT_EQ(lines.FindField("MIKTAR"), nullptr);

    lines.renameField(amount, "QUANTITY");
    EXPECT_EQ(lines.FindField("MİKTAR"), nullptr);
    EXPECT_EQ(lines.FindField("quantity"), &amount);
    lines.removeField(amount);
    EXPECT_EQ(lines.FindField("QUANTITY"), nullptr);
    EXPECT_EQ(lines.FindField("NAME"), name);

    TupMemoryData other{{{"NAME", ftWideString}}};
    EXPECT_NE(other.fieldsStamp(), lines.fieldsStamp());

    // Long names, and letters outside ASCII, at every place of the eight that are hashed together.
    for (const QString& own : {QString("UPDATEPURCHASEPRICE"), QString("İSKONTOTUTARI_2"), QString("ÇARPANI.ŞUBE.ÖĞE"),
                               QString("AĞIRLIKÇARPANIBİRİM3")}) {
        Field& field = other.declare(own, ftFloat);
        QString lower = own;
        std::ranges::transform(lower, lower.begin(),
                               [](QChar unit) { return unit.unicode() < 0x80 ? unit.toLower() : unit; });
        const QByteArray utf8 = own.toUtf8(), lowerUtf8 = lower.toUtf8();
        for (QAnyStringView spelling :
             {QAnyStringView(own), QAnyStringView(utf8), QAnyStringView(lower), QAnyStringView(lowerUtf8)})
            EXPECT_EQ(other.FindField(spelling), &field) << own.toStdString();
        if (own.contains(u'İ'))
            EXPECT_EQ(other.FindField(QString(own).replace(u'İ', u'I')), nullptr) << own.toStdString();
    }

    // Names of every length up to two words and a part, each found in every encoding and case and told apart from
    // the name that differs from it in its last character alone.
    TupMemoryData sized;
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    for (int length = 1; length <= 20; ++length) {
        for (const QString& own : {letters.left(length), letters.left(length - 1) + u'Ş'}) {
            Field& field = sized.declare(own, ftFloat);
            QString other = own;
            other.back() = u'#';
            const QString lower = own.toLower();
            const QByteArray utf8 = own.toUtf8(), lowerUtf8 = lower.toUtf8(), latin1 = own.toLatin1();
            for (QAnyStringView spelling :
                 {QAnyStringView(own), QAnyStringView(utf8), QAnyStringView(lower), QAnyStringView(lowerUtf8)})
                EXPECT_EQ(sized.FindField(spelling), &field) << own.toStdString();
            if (!own.endsWith(u'Ş'))
                EXPECT_EQ(sized.FindField(QLatin1StringView(latin1)), &field) << own.toStdString();
            EXPECT_EQ(sized.FindField(other), nullptr) << own.toStdString();
            EXPECT_EQ(sized.FindField(other.toUtf8()), nullptr) << own.toStdString();
        }
    }
}

// A name is found again fast where it lay before; what decides is what it spells now.
TEST_F(MemoryTable, ANameInThePlaceOfAnEarlierOneFindsTheFieldThatItSpellsNow) {
    Field& code = lines.declare("CODE", ftWideString);
    const Field* name = &lines["NAME"];
    char bytes[] = "NAME";
    QString wide = "NAME";
    const QChar* wideData = wide.constData();
    for (int round = 0; round < 2; ++round) {
        std::memcpy(bytes, "NAME", 4);
        wide.replace(0, 4, "NAME");
        EXPECT_EQ(lines.FindField(bytes), name);
        EXPECT_EQ(lines.FindField(wide), name);
        std::memcpy(bytes, "CODE", 4);
        wide.replace(0, 4, "CODE");
        EXPECT_EQ(lines.FindField(bytes), &code);
        EXPECT_EQ(lines.FindField(wide), &code);
        std::memcpy(bytes, "code", 4);
        wide.replace(0, 4, "code");
        EXPECT_EQ(lines.FindField(bytes), &code);
        EXPECT_EQ(lines.FindField(wide), &code);
        std::memcpy(bytes, "TEXT", 4);
        wide.replace(0, 4, "TEXT");
        EXPECT_EQ(lines.FindField(bytes), nullptr);
        EXPECT_EQ(lines.FindField(wide), nullptr);
    }
    EXPECT_EQ(wide.constData(), wideData);

    std::memcpy(bytes, "CODE", 4);
    lines.removeField(code);
    EXPECT_EQ(lines.FindField(bytes), nullptr);
    Field& again = lines.declare("CODE", ftInteger);
    EXPECT_EQ(lines.FindField(bytes), &again);
    lines.renameField(again, "KIND");
    EXPECT_EQ(lines.FindField(bytes), nullptr);
}

TEST_F(MemoryTable, AKeptFieldIsFoundAgainWhenTheFieldsChange) {
    KeptField total(lines, "TOTAL");
    EXPECT_EQ(&*total, &lines["TOTAL"]);
    lines.renameField(lines["TOTAL"], "SUM");
    EXPECT_THROW(*total, Error);
    Field& again = lines.declare("TOTAL", ftFloat);
    EXPECT_EQ(total->DataType, ftFloat);
    lines.removeField(again);
    lines.removeField(lines["SUM"]);
    EXPECT_THROW(*total, Error);
    lines.clearFields();
    lines.declare("TOTAL", ftInteger);
    EXPECT_EQ(&*total, &lines["TOTAL"]);
    EXPECT_EQ(total->DataType, ftInteger);
}

TEST_F(MemoryTable, DisabledControlsHearOnceAtTheEnd) {
    TupDataSource source(lines);
    int heard = 0;
    source.OnDataChange += [&] { ++heard; };
    {
        const Quiet outer(lines);
        numbers();
        EXPECT_EQ(heard, 0);
    }
    EXPECT_EQ(heard, 1);
}

/// What was missed while the controls were disabled comes as rows that may differ, or as a new layout when the
/// dataset was opened or closed or its fields changed meanwhile, and moves alone as a move, which leaves the rows and
/// their revision as they were; the data source's handlers run as for any change.
TEST_F(MemoryTable, DisabledControlsHearOfRowsOrOfALayoutAtTheEnd) {
    struct Recorder final : DataObserver {
        QList<Change> heard;
        void dataChanged(Change change, Field*) override { heard << change; }
    };
    using Change = DataObserver::Change;
    const struct {
        const char* what;
        std::function<void(DataSet&)> change;
        QList<Change> heard;
        int stateChanges;
    } cases[] = {
        {"nothing", [](DataSet&) {}, {}, 0},
        {"moves", [](DataSet& data) { data.Last(); }, {Change::Position}, 0},
        {"a move and a posted change",
         [](DataSet& data) {
             data.Last();
             data.Edit();
             data["NAME"] = "Ilgın";
             data.Post();
         },
         {Change::Rows},
         0},
        {"a posted change",
         [](DataSet& data) {
             data.Edit();
             data["NAME"] = "Ilgın";
             data.Post();
         },
         {Change::Rows},
         0},
        {"an edit left open", [](DataSet& data) { data.Edit(); }, {Change::Rows}, 1},
        {"a deletion and a move",
         [](DataSet& data) {
             data.Delete();
             data.First();
         },
         {Change::Rows},
         0},
        {"closing and opening",
         [](DataSet& data) {
             data.Close();
             data.Open();
         },
         {Change::Layout},
         0},
        {"a field declared", [](DataSet& data) { data.declare("CODE", ftString, 5); }, {Change::Layout}, 0},
    };
    for (const auto& each : cases) {
        TupMemoryData data({{"NO", ftInteger}, {"NAME", ftWideString, 10}});
        data.append({{"NO", 1}, {"NAME", "Işık"}});
        data.append({{"NO", 2}, {"NAME", "İnci"}});
        data.First();
        TupDataSource source(data);
        Recorder recorder;
        data.addObserver(recorder);
        int dataChanges = 0, stateChanges = 0;
        source.OnDataChange += [&] { ++dataChanges; };
        source.OnStateChange += [&] { ++stateChanges; };
        const quint64 revision = data.revision();
        {
            const Quiet quiet(data);
            each.change(data);
            EXPECT_TRUE(recorder.heard.isEmpty()) << each.what;
        }
        EXPECT_EQ(recorder.heard, each.heard) << each.what;
        EXPECT_EQ(data.revision() == revision, each.heard.value(0, Change::Position) == Change::Position) << each.what;
        EXPECT_EQ(dataChanges, each.heard.size()) << each.what;
        EXPECT_EQ(stateChanges, each.stateChanges) << each.what;
        // The next change is told at once, and the next quiet scope starts afresh.
        data.Cancel();
        recorder.heard.clear();
        data.First();
        { const Quiet quiet(data); }
        EXPECT_EQ(recorder.heard, QList<Change>{Change::Position}) << each.what;
        data.removeObserver(recorder);
    }
}

/// A data source's held controls hear once at the end what they missed, while its handlers run at each change as
/// before; a layout missed is told as one, and the outer of two holds frees them.
TEST_F(MemoryTable, HeldControlsHearOnceWhileTheHandlersRunAtOnce) {
    struct Recorder final : DataObserver {
        QList<Change> heard;
        void dataChanged(Change change, Field*) override { heard << change; }
    };
    using Change = DataObserver::Change;
    TupDataSource source(lines);
    Recorder controls;
    source.addObserver(controls);
    QStringList handled;
    source.OnStateChange += [&] { handled << (lines.editing() ? "editing" : "browsing"); };
    source.OnDataChange += [&](Field* field) { handled << (field ? field->FieldName() : "*"); };

    source.holdControls();
    lines.First();
    lines.Edit();
    lines["NAME"] = "Ilgın";
    source.holdControls();
    lines.Post();
    source.releaseControls();
    EXPECT_TRUE(controls.heard.isEmpty());
    EXPECT_EQ(handled.join(' '), "* editing NAME browsing *");
    source.releaseControls();
    EXPECT_EQ(controls.heard, QList<Change>{Change::Rows});
    EXPECT_EQ(lines["NAME"].AsString(), "Ilgın");

    controls.heard.clear();
    source.holdControls();
    source.releaseControls();
    EXPECT_TRUE(controls.heard.isEmpty()) << "nothing missed, nothing told";
    source.holdControls();
    lines.Last();
    lines.First();
    source.releaseControls();
    EXPECT_EQ(controls.heard, QList<Change>{Change::Position}) << "moves alone, told as a move";
    controls.heard.clear();
    source.holdControls();
    lines.Close();
    lines.Open();
    source.releaseControls();
    EXPECT_EQ(controls.heard, QList<Change>{Change::Layout});
    lines.Last();
    EXPECT_EQ(controls.heard.size(), 2) << "free again, the controls hear of each change";
    source.removeObserver(controls);
}

/// Controls held until the program waits for the user hear once of what they missed, at the end of the work, at its
/// wait, or not until the work's own hold that took over ends; a hold freed whole ends it too, and ends no later one.
TEST_F(MemoryTable, ControlsHeldUntilAskedHearOnceAtTheEndOrAtTheWait) {
    struct Recorder final : DataObserver {
        int heard = 0;
        void dataChanged(Change, Field*) override { ++heard; }
    };
    TupDataSource source(lines);
    Recorder controls;
    source.addObserver(controls);
    const auto change = [&](const char* name) {
        lines.Edit();
        lines["NAME"] = name;
        lines.Post();
    };

    source.holdUntilAsked();
    change("Ada");
    EXPECT_EQ(controls.heard, 0);
    TupDataSource::showHeldUntilAsked();
    EXPECT_EQ(controls.heard, 1) << "told before the wait";
    source.releaseHeldUntilAsked();
    change("Can");
    EXPECT_GT(controls.heard, 1) << "free once told";

    controls.heard = 0;
    source.holdUntilAsked();
    change("Efe");
    source.holdControls();
    source.releaseHeldUntilAsked(); // taken over
    TupDataSource::showHeldUntilAsked();
    change("Ece");
    EXPECT_EQ(controls.heard, 0) << "the hold that took over stands through the wait";
    source.releaseControls();
    EXPECT_EQ(controls.heard, 1);

    controls.heard = 0;
    source.holdUntilAsked();
    source.freeControls();
    source.holdControls();
    change("Naz");
    TupDataSource::showHeldUntilAsked();
    source.releaseHeldUntilAsked();
    EXPECT_EQ(controls.heard, 0) << "a later hold is not ended by the one freed before it";
    source.releaseControls();
    EXPECT_EQ(controls.heard, 1);

    {
        TupDataSource gone(lines);
        gone.holdUntilAsked();
    }
    TupDataSource::showHeldUntilAsked(); // of none that is gone
    source.removeObserver(controls);
}

/// An observer told of a change may add observers, which hear of the next one, and remove others, which hear of it no
/// more: with a few observers and with more than a data source mostly has.
TEST_F(MemoryTable, ObserversComeAndGoWhileTheyAreTold) {
    struct Counter final : DataObserver {
        int heard = 0;
        std::function<void()> onChange;
        void dataChanged(Change, Field*) override {
            ++heard;
            if (onChange)
                std::exchange(onChange, {})();
        }
    };
    for (const int count : {3, 50}) {
        TupMemoryData data({{"NO", ftInteger}});
        std::vector<Counter> counters(count);
        Counter added;
        for (Counter& counter : counters)
            data.addObserver(counter);
        counters[1].onChange = [&] {
            data.removeObserver(counters[0]);
            data.removeObserver(counters[2]);
            data.addObserver(added);
        };
        data.append({{"NO", 1}});
        const int changes = counters[1].heard;
        EXPECT_GT(changes, 1) << count;
        EXPECT_EQ(counters[0].heard, 1) << count;
        EXPECT_EQ(counters[2].heard, 0) << count;
        EXPECT_EQ(added.heard, changes - 1) << count;
        for (int each = 3; each < count; ++each)
            EXPECT_EQ(counters[each].heard, changes) << count << " " << each;
        for (Counter& counter : counters)
            data.removeObserver(counter);
        data.removeObserver(added);
    }
}

template <class Data>
concept ReadsRowsOf = requires(Data&& data) { std::forward<Data>(data).rows(); };
// The rows of a temporary would be gone before the loop's first row.
static_assert(ReadsRowsOf<TupMemoryData&> && ReadsRowsOf<const TupMemoryData&> && !ReadsRowsOf<TupMemoryData>);

/// Reading every row, as a total does in the middle of an edit, leaves the edit, the cursor and the listeners alone.
TEST_F(MemoryTable, ReadingTheRowsMovesNothingPostsNothingAndFiresNothing) {
    struct Counter final : DataObserver {
        int heard = 0, flushed = 0;
        void dataChanged(Change, Field*) override { ++heard; }
        void flushEdit() override { ++flushed; }
    } observer;
    lines.moveTo(1);
    lines.Edit();
    lines["TOTAL"] = 25;
    lines.addObserver(observer);
    QStringList fired;
    for (const char* name : {"BeforeScroll", "AfterScroll", "BeforePost", "AfterPost", "BeforeCancel", "OnCalcFields"})
        *static_cast<Event<DataSet&>*>(lines.eventNamed(name)) += [&fired, name] { fired << name; };
    const quint64 revision = lines.revision();

    QStringList read;
    double total = 0;
    for (DataRow line : lines.rows()) {
        read << line["NAME"].AsString() + "=" + line["TOTAL"].AsString();
        total += line[lines["TOTAL"]].AsFloat();
    }
    EXPECT_EQ(read.join(' '), "Işık=10.5 İnci=25 Çam=");
    EXPECT_EQ(total, 35.5);
    EXPECT_EQ(lines.rows().size(), 3);
    EXPECT_EQ(lines.State(), dsEdit);
    EXPECT_TRUE(lines.Modified());
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_EQ(lines.revision(), revision);
    EXPECT_EQ(fired, QStringList());
    EXPECT_EQ(observer.heard + observer.flushed, 0);

    lines.Cancel();
    EXPECT_EQ(lines.sum("TOTAL"), 30.5); // the edit was never posted
    lines.removeObserver(observer);
}

TEST_F(MemoryTable, SurvivesARowsetFile) {
    lines.declare("Son Tarih", ftDateTime);
    lines.declare("PRICE", ftBCD, 5);
    lines.declare("RATE", ftBCD, 8);
    lines.Edit();
    lines["Son Tarih"] = QDateTime({2026, 12, 31}, {23, 59});
    lines["NAME"] = "<a&'b\n>";
    lines["PRICE"] = 1.23456;
    lines["RATE"] = 36.12345678;
    lines.Post();

    TupMemoryData loaded;
    loadRowset(loaded, saveRowset(lines));
    loaded.Last();
    EXPECT_EQ(loaded.snapshot(), lines.snapshot());
    EXPECT_EQ(loaded["RATE"].Size, 8);
    EXPECT_THROW(loadRowset(loaded, "<xml><row"), Error);
    EXPECT_EQ(loaded.RecordCount(), 3);
}

TEST_F(MemoryTable, RefusesNonsenseInTheUsersWords) {
    EXPECT_EQ(lines["TOTAL"].parse("1.234,5"), 1234.5);
    EXPECT_EQ(lines["TOTAL"].textOf(1234.5), "1.234,50");
    EXPECT_THROW(lines["NO"].parse("1,5"), Error);
    EXPECT_THROW(lines["NO"].parse("99999999999"), Error);
    EXPECT_THROW(lines["NAME"].parse("on bir harf"), Error);
    // Lengths are in characters: an emoji is one, though it takes two UTF-16 units.
    EXPECT_EQ(lines["NAME"].parse(QString("😀").repeated(10)), QString("😀").repeated(10));
    EXPECT_THROW(lines["NAME"].parse(QString("😀").repeated(11)), Error);
    EXPECT_THROW(lines["NAME"].parse(QString("a") + QChar(0xD83D)), Error);
}

TEST(Formats, WriteNumbersAndDates) {
    const std::tuple<double, const char*, const char*> cases[] = {
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {1.005, "0.00", "1,01"},
        {-0.001, "0.00", "0,00"},
        {-2.5, "0.###", "-2,5"},
        {-3, "0;(0);-", "(3)"},
        {0, "0;(0);-", "-"},
        {18, "%0", "%18"},
        {0.1 + 0.2, "", "0,3"},
        {1234.5, "'$'#,##0.00;-'$'#,##0.00;'sıfır'", "$1.234,50"},
        {-1234.5, "'$'#,##0.00;-'$'#,##0.00;'sıfır'", "-$1.234,50"},
        {0, "'$'#,##0.00;-'$'#,##0.00;'sıfır'", "sıfır"},
        {0, "a;b;c;d", "c"},
        {42, "000000", "000042"},
        {42, "0,000", "0.042"},
        {7, "#,##0.00 TL", "7,00 TL"},
        {1e20, "#,##0", "100.000.000.000.000.000.000"},
        // What shows as zero is zero, without a sign and in the zero's own section.
        {-0.001, "#,##0.00;-#,##0.00; ", " "},
        {0.3 - 0.1 - 0.2, "#,##0.00;(#,##0.00);'sıfır'", "sıfır"},
        {0.004, "0.00;(0.00);-", "-"},
        {-0.004, "0.00;(0.00)", "0,00"},
        {-0.4, "0;(0)", "0"},
        {-0.005, "0.00;(0.00);-", "(0,01)"},
        {0.5, "'a';'b';'c'", "a"},
    };
    for (const auto& [number, pattern, expected] : cases)
        EXPECT_EQ(formatNumber(number, QString::fromUtf8(pattern)), expected) << number << ' ' << pattern;
    EXPECT_EQ(formatDate(QDateTime({2026, 2, 3}, {4, 5}), "dd mmmm yyyy hh:mm"), "03 Şubat 2026 04:05");
}

TEST(Formats, RoundHalfAwayFromZeroByTheShortestDecimalForm) {
    const std::tuple<double, int, double> cases[] = {
        {1.005, 2, 1.01}, {-1.005, 2, -1.01},          {2.5, 0, 3},
        {-2.5, 0, -3},    {0.49999999999999994, 0, 1}, {-0.3, 0, 0},
        {-0.7, 0, -1},    {1.23449, 4, 1.2345},        {999999999999999.9, 0, 1e15},
        {1e15, 2, 1e15},  {123.456, 2, 123.46},
    };
    for (const auto& [number, decimals, expected] : cases) {
        EXPECT_EQ(roundDecimal(number, decimals), expected) << number << ' ' << decimals;
        EXPECT_FALSE(std::signbit(roundDecimal(number, decimals)) && expected == 0) << "no negative zero";
    }
    // Amounts of every size and sign round as the library's rounding of the same scaled number does.
    for (int each = -4000; each <= 4000; ++each) {
        for (const double number : {each * 0.0125, each * 1234.56789, each * 1e-7 + 0.5, each * 2.5e9}) {
            for (const int decimals : {0, 2, 4, 6}) {
                double scaled = number * powerOfTen(decimals);
                if (std::abs(scaled) >= 1e15)
                    continue;
                if (std::abs(std::abs(scaled - std::trunc(scaled)) - 0.5) < 0.25)
                    scaled = QString::number(scaled, 'e', 14).toDouble();
                ASSERT_EQ(roundDecimal(number, decimals), std::round(scaled) / powerOfTen(decimals) + 0.0)
                    << number << ' ' << decimals;
            }
        }
    }
}

TEST(Formats, TextsKeptForNumbersAreThoseOfTheirOwnNumberAndPattern) {
    // More numbers and patterns than texts are kept, asked for in one order and then in the other, so that texts
    // are found, replaced and written again. A pattern led by an empty quote writes what the pattern alone writes but
    // is another pattern, so a text found for another number or pattern shows as a difference between the two.
    const QString patterns[] = {"#,##0.00", "#,##0.00###", "#,##0.######", "0.00;(0.00);-", "0.00;(0.00);+", "%0"};
    std::vector<double> numbers{0.0, -0.0, 0.004, -0.004, 1.005, 1e20, -1234.5};
    for (int each = 0; each < 60; ++each)
        numbers.push_back((each - 30) * 37.125);
    std::map<std::pair<QString, quint64>, QString> first;
    for (const QString& pattern : patterns) {
        for (const double number : numbers) {
            const QString text = formatNumber(number, pattern);
            EXPECT_EQ(formatNumber(number, "''" + pattern), text) << number << ' ' << pattern;
            first[{pattern, std::bit_cast<quint64>(number)}] = text;
        }
    }
    EXPECT_EQ(formatNumber(-0.004, "0.00;(0.00);-"), "-");
    EXPECT_EQ(formatNumber(-0.004, "0.00;(0.00);+"), "+");
    EXPECT_EQ(formatNumber(-0.0), "0");
    EXPECT_EQ(formatNumber(-1234.5, ""), "-1234,5");
    for (auto pattern = std::rbegin(patterns); pattern != std::rend(patterns); ++pattern) {
        for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
            const QString& text = first.at({*pattern, std::bit_cast<quint64>(*number)});
            EXPECT_EQ(formatNumber(*number, "''" + *pattern), text) << *number << ' ' << *pattern;
            EXPECT_EQ(formatNumber(*number, *pattern), text) << *number << ' ' << *pattern;
        }
    }
}

TEST(Formats, PowersOfTenAreThoseOfThePowerFunction) {
    for (int exponent = -30; exponent <= 30; ++exponent)
        EXPECT_EQ(powerOfTen(exponent), std::pow(10.0, exponent)) << exponent;
}

TEST(Formats, ReadNumbersAndDates) {
    EXPECT_EQ(readNumber("1.234"), 1234);
    EXPECT_EQ(readNumber("-12.5"), -12.5);
    EXPECT_EQ(readNumber("0.125"), 0.125);
    for (const char* nonsense : {"", "1,2,3", "1.23,4", "abc", "-"})
        EXPECT_FALSE(readNumber(nonsense)) << nonsense;
    for (const char* text : {"5.3.2024", "05/03/24", "05032024", "2024-03-05"})
        EXPECT_EQ(readDate(text), QDateTime({2024, 3, 5}, {0, 0})) << text;
    EXPECT_FALSE(readDate("30.02.2024"));
}

TEST(Components, AreFoundByNameAndWatchedUntilDestroyed) {
    Component form;
    auto& table = form.add<TupMemoryData>("tmpDetail");
    const Watched<TupMemoryData> watched(&table);
    EXPECT_EQ(form.find<DataSet>("TMPDETAIL"), &table);
    EXPECT_EQ(table.ClassName(), "TupMemoryData");
    form.destroy(table);
    EXPECT_EQ(watched.get(), nullptr);
}

} // namespace
} // namespace kavrel
