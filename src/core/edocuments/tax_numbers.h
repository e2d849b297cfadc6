#pragma once

#include <QString>

namespace kavrel {

/// Whether the check digits are right: those of a tax number (10 digits), or else of an identity number (11).
/// An identity number of one repeated digit stands for an unnamed customer, and passes.
bool IsValidTaxNo(const QString& number, bool isTaxNumber);

} // namespace kavrel
