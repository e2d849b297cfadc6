#include "platform/os/files.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid_output.h"
#include "platform/ui/grid/grid_widget.h"
#include "tests/support/screens/screen_test.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <zip.h>

namespace kavrel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class TfrmSales final : public Form {
public:
    TupMemoryData& tmpSales = add<TupMemoryData>("tmpSales")
                                  .with({
                                      {"NO", ftString, 12},
                                      {"CITY", ftString, 20},
                                      {"DATE", ftDateTime},
                                      {"STATUS", ftInteger},
                                      {"QUANTITY", ftFloat},
                                      {"TOTAL", ftFloat},
                                      {"PAID", ftBoolean},
                                      {"EDITDATE", ftDateTime},
                                      {"NOTE", ftString, 50},
                                  });
    int opened = 0;

    void define() override {
        Caption = "Satışlar";
        tmpSales.Open();
        tmpSales["TOTAL"].DisplayFormat = "#,##0.00";
        const std::tuple<const char*, const char*, int, int, double> sales[] = {
            {"F1", "İzmir", 3, 1, 1200.1}, {"F2", "Çorum", 1, 2, 80.2},  {"F3", "Isparta", 2, 2, 15000},
            {"F4", "İzmir", 2, 1, -5},     {"F5", "Denizli", 9, 2, 300},
        };
        for (const auto& [no, city, day, status, total] : sales) {
            tmpSales.append({{"NO", no},
                             {"CITY", city},
                             {"DATE", QDateTime({2026, 3, day}, {day == 2 ? 14 : 0, 0})},
                             {"STATUS", status},
                             {"QUANTITY", day},
                             {"TOTAL", total},
                             {"PAID", status == 2}});
        }
        tmpSales.First();
        layout({Grid{tmpSales,
                     {
                         Column{"NO", "Fatura No"}.fixed().required(),
                         Column{"CITY", "Şehir"}.band("Teslimat"),
                         Column{"DATE", "Tarih"}.kind(EditKind::Date).band("Teslimat"),
                         Column{"STATUS", "Durum"}.choice({{1, "Kapalı"}, {2, "Açık"}}).band("Teslimat").readOnly(),
                         Column{"QUANTITY", "Miktar"}.band("Satış"),
                         Column{"TOTAL", "Tutar", Footer::Sum}.band("Satış"),
                         Column{"PAID", "Ödendi"}.band("Satış"),
                     }}
                    .named("grdSales")
                    .multiSelect()
                    .onDblClick([this] { ++opened; })
                    .onDrawCell([](GridCell& cell) {
                        if (cell["TOTAL"].toDouble() < 0)
                            cell.color = Qt::red;
                    })});
    }
};

class Grids : public ScreenTest {
protected:
    QString numbers() const { return screen.rows("grdSales", {"NO"}).join(' '); }

    /// A filter typed over a column, and the rows that it leaves, each on its own.
    using FilterCase = std::tuple<const char*, const char*, const char*>;
    void expectFilters(std::initializer_list<FilterCase> cases) {
        for (const auto& [field, text, expected] : cases) {
            view.ClearFilter();
            view.setFilterText(view.column(field), text);
            EXPECT_EQ(numbers(), expected) << field << ' ' << text;
        }
    }

    Screen screen = open<TfrmSales>();
    DataSet& sales = screen.as<TfrmSales>().tmpSales;
    GridView& view = screen.grid();
};

TEST_F(Grids, SortsAsTurkishWithoutTouchingTheDataset) {
    screen.clickHeader("grdSales", "CITY");
    EXPECT_EQ(numbers(), "F2 F5 F3 F1 F4");
    screen.clickHeader("grdSales", "STATUS").clickHeader("grdSales", "TOTAL", Qt::ShiftModifier);
    EXPECT_EQ(numbers(), "F2 F5 F3 F4 F1");
    screen.clickHeader("grdSales", "TOTAL");
    EXPECT_EQ(numbers(), "F3 F1 F5 F2 F4");
    EXPECT_EQ(sales.valueAt(1, sales["NO"]), Value("F2"));

    screen.press("Down");
    EXPECT_EQ(sales["NO"].AsString(), "F5");
}

