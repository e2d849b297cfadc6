// The visual query: read from T-SQL and written back, and built in the builder and the SQL editor from the menu.
#include "core/screens/dispatcher.h"
#include "platform/os/files.h"
#include "platform/sql/error.h"
#include "platform/ui/edits/edits.h"
#include "reports/queries/query_wizard.h"
#include "reports/queries/report_query.h"
#include "reports/queries/visual_query.h"
#include "tests/support/company/company_test.h"
#include "tests/support/screens/screen_driver.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;
namespace vq = visualquery;

TEST(VisualQuery, ReadsJoinsConditionsGroupsAndOrderAndWritesThemBack) {
    const QString sql = "SELECT S.STOCKNO, S.STOCKNAME, SUM(T.QENTRY) AS GIRIS FROM STOCK S "
                        "LEFT JOIN STOCKTRANS T ON T.STOCKID = S.STOCKID AND T.COMPANYID = 1 "
                        "WHERE S.STOCKNO LIKE 'A%' AND (S.STATUS = 1 OR S.STATUS = 2) AND S.GROUPCODE != 'X' "
                        "GROUP BY S.STOCKNO, S.STOCKNAME HAVING SUM(T.QENTRY) > 0 ORDER BY S.STOCKNO DESC";
    const vq::Query query = vq::parse(sql);
    ASSERT_EQ(query.tables.size(), 2);
    ASSERT_EQ(query.links.size(), 1);
    // The link is turned round so that the earlier table stands on the left.
    EXPECT_EQ(query.links[0].left, 0);
    EXPECT_EQ(query.links[0].leftColumn, "STOCKID");
    EXPECT_EQ(query.links[0].kind, vq::JoinKind::Left);
    EXPECT_EQ(query.tables[1].joinCondition, "T.COMPANYID = 1");
    ASSERT_EQ(query.criteria.size(), 3);
    EXPECT_EQ(query.criteria[0].op, "LIKE");
    EXPECT_EQ(query.criteria[0].value, "'A%'");
    EXPECT_EQ(query.criteria[1].op, "");
    EXPECT_EQ(query.criteria[2].op, "!=");
    const QString written = vq::sqlOf(query);
    EXPECT_EQ(written, "SELECT S.STOCKNO, S.STOCKNAME, SUM(T.QENTRY) AS GIRIS\n"
                       "FROM STOCK S\n"
                       "  LEFT OUTER JOIN STOCKTRANS T ON S.STOCKID = T.STOCKID AND T.COMPANYID = 1\n"
                       "WHERE S.STOCKNO LIKE 'A%'\n"
                       "  AND (S.STATUS = 1 OR S.STATUS = 2)\n"
                       "  AND S.GROUPCODE != 'X'\n"
                       "GROUP BY S.STOCKNO, S.STOCKNAME\n"
                       "HAVING SUM(T.QENTRY) > 0\n"
                       "ORDER BY S.STOCKNO DESC");
    EXPECT_EQ(vq::sqlOf(vq::parse(written)), written) << "reading what it wrote changes nothing";
    EXPECT_EQ(vq::sqlOf(vq::fromIni(vq::toIni(query))), written) << "nor does its diagram file";
    EXPECT_EQ(vq::whereScript(query), "S.STOCKNO LIKE 'A%'\n  AND (S.STATUS = 1 OR S.STATUS = 2)\n"
                                      "  AND S.GROUPCODE != 'X'");
    EXPECT_EQ(vq::groupByScript(query), "S.STOCKNO, S.STOCKNAME");
    EXPECT_EQ(vq::orderByScript(query), "S.STOCKNO DESC");
    EXPECT_EQ(vq::havingScript(query), "SUM(T.QENTRY) > 0");

    const vq::ScriptFormat lower{vq::WordCase::Lower, vq::WordCase::Upper, true};
    EXPECT_EQ(vq::sqlOf(vq::parse("SELECT sum(A.X) FROM A WHERE A.Y in (1, 2)"), lower),
              "select SUM(A.X)\nfrom A\nwhere (A.Y in (1, 2))");
}

