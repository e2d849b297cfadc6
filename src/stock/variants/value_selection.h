#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kavrel {

class Component;

/// Asks which values of a matrix a stock uses, and lets the user add values to the matrix. `dimension` names the
/// dimension, `chosen` are the values the stock has now. Nothing when the user cancels.
std::optional<QList<int>> chooseMatrixValues(int matrixId, const QString& dimension, const QList<int>& chosen,
                                             Component* owner);

} // namespace kavrel
