#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/connection.h"
#include "shell/menu/menu_library.h"
#include "tests/support/database/durable_server.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/bench_stocks.h"
#include "tools/bench/invoice_rows.h"

#include <QWidget>
#include <optional>
#include <set>

namespace kavrel::bench {
namespace {

constexpr int Stocks = 1000, FirstStock = 1000, PastInvoices = 100'000;

/// The small firm on a durable server, with automatic vouchers and the check against negative stock.
class Firm : TradingTest {
public:
    Firm() {
        addStocks(FirstStock, Stocks, 100000);
        setDocumentType(101, {{"AUTOACC", true}});
        setParameter("STOKMIKTARKONTROL_SMK", "921");
        server.emplace(address());
        connectTo(server->address());
    }

    ~Firm() override {
        closeAllForms();
        connectTo(address());
    }

    /// From Kaydet until the voucher, which is shown for review and accepted at once, is committed too. With `floor`,
    /// the floor of an invoice saved before is measured between the saves, once after each, so that the two figures
    /// come from the same seconds: the processors of a shared machine run the same work faster or slower from one
    /// half-minute to the next.
    double saveMilliseconds(int lines, int runs, bool floor = false) {
        CardDriver invoice = openDocuments(101);
        std::vector<double> processor;
        const auto save = [&] {
            const qint64 before = db().statementCount();
            const double ran = processorMilliseconds(db().processId());
            whenShown("TfrmMuhFisTmp", [](Screen voucher) { voucher.click("BTNKaydet"); });
            if (invoice.save().editing() || Test::HasFailure())
                throw Error("The invoice was not saved.");
            processor.push_back(processorMilliseconds(db().processId()) - ran);
            statements = db().statementCount() - before;
        };
        // For its first executions on a connection the server plans a prepared statement for the values that it is
        // given, so that a workstation's first seven invoices take longer; the figure is of those that follow, as the
        // floor's is of its statements once they are prepared.
        for (; warmUps < firstSavesOfAConnection; ++warmUps) {
            type(invoice, lines);
            save();
            sizesSaved.insert(lines);
        }
        // The first save of more lines is the first since the server started to change the rows of their further
        // stocks: it reads their pages into the server's memory and writes them whole into the log. The floor, too,
        // measures statements that ran before.
        if (sizesSaved.insert(lines).second) {
            type(invoice, lines);
            save();
        }
        processor.clear();
        std::optional<FloorOf> between;
        if (floor)
            between.emplace(db().address(), invoice["RECEIPTID"].AsInteger());
        const double time = medianMilliseconds(runs, save, [&] {
            if (between)
                between->insertOnce();
            type(invoice, lines);
        });
        processorTime = median(processor);
        if (between)
            floorFigure = between->figure();
        lastInvoice = invoice["RECEIPTID"].AsInteger();
        invoice.close();
        return time;
    }

    void measureOpening() {
        openMainWindow();
        const auto entries = visibleEntries(mnuMenu());
        const auto entry = std::ranges::find_if(entries, [](const MenuItem* each) { return each->Tag == 101; });
        const auto open = [&] {
            ExecuteMenu(**entry);
            settleEvents();
        };
        report("open.invoice.first", millisecondsOf(open), "ms");
        report("open.invoice", medianMilliseconds(7, open, [] { Screen(*dispatcher().lastOpened).close(); }), "ms");
        report("memory.invoice", residentMegabytes(), "MB");
    }

    /// A workstation starts on a company as it is. On the connection that saved before the copy, the server would weigh
    /// each statement's general plan, costed on the grown tables, against the plans of its first executions, costed on
    /// nearly empty ones, and plan such a statement anew at every save for a while, as no workstation does.
    void reconnect() {
        closeAllForms();
        connectTo(server->address());
        warmUps = 0;
    }

    int lastInvoice = 0;
    qint64 statements = 0;
    /// The median processor time of the last saves measured, the program's and its server's.
    double processorTime = 0;
    /// The floor measured between the last saves, when it was asked for.
    Floor floorFigure;

private:
    static constexpr int firstSavesOfAConnection = 8;
    int warmUps = 0;
    std::set<int> sizesSaved;

    void TestBody() override {}

    static void type(CardDriver& invoice, int lines) {
        invoice.form().widget()->setUpdatesEnabled(false);
        invoice.add().enter({{"ACTNO", "120.001"}});
        for (int line = 0; line < lines; ++line)
            invoice.addLine({{"CARDNO", "S" + QString::number(FirstStock + line)}, {"QUANTITY", "2"}});
        invoice.form().widget()->setUpdatesEnabled(true);
        settleEvents();
    }

    std::optional<DurableServer> server;
};

void measureSizes() {
    Firm firm;
    for (const auto& [lines, runs] : {std::pair{10, 15}, {100, 15}, {1000, 5}}) {
        const QString size = QString::number(lines);
        report("invoice." + size, firm.saveMilliseconds(lines, runs, true), "ms");
        report("invoice." + size + ".processor", firm.processorTime, "ms");
        report("invoice." + size + ".statements", firm.statements, "count");
        const Floor& floor = firm.floorFigure;
        report("floor." + size, floor.milliseconds, "ms");
        report("floor." + size + ".processor", floor.processorMilliseconds, "ms");
    }
}

/// The figure without history is taken again, so that the two come from the same minutes of the machine.
void measureWithHistory() {
    Firm firm;
    report("invoice.10.history.without", firm.saveMilliseconds(10, 15), "ms");
    report("invoice.10.history.without.processor", firm.processorTime, "ms");
    copyIntoHistory(db().address(), firm.lastInvoice, PastInvoices, FirstStock, Stocks);
    firm.measureOpening();
    firm.reconnect();
    report("invoice.10.history", firm.saveMilliseconds(10, 15), "ms");
    report("invoice.10.history.processor", firm.processorTime, "ms");
}

const Benchmark sizes{QStringList{"floor", "invoice.10", "invoice.100", "invoice.1000"}, measureSizes};
const Benchmark history{QStringList{"invoice.10.history", "open.invoice", "memory.invoice"}, measureWithHistory};

} // namespace
} // namespace kavrel::bench