TEST(VisualQuery, TakesEachOperatorWithItsValue) {
    const std::pair<const char*, vq::Criterion> cases[] = {
        {"A.X NOT  BETWEEN 1 AND 2", {"A.X", "NOT BETWEEN", "1 AND 2"}},
        {"A.X IN (1, 2)", {"A.X", "IN", "(1, 2)"}},
        {"A.X not in (SELECT B.X FROM B)", {"A.X", "NOT IN", "(SELECT B.X FROM B)"}},
        {"A.X IS NOT NULL", {"A.X", "IS NOT NULL", ""}},
        {"A.X !< 3", {"A.X", "!<", "3"}},
        {"UPPER(A.X) NOT LIKE 'K%'", {"UPPER(A.X)", "NOT LIKE", "'K%'"}},
        {"NOT A.X = 1", {"NOT A.X = 1", "", ""}},
    };
    for (const auto& [condition, expected] : cases) {
        const vq::Query query = vq::parse(QString("SELECT * FROM A WHERE ") + condition);
        ASSERT_EQ(query.criteria.size(), 1) << condition;
        EXPECT_EQ(query.criteria[0].field, expected.field) << condition;
        EXPECT_EQ(query.criteria[0].op, expected.op) << condition;
        EXPECT_EQ(query.criteria[0].value, expected.value) << condition;
    }
}

TEST(VisualQuery, ShowsFunctionsAndOwnersAndRefusesWhatTheDiagramCannotHold) {
    vq::Query query = vq::parse("SELECT C.COST FROM dbo.GETCOSTPRICETABLE(1, NULL, 2, '20260101') C, sales.ORDERS");
    ASSERT_EQ(query.tables.size(), 2);
    EXPECT_TRUE(query.tables[0].function);
    EXPECT_EQ(query.tables[0].callText(), "(1, NULL, 2, '20260101')");
    EXPECT_EQ(query.tables[1].name, "sales.ORDERS");
    EXPECT_EQ(vq::quotedObject("sales", "ORDERS"), "\"sales\".\"ORDERS\"");
    EXPECT_EQ(vq::quotedObject("dbo", "ACT"), "\"ACT\"");
    EXPECT_EQ(vq::sqlOf(query), "SELECT C.COST\nFROM GETCOSTPRICETABLE(1, NULL, 2, '20260101') C, sales.ORDERS");

    // Removing a table takes its columns and conditions with it.
    query = vq::parse("SELECT A.X, BA.Y FROM A INNER JOIN B BA ON A.ID = BA.ID WHERE BA.Y > 1 AND A.X > 2");
    query.removeTable(1);
    EXPECT_EQ(vq::sqlOf(query), "SELECT A.X\nFROM A\nWHERE A.X > 2");
    query = vq::parse("SELECT A.X, BA.Y FROM A INNER JOIN B BA ON A.ID = BA.ID WHERE BA.Y > 1");
    query.removeTable(0);
    EXPECT_EQ(vq::sqlOf(query), "SELECT BA.Y\nFROM B BA\nWHERE BA.Y > 1") << "A. does not name BA";

    // Names match in any letter case unless the option asks for their case.
    EXPECT_EQ(vq::parse("SELECT * FROM A INNER JOIN B ON a.ID = B.ID").links.size(), 1);
    EXPECT_EQ(vq::parse("SELECT * FROM A INNER JOIN B ON a.ID = B.ID", true).tables[1].joinCondition, "a.ID = B.ID");

    for (const char* refused : {"SELECT 1 UNION SELECT 2", "SELECT * FROM (SELECT 1 AS A) D",
                                "UPDATE ACT SET ACTNAME = ''", "SELECT * FROM A JOIN (B JOIN C ON 1 = 1) ON 1 = 1"})
        EXPECT_THROW(vq::parse(refused), sql::SqlError) << refused;
    EXPECT_THROW(vq::fromIni("[Tables]\nCount=1\n"), Error);

    const QString broken = "SELECT ACTNO\nFROM ACT WHERE = 1";
    try {
        vq::parse(broken);
        FAIL() << "no error";
    } catch (const sql::SqlError& error) {
        const vq::Mistake mistake = vq::mistakeIn(broken, error.message());
        EXPECT_EQ(broken.mid(mistake.start, mistake.length), "=") << error.message().toStdString();
    }
}

