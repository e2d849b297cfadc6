#include "core/numbers/currency.h"

#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/dataset.h"
#include "platform/data/formats.h"

namespace kavrel {
namespace {

constexpr int FirstRateKind = 9501;
const QStringList RateColumns{"CURRBUY", "CURRSELL", "CURREFFBUY", "CURREFFSELL"};

bool relatingFields = false;

double numberOrZero(const Value& value) {
    return value.isText() ? readNumber(value.toString()).value_or(0) : value.toDouble();
}

void productChanged(double product, Field& first, Field& second) {
    if (second.AsFloat() > 0)
        first = std::max(product, 0.0) / second.AsFloat();
    else if (first.AsFloat() > 0)
        second = std::max(product, 0.0) / first.AsFloat();
}

void factorChanged(double factor, Field& product, Field& other) {
    if (other.AsFloat() > 0)
        product = other.AsFloat() * std::max(factor, 0.0);
    else if (product.AsFloat() > 0)
        other = factor > 0 ? product.AsFloat() / factor : 0;
}

} // namespace

QString GetKurField(const QString& Id) { return RateColumns.value(Id.toInt() - FirstRateKind); }

double storedRate(const QDateTime& date, const QString& currency, const QString& KurField) {
    const QString column = KurField.isEmpty() ? session().KurFieldParam : KurField;
    if (!RateColumns.contains(column, Qt::CaseInsensitive))
        throw Error("Geçersiz kur türü: " + column);
    return db()
        .scalar("SELECT TOP 1 " + column +
                    " FROM GLBCURRTRANS WHERE CURRDATE <= :CURRDATE AND CURRCODE = :CURRCODE ORDER BY CURRDATE DESC",
                date, currency)
        .toDouble();
}

double DovizKur(const Value& Tarih, const Value& Doviz, const QString& KurField) {
    if (Tarih.toString().isEmpty() || Doviz.toString().isEmpty() || Tarih.toMoment().milliseconds == 0)
        return 0;
    // A rate that cannot be read, or a rate form that fails, gives no rate: the caller asks again later.
    try {
        for (;;) {
            const double rate = storedRate(Tarih.toDateTime(), Doviz.toString(), KurField);
            if (rate != 0 || !exchangeRateEntry || !exchangeRateEntry->enterRates(Tarih.toDate()))
                return rate;
        }
    } catch (const std::exception&) {
        return 0;
    }
}

bool isLocalCurrency(const QString& code) {
    static const QStringList lira{"TL", "TRY", "TRL"};
    return code == session().SystemDoviz || lira.contains(code);
}

QString GetCompanyCurrencyCode() {
    const QString code = db().scalar(R"(
        SELECT C.UNICODE FROM COMPANY F JOIN GLBCURR C ON C.CURRCODE = F.CURRCODE WHERE F.COMPANYID = :CI)",
                                     session().CompanyId)
                             .toString();
    return code.isEmpty() ? "TRL" : code;
}

void Iliskili3Alan(Field& Degisen, const Value& DegisenDeger, Field& Sonuc, Field& Carpan1, Field& Carpan2) {
    if (relatingFields || !Degisen.dataSet().editing())
        return;
    const Override relating(relatingFields, true);
    const double value = numberOrZero(DegisenDeger);
    Degisen = value;

    const bool currencyTotal = sameName(Sonuc.FieldName(), "CURRTOTAL");
    if (&Degisen == &Sonuc && !(currencyTotal && sameName(Carpan1.FieldName(), "TOTAL")))
        productChanged(value, Carpan1, Carpan2);
    else if (&Degisen == &Carpan1)
        factorChanged(value, Sonuc, Carpan2);
    else if (&Degisen == &Carpan2)
        factorChanged(value, Sonuc, Carpan1);
    else if (currencyTotal)
        Sonuc = std::max(Carpan2.AsFloat(), 0.0) * Carpan1.AsFloat();

    if (sameName(Sonuc.FieldName(), "TOTAL"))
        Sonuc = MyRound(Sonuc.AsFloat(), RoundToKurus);
}

bool OnIliskili3Alan() { return relatingFields; }

} // namespace kavrel
