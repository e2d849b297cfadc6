#include "platform/os/paths.h"
#include "schema/builtin/built_in_data.h"
#include "schema/builtin/content.h"
#include "schema/builtin/loader.h"
#include "schema/builtin/typed_rows.h"
#include "schema/tables/table_definition.h"
#include "schema/upgrade/upgrade.h"
#include "tests/support/schema/installed_database.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrel::schema {
namespace {

QSet<QString> valuesOf(const QString& table, const QString& column) {
    QSet<QString> values;
    for (const DataRow& row : builtInRows(table))
        values += row[column];
    return values;
}

TEST(BuiltInFiles, SectionsFillTheCellsThatARowLeavesOut) {
    const DataRows rows = parseDataRows("test", "# note\nA | B\n[B = x = y | C = 3]\n1\n2 | own\n[C = 4]\n3\n");
    EXPECT_EQ(rows, (DataRows{{{"A", "1"}, {"B", "x = y"}, {"C", "3"}},
                              {{"A", "2"}, {"B", "own"}, {"C", "3"}},
                              {{"A", "3"}, {"B", ""}, {"C", "4"}}}));
    EXPECT_THROW(parseDataRows("test", "A\n1 | 2"), Error);
    EXPECT_THROW(typedRows("GLBCURR", {{{"CURRCODE", "TOO LONG"}}}), Error);
    EXPECT_THROW(typedRows("GLBCURR", {{{"NOSUCH", "1"}}}), Error);
}

TEST(BuiltInFiles, TheDeclarationFolderLiesInTheUsersDataFolder) {
    const DataRows& parameters = builtInRows("UPSYSPARAM");
    const auto folder =
        std::ranges::find_if(parameters, [](const DataRow& row) { return row["PARAMNAME"] == "EBEYANDIZIN"; });
    ASSERT_NE(folder, parameters.end());
    EXPECT_EQ((*folder)["PARAMVALUE"], dataFolder() + "/Beyannameler/");
    EXPECT_EQ((*folder)["PARAMDEFAULT"], (*folder)["PARAMVALUE"]);
    // A data folder deep in a long home folder still fits the default beside the value.
    const QString deep = "/home/" + QString(120, u'a') + "/.local/share/kavrel/Beyannameler/";
    EXPECT_NO_THROW(typedRows("UPSYSPARAM", {{{"PARAMVALUE", deep}, {"PARAMDEFAULT", deep}}}));
}

TEST(BuiltInFiles, PostingRulesUseTypesOfTheRightGroup) {
    QHash<QString, QString> groupOf;
    for (const DataRow& type : builtInRows("UPSYSSPECTYPE"))
        groupOf[type["UPSYSSPECTYPEID"]] = type["GROUPID"];
    const QHash<QString, QString> accountGroups{{"ACCVATTRANSTYPE", "55"}, {"ACCSTOCKTRANSTYPE", "37"}};

    for (const DataRow& kind : builtInRows("ISLEMLER")) {
        for (const auto& [column, type] : kind.asKeyValueRange()) {
            if (column.endsWith("TRANSTYPE") && type != "0")
                EXPECT_EQ(groupOf.value(type), accountGroups.value(column, "35")) << kind["KAYNAK"] << column;
        }
    }
}

TEST(BuiltInFiles, AVoucherDebitsOneCardAndCreditsTheOther) {
    for (const DataRow& kind : builtInRows("ISLEMLER")) {
        const QString header = kind[kind["BASLIKCARD"] + "BA"], line = kind[kind["DETAYCARD"] + "BA"];
        if (!header.isEmpty() && !line.isEmpty())
            EXPECT_NE(header.front(), line.back()) << kind["KAYNAK"];
        if (kind["STOCKBA"].size() == 1)
            EXPECT_EQ(kind["GIRISMI"] == "1", kind["STOCKBA"] == "B") << kind["KAYNAK"];
    }
}

TEST(BuiltInFiles, EveryRootNamesItsTableAndKey) {
    for (const DataRow& root : builtInRows("TRANSROOT")) {
        if (root["MASTERTABLE"].isEmpty())
            continue;
        const TableDefinition* table = findTable(root["MASTERTABLE"]);
        EXPECT_TRUE(table && table->column(root["MASTERIDFIELD"])) << root["ROOT"];
    }
}

TEST(BuiltInFiles, EveryAccountHasItsParentAndContraAccountsTheOtherSide) {
    const QSet<QString> numbers = valuesOf("ACC", "ACCNO");
    EXPECT_EQ(numbers.size(), qsizetype(builtInRows("ACC").size()));
    QHash<QString, QString> types;
    for (const DataRow& account : builtInRows("ACC")) {
        const QString number = account["ACCNO"];
        EXPECT_TRUE(number.size() == 1 || numbers.contains(number.chopped(1))) << number;
        types[number] = account["ACCTYPE"];
    }
    for (const char* debit : {"100", "120", "191", "501", "610", "770"})
        EXPECT_EQ(types[debit], "1000") << debit;
    for (const char* credit : {"103", "257", "320", "391", "600", "771"})
        EXPECT_EQ(types[credit], "1001") << credit;
}

/// The invoice code lists, as the revenue administration publishes them: each list in its own field.
TEST(BuiltInFiles, ExemptionAndWithholdingCodesAreKeptApartWithTheirShares) {
    QMap<QString, DataRow> exemptions, withholdings;
    for (const DataRow& row : builtInRows("GLBSPECDEF"))
        (row["ROOTFIELD"] == "TAKEUPCODE" ? withholdings : exemptions)[row["ROOTFIELD"] + row["CODE"]] = row;
    for (const QString code : {"324", "325", "326", "327", "328", "351", "801", "806", "812"})
        EXPECT_TRUE(exemptions.contains("EXCLUDEREASON" + code)) << code;
    EXPECT_TRUE(exemptions["EXCLUDEREASON220"]["DESCRIPTION"].contains("15.07.2023 Tarihinden Önce Edinilmiş"));
    for (const QString& key : exemptions.keys())
        EXPECT_FALSE(key.startsWith("EXCLUDEREASON6")) << key;

    const std::pair<const char*, const char*> shares[] = {
        {"601", "4/10"}, {"602", "9/10"}, {"603", "7/10"}, {"604", "5/10"},  {"624", "2/10"}, {"625", "3/10"},
        {"626", "2/10"}, {"627", "5/10"}, {"650", ""},     {"801", "10/10"}, {"825", "10/10"}};
    for (const auto& [code, share] : shares)
        EXPECT_EQ(withholdings.value(QString("TAKEUPCODE") + code)["GROUPCODE1"], share) << code;
    for (const DataRow& row : withholdings)
        EXPECT_TRUE(row["CODE"].startsWith('6') || row["CODE"].startsWith('8')) << row["CODE"];
    EXPECT_EQ(withholdings.size(), 53);
    // The full withholdings are those of 601 to 627 in order, but for 616 and 626; 801 stays a special base too.
    const auto named = [&](const QString& code) { return withholdings.value("TAKEUPCODE" + code)["DESCRIPTION"]; };
    const std::pair<const char*, const char*> mirrors[] = {
        {"801", "601"}, {"815", "615"}, {"816", "617"}, {"824", "625"}, {"825", "627"}};
    for (const auto& [full, partial] : mirrors)
        EXPECT_EQ(named(full), named(partial)) << full;
    EXPECT_EQ(exemptions["EXCLUDEREASON801"]["DESCRIPTION"], "Milli Piyango, Spor Toto vb. Oyunlar");
    EXPECT_TRUE(exemptions.contains("INCOTERMSDPU"));
    EXPECT_TRUE(exemptions.contains("INCOTERMSDAT")) << "the older term stays for the documents that use it";
}

class BuiltInData : public testing::Test {
protected:
    static constexpr int Company = 5, Period = 6;
    InstalledDatabase database;
    sql::Connection& db = database.connection();