class QueryBuilder : public CompanyTest {
protected:
    QueryBuilder() {
        insert("ACT", {{"ACTID", 1}, {"ACTNO", "120.1"}, {"ACTNAME", "Işık Ltd"}, {"DEBIT", 1500.5}, {"CREDIT", 200}});
        insert("ACT", {{"ACTID", 2}, {"ACTNO", "120.2"}, {"ACTNAME", "Çınar Gıda"}, {"DEBIT", 10}, {"CREDIT", 40}});
        insert("ACT", {{"ACTID", 3}, {"ACTNO", "320.1"}, {"ACTNAME", "Ege Kâğıt"}, {"DEBIT", 7}, {"CREDIT", 0}});
        insert("ACTTRANS", {{"ACTID", 1}, {"ITEMNO", 1}, {"TRANSDATE", QDate(2026, 3, 1)}, {"DEBIT", 100}});
        insert("ACTTRANS", {{"ACTID", 1}, {"ITEMNO", 2}, {"TRANSDATE", QDate(2026, 3, 2)}, {"DEBIT", 50}});
        insert("ACTTRANS", {{"ACTID", 3}, {"ITEMNO", 1}, {"TRANSDATE", QDate(2026, 3, 3)}, {"DEBIT", 7}});
    }

    static constexpr const char* Joined =
        "SELECT A.ACTNO, A.ACTNAME, SUM(T.DEBIT) AS TOPLAM FROM ACT A INNER JOIN ACTTRANS T ON "
        "T.ACTID = A.ACTID AND T.COMPANYID = A.COMPANYID WHERE A.COMPANYID = 11 GROUP BY A.ACTNO, A.ACTNAME "
        "ORDER BY A.ACTNO";
};

TEST_F(QueryBuilder, TheSqlEditorsWizardGivesTheRowsOfTheSameTsql) {
    ExecuteForm(nullptr, "actfrmSqlSorgu", 14);
    Screen editor = *findForm("TfrmSqlSorgu");
    editor.click("tbClear");
    editor.click("SQL Cümlesi").fill("mmSQL", "SELECT A.ACTNO\nFROM ACT A WHERE A.ACTNO = = 1");
    // A text that does not parse keeps the user on the text, with the offending part selected.
    expectMessage("line 2");
    editor.click("Sorgu Sihirbazı");
    auto& memo = static_cast<TupDBMemo&>(editor.control("mmSQL"));
    EXPECT_EQ(memo.Text().mid(memo.SelStart(), memo.SelLength()), "=");

    editor.fill("mmSQL", Joined).click("Sorgu Sihirbazı");
    EXPECT_THAT(editor.rows("grdCriteria", {"FIELD", "OPERATOR", "VALUE"}), ElementsAre("A.COMPANYID|=|11"));
    EXPECT_THAT(editor.rows("grdSelection", {"EXPRESSION", "ALIAS"}),
                ElementsAre("A.ACTNO|", "A.ACTNAME|", "SUM(T.DEBIT)|TOPLAM"));
    editor.screenshot("sql_editor_wizard");
    editor.click("tbExecute");
    EXPECT_THAT(rows(Joined), ElementsAre("120.1|Işık Ltd|150.00", "320.1|Ege Kâğıt|7.00"));
    EXPECT_THAT(editor.rows("grdResult", {"ACTNO", "ACTNAME", "TOPLAM"}),
                ElementsAre("120.1|Işık Ltd|150,00", "320.1|Ege Kâğıt|7,00"));

    // Leaving the wizard writes its SQL into the saved query.
    editor.click("Sorgu Sihirbazı").click("SQL Cümlesi");
    answerInput("Adı", "hareketli cariler");
    editor.click("tbSave");
    const QString saved = rows("SELECT SQL FROM SQLQUERY").value(0);
    EXPECT_THAT(rows(saved), ElementsAre("120.1|Işık Ltd|150.00", "320.1|Ege Kâğıt|7.00")) << saved.toStdString();
    editor.close();
}

