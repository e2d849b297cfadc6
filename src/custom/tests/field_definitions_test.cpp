// Applying the definitions of user fields to their value table.
#include "custom/fields/field_definitions.h"
#include "platform/data/database.h"
#include "platform/os/error.h"
#include "tests/support/company/company_test.h"

namespace kavrel::userfields {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FieldDefinitions : public CompanyTest {
protected:
    static constexpr auto table = "VE_STOCK_301_11";

    static FieldDefinition text(const QString& name, int length, int order = 0) {
        return {.page = "Sayfa 1", .name = name, .type = "NVARCHAR", .length = length, .caption = name, .order = order};
    }
    static void apply(std::vector<FieldDefinition> rows, bool detailMode = false, const QString& defined = table) {
        applyDefinitions({.definedTable = defined, .keyColumn = "STOCKID", .detailMode = detailMode}, rows);
    }
    static std::vector<FieldDefinition> stored(const QString& defined = table) { return readDefinitions(defined); }
    static QStringList columns(const QString& valueTable) {
        return rows(
            "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :T ORDER BY ORDINAL_POSITION",
            {valueTable});
    }
};

TEST_F(FieldDefinitions, RebuildTheValueTableAndKeepTheValuesOfRenamedFields) {
    apply({text("ACIKLAMA", 40, 2), text("A1", 10, 1)});
    EXPECT_THAT(columns("USRVE_STOCK_301_11"), ElementsAre("STOCKID", "A1", "ACIKLAMA"));
    db().execute("INSERT INTO USRVE_STOCK_301_11 (STOCKID, A1, ACIKLAMA) VALUES (5, 'bir', 'uzun açıklama')");
    expectLogged("USRVE_STOCK_301_11"); // the key refuses a second row of the same record
    EXPECT_THROW(db().execute("INSERT INTO USRVE_STOCK_301_11 (STOCKID) VALUES (5)"), Error);

    std::vector<FieldDefinition> renamed = stored();
    renamed[0].name == "A1" ? renamed[0].name = "A2" : renamed[1].name = "A2";
    apply(renamed);
    EXPECT_THAT(rows("SELECT STOCKID, A2, ACIKLAMA FROM USRVE_STOCK_301_11"), ElementsAre("5|bir|uzun açıklama"));

    // Removed and added again under another name, a field starts empty.
    std::vector<FieldDefinition> replaced = stored();
    std::erase_if(replaced, [](const FieldDefinition& row) { return row.name == "A2"; });
    replaced.push_back(text("A3", 10));
    apply(replaced);
    EXPECT_THAT(rows("SELECT STOCKID, ISNULL(A3, '-'), ACIKLAMA FROM USRVE_STOCK_301_11"),
                ElementsAre("5|-|uzun açıklama"));

    apply({});
    EXPECT_FALSE(db().tableInfo("USRVE_STOCK_301_11"));
    EXPECT_THAT(stored(), IsEmpty());
}

TEST_F(FieldDefinitions, LeaveTableAndDefinitionsAsTheyWereWhenTheDatabaseRefuses) {
    apply({text("ACIKLAMA", 40)});
    db().execute("INSERT INTO USRVE_STOCK_301_11 (STOCKID, ACIKLAMA) VALUES (5, 'kalır')");
    expectLogged("ExSaveKullTanm004");
    EXPECT_THROW(apply({text("ACIKLAMA", 40), text("ACIKLAMA", 10)}), Error);
    EXPECT_THAT(rows("SELECT STOCKID, ACIKLAMA FROM USRVE_STOCK_301_11"), ElementsAre("5|kalır"));
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(FieldDefinitions, ADetailTableHasItsLineNumberAndIsDroppedWithItsLastField) {
    const QString detail = detailTable("VE_STOCK", 301, 3);
    EXPECT_EQ(detail, "VE_STOCKDTL3_301");
    FieldDefinition line{.name = "ITEMNO", .type = "INTEGER", .length = 4, .caption = "Sıra No"};
    apply({line, text("TELEFON", 20)}, true, detail);
    EXPECT_THAT(columns("USRVE_STOCKDTL3_301"), ElementsAre("STOCKID", "ITEMNO", "TELEFON"));
    db().execute("INSERT INTO USRVE_STOCKDTL3_301 (STOCKID, ITEMNO) VALUES (5, 1)");
    db().execute("INSERT INTO USRVE_STOCKDTL3_301 (STOCKID, ITEMNO) VALUES (5, 2)");

    apply({line}, true, detail);
    EXPECT_FALSE(db().tableInfo("USRVE_STOCKDTL3_301"));
}

TEST_F(FieldDefinitions, RowsAreCheckedAndCompletedBeforeTheyAreKept) {
    const std::pair<FieldDefinition, QString> cases[] = {
        {text("SPECCODE1", 10), "SPECCODE1U"},
        {text("SPECCODEU", 10), "SPECCODEU"},
        {{.name = "onay", .type = "BIT", .length = 8}, "ONAY BIT 1 ONAY Sayfa 1"},
        {text("8ADET", 10), "\"Alan Adının\" ilk karakteri sayısal olamaz."},
        {text("0ADET", 10), "\"Alan Adının\" ilk karakteri sayısal olamaz."},
        {text(" ADET", 10), "\"Alan Adının\" ilk karakteri sayısal olamaz."},
        {text("RENK_KODU", 10), "\"Alan Adı\" tanımında \"_\" simgesi kullanılamaz."},
        {text("RENK]; DROP TABLE STOCK", 10), "Geçersiz alan adı: RENK]; DROP TABLE STOCK"},
        {{.name = "RENK"}, "\"Alan Tipi\" bilgisi zorunludur."},
        {text("RENK", 0), "\"Alan Uzunluğunu\" bilgisi zorunludur."},
    };
    for (auto [row, expected] : cases) {
        QString outcome;
        try {
            settleDefinition(row, false);
            outcome =
                row.type == "BIT"
                    ? QStringList{row.name, row.type, QString::number(row.length), row.caption, row.page}.join(' ')
                    : row.name;
        } catch (const Error& error) {
            outcome = error.message();
        }
        EXPECT_EQ(outcome, expected);
    }
}

TEST_F(FieldDefinitions, OnlyAChangeOfNameTypeOrPageLosesTheLayout) {
    apply({text("RENK", 10)});
    const std::pair<std::function<void(FieldDefinition&)>, bool> changes[] = {
        {[](FieldDefinition& row) { row.length = 30; }, false},
        {[](FieldDefinition& row) { row.name = "RENGI"; }, true},
        {[](FieldDefinition& row) { row.type = "NTEXT"; }, true},
        {[](FieldDefinition& row) { row.page = "Diğer"; }, true},
    };
    for (const auto& [change, loses] : changes) {
        std::vector<FieldDefinition> rows = stored();
        change(rows.front());
        EXPECT_EQ(losesLayout(rows), loses);
    }
}

} // namespace
} // namespace kavrel::userfields