TEST_F(Grids, ALongListSortsAsOneCollatorWould) {
    // Long lists are collated in shares on several threads: the merged order must be the whole list's.
    const QStringList words{"ılık", "IŞIK",  "ışık",   "inci", "İnci", "çam",
                            "Çay",  "şeker", "zeytin", "öğle", "Ödev", "ürün"};
    sales.DisableControls();
    for (int record = 0; record < 40'000; ++record)
        sales.append({{"NO", QString::number(record)},
                      {"CITY", words[(record * 7919) % words.size()] + QString::number((record * 31) % 997)}});
    sales.EnableControls();

    view.sortBy("CITY");
    const std::vector<int> records = view.records();
    ASSERT_EQ(records.size(), 40'005u);
    for (size_t row = 1; row < records.size(); ++row)
        ASSERT_LE(
            compareText(view.value(records[row - 1], "CITY").toString(), view.value(records[row], "CITY").toString()),
            0)
            << "row " << row;
}

TEST_F(Grids, FilterTextsAndSums) {
    expectFilters({
        {"CITY", "iz", "F1 F4 F5"},
        {"CITY", "iz*", "F1 F4"},
        {"CITY", "=ÇORUM", "F2"},
        {"TOTAL", ">=300", "F1 F3 F5"},
        {"TOTAL", "0..1.200,1", "F1 F2 F5"},
        {"TOTAL", ">", "F1 F2 F3 F4 F5"},
        {"DATE", "2.3.2026", "F3 F4"},
        {"DATE", "<=2.3.2026", "F2 F3 F4"},
        {"STATUS", "kapa", "F1 F4"},
        {"PAID", "h", "F1 F4"},
        {"NO", "yok", ""},
    });

    view.ClearFilter();
    screen.clickCell("grdSales", 2, "CITY").press("Ctrl+F").type("izm\n");
    EXPECT_EQ(view.sum("TOTAL"), 1195.1);
    EXPECT_EQ(sales["NO"].AsString(), "F1");
    EXPECT_EQ(sales.RecordCount(), 5);
}

TEST_F(Grids, AFilterFindsTheFigureThatIsShownDespiteBinaryNoise) {
    sales.Locate("NO", "F2");
    sales.Edit();
    sales["QUANTITY"] = 0.1 + 0.2;
    sales["TOTAL"] = 12345678.1 + 0.2; // 12345678.299999999
    sales.Post();
    expectFilters({
        {"QUANTITY", "0,3", "F2"},
        {"QUANTITY", "<=0,3", "F2"},
        {"QUANTITY", ">0,3", "F1 F3 F4 F5"},
        {"QUANTITY", "<>0,3", "F1 F3 F4 F5"},
        {"TOTAL", "12.345.678,3", "F2"},
        {"TOTAL", "15000..12.345.678,3", "F2 F3"},
        {"TOTAL", "<12.345.678,3", "F1 F3 F4 F5"},
        {"TOTAL", ">=12.345.678,3", "F2"},
        {"TOTAL", "12.345.678,31", ""},
    });
    view.ClearFilter();
    view.setFilterText(view.column("QUANTITY"), "0,3");
    screen.screenshot("grid_filter_noise");
}

TEST_F(Grids, RowsAreTrueWhileControlsAreDisabled) {
    view.sortBy("TOTAL");
    const Quiet quiet(sales);
    sales.Delete();
    sales.append({{"NO", "F6"}, {"TOTAL", 100}});
    EXPECT_EQ(numbers(), "F4 F2 F6 F5 F3");
    EXPECT_EQ(view.sum("TOTAL"), 15475.2);
}

// A record posted and edited again is another edit: rows that changed meanwhile are arranged again, whether the
// controls heard of each change or of what they missed at the end. A grid without columns takes a field declared
// while they were disabled.
TEST_F(Grids, RowsAreArrangedAgainWhenTheRecordThatWasEditedIsEditedAgain) {
    screen.form().append(Grid{sales}.named("grdAll"));
    view.sortBy("TOTAL");
    const struct {
        bool quietly;
        double total;
        const char* numbers;
    } cases[] = {{false, 20000, "F4 F5 F1 F3 F2"}, {true, 1000, "F4 F5 F2 F1 F3"}};
    for (const auto& [quietly, total, expected] : cases) {
        sales.First();
        sales.Edit();
        numbers();
        {
            std::optional<Quiet> quiet;
            if (quietly)
                quiet.emplace(sales);
            sales.Post();
            sales.Next();
            sales.Edit();
            sales["TOTAL"] = total;
            sales.Post();
            sales.First();
            sales.Edit();
        }
        EXPECT_EQ(numbers(), expected) << quietly;
        EXPECT_EQ(view.value(view.focusedRecord(), "NO"), Value("F1"));
        sales.Cancel();
    }
    {
        const Quiet quiet(sales);
        sales.declare("CODE", ftString, 5);
    }
    EXPECT_EQ(screen.grid("grdAll").columns().size(), 10);
}

TEST_F(Grids, LinesAreEnteredByKeyboard) {
    screen.press("Ctrl+End Down").type("F6\nVan\n5.3.2026\n2\n7,5\n").press("Space Enter");
    EXPECT_EQ(sales.State(), dsInsert);
    screen.press("Up");
    EXPECT_EQ(screen.rows().mid(5), QStringList{"F6|Van|05.03.2026||2|7,50|Evet"});
    EXPECT_EQ(sales.State(), dsBrowse);
}

TEST_F(Grids, ABlankLineIsDroppedEvenWithDefaults) {
    sales.AfterInsert += [&] { sales["QUANTITY"] = 1; };
    screen.press("Ctrl+End Down").clickCell("grdSales", 1, "NO");
    EXPECT_EQ(sales.RecordCount(), 5);
    EXPECT_EQ(sales["NO"].AsString(), "F2");
}

TEST_F(Grids, RefusedInputStaysInItsCellAndARefusedLineInItsRow) {
    // A number's cell takes no letter typed, but a paste may bring some.
    screen.clickCell("grdSales", 0, "TOTAL").type("a5b");
    EXPECT_EQ(view.column("TOTAL").Text(), "5");
    screen.press("Esc");
    setClipboardText("abc");
    expectMessage("abc");
    screen.clickCell("grdSales", 0, "TOTAL").press("Ctrl+V Enter");
    EXPECT_EQ(view.column("TOTAL").Text(), "abc");
    screen.press("Esc Esc");
    EXPECT_EQ(sales["TOTAL"].AsFloat(), 1200.1);

    sales.BeforePost += [] { throw Error("Miktar 0 olamaz"); };
    expectMessage("Miktar 0");
    screen.clickCell("grdSales", 0, "QUANTITY").type("0").press("Down");
    EXPECT_EQ(sales["NO"].AsString(), "F1");
    EXPECT_EQ(sales.State(), dsEdit);
}

TEST_F(Grids, AHandlerMayCancelTheLineThatIsBeingTyped) {
    sales["CITY"].OnChange += [&] {
        sales.Cancel();
        throw Abort();
    };
    screen.press("Ins").type("F0\nYok\n");
    EXPECT_EQ(numbers(), "F1 F2 F3 F4 F5");
    EXPECT_FALSE(view.IsEditing());
}

TEST_F(Grids, SelectedRowsAreDeletedAfterOneQuestion) {
    view.sortBy("TOTAL");
    screen.clickCell("grdSales", 0, "NO").press("Shift+Down").clickCell("grdSales", 4, "NO", Qt::ControlModifier);
    answer(Yes).to("3 satır");
    screen.press("Ctrl+Del");
    EXPECT_EQ(numbers(), "F5 F1");
}

TEST_F(Grids, AListSearchesAndOpensInsteadOfEditing) {
    view.Editing = false;
    screen.clickCell("grdSales", 0, "CITY")
        .type("ıs")
        .press("Enter")
        .doubleClickCell("grdSales", 1, "NO")
        .press("Ins Ctrl+Del");
    EXPECT_EQ(screen.as<TfrmSales>().opened, 2);
    EXPECT_EQ(sales.State(), dsBrowse);
    EXPECT_EQ(numbers(), "F1 F2 F3 F4 F5");
}

TEST_F(Grids, UnboundTicksStayWithTheirRecords) {
    Column::unbound("colChosen", "Seç", EditKind::Check).build(view);
    screen.clickCell("grdSales", 1, "colChosen");
    view.sortBy("NO", SortOrder::Descending);
    EXPECT_THAT(screen.rows("grdSales", {"colChosen"}), ElementsAre("Hayır", "Hayır", "Hayır", "Evet", "Hayır"));
    EXPECT_EQ(sales.State(), dsBrowse);
}

TEST_F(Grids, TheMouseResizesMovesGroupsAndFiltersColumns) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWindow* window = grid.window()->windowHandle();
    const auto header = [&](const char* field) { return grid.revealHeader(view.column(field)); };
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(window, Qt::LeftButton, {}, grid.viewport()->mapTo(grid.window(), from));
        QTest::mouseMove(window, grid.viewport()->mapTo(grid.window(), to));
        QTest::mouseRelease(window, Qt::LeftButton, {}, grid.viewport()->mapTo(grid.window(), to));
        settleEvents();
    };
    view.GroupByBox = view.ColumnFiltering = true;

    const QRect total = header("TOTAL");
    drag(total.topRight(), total.topRight() + QPoint(40, 0));
    EXPECT_EQ(view.column("TOTAL").Width, total.width() + 40);
    drag(header("TOTAL").center(), header("CITY").center());
    EXPECT_EQ(view.visibleColumns()[1]->FieldName(), "TOTAL");
    drag(header("CITY").center(), {300, 10});
    EXPECT_EQ(view.column("CITY").GroupIndex(), 0);

    const QPoint funnel(header("STATUS").right() - 10, header("STATUS").center().y());
    drag(funnel, funnel);
    screen.press("Home Down Space Esc");
    EXPECT_EQ(view.filterCaption(), "Durum = Kapalı");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    answerMenu("Adet");
    grid.showOwnMenu(grid.viewport()->mapToGlobal(header("NO").center()));
    EXPECT_EQ(view.summary(view.column("NO"), view.column("NO").Summary), Value(2));
}

