#pragma once

#include <QStringList>
#include <functional>
#include <vector>

namespace kavrel::bench {

/// A group of figures. Define one at namespace scope; it runs when its name and the asked prefix agree.
struct Benchmark {
    Benchmark(const QString& name, std::function<void()> run);
    /// For figures of several names that come from one run.
    Benchmark(const QStringList& names, std::function<void()> run);
};

/// Prints one figure. Its name begins with the name of its benchmark.
void report(const QString& name, double value, const QString& unit);

double millisecondsOf(const std::function<void()>& work);

/// The median time of several runs; `prepare` runs before each and is not timed.
double medianMilliseconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {});

double median(std::vector<double> values);

/// The processor time that this process, all its threads, and the process `server` (a database connection's) have run
/// so far, as the kernel counts it. Unlike the wall time, it leaves out their waits for a processor.
double processorMilliseconds(int server);

/// The resident memory of this process.
double residentMegabytes();

} // namespace kavrel::bench
