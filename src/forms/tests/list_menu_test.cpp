#include "core/lists/grid_routines.h"
#include "forms/tests/order_screens.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

using ListMenu = OrderScreens;

TEST_F(ListMenu, AnEditedLayoutComesBackUntilItIsReset) {
    insert("AUTUSERS", {{"USERID", 22}, {"USERCODE", "CAN"}, {"ROLES", false}});
    whenShown("TfrmListeDuzenle", [this](Screen editor) {
        const auto rowOf = [&](const char* field) { return editor.grid().dataSet()->findRow("FIELDNAME", {field}); };
        expectMessage("Bu Alan Sistem Tanımlı");
        editor.clickCell({}, rowOf("ACTNO"), "REQUIRED").clickCell({}, rowOf("ACTNAME"), "VISIBLED");
        editor.clickCell({}, rowOf("CREDITLIMIT"), "CAPTION").type("Limit\n").click("btnFormatSil");
        editor.screenshot("layout_editor");
        editor.clickCell({}, rowOf("STATUS"), "VISIBLED");
        whenShown("TfrmUserList", [](Screen users) { users.click("BtnTamam"); });
        editor.click("btnUserCopy").click("btnkaydet");
    });
    Screen first = fromMenu("frmCariKart");
    first.grid("dbgSorgula").sortBy("ACTNO", SortOrder::Descending);
    first.chooseFromMenu("dbgSorgula", "Görünüm Düzenle");
    EXPECT_EQ(first.rows("dbgSorgula").value(0), "D1|3.000,0|Aktif");
    first.close();
    EXPECT_EQ(count("FIELDDISPLAY", "USERID = 22 AND CAPTION = 'Limit'"), 1);

    Screen second = fromMenu("frmCariKart");
    EXPECT_EQ(second.rows("dbgSorgula").value(0), "D1|3.000,0|Aktif");
    EXPECT_EQ(second.grid("dbgSorgula").column("CREDITLIMIT").caption(), "Limit");
    second.chooseFromMenu("dbgSorgula", "Varsayılan Görünüm");
    EXPECT_EQ(second.rows("dbgSorgula").filter("D1|Demir Çelik|").size(), 1);
    EXPECT_EQ(second.grid("dbgSorgula").visibleColumns().size(), 3);
    EXPECT_EQ(count("FIELDDISPLAY", "USERID = 21"), 0);

    deny(AccountCode, RightEditView);
    expectMessage("Erişim Yetkiniz Yok");
    second.chooseFromMenu("dbgSorgula", "Görünümü Kaydet");
    EXPECT_EQ(count("FIELDDISPLAY", "USERID = 21"), 0);
}

TEST_F(ListMenu, AStatementsLayoutTakesTheRightsOfItsCardWhereTheCardLendsThem) {
    deny(301, RightEditView);
    deny(880, RightEditView);
    insert("FIELDDISPLAY", {{"USERID", session().UserId},
                            {"TABLENAME", "880001"},
                            {"QRYNAME", "DBGDetailBand"},
                            {"FIELDNAME", "QUANTITY"},
                            {"LANGID", 1}});
    ExecuteForm(nullptr, "frmTrialOrder", 880001);
    Screen(*dispatcher().lastOpened).chooseFromMenu("dbgDetail", "Varsayılan Görünüm");
    EXPECT_EQ(count("FIELDDISPLAY", "TABLENAME = '880001'"), 0);

    ExecuteForm(nullptr, "frmTrialOrder", 301001);
    expectMessage("Erişim Yetkiniz Yok");
    Screen(*dispatcher().lastOpened).chooseFromMenu("dbgDetail", "Varsayılan Görünüm");
}