TEST_F(Grids, AGridThatFitsItsColumnsKeepsTheirCaptionsWholeWhileThereIsRoom) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    view.ColumnAutoWidth = true;
    int captions = 0;
    for (const GridColumn* column : view.visibleColumns())
        captions += captionWidth(*column, grid.font());
    QWidget& window = *grid.window();
    window.resize(window.width() + captions + 30 - grid.viewport()->width(), window.height());
    settleEvents();
    ASSERT_LT(grid.viewport()->width(), captions + 60) << "the window did not narrow the grid";

    int shown = 0;
    for (GridColumn* column : view.visibleColumns()) {
        const int width = grid.revealHeader(*column).width();
        EXPECT_GE(width, captionWidth(*column, grid.font())) << column->FieldName().toStdString();
        shown += width;
    }
    EXPECT_LE(shown, grid.viewport()->width());
}

/// The regions in which a widget is painted while something happens.
struct Paintings : QObject {
    explicit Paintings(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

/// What the window shows now, painted in parts since it opened.
QImage onScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paintedAfresh(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST_F(Grids, TheFocusRepaintsOnlyTheLinesThatShowIt) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWidget& window = *grid.window();
    view.setFocusedRowIndex(0);
    view.select(0);
    view.select(2);
    view.select(4);
    grid.setFocus();
    settleEvents();
    const QImage focused = onScreen(window);
    EXPECT_EQ(focused, paintedAfresh(window));

    const Paintings paintings(*grid.viewport());
    grid.clearFocus();
    settleEvents();
    ASSERT_EQ(paintings.regions.size(), 1u);
    QRegion lines;
    for (const int record : {0, 2, 4}) {
        const QRect cell = grid.revealCell(record, view.column("NO"));
        lines += QRect(0, cell.y(), grid.viewport()->width(), cell.height());
    }
    EXPECT_EQ(paintings.regions.front(), lines);
    const QImage unfocused = onScreen(window);
    EXPECT_NE(unfocused, focused);
    EXPECT_EQ(unfocused, paintedAfresh(window));
}

/// A screen holds its grids and their datasets' controls while it loads its tables: where the rows only moved
/// meanwhile, nothing is painted again; a row changed meanwhile is.
TEST_F(Grids, AHeldGridPaintsAgainOnlyWhatChangedWhileItWasHeld) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWidget& window = *grid.window();
    settleEvents();
    const auto held = [&](const std::function<void()>& work) {
        const Paintings paintings(*grid.viewport());
        view.BeginUpdate();
        {
            const Quiet quiet(sales);
            work();
        }
        view.EndUpdate();
        settleEvents();
        return paintings.regions.size();
    };
    EXPECT_EQ(held([&] {
                  sales.Last();
                  sales.First();
              }),
              0u);
    EXPECT_EQ(held([&] {
                  sales.Next();
                  sales.Edit();
                  sales["CITY"] = "Van";
                  sales.Post();
                  sales.First();
              }),
              1u);
    EXPECT_EQ(onScreen(window), paintedAfresh(window));
    EXPECT_EQ(view.cell(1, view.column("CITY")).text, "Van");
}

TEST_F(Grids, AGridThatGrowsPaintsItsScrollBarOnceWithItsNewRange) {
    for (int more = 6; more <= 40; ++more)
        sales.append({{"NO", "F" + QString::number(more)}, {"CITY", "Bursa"}, {"TOTAL", more}});
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWidget& window = *grid.window();
    settleEvents();
    QScrollBar& bar = *grid.verticalScrollBar();
    const int pageBefore = bar.pageStep();

    const Paintings paintings(bar);
    window.resize(window.width(), window.height() + 90);
    settleEvents();
    EXPECT_GT(bar.pageStep(), pageBefore);
    EXPECT_EQ(bar.maximum(), sales.RecordCount() - bar.pageStep());
    EXPECT_EQ(paintings.regions.size(), 1u);
    EXPECT_EQ(onScreen(window), paintedAfresh(window));
}

TEST_F(Grids, APartCopiedFromItsLastPaintingLooksAsOnePaintedAfresh) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWidget& window = *grid.window();
    // Away from the focused record, so that only the value changes on its line.
    const auto edit = [&](int record, const QString& field, const Value& value) {
        view.forEach({record}, [&] {
            sales.Edit();
            sales[field] = value;
            sales.Post();
        });
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a city", [&] { edit(1, "CITY", "Van"); }},
        {"a total made red", [&] { edit(3, "TOTAL", -7.5); }},
        {"a tick", [&] { edit(0, "PAID", true); }},
        {"a record moved to", [&] { view.focusRecord(4); }},
        {"more selected", [&] { view.select(2); }},
        {"the focus left", [&] { grid.clearFocus(); }},
        {"the focus came back", [&] { grid.setFocus(); }},
        {"another order", [&] { view.sortBy("TOTAL"); }},
        {"a caption", [&] { view.column("CITY").Caption = "İl"; }},
        {"buttons that filter", [&] { view.ColumnFiltering = true; }},
        {"a wider column", [&] { view.column("CITY").Width = 140; }},
        {"a record being edited", [&] { sales.Edit(), sales["NOTE"] = "x"; }},
        {"a record added",
         [&] {
             sales.append({{"NO", "F6"}, {"CITY", "Van"}, {"TOTAL", 42}});
         }},
        {"a filter", [&] { view.setFilterText(view.column("CITY"), "İz"); }},
        {"a disabled grid", [&] { view.grid().Enabled = false; }},
        {"a narrower window, scrolled",
         [&] {
             window.resize(360, window.height());
             grid.revealCell(0, view.column("PAID"));
         }},
    };
    grid.setFocus();
    for (const auto& [change, make] : changes) {
        make();
        settleEvents();
        const QImage shown = onScreen(window);
        EXPECT_GT(grid.keptPictureCount(), 0) << "after " << change;
        GridWidget::keepsPictures = false;
        const QImage fresh = paintedAfresh(window);
        GridWidget::keepsPictures = true;
        EXPECT_EQ(shown, fresh) << "after " << change;
        grid.viewport()->repaint(); // to keep the pictures of the lines again
        EXPECT_LE(grid.keptPictureCount(), grid.mostKeptPictures()) << "after " << change;
    }
}