    void addPeriod() {
        db.execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, PARENTID) VALUES (5, 1, 0), (6, 2, 5)");
        loadStandardDefinitions(db, Company, Period);
    }

    int count(const QString& source) { return db.scalar("SELECT COUNT(*) FROM " + source).toInt(); }

    QMap<QString, int> rowCounts() {
        QMap<QString, int> counts;
        for (const QString& table : tablesWithBuiltInRows() + QStringList{"AUTUSERS"})
            counts[table] = count(table);
        return counts;
    }

    sql::Result expectOpens(const QString& statement) {
        try {
            return db.select(statement);
        } catch (const Error& error) {
            ADD_FAILURE() << statement << ": " << error.message();
            return {};
        }
    }

    /// The statement with the conditions that the screens add.
    static QString scoped(const DataRow& lookup, QString statement) {
        if (lookup["COMPANYSELECT"] == "E")
            statement += " AND COMPANYID = 5";
        if (lookup["PERIODSELECT"] == "E")
            statement += " AND CPERIODID IN (6)";
        return statement;
    }
};

TEST_F(BuiltInData, APeriodsChartHoldsTheCostAccountsThatItsCompanyChose) {
    const auto chartOf = [this](int company, const QString& costs) {
        db.execute("INSERT INTO COMPANY (COMPANYID, COMPANYTYPE, PARENTID, COSTACCOUNTS) VALUES (:C, 1, 0, :O), "
                   "(:P, 2, :C, NULL)",
                   company, costs, company + 1);
        loadStandardDefinitions(db, company, company + 1);
        QStringList kept;
        for (const char* number : {"7", "700", "710", "770", "790", "799", "600"})
            if (db.scalar("SELECT COUNT(*) FROM ACC WHERE COMPANYID = :C AND ACCNO = :N", company, number).toInt())
                kept << number;
        return kept.join(' ');
    };
    EXPECT_EQ(chartOf(5, ""), "7 710 770 600");
    EXPECT_EQ(chartOf(7, "7/A"), "7 710 770 600");
    EXPECT_EQ(chartOf(9, "7/B"), "7 700 790 799 600");
}

