#pragma once

#include "platform/script/script.h"

namespace kavrel::report {

/// One SUM, AVG, MIN, MAX, COUNT or RUNNING of a template.
class Aggregate {
public:
    /// Null when the call is none of these.
    static std::shared_ptr<Aggregate> of(const QString& function, std::vector<script::Expression> arguments);

    void addRow(script::Host& host);
    /// Takes the last row back, when it turns out to belong to the next page.
    void dropLastRow() { state = previous; }
    /// The group, data or page that it covers has ended. A running sum goes on.
    void restart();
    Value value() const;

private:
    struct State {
        long double sum = 0;
        int count = 0;
        bool whole = true;
        Value extreme, key;
    };

    QString function;
    std::vector<script::Expression> arguments;
    State state, previous;
};

using Aggregates = std::vector<std::shared_ptr<Aggregate>>;

} // namespace kavrel::report