TEST_F(Grids, ALineThatShowsALookOfAnEarlierPaintingAgainIsCopiedFromItsPicture) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWidget& window = *grid.window();
    grid.setFocus();
    view.focusRecord(0);
    settleEvents();
    // One look of the third line is shown, and then the whole grid painted with it; the pictures that this paints.
    const auto show = [&](bool selected) {
        const int before = GridWidget::picturesPainted;
        view.select(2, selected);
        settleEvents();
        grid.viewport()->repaint();
        const int painted = GridWidget::picturesPainted - before;
        GridWidget::keepsPictures = false;
        EXPECT_EQ(onScreen(window), paintedAfresh(window)) << "selected " << selected;
        GridWidget::keepsPictures = true;
        return painted;
    };
    EXPECT_GT(show(true), 0) << "a new look";
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(show(false), 0);
        EXPECT_EQ(show(true), 0);
    }
}

// A line painted anew, as one whose value changed, copies its cells that show as at an earlier painting from their
// own pictures, wherever the line lies: it paints only the cell that changed.
TEST_F(Grids, ALinePaintedAnewPaintsOnlyItsCellsThatChanged) {
    auto& grid = *static_cast<GridWidget*>(view.grid().widget());
    QWidget& window = *grid.window();
    grid.setFocus();
    view.focusRecord(0);
    settleEvents();
    grid.viewport()->repaint();
    const auto change = [&](int record, const QString& city) {
        const int lines = GridWidget::picturesPainted, cells = GridWidget::cellPicturesPainted;
        view.forEach({record}, [&] {
            sales.Edit();
            sales["CITY"] = city;
            sales.Post();
        });
        settleEvents();
        grid.viewport()->repaint();
        GridWidget::keepsPictures = false;
        EXPECT_EQ(onScreen(window), paintedAfresh(window)) << city;
        GridWidget::keepsPictures = true;
        return std::pair(GridWidget::picturesPainted - lines, GridWidget::cellPicturesPainted - cells);
    };
    EXPECT_EQ(change(1, "Van"), std::pair(1, 1));
    // Another line takes the city that the first one showed: its cells were all painted before, on another line.
    EXPECT_EQ(change(4, "Çorum"), std::pair(1, 0));
}

