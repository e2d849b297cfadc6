#include "platform/ui/screen.h"
#include "tools/bench/bench.h"

#include <QAbstractScrollArea>
#include <QRandomGenerator>
#include <QScrollBar>

namespace kavrel::bench {
namespace {

constexpr int recordCount = 100'000;
constexpr int columnCount = 30;

/// Six times: a name that hardly repeats, a city, an amount, a number and a date.
void fill(TupMemoryData& data) {
    const QStringList cities = {"İstanbul", "Ankara", "İzmir", "Çorum", "Şanlıurfa", "Iğdır", "Ödemiş", "Bursa"};
    constexpr FieldType types[] = {ftString, ftString, ftFloat, ftInteger, ftDateTime};
    for (int column = 0; column < columnCount; ++column) {
        Field& field = data.declare("F" + QString::number(column), types[column % 5]);
        field.DisplayFormat = field.DataType == ftFloat ? "#,##0.00" : "";
    }
    data.Open();

    QRandomGenerator random(1);
    const auto city = [&] { return cities[random.bounded(int(cities.size()))]; };
    for (int record = 0; record < recordCount; ++record) {
        data.Append();
        for (int column = 0; column < columnCount; column += 5) {
            Field* const* fields = &data.Fields()[column];
            *fields[0] = city() + " Ticaret " + QString::number(random.bounded(1'000'000));
            *fields[1] = city();
            *fields[2] = random.bounded(10'000'000) / 100.0;
            *fields[3] = random.bounded(10'000);
            *fields[4] = QDate(2026, 1, 1).addDays(random.bounded(365));
        }
        data.Post();
    }
    data.First();
}

class ListForm final : public Form {
public:
    TupMemoryData& data = add<TupMemoryData>("data");
    TupAdvGrid& grid = add<TupAdvGrid>("grid");

    void define() override {
        WindowSize = {1366, 768};
        fill(data);
        layout({Grid{data}.readOnly().as(grid)});
        grid.view().column("F2").Summary = Footer::Sum;
        grid.view().ShowFooter = true;
    }
};

/// A card of the size of an invoice: 40 edits in sight, 120 more on other pages, and a grid.
class CardForm final : public Form {
    TupMemoryData& data = add<TupMemoryData>("data");

    Columns edits(int first) {
        Columns columns;
        for (int column = 0; column < 4; ++column) {
            Fields fields;
            for (int row = 0; row < 10; ++row)
                fields.add(Edit{data.declare("F" + QString::number(first++), ftString).FieldName(), "Alan"});
            columns.add(fields);
        }
        return columns;
    }

    void define() override {
        layout({Rows{edits(0),
                     Pages{Page{"1", Grid{data}}, Page{"2", edits(40)}, Page{"3", edits(80)}, Page{"4", edits(120)}}}
                    .on(data)});
        data.Open();
    }
};

const Benchmark gridBenchmark("grid", [] {
    setUpApplication();
    const double before = residentMegabytes();
    const auto form = makeForm<ListForm>();
    form->Show();
    ProcessMessages();

    GridView& view = form->grid.view();
    auto& area = *static_cast<QAbstractScrollArea*>(form->grid.widget());
    const auto paint = [&] { area.viewport()->repaint(); };
    const auto nextPage = [&] { area.verticalScrollBar()->setValue(area.verticalScrollBar()->value() + 997); };
    report("grid.paint_page", medianMilliseconds(21, paint, nextPage), "ms");

    const auto measure = [&](const QString& name, const std::function<void()>& change) {
        const auto reset = [&] {
            view.ClearFilter();
            view.ClearSorting();
            view.groupBy({});
        };
        report(name,
               medianMilliseconds(
                   3, [&] { change(), paint(); }, reset),
               "ms");
    };
    measure("grid.sort_text", [&] { view.sortBy("F0"); });
    measure("grid.sort_number", [&] { view.sortBy("F2", SortOrder::Descending); });
    measure("grid.filter_text", [&] { view.setFilterText(view.column("F0"), "zmir tic"); });
    measure("grid.filter_number", [&] { view.setFilterText(view.column("F2"), ">50000"); });
    measure("grid.group", [&] { view.groupBy({&view.column("F1")}); });
    report("grid.memory_with_data", residentMegabytes() - before, "MB");
});

const Benchmark screenBenchmark("screen", [] {
    setUpApplication();
    report("screen.open_and_close",
           medianMilliseconds(5,
                              [] {
                                  const auto form = makeForm<CardForm>();
                                  form->Show();
                                  form->widget()->grab();
                              }),
           "ms");
});

} // namespace
} // namespace kavrel::bench
