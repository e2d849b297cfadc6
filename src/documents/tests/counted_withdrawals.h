#pragma once

#include <QString>

namespace kavrel {

/// Counts how often the kind's withdraw runs on a sales invoice while it lives, by why it ran.
class CountedWithdrawals {
public:
    CountedWithdrawals();
    ~CountedWithdrawals();
    CountedWithdrawals(const CountedWithdrawals&) = delete;
    CountedWithdrawals& operator=(const CountedWithdrawals&) = delete;

    /// What ran since it was made or last taken, as "change 1, delete 2"; and counts anew.
    QString take();
};

} // namespace kavrel