TEST_F(BuiltInData, TheNewerExemptionCodesCarryTheirOfficialNamesWhole) {
    const std::pair<const char*, const char*> names[] = {
        {"EXCLUDEREASON241",
         "TürkAkım Gaz Boru Hattı Projesine İlişkin Anlaşmanın (9/b) Maddesinde Yer Alan Hizmetler"},
        {"EXCLUDEREASON242", "KDV 17/4-ö md. Gümrük Antrepoları, Geçici Depolama Yerleri ile Gümrüklü Sahalarda, "
                             "İthalat ve İhracat İşlemlerine konu mallar ile transit rejim kapsamında işlem gören "
                             "mallar için verilen ardiye, depolama ve terminal hizmetleri"},
        {"EXCLUDEREASON333", "KDV 13/k md. Kapsamında Genel ve Özel Bütçeli Kamu İdarelerine, İl Özel İdarelerine, "
                             "Belediyelere ve Köylere bağışlanan Tesislerin İnşasına İlişkin İstisna"},
        {"EXCLUDEREASON336", "Geçici 40 UEFA Müsabakaları Kapsamında Yapılacak Teslim ve Hizmetler"},
        {"EXCLUDEREASON343", "Genel Bütçeli Kamu İdarelerine Bağışlanacak Konutların Yabancı Devlet Kurum ve "
                             "Kuruluşlarına Teslimine İlişkin İstisna"},
        {"IHRACATREASON704", "3065 sayılı KDV Kanununun (11/1-c) maddesi ve 4760 s. ÖTV Kanununun 8/2. Md. "
                             "Kapsamındaki İhraç Kayıtlı Satış"}};
    for (const auto& [key, name] : names)
        EXPECT_EQ(db.scalar("SELECT DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' AND "
                            "ROOTFIELD + CODE = :KEY",
                            QString(key))
                      .toString(),
                  name)
            << key;
    // Each list keeps the codes in order, the new ones among them.
    EXPECT_EQ(db.scalar("SELECT STRING_AGG(CODE, ',') WITHIN GROUP (ORDER BY ITEMNO) FROM GLBSPECDEF WHERE "
                        "ROOTFIELD = 'EXCLUDEREASON' AND CODE BETWEEN '326' AND '351'")
                  .toString(),
              "326,327,328,329,330,331,332,333,334,335,336,337,338,339,340,341,342,343,350,351");
    // A new company's declaration takes them as its partial and full exemptions.
    addPeriod();
    EXPECT_EQ(
        db.scalar("SELECT STRING_AGG(KOD, ',') WITHIN GROUP (ORDER BY TIP, EBEYANKDV1COMBOID) FROM EBEYANKDV1COMBO "
                  "WHERE COMPANYID = 5 AND (TIP = 3 AND KOD > '239' OR TIP = 4 AND KOD > '327')")
            .toString(),
        "240,241,242,250,251,328,329,330,331,332,333,334,335,336,337,338,339,340,341,342,343,350,351");
    EXPECT_EQ(db.scalar("SELECT ACIKLAMA FROM EBEYANKDV1COMBO WHERE COMPANYID = 5 AND KOD = '242'").toString(),
              names[1].second);
}

