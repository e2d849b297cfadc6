#include "documents/totals/percentages.h"

#include "platform/data/field.h"

namespace kavrel {

double PercentOf(double amount, double rate) { return amount > 0 && rate > 0 ? amount * rate / 100 : 0; }

double FieldPercentOf(const Field& amount, double rate) { return PercentOf(amount.AsFloat(), rate); }

double NetOfVat(double amount, double rate) { return rate > 0 ? amount * 100 / (rate + 100) : amount; }

double FieldNetOfVat(const Field& amount, double rate) { return NetOfVat(amount.AsFloat(), rate); }

} // namespace kavrel