TEST_F(QueryBuilder, AReportsQueryIsBuiltFromTheTreeAndKeepsItsTables) {
    whenShown("TfrmReportSorgu", [this](Screen builder) {
        // An existing report's query is in the builder when it opens, and its tables stay.
        EXPECT_THAT(builder.rows("grdSelection", {"EXPRESSION"}), ElementsAre("A.ACTNO", "A.ACTNAME", "SUM(T.DEBIT)"));
        auto& diagram = static_cast<QueryDiagram&>(builder.control("QueryBuilder"));
        expectMessage("Raporda Olan Dosyayı Silemezsiniz?");
        EXPECT_ANY_THROW(diagram.removeTable(1));
        EXPECT_EQ(diagram.query->tables.size(), 2);
        builder.screenshot("query_builder");
        builder.click("btnCalistir");
        EXPECT_THAT(builder.rows("grdResult", {"ACTNO", "TOPLAM"}), ElementsAre("120.1|150,00", "320.1|7,00"));
        builder.click("btnRaporTasarla");
    });
    const auto built = buildReportQuery(Joined, false);
    ASSERT_TRUE(built);
    EXPECT_THAT(rows(built->sql), ElementsAre("120.1|Işık Ltd|150.00", "320.1|Ege Kâğıt|7.00"));
    EXPECT_EQ(built->where, "A.COMPANYID = 11");
    EXPECT_EQ(built->groupBy, "A.ACTNO, A.ACTNAME");

    // A new report starts from the tree: an object added by a double click brings its columns.
    whenShown("TfrmReportSorgu", [this](Screen builder) {
        expectMessage("Sorgu Seçiniz.");
        builder.click("btnRaporTasarla");
        const int row = builder.rows("tvTables", {"NAME"}).indexOf("VT_CARIKART");
        ASSERT_GE(row, 0) << builder.rows("tvTables", {"NAME"}).join(", ").toStdString();
        builder.doubleClickCell("tvTables", row, "NAME");
        auto& diagram = static_cast<QueryDiagram&>(builder.control("QueryBuilder"));
        ASSERT_EQ(diagram.query->tables.size(), 1);
        EXPECT_TRUE(diagram.query->tables[0].columns.contains("CARIKART_CARINO"))
            << diagram.query->tables[0].columns.join(", ").toStdString();
        diagram.toggle(0, "CARIKART_CARINO");
        diagram.toggle(0, "CARIKART_CARIADI");
        builder.click("Sıralama").focus("grdSorts").type("VT_CARIKART.CARIKART_CARINO\t\n");
        builder.click("btnCalistir");
        builder.screenshot("query_builder_result");
        EXPECT_THAT(builder.rows("grdResult", {"CARIKART_CARINO", "CARIKART_CARIADI"}),
                    ElementsAre("120.1|Işık Ltd", "120.2|Çınar Gıda", "320.1|Ege Kâğıt"));
        builder.click("btnRaporTasarla");
    });
    const auto fresh = buildReportQuery({}, true);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->sql, "SELECT VT_CARIKART.CARIKART_CARINO, VT_CARIKART.CARIKART_CARIADI\nFROM VT_CARIKART\n"
                          "ORDER BY VT_CARIKART.CARIKART_CARINO");
    EXPECT_THAT(rows(fresh->sql), ElementsAre("120.1|Işık Ltd", "120.2|Çınar Gıda", "320.1|Ege Kâğıt"));
}