TEST_F(BuiltInData, EveryLookupOpensWithItsColumns) {
    for (const DataRow& lookup : builtInRows("COMBO")) {
        if (!lookup["COMBOSQL"].isEmpty()) {
            const auto list = expectOpens(scoped(lookup, lookup["COMBOSQL"]) + ' ' + lookup["ORDERTEXT"]);
            EXPECT_GE(list.columns.size(), 2u) << lookup["COMBONAME"];
            // The request types of MRP are the installation's own.
            if (lookup["COMBOSQL"].contains("UPSYSSPECTYPE") && lookup["COMBONAME"] != "MRPMLZTALEPTYPE")
                EXPECT_FALSE(list.rows.empty()) << lookup["COMBONAME"];
        }
        if (!lookup["TABLENAME"].isEmpty()) {
            const QString key = lookup["RETURNFIELDNAME"].isEmpty() ? lookup["COMBONAME"] : lookup["RETURNFIELDNAME"];
            const QString condition = lookup["BAGLIALANLAR"].isEmpty() ? "1 = 1" : lookup["BAGLIALANLAR"];
            expectOpens(scoped(lookup, "SELECT " + key + " FROM " + lookup["TABLENAME"] + " WHERE " + condition));
        }
    }
}

TEST_F(BuiltInData, AParameterWithAListStartsOnOneOfItsEntries) {
    addPeriod();
    QHash<QString, DataRow> lookups;
    for (const DataRow& lookup : builtInRows("COMBO"))
        lookups[lookup["COMBONAME"]] = lookup;
    for (const DataRow& parameter : builtInRows("UPSYSPARAM")) {
        const DataRow lookup = lookups.value(parameter["PARAMNAME"].section(u'_', 0, 0));
        // The general switches have always held values outside their list, which count as off.
        if (lookup["COMBOSQL"].isEmpty() || parameter["PARAMVALUE"].isEmpty() || parameter["GROUPID"] == "20")
            continue;
        const auto entries = db.select(scoped(lookup, lookup["COMBOSQL"])).rows;
        EXPECT_TRUE(std::ranges::any_of(entries, [&](const Values& entry) {
            return entry[0].toString() == parameter["PARAMVALUE"];
        })) << parameter["PARAMNAME"];
    }
}