TEST_F(Grids, AGridWithoutColumnsFollowsTheFields) {
    screen.form().append(Grid{sales}.named("grdAll"));
    EXPECT_EQ(screen.grid("grdAll").columns().size(), 9);
    screen.clickCell("grdAll", 0, "NOTE").type("x");
    sales.Cancel();
    sales.removeField(sales["NOTE"]);
    settleEvents();
    EXPECT_EQ(screen.grid("grdAll").columns().size(), 8);
}

TEST_F(Grids, AColumnShowsTheFieldOfItsNameAfterTheFieldsChange) {
    EXPECT_EQ(screen.rows("grdSales", {"CITY"}).value(0), "İzmir");
    sales.removeField(sales["CITY"]);
    const Field& city = sales.declare("CITY", ftInteger);
    settleEvents();
    EXPECT_EQ(view.column("CITY").field(), &city);
    EXPECT_EQ(screen.rows("grdSales", {"CITY"}).value(0), "");
    view.grid().widget()->grab(); // paints the cells of the new field
}

TEST_F(Grids, ALayoutIsSavedAndTheDesignedOneComesBack) {
    const QStringList designed = screen.rows();
    const QByteArray designedLayout = view.saveLayout();
    view.column("TOTAL").setIndex(0);
    view.column("DATE").Visible = false;
    view.column("CITY").Caption = "Kent";
    view.column("CITY").Width = 31;
    view.column("NO").Summary = Footer::Count;
    view.FilterRow = !view.FilterRow;
    view.groupBy({&view.column("CITY")});
    view.sortBy("TOTAL", SortOrder::Descending);
    const QStringList changed = screen.rows();
    const QByteArray layout = view.saveLayout();

    view.RestoreDefaults();
    EXPECT_EQ(screen.rows(), designed);
    EXPECT_EQ(view.saveLayout(), designedLayout);
    view.restoreLayout(layout);
    EXPECT_EQ(screen.rows(), changed);
    EXPECT_EQ(view.saveLayout(), layout);
    EXPECT_NE(changed, designed);
}