TEST_F(QueryBuilder, ASavedQueryThatTheWizardCannotShowRunsAndKeepsItsText) {
    const QString sql = "SELECT ACTNO FROM ACT WHERE ACTNO LIKE '1%' UNION SELECT ACTNO FROM ACT WHERE ACTNO LIKE '3%'";
    insert("SQLQUERY", {{"QUERYID", 1}, {"SQLNAME", "BIRLESIK"}, {"SQL", sql}});
    ExecuteForm(nullptr, "actfrmSqlSorgu", 14);
    Screen editor = *findForm("TfrmSqlSorgu");
    editor.click("SQL Cümlesi").click("Sorgu Sihirbazı").click("SQL Cümlesi");
    EXPECT_EQ(editor.text("mmSQL"), sql) << "passing the wizard leaves the text as it was";
    editor.click("Sorgu Sihirbazı").click("tbExecute");
    EXPECT_THAT(editor.rows("grdResult", {"ACTNO"}), ElementsAre("120.1", "120.2", "320.1"));
    editor.click("ToolButton2").click("tbSave");
    EXPECT_THAT(rows("SELECT SQL FROM SQLQUERY"), ElementsAre(sql));
    editor.close();
}

TEST_F(QueryBuilder, AFunctionBringsItsParametersWhoseValuesCallIt) {
    whenShown("TfrmReportSorgu", [this](Screen builder) {
        auto& diagram = static_cast<QueryDiagram&>(builder.control("QueryBuilder"));
        ASSERT_EQ(diagram.query->tables.size(), 1);
        const vq::Table& function = diagram.query->tables[0];
        QStringList names;
        for (const vq::Parameter& parameter : function.parameters)
            names << parameter.name + " " + parameter.type;
        EXPECT_THAT(names, ElementsAre("@COMPANYID int", "@STOCKID int", "@COSTTYPE int", "@COSTDATE date"));
        EXPECT_FALSE(function.columns.isEmpty());
        // Its date is asked in the dialog of a parameter, and the call then gives it.
        whenShown("TfmInputParam", [](Screen dialog) {
            EXPECT_EQ(dialog.text("edtValue"), "01.01.2026");
            dialog.screenshot("query_builder_parameter");
            dialog.fill("edtValue", "31.12.2026").click("btnOk");
        });
        EXPECT_NO_THROW(diagram.editParameter(0, 3));
        EXPECT_EQ(diagram.query->tables[0].callText(), "(11, NULL, 1, '20261231')");
        answer(Yes).to("Sorgu Rapora Aktarılmadan");
        builder.click("btnVazgec");
    });
    EXPECT_FALSE(buildReportQuery("SELECT C.* FROM GETCOSTPRICETABLE(11, NULL, 1, '20260101') C", true));
}

TEST_F(QueryBuilder, TheOptionsAreReadFromTheBuilderAndWrittenOnlyOnOk) {
    BuilderOptions options;
    whenShown("TfmQBOptions", [](Screen dialog) {
        dialog.screenshot("query_builder_options");
        dialog.click("cbConditionRow").click("cbSorting").fill("cbKeywordCase", "Küçük Harf").click("btnOk");
    });
    EXPECT_TRUE(askBuilderOptions(options));
    EXPECT_FALSE(options.has(BuilderOptions::ConditionRow));
    EXPECT_TRUE(options.has(BuilderOptions::DragFieldName));
    EXPECT_EQ(options.visibleTabs,
              BuilderOptions::Criteria | BuilderOptions::Selection | BuilderOptions::GroupCriteria);
    EXPECT_EQ(options.script.keywords, vq::WordCase::Lower);

    whenShown("TfmQBOptions", [](Screen dialog) { dialog.click("cbConditionRow").click("btnCancel"); });
    EXPECT_FALSE(askBuilderOptions(options));
    EXPECT_FALSE(options.has(BuilderOptions::ConditionRow)) << "cancelling changes nothing";
}

