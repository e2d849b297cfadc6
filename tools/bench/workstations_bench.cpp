#include "core/session/connection.h"
#include "tests/support/books/books_check.h"
#include "tests/support/database/durable_server.h"
#include "tests/support/trading/trading_test.h"
#include "tools/bench/bench.h"
#include "tools/bench/bench_stocks.h"

#include <QProcess>

namespace kavrel::bench {
namespace {

constexpr int FirstStock = 1000, Lines = 10, Invoices = 100, Office = 50;
/// The longest wait of a clerk between two invoices. With 50 of them at work the server and the machine then serve
/// about as many saves a second as an office makes, rather than as many as 50 programs could send without end.
constexpr int PauseMilliseconds = 3000;

/// The small firm with ten more stocks, on a durable server; every invoice sells those ten to the same account.
class Shop : TradingTest {
public:
    Shop() {
        setDocumentType(101, {{"AUTOACC", true}});
        setParameter("STOKMIKTARKONTROL_SMK", "921");
        addStocks(FirstStock, Lines, 1000000);
        server.emplace(address());
    }

    ~Shop() override { connectTo(address()); }

    /// What `count` workstations did at once, each saving `invoices` invoices.
    struct Run {
        std::vector<double> saves;     ///< milliseconds, sorted
        std::vector<double> holds;     ///< how long each save held the lock of the books, its holds together, sorted
        std::vector<double> holdsCpu;  ///< the program's processor time in them
        std::vector<double> exchanges; ///< with the server in them
        /// The last hold of each save that held the books more than once, which is its voucher's, sorted
        std::vector<double> voucherHolds, voucherHoldsCpu, voucherExchanges;
        int holdCount = 0;
    };

    Run saves(int count, int invoices, int pause) {
        std::deque<QProcess> clerks;
        const sql::Address& at = server->address();
        for (int clerk = 0; clerk < count; ++clerk) {
            QProcess& process = clerks.emplace_back();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            homes.emplace_back();
            environment.insert("KAVREL_HOME", homes.back().path());
            process.setProcessEnvironment(environment);
            process.start(QCoreApplication::applicationDirPath() + "/kavrel-bench-clerk",
                          {at.host, QString::number(at.port), at.database, at.user, QString::number(invoices),
                           QString::number(Lines), QString::number(pause)});
        }
        Run office;
        for (QProcess& process : clerks) {
            process.waitForFinished(-1);
            double held = 0, heldCpu = 0, heldExchanges = 0; // of the save whose line follows
            QList<QByteArray> lastHold;
            int holdsOfSave = 0;
            for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
                if (line.startsWith("held ")) {
                    lastHold = line.split(' ');
                    held += lastHold.value(1).toDouble();
                    heldCpu += lastHold.value(2).toDouble();
                    heldExchanges += lastHold.value(3).toDouble();
                    ++office.holdCount;
                    ++holdsOfSave;
                    continue;
                }
                if (line.isEmpty())
                    continue;
                if (line.startsWith("saved "))
                    office.saves.push_back(line.mid(6).toDouble());
                else
                    ++refused;
                if (std::exchange(holdsOfSave, 0) > 1) {
                    office.voucherHolds.push_back(lastHold.value(1).toDouble());
                    office.voucherHoldsCpu.push_back(lastHold.value(2).toDouble());
                    office.voucherExchanges.push_back(lastHold.value(3).toDouble());
                }
                office.holds.push_back(std::exchange(held, 0));
                office.holdsCpu.push_back(std::exchange(heldCpu, 0));
                office.exchanges.push_back(std::exchange(heldExchanges, 0));
            }
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
                std::fprintf(stderr, "A workstation failed: %s\n", process.readAllStandardError().constData());
        }
        for (auto* figures : {&office.saves, &office.holds, &office.holdsCpu, &office.exchanges, &office.voucherHolds,
                              &office.voucherHoldsCpu, &office.voucherExchanges})
            std::ranges::sort(*figures);
        return office;
    }

    /// The invoices stored, and the disagreements that the books show.
    std::pair<int, int> books() {
        connectTo(server->address());
        const int stored = db().scalar("SELECT COUNT(*) FROM INVOICE").toInt();
        const int disagreements = static_cast<int>(disagreementsInBooks().size());
        connectTo(address());
        return {stored, disagreements};
    }

    int refused = 0;

private:
    void TestBody() override {}

    std::optional<DurableServer> server;
    std::deque<QTemporaryDir> homes;
};

double percentile(const std::vector<double>& sorted, double share) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * sorted.size()))];
}

/// The saves, and how long each held the lock of the books, which is what queues the workstations.
void reportOffice(const QString& name, const Shop::Run& office) {
    report(name + ".median", percentile(office.saves, 0.5), "ms");
    report(name + ".p95", percentile(office.saves, 0.95), "ms");
    report(name + ".books.held.median", percentile(office.holds, 0.5), "ms");
    report(name + ".books.held.p95", percentile(office.holds, 0.95), "ms");
    report(name + ".books.held.cpu.median", percentile(office.holdsCpu, 0.5), "ms");
    report(name + ".books.held.exchanges.median", percentile(office.exchanges, 0.5), "count");
    report(name + ".books.held.voucher.median", percentile(office.voucherHolds, 0.5), "ms");
    report(name + ".books.held.voucher.p95", percentile(office.voucherHolds, 0.95), "ms");
    report(name + ".books.held.voucher.cpu.median", percentile(office.voucherHoldsCpu, 0.5), "ms");
    report(name + ".books.held.voucher.exchanges.median", percentile(office.voucherExchanges, 0.5), "count");
    report(name + ".books.holds.per.save",
           office.saves.empty() ? 0 : static_cast<double>(office.holdCount) / office.saves.size(), "count");
}

void measureOffice() {
    Shop shop;
    // Alone, a clerk's pause changes nothing but the time that the figure takes.
    const Shop::Run alone = shop.saves(1, Invoices / 2, 100);
    reportOffice("workstations.1", alone);
    const Shop::Run office = shop.saves(Office, Invoices, PauseMilliseconds);
    reportOffice("workstations.50", office);
    report("workstations.50.p95.against.1.p95", percentile(office.saves, 0.95) / percentile(alone.saves, 0.95),
           "times");
    report("workstations.saved", static_cast<double>(alone.saves.size() + office.saves.size()), "invoices");
    report("workstations.refused", shop.refused, "invoices");
    const auto [stored, disagreements] = shop.books();
    report("workstations.stored", stored, "invoices");
    report("workstations.books.disagreements", disagreements, "count");
}

const Benchmark workstations{"workstations", measureOffice};

} // namespace
} // namespace kavrel::bench
