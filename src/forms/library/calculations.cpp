#include "forms/library/calculations.h"

#include "core/data/conditions.h"
#include "core/numbers/rounding.h"
#include "platform/data/database.h"

#include <array>
#include <cmath>

namespace kavrel {

int GetTamSayi(double Deger) { return static_cast<int>(SimpleRoundTo(Deger, -3)); }

QString GetSayiEki(double Sayi) {
    // By the vowel of the last word spoken: bir, iki, üç...; on, yirmi, otuz...
    static constexpr std::array Ones{"", " Lİ", " Lİ", " LÜ", " LÜ", " Lİ", " LI", " Lİ", " Lİ", " LU"};
    static constexpr std::array Tens{"", " LU", " Lİ", " LU", " LI", " Lİ", " LI", " Lİ", " Lİ", " LI"};
    const int lastTwo = QString::number(std::abs(Sayi), 'g', 15).remove(u'.').right(2).toInt();
    return lastTwo % 10 != 0 ? Ones[lastTwo % 10] : Tens[lastTwo / 10];
}

double DateDiff(const QString& Zaman, const QDateTime& Baslangic, const QDateTime& Bitis) {
    return db().scalar("SELECT DATEDIFF(" + checkedName(Zaman) + ", :FIRST, :LAST)", Baslangic, Bitis).toDouble();
}

QDateTime DateAdd(TimeUnit unit, const QDateTime& TarihSaat, double amount) {
    // On the calendar's clock, which knows no summer time.
    const auto later = [&](double seconds) {
        return Value(Moment{Value(TarihSaat).toMoment().milliseconds + std::llround(amount * seconds * 1000)})
            .toDateTime();
    };
    switch (unit) {
    case TimeUnit::Months:
        return TarihSaat.addMonths(int(RoundTo(amount, 0)));
    case TimeUnit::Years:
        return TarihSaat.addMonths(int(RoundTo(amount * 12, 0)));
    case TimeUnit::Seconds:
        return later(1);
    case TimeUnit::Minutes:
        return later(60);
    case TimeUnit::Hours:
        return later(3600);
    default:
        return later(24 * 3600);
    }
}

QDateTime TarihSaatEkle(const QDateTime& Tarih, const QDateTime& Saat) { return {Tarih.date(), Saat.time()}; }

} // namespace kavrel