/// A press, a move and a release of the left button on the diagram's sheet, or a click of the right one.
void mouseOn(QueryDiagram& diagram, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* sheet = static_cast<QScrollArea*>(diagram.existingWidget())->widget();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(sheet->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(sheet, &event);
    };
    send(QEvent::MouseButtonPress, from, button);
    if (from != to)
        send(QEvent::MouseMove, to, button);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST_F(QueryBuilder, TheDiagramTicksLinksAndRemovesByMouse) {
    whenShown("TfrmReportSorgu", [this](Screen builder) {
        auto& diagram = static_cast<QueryDiagram&>(builder.control("QueryBuilder"));
        const vq::Query& query = *diagram.query;
        const auto line = [&](int table, const QString& column) {
            return diagram.lineOf(table, int(query.tables[table].columns.indexOf(column)));
        };
        // The tick box stands at the left of a column's line; further right the line starts a link.
        mouseOn(diagram, line(0, "ACTNAME").topLeft() + QPoint(8, 9), line(0, "ACTNAME").topLeft() + QPoint(8, 9));
        EXPECT_TRUE(query.isSelected(0, "ACTNAME"));
        mouseOn(diagram, line(0, "ACTID").center(), line(1, "ACTID").center());
        ASSERT_EQ(query.links.size(), 1);
        EXPECT_EQ(query.links[0].leftColumn, "ACTID");
        // A link's menu makes it an outer join.
        const QRect a = line(0, "ACTID"), b = line(1, "ACTID");
        answerMenu("Soldakinin Tümü (*=)");
        mouseOn(diagram, (a.center() + b.center()) / 2, (a.center() + b.center()) / 2, Qt::RightButton);
        EXPECT_EQ(vq::sqlOf(query),
                  "SELECT A.ACTNO, A.ACTNAME\nFROM ACT A\n  LEFT OUTER JOIN ACTTRANS T ON A.ACTID = T.ACTID");
        // A table's menu removes it, with its link, from a new report.
        answerMenu("Tabloyu Kaldır");
        mouseOn(diagram, diagram.boxOf(1).topLeft() + QPoint(20, 8), diagram.boxOf(1).topLeft() + QPoint(20, 8),
                Qt::RightButton);
        EXPECT_EQ(vq::sqlOf(query), "SELECT A.ACTNO, A.ACTNAME\nFROM ACT A");
        builder.click("btnRaporTasarla");
    });
    EXPECT_TRUE(buildReportQuery("SELECT A.ACTNO FROM ACT A, ACTTRANS T", true));
}

TEST_F(QueryBuilder, TheQueryAndItsDiagramAreKeptInFilesAndReadBack) {
    const QTemporaryDir folder;
    const QString sqlFile = folder.filePath("cari.sql"), diagramFile = folder.filePath("cari.ini");
    whenShown("TfrmReportSorgu", [&](Screen builder) {
        auto& diagram = static_cast<QueryDiagram&>(builder.control("QueryBuilder"));
        diagram.query->tables[1].place = {400, 120};
        answerFile(sqlFile);
        builder.press("F2");
        answerFile(diagramFile);
        builder.press("Ctrl+F2");
        builder.click("btnTemizle");
        EXPECT_TRUE(diagram.query->tables.empty());

        answerFile(diagramFile);
        builder.press("Ctrl+F3");
        ASSERT_EQ(diagram.query->tables.size(), 2);
        EXPECT_EQ(diagram.query->tables[1].place, QPoint(400, 120)) << "the places come back with the diagram";
        EXPECT_FALSE(diagram.query->tables[1].columns.isEmpty()) << "the columns are read from the database";
        builder.click("btnTemizle");
        answerFile(sqlFile);
        builder.press("F3");
        EXPECT_THAT(builder.rows("grdSelection", {"EXPRESSION"}), ElementsAre("A.ACTNO", "A.ACTNAME", "SUM(T.DEBIT)"));
        builder.click("btnRaporTasarla");
    });
    const auto built = buildReportQuery(Joined, true);
    ASSERT_TRUE(built);
    EXPECT_EQ(QString::fromUtf8(readFile(sqlFile)), built->sql);
    EXPECT_THAT(rows(built->sql), ElementsAre("120.1|Işık Ltd|150.00", "320.1|Ege Kâğıt|7.00"));
}

} // namespace
} // namespace kavrel