TEST_F(ListMenu, ColourRulesPaintRowsAndCells) {
    constexpr int red = 0x0000ff, yellow = 0x00ffff, green = 0x00ff00;
    const auto rule = [](int itemNo, const char* field, const char* test, const char* value, int font, int back,
                         bool cell) {
        insert("GLBSCRCONDITION", {{"TAGNO", AccountCode},
                                   {"GRDNAME", "dbgSorgulaTv"},
                                   {"ITEMNO", itemNo},
                                   {"CONDITIONFIELD", field},
                                   {"CONDITION", test},
                                   {"CONDITIONVALUE", value},
                                   {"FONTCOLOR", font},
                                   {"BACKROUNDCOLOR", back},
                                   {"ISCELLCOLORING", cell}});
    };
    rule(1, "CREDITLIMIT", "4", "2000", 0, yellow, false);
    rule(2, "ACTID", "0", "3", red, 0, false);
    rule(3, "ACTNAME", "0", "öz'lem gıda", 0, green, true);
    Screen card = fromMenu("frmCariKart");
    const GridView& list = card.grid("dbgSorgula");
    const auto cell = [&](int row, const char* field) { return list.cell(row, list.column(field)); };

    EXPECT_EQ(cell(0, "ACTNAME").background, QColor(Qt::green));
    EXPECT_FALSE(cell(0, "ACTNO").background.isValid());
    EXPECT_EQ(cell(1, "ACTNAME").background, QColor(Qt::yellow));
    EXPECT_EQ(cell(2, "ACTNO").color, QColor(Qt::red)) << "the later rule wins";
    EXPECT_EQ(cell(2, "ACTNO").background, QColor(Qt::black)) << "a font colour alone paints on black";
    EXPECT_EQ(cell(2, "ACTNAME").color, QColor(Qt::red));
    EXPECT_EQ(cell(2, "CREDITLIMIT").color, QColor(Qt::red)) << "the row's colour covers the row";
    card.close();

    setSwitch("YESNO_SATIRUSTUNUBOYA", false);
    Screen again = fromMenu("frmCariKart");
    const GridView& painted = again.grid("dbgSorgula");
    const GridCell limit = painted.cell(2, painted.column("CREDITLIMIT"));
    EXPECT_EQ(limit.background, QColor(Qt::yellow)) << "a later cell shows a row rule of its own field";
    EXPECT_FALSE(limit.color.isValid()) << "and not the row's colours under it";
    EXPECT_EQ(painted.cell(2, painted.column("ACTNAME")).color, QColor(Qt::red));
}

TEST_F(ListMenu, TheExportWritesTheFilteredRowsWithTheChosenSeparator) {
    setParameter("TEXTAYRAC_TEXT", "16002");
    Screen card = fromMenu("frmCariKart");
    GridView& list = card.grid("dbgSorgula");
    FilterGridByFieldValues(list, "ACTNAME", {"%i%k"}, FilterOperator::Like);
    EXPECT_EQ(SumGridColumn(list, "CREDITLIMIT"), 3000);

    answerFile(dataFolder() + "liste");
    card.chooseFromMenu("dbgSorgula", "miExportText");
    const QString text = readTextFile("liste.txt");
    EXPECT_TRUE(text.contains("D1;Demir Çelik;") && !text.contains("C1")) << text;

    deny(AccountCode, RightExport);
    expectMessage("Erişim Yetkiniz Yok");
    card.chooseFromMenu("dbgSorgula", "miExportExcel");
}

TEST_F(ListMenu, PastedRowsFindTheirCardsByNumberOrName) {
    setSwitch("YESNO_DEFDESCNONAME", false);
    Screen screen = newOrder();
    setClipboardText("KALEM\t\t-5\r\n\r\n\tA4 Kağıt\t1.234,5\tacele\tfazla\r\nYOK\t\t1\r\n");
    screen.chooseFromMenu("dbgDetail", "Excelden Yapıştır");
    EXPECT_THAT(screen.rows("dbgDetail"),
                ElementsAre("KALEM|Kurşun Kalem|-5|Kurşun Kalem", "KAGIT|A4 Kağıt|1.234,5|acele",
                            "||1|'YOK' Nolu  Kaydı bulunamadı"));
    EXPECT_EQ(order->lines.valueAt(2, order->lines["CARDID"]), Value(-1));
    EXPECT_TRUE(order->Enabled && !order->NoCalculateHeading && !session().pastingFromExcel);
}

TEST_F(ListMenu, AListFileCarriesTheLinesToAnotherOrder) {
    Screen first = newOrder();
    order->lines.append({{"STOCKID", 2}, {"QUANTITY", 4}});
    answerInput("Dosya Adı", "satırlar.xml");
    first.chooseFromMenu("dbgDetail", "miVeriVerXml");

    Screen second = newOrder();
    answerFile(dataFolder() + "satırlar.xml");
    second.chooseFromMenu("dbgDetail", "miVeriAlXml");
    EXPECT_THAT(second.rows("dbgDetail", {"CARDNO", "QUANTITY"}), ElementsAre("KAGIT|4"));
}

TEST_F(ListMenu, ADoubleClickSpreadsAReadOnlyGridOverTheForm) {
    Screen screen = newOrder();
    order->lines.append({{"STOCKID", 1}});
    order->TablesAutoEdit(false);
    answer(Yes).to("tam ekran");
    screen.doubleClickCell("dbgDetail", 0, "CARDNO");
    EXPECT_FALSE(screen.control("ACTNO").usable());
    screen.click("Kapat");
    EXPECT_TRUE(screen.control("ACTNO").usable() && screen.control("dbgDetail").usable());
}

} // namespace
} // namespace kavrel
