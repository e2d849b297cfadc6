#include "custom/formulas/stock_formula.h"

#include "platform/os/error.h"
#include "platform/script/script.h"

#include <QRegularExpression>

namespace kavrel::stockformula {
namespace {

const QString inputName = "FORMULAINPUT";
const QChar mark = QChar(1);

/// The inputs under the names that stand for their labels.
class Inputs final : public script::Host {
public:
    explicit Inputs(const std::vector<Input>& inputs) : inputs_(inputs) {}

    std::optional<Value> read(const QString& name) override {
        if (!name.startsWith(inputName))
            return std::nullopt;
        const size_t index = name.mid(inputName.size()).toUInt();
        if (index >= inputs_.size())
            return std::nullopt;
        const Input& input = inputs_[index];
        if (input.isNumber())
            return input.value.isNull() ? Value(0.0) : Value(input.value.toDouble());
        return input.value.isNull() ? Value(QString()) : input.value;
    }

private:
    const std::vector<Input>& inputs_;
};

/// Each label becomes a name of the language; the first input's label is looked for first, as everywhere before.
QString named(QString expression, const std::vector<Input>& inputs, bool numeric) {
    for (size_t index = 0; index < inputs.size(); ++index) {
        if (!inputs[index].label.isEmpty())
            expression.replace(inputs[index].label, mark + QString::number(index) + mark);
    }
    if (numeric)
        expression.replace(',', '.'); // a number written with the decimal comma
    static const QRegularExpression placeholder(QString("%1(\\d+)%1").arg(mark));
    return expression.replace(placeholder, inputName + "\\1");
}

Value evaluate(const QString& expression, const std::vector<Input>& inputs, bool numeric) {
    if (expression.trimmed().isEmpty())
        return {};
    Inputs host(inputs);
    const Value result = script::Expression(named(expression, inputs, numeric)).evaluate(host);
    return numeric ? Value(result.toDouble()) : Value(result.toString());
}

} // namespace

bool Input::isNumber() const {
    const QString type = valueType.toUpper();
    return type == "FLOAT" || type == "INTEGER";
}

Results calculate(const QString& formula, const QString& formula2, const std::vector<Input>& inputs) {
    const bool numeric = !inputs.empty() && inputs.front().isNumber();
    return {evaluate(formula, inputs, numeric), evaluate(formula2, inputs, numeric)};
}

QString storedValues(const std::vector<Input>& inputs) {
    QString stored;
    for (size_t index = 0; index < inputs.size(); ++index) {
        const Input& input = inputs[index];
        if (input.value.isNull() || input.value.toString().isEmpty())
            continue;
        stored += "\"" + input.label + "=" + input.value.toString() + "\"";
        // Only the last input's pair goes without one, so a text whose last input is empty ends with it.
        if (index + 1 < inputs.size())
            stored += u';';
    }
    return stored;
}

void takeStoredValues(std::vector<Input>& inputs, const QString& stored) {
    for (QString pair : stored.split(';')) {
        pair = pair.trimmed();
        if (pair.startsWith('"') && pair.endsWith('"') && pair.size() >= 2)
            pair = pair.mid(1, pair.size() - 2);
        const qsizetype equals = pair.indexOf('=');
        if (equals <= 0 || equals == pair.size() - 1)
            continue;
        const QString label = pair.left(equals), value = pair.mid(equals + 1);
        for (Input& input : inputs) {
            if (input.label == label)
                input.value = value;
        }
    }
}

} // namespace kavrel::stockformula