TEST_F(Grids, GroupsFoldAndExportsShowThemExpanded) {
    view.GroupByBox = view.FilterRow = view.Navigator = view.NewItemRow = view.ColumnFiltering = true;
    view.groupBy({&view.column("STATUS")});
    view.setFilterText(view.column("TOTAL"), "<2000");
    view.sortBy("TOTAL");
    screen.clickCell("grdSales", 3, "CITY").screenshot("grid");
    screen.press("Ctrl+Home Left Down Down");
    EXPECT_EQ(sales["NO"].AsString(), "F4");

    const QTemporaryDir folder;
    view.column("DATE").Visible = view.column("PAID").Visible = view.column("STATUS").Visible =
        view.column("QUANTITY").Visible = false;
    sales.Edit();
    sales["CITY"] = "=1+1;<i>";
    sales.Post();
    ExportGridToText(folder.filePath("a.txt"), view, ";");
    EXPECT_THAT(readTextFile(folder.filePath("a.txt")).split("\r\n"),
                ElementsAre("Fatura No;Teslimat Şehir;Satış Tutar", "Durum: Açık (2);;380,20", "F2;Çorum;80,20",
                            "F5;Denizli;300,00", "Durum: Kapalı (2);;1.195,10", "F4;\"'=1+1;<i>\";-5,00",
                            "F1;İzmir;1.200,10", ";;1.575,30", ""));

    const std::tuple<void (*)(const QString&, const GridView&), const char*> formats[] = {
        {ExportGridToHTML, "=1+1;&lt;i&gt;"},
        {ExportGridToXML, ">1200.1<"},
        {ExportGridToExcel, "xl/worksheets/sheet1.xml"},
        {ExportGridToPDF, "%%EOF"}};
    for (const auto& [write, content] : formats) {
        write(folder.filePath("list"), view);
        EXPECT_THAT(readFile(folder.filePath("list")).toStdString(), HasSubstr(content));
        EXPECT_THROW(write(folder.filePath("a.txt/list"), view), Error);
    }
}

