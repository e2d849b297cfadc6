#pragma once

namespace kavrel {

class Field;

/// Rates are numbers of percent. Nothing is rounded.

/// 0 unless both are above 0.
double PercentOf(double amount, double rate);
double FieldPercentOf(const Field& amount, double rate);

/// The amount without the VAT that it includes.
double NetOfVat(double amount, double rate);
double FieldNetOfVat(const Field& amount, double rate);

} // namespace kavrel
