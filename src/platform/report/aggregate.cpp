#include "platform/report/aggregate.h"

#include "platform/data/formats.h"

namespace kavrel::report {

std::shared_ptr<Aggregate> Aggregate::of(const QString& function, std::vector<script::Expression> arguments) {
    static const QStringList signatures = {"SUM/1", "AVG/1", "MIN/1", "MAX/1", "COUNT/0", "RUNNING/1", "RUNNING/2"};
    if (!signatures.contains(function + '/' + QString::number(arguments.size())))
        return nullptr;
    auto made = std::make_shared<Aggregate>();
    made->function = function;
    made->arguments = std::move(arguments);
    return made;
}

void Aggregate::addRow(script::Host& host) {
    previous = state;
    if (arguments.size() > 1) {
        if (const Value key = arguments[1].evaluate(host); key != state.key)
            state = {.key = key};
    }
    ++state.count;
    if (arguments.empty())
        return;
    const Value value = arguments[0].evaluate(host);
    if (function == u"MIN" || function == u"MAX") {
        if (!value.isNull() &&
            (state.extreme.isNull() || (compareValues(value, state.extreme) < 0) == (function == u"MIN")))
            state.extreme = value;
        return;
    }
    state.sum += value.toDouble();
    state.whole &= value.kind() == Value::Kind::Integer;
}

void Aggregate::restart() {
    if (function != u"RUNNING")
        state = {};
}

Value Aggregate::value() const {
    if (function == u"COUNT")
        return state.count;
    if (function == u"MIN" || function == u"MAX")
        return state.extreme;
    if (function == u"AVG")
        return state.count ? static_cast<double>(state.sum / state.count) : 0.0;
    // Amounts that cancel out must give an exact zero.
    const double sum = roundDecimal(static_cast<double>(state.sum), 7);
    return state.whole && state.count ? Value(static_cast<qint64>(sum)) : Value(sum);
}

} // namespace kavrel::report