/// The text of the first sheet of a workbook.
QString firstSheetOf(const QString& workbook) {
    int failure = 0;
    zip_t* archive = zip_open(QFile::encodeName(workbook), ZIP_RDONLY, &failure);
    zip_file_t* sheet = archive ? zip_fopen(archive, "xl/worksheets/sheet1.xml", 0) : nullptr;
    QByteArray text(1 << 20, '\0');
    const zip_int64_t size = sheet ? zip_fread(sheet, text.data(), text.size()) : 0;
    if (sheet)
        zip_fclose(sheet);
    if (archive)
        zip_discard(archive);
    return QString::fromUtf8(text.left(std::max<zip_int64_t>(size, 0)));
}

TEST_F(Grids, ExportsWriteNumbersAtTheirPrecision) {
    sales.Edit();
    sales["TOTAL"] = 81767.85;
    sales.Post();
    const QTemporaryDir folder;
    ExportGridToExcel(folder.filePath("list.xlsx"), view);
    EXPECT_THAT(firstSheetOf(folder.filePath("list.xlsx")).toStdString(),
                AllOf(HasSubstr("<v>81767.85</v>"), Not(HasSubstr("81767.850000"))));
    ExportGridToXML(folder.filePath("list.xml"), view);
    EXPECT_THAT(readFile(folder.filePath("list.xml")).toStdString(),
                AllOf(HasSubstr(">81767.85<"), Not(HasSubstr("81767.850000"))));
}

