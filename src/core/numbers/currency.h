#pragma once

#include "platform/data/port.h"
#include "platform/sql/value.h"

namespace kavrel {

class Field;

/// The column of GLBCURRTRANS for a rate kind, "9501" to "9504"; empty for anything else.
QString GetKurField(const QString& Id);

/// The latest rate of the currency on or before the date; 0 when there is none. `KurField` is a rate column, the
/// log-on's default when empty.
double storedRate(const QDateTime& date, const QString& currency, const QString& KurField = {});
/// The same, but a missing rate is asked of the user; an error gives 0 and is not raised.
double DovizKur(const Value& Tarih, const Value& Doviz, const QString& KurField = {});

class ExchangeRateEntry {
public:
    virtual ~ExchangeRateEntry() = default;
    /// Lets the user enter the rates of a day; false when the user declines.
    virtual bool enterRates(QDate date) = 0;
};
inline Port<ExchangeRateEntry> exchangeRateEntry{"Döviz kuru girişi"};

/// Whether the code names the company's own money: its system currency, or one of the codes of the lira.
bool isLocalCurrency(const QString& code);

/// The international code of the company's currency.
QString GetCompanyCurrencyCode();

/// Keeps Sonuc = Carpan1 × Carpan2 (total, price, quantity) after `Degisen` has been given a new value. Does nothing
/// while its own writes set off the change handlers that call it.
void Iliskili3Alan(Field& Degisen, const Value& DegisenDeger, Field& Sonuc, Field& Carpan1, Field& Carpan2);
bool OnIliskili3Alan();

} // namespace kavrel