TEST_F(BuiltInData, EveryDocumentKindFindsItsViewsAndCards) {
    const auto cardKey = [](const DataRow& kind, const char* column) {
        const bool posts = !kind[kind[column] + "BA"].isEmpty();
        return posts ? ", " + kind[column] + "ID" : QString();
    };
    for (const DataRow& kind : builtInRows("ISLEMLER")) {
        const QString key = kind["TRANSVARMI"] == "1" ? "RECEIPTID" : "COMPANYID";
        expectOpens("SELECT " + key + cardKey(kind, "BASLIKCARD") + " FROM " + kind["BASLIKTABLO"]);
        expectOpens("SELECT " + key + cardKey(kind, "DETAYCARD") + " FROM " + kind["DETAYTABLO"]);
    }
}

TEST_F(BuiltInData, ReportViewsHaveTheNamesThatPrintoutsUse) {
    const std::pair<QString, QString> views[] = {
        {"SIRKET", ""},
        {"FATURABASLIK", "DONEMID FISID"},
        {"FATURADETAY", "DONEMID FISID"},
        {"SEVKIYATBASLIK", "DONEMID FISID"},
        {"SEVKIYATDETAY", "DONEMID FISID"},
        {"SIPARISBASLIK",
         "FISID FISNO TARIH ACIKLAMA ACIKLAMA1 ACIKLAMA2 CARIID CARINO CARIADI PERSONELADI TOPLAMINDIRIM TRANSCODE"},
        {"SIPARISDETAY", "FISID PARCANO STOKID STOKADI ACIKLAMA ACIKLAMA2 MIKTAR FIYAT TUTAR OPERID1 OPERID2 REZERVE1"},
        {"CARIKART", "CARIID"},
        {"CARIHAREKET", "DONEMID CARIID TARIH DOVIZ"},
        {"STOKKARTI", "STOKID"},
        {"STOKHAREKET", "STOKID TARIH NITELIKID CARINO"},
        {"KASAKARTI", "KASAID"},
        {"KASAHAREKET", "DONEMID KASAID TARIH"},
        {"BANKAKARTI", "BANKAID"},
        {"BANKAHAREKET", "DONEMID BANKAID TARIH"},
        {"GGKARTI", "GGID"},
        {"GGHAREKET", "DONEMID GGID TARIH"},
        {"WORKER", "WORKERID"},
        {"WORKERTRANS", "DONEMID WORKERID TARIH"},
        {"CSKARTI", ""},
        {"CSPOZISYON", "TARIH"},
        {"HESAPPLANI", "DONEMID HESAPID HESAPNO HESAPADI"},
        {"MUHFISBASLIK", "FISID"},
        {"MUHFISDETAY", "FISID HESAPID BORC ALACAK"},
        {"MUHENTEGRASYON", "DONEMID HESAPID"},
    };
    for (const auto& [view, columns] : views) {
        QString list = view + "_SIRKETID";
        for (const QString& column : columns.split(u' ', Qt::SkipEmptyParts))
            list += ", " + view + '_' + column;
        expectOpens("SELECT " + list + " FROM VT_" + view);
    }
    for (const char* view : {"SATISFATURALARI", "SATINALMASIPARISLERI", "STOKGIRISISLEMLERI", "GIDERFISLERI"})
        expectOpens(QString("SELECT * FROM VT_") + view);
}

TEST_F(BuiltInData, EveryColumnOfTheBooksHasATitle) {
    const QSet<QString> titled = valuesOf("GLBFIELDTITLES", "FIELDNAME");
    const QSet<int> books{100, 300, 400, 500, 600, 650, 700, 800, 900};
    QSet<QString> missing;
    for (const TableDefinition& table : allTables()) {
        if (!books.contains(moduleOfTable(table.number).id))
            continue;
        for (const sql::Column& column : db.select("SELECT * FROM VE_" + table.name + " WHERE 0 = 1").columns) {
            if (!titled.contains(column.name.toUpper()))
                missing += column.name;
        }
    }
    EXPECT_EQ(QStringList(missing.values()).join(' '), "");
}

