#pragma once

#include "platform/sql/connection.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kavrel::service {

/// The statement's placeholders filled in: $$COMPANYID$$, $$PERIODID$$ (empty), $$THREADID$$ (the process),
/// $$MACHINENAME$$, $$USERNAME$$ and $$MACHINEHID$$.
QString ReplaceSqlPlaceholders(QString statement, int companyId);

/// Runs the production-figure statement of the settings (section OEE) every so many minutes, on a connection and a
/// thread of its own, so that a long statement holds up neither the console nor the web servers.
class CalculationThread {
public:
    /// `pass` is the pause between two readings of the settings, `minute` the length of a minute; tests shorten both.
    CalculationThread(sql::Address database, QString settingsPath, int pass = 10'000, int minute = 60'000);
    ~CalculationThread();

    /// How often the statement ran.
    int runs() const { return runs_; }

private:
    void loop();

    sql::Address database;
    QString settingsPath;
    const unsigned pass, minute;
    std::atomic<bool> ending = false;
    std::atomic<int> runs_ = 0;
    std::mutex guard;
    std::condition_variable wake;
    std::thread thread;
};

} // namespace kavrel::service