TEST_F(Grids, ThePreviewOpensItsDesigner) {
    whenShown("TfrmListPreview", [&](Screen preview) {
        whenShown("TfrmListPrintDesign", [](Screen design) {
            design.fill("edtTitle", "Mart Satışları").screenshot("print_design");
            design.click("btnOk");
        });
        preview.click("btnDesign").screenshot("preview");
        preview.press("Esc");
    });
    previewGrid(view);
    EXPECT_EQ(std::exchange(gridPrintOptions(), {}).title, "Mart Satışları");
}

TEST_F(Grids, MissingColumnsAreCreatedHiddenAndOnce) {
    expectMessage("Oluşturuldu \rNOTE\r");
    view.grid().DNCreateAllColumns();
    view.grid().DNCreateAllColumns();
    EXPECT_FALSE(screen.form().get<GridColumn>("grdSalesTvNOTE").Visible);
}

class TfrmRights final : public Form {
public:
    TupMemoryData& tmpMenu = add<TupMemoryData>("tmpMenu").with(
        {{"ID", ftInteger}, {"PARENTID", ftInteger}, {"NAME", ftString, 40}, {"ALLOWED", ftBoolean}});
    TupTreeList& tree = add<TupTreeList>("tree");

    void define() override {
        tmpMenu.Open();
        const std::tuple<int, int, const char*> items[] = {{3, 1, "Kartlar"}, {1, 0, "Stok"}, {4, 1, "Fişler"},
                                                           {5, 4, "Sayım"},   {2, 0, "Cari"}, {6, 7, "Halka"},
                                                           {7, 6, "Öteki"}};
        for (const auto& [id, parent, name] : items)
            tmpMenu.append({{"ID", id}, {"PARENTID", parent}, {"NAME", name}});
        layout(
            {Tree{tmpMenu, "ID", "PARENTID", {{"NAME", "Menü"}, {"ID", "Kod"}}}.checks("ALLOWED").readOnly().as(tree)});
    }
};

TEST_F(ScreenTest, ATreeHangsRecordsBelowTheirParents) {
    Screen screen = open<TfrmRights>();
    TupTreeList& tree = screen.as<TfrmRights>().tree;
    DataSet& menu = screen.as<TfrmRights>().tmpMenu;
    EXPECT_THAT(screen.rows({}, {"NAME"}), ElementsAre("Stok", "Kartlar", "Fişler", "Sayım", "Cari", "Öteki", "Halka"));

    screen.press("Ctrl+Home Right Down Down Space Right").screenshot("tree");
    EXPECT_EQ(menu["NAME"].AsString(), "Fişler");
    EXPECT_EQ(tree.checkState(3), CheckState::Checked);
    EXPECT_EQ(tree.checkState(1), CheckState::Partly);
    screen.press("Down Space");
    EXPECT_EQ(tree.checkState(1), CheckState::Unchecked);

    tree.view().setFilterText(tree.view().column("NAME"), "say");
    EXPECT_THAT(screen.rows({}, {"NAME"}), ElementsAre("Stok", "Fişler", "Sayım"));

    // What the filter hides still counts: Kartlar keeps Stok ticked.
    tree.setChecked(1, true);
    tree.setChecked(3, false);
    EXPECT_EQ(tree.checkState(0), CheckState::Checked);
    EXPECT_EQ(tree.checkState(1), CheckState::Partly);
}

} // namespace
} // namespace kavrel
