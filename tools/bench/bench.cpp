#include "tools/bench/bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <map>
#include <unistd.h>

namespace kavrel::bench {
namespace {

QString askedPrefix;

std::map<QStringList, std::function<void()>>& benchmarks() {
    static std::map<QStringList, std::function<void()>> all;
    return all;
}

bool isAsked(const QString& name) { return name.startsWith(askedPrefix) || askedPrefix.startsWith(name); }

int runAsked() {
    int ran = 0;
    for (const auto& [names, run] : benchmarks()) {
        if (std::ranges::any_of(names, isAsked)) {
            run();
            ++ran;
        }
    }
    if (ran == 0)
        std::fprintf(stderr, "No benchmark begins with '%s'.\n", qPrintable(askedPrefix));
    return ran == 0;
}

} // namespace

Benchmark::Benchmark(const QString& name, std::function<void()> run) : Benchmark(QStringList{name}, std::move(run)) {}

Benchmark::Benchmark(const QStringList& names, std::function<void()> run) { benchmarks()[names] = std::move(run); }

void report(const QString& name, double value, const QString& unit) {
    if (!name.startsWith(askedPrefix))
        return;
    const QString figure = QString::number(value, 'f', value < 10 ? 3 : 1);
    std::printf("%s\t%s\t%s\n", qPrintable(name), qPrintable(figure), qPrintable(unit));
    std::fflush(stdout);
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double medianMilliseconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        times.push_back(millisecondsOf(work));
    }
    return median(std::move(times));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double processorMilliseconds(int server) {
    timespec own{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    // The first figure is the nanoseconds that the process has run.
    QFile counters(QString("/proc/%1/schedstat").arg(server));
    const double served = counters.open(QIODevice::ReadOnly) ? counters.readAll().split(' ').value(0).toDouble() : 0;
    return (own.tv_sec * 1e9 + own.tv_nsec + served) / 1e6;
}

double residentMegabytes() {
    QFile status("/proc/self/statm");
    status.open(QIODevice::ReadOnly);
    return status.readAll().split(' ').value(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

} // namespace kavrel::bench

int main(int argc, char** argv) {
    const QTemporaryDir home;
    qputenv("KAVREL_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    kavrel::bench::askedPrefix = QApplication::arguments().value(1);
    try {
        return kavrel::bench::runAsked();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The benchmark failed: %s\n", error.what());
        return 1;
    }
}