TEST_F(BuiltInData, ReloadingKeepsWhatUsersChoseAndAddsNoRows) {
    addPeriod();
    db.execute(R"(
        INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID) VALUES (0, 0, 121, 1), (5, 6, 121, 2)
        UPDATE GLBFIELDTITLES SET CAPTION = 'Müşteri' WHERE FIELDNAME = 'ACTNAME'
        UPDATE AUTUSERS SET PASS = 'hash'
        DELETE FROM GLBCURR WHERE CURRCODE = 'CHF'
        INSERT INTO CSENT (COMPANYID, CPERIODID, TRANSTYPE, DESCRIPTION, DETAY) VALUES (5, 6, 2300, 'kendi', 0x01))");
    const auto before = rowCounts();
    db.execute(R"(
        UPDATE UPSYSPARAM SET PARAMVALUE = 'A000417', PARAMDESCRIPTION = 'eski' WHERE PARAMNAME = 'RECEIPTNO_101'
        DELETE FROM UPSYSPARAM WHERE PARAMNAME = 'ACTNO'
        INSERT INTO UPSYSPARAM (COMPANYID, CPERIODID, GROUPID, UPSYSPARAMID) VALUES (5, 6, 100, 9999)
        DELETE FROM COMBO WHERE COMBONAME = 'ACTID'
        UPDATE CSENT SET DETAY = 0x00 WHERE COMPANYID = 0 AND TRANSTYPE = 2301)");

    zuqParamYukle(db);

    EXPECT_EQ(rowCounts(), before);
    const QString series = "SELECT PARAMVALUE + '/' + PARAMDESCRIPTION FROM UPSYSPARAM "
                           "WHERE PARAMNAME = 'RECEIPTNO_101' AND GROUPTYPE = 100 AND COMPANYID = :COMPANY";
    EXPECT_EQ(db.scalar(series, Company), Value("A000417/Son Fiş No"));
    EXPECT_EQ(db.scalar(series, 0), Value("000000/Son Fiş No"));
    EXPECT_EQ(count("UPSYSPARAM WHERE GROUPID = 121"), 2);
    EXPECT_EQ(count("GLBFIELDTITLES WHERE CAPTION = 'Müşteri' AND FIELDNAME = 'ACTNAME'"), 1);
    EXPECT_EQ(count("AUTUSERS WHERE PASS = 'hash'"), 1);
    // A company's own rule of a cheque movement stays; the shipped ones are those of the program.
    EXPECT_EQ(count("CSENT WHERE COMPANYID = 5 AND DESCRIPTION = 'kendi'"), 1);
    // Its first four bytes are the position that it gives, 1503.
    EXPECT_EQ(count("CSENT WHERE COMPANYID = 0 AND TRANSTYPE = 2301 AND SUBSTRING(DETAY, 1, 4) = 0xDF050000"), 1);
}

TEST_F(BuiltInData, AFailedLoadChangesNothing) {
    db.execute("DELETE FROM ISLEMLER WHERE KAYNAK > 101");
    const auto before = rowCounts();
    const auto failLate = [](const QString& table) {
        if (table == "COMBO")
            throw Error("disk full");
    };
    EXPECT_THROW(zuqParamYukle(db, failLate), Error);
    EXPECT_EQ(rowCounts(), before);
}

TEST_F(BuiltInData, ANewDatabaseHasAnAdministratorWithoutAPassword) {
    EXPECT_EQ(count("AUTUSERS"), 1);
    EXPECT_EQ(count("AUTUSERS WHERE USERCODE = 'ADMIN' AND ADMIN = 1 AND ROLES = 0 AND PASS IS NULL"), 1);
}

TEST_F(BuiltInData, EachLoadSavesTheOldRowsInAFolderOfItsOwn) {
    QTemporaryDir root;
    UpgradeProgress unwatched;
    db.execute("UPDATE COMBO SET COMBOFORMNAME = 'frmOwn' WHERE COMBOID = 9");
    loadBuiltInData(db, unwatched, root.path());
    loadBuiltInData(db, unwatched, root.path());

    const QStringList folders = QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(folders.size(), 2);
    QFile saved(root.filePath(folders[0] + "/COMBO.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("frmOwn"));
}

} // namespace
} // namespace kavrel::schema
