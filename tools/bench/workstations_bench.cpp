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

    /// The milliseconds of each save that `count` workstations made at once, each of `invoices` invoices.
    std::vector<double> saves(int count, int invoices, int pause) {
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
        std::vector<double> times;
        for (QProcess& process : clerks) {
            process.waitForFinished(-1);
            for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
                if (line.startsWith("saved "))
                    times.push_back(line.mid(6).toDouble());
                else if (!line.isEmpty())
                    ++refused;
            }
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
                std::fprintf(stderr, "A workstation failed: %s\n", process.readAllStandardError().constData());
        }
        std::ranges::sort(times);
        return times;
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

void measureOffice() {
    Shop shop;
    // Alone, a clerk's pause changes nothing but the time that the figure takes.
    const std::vector<double> alone = shop.saves(1, Invoices / 2, 100);
    report("workstations.1.median", percentile(alone, 0.5), "ms");
    report("workstations.1.p95", percentile(alone, 0.95), "ms");
    const std::vector<double> office = shop.saves(Office, Invoices, PauseMilliseconds);
    report("workstations.50.median", percentile(office, 0.5), "ms");
    report("workstations.50.p95", percentile(office, 0.95), "ms");
    report("workstations.50.p95.against.1.p95", percentile(office, 0.95) / percentile(alone, 0.95), "times");
    report("workstations.saved", static_cast<double>(alone.size() + office.size()), "invoices");
    report("workstations.refused", shop.refused, "invoices");
    const auto [stored, disagreements] = shop.books();
    report("workstations.stored", stored, "invoices");
    report("workstations.books.disagreements", disagreements, "count");
}

const Benchmark workstations{"workstations", measureOffice};

} // namespace
} // namespace kavrel::bench
