#pragma once

#include "platform/sql/value.h"

#include <QStringList>

#include <vector>

/// A stock formula: a line's quantity, and a second one, worked out of a few values that the user types.
namespace kavrel::stockformula {

/// One value that the formula asks for; its label is its name inside the expressions.
struct Input {
    QString label;
    QString valueType; ///< "VARCHAR", "FLOAT", "BIT", "SMALLDATETIME", "INTEGER"
    Value value;

    bool isNumber() const;
};

/// Empty for an expression that is not given.
struct Results {
    Value first, second;
};

/// Works both expressions out, the inputs taking the place of their labels. The results are numbers when the first
/// input is one, else texts. The typed values are values of the expression, never part of its text; an expression
/// that is wrong raises with the language's message.
Results calculate(const QString& formula, const QString& formula2, const std::vector<Input>& inputs);

/// The inputs that hold a value, as FORMULAVALUES keeps them: "En=2,5";"Boy=4". Each pair but the last input's
/// ends with ";", also where the inputs after it are empty.
QString storedValues(const std::vector<Input>& inputs);
/// Gives the inputs the values of such a text, by their labels; pairs without a name or a value are passed over.
void takeStoredValues(std::vector<Input>& inputs, const QString& stored);

} // namespace kavrel::stockformula
