// The program's own functions, which templates call from their expressions and scripts.
#include "core/accounts/ageing.h"
#include "core/cheques/cheque_positions.h"
#include "core/costs/cost_prices.h"
#include "core/numbers/amount_in_words.h"
#include "core/numbers/dates.h"
#include "core/screens/source_records.h"
#include "core/session/session.h"
#include "core/text/fixed_fields.h"
#include "core/text/text.h"
#include "reports/library/report_library.h"

namespace kavrel {
namespace {

Value openSource(const Values& arguments) {
    OpenSourceDocumentBy(arguments[0].toInt(), arguments[1].toInt(),
                         arguments.size() > 2 ? arguments[2].toString() : "");
    return "";
}

/// Templates give the stock, the date and the movement's number.
template <double (*cost)(int stockId, int itemNo, QDate date)>
Value stockCost(const Values& arguments) {
    return cost(arguments[0].toInt(), arguments[2].toInt(), arguments[1].toDate());
}

/// Templates give the stock, the movement's date and the moment it was entered; 0 for now.
template <double (*price)(int stockId, QDate date, const QDateTime& inserted)>
Value stockPriceAt(const Values& arguments) {
    const Value& inserted = arguments[2];
    const bool now = inserted.isNull() || (inserted.isNumber() && inserted.toDouble() == 0);
    return price(arguments[0].toInt(), arguments[1].toDate(), now ? QDateTime() : inserted.toDateTime());
}

} // namespace

void AddReportFunctions(Report& report) {
    using A = const Values&;
    struct Entry {
        const char* name;
        size_t argumentCount;
        Report::Function answer;
        const char* declaration;
        QString help;
    };
    const QString currency = session().SystemDoviz;
    const QString inWords = "Rakamları yazıya çevirir. Ör: 12 -> ONİKİ " + currency;
    const QString inWordsOfCurrency = "Rakamları ParaBirimi Cinsinden yazıya çevirir. Ör: 12 -> ONİKİ " + currency;
    const QString inEnglish = "Rakamları İngilizce yazıya çevirir. Ör: 44 -> FORTYFOUR ";
    const QString ofLine =
        "\rEğer bir satırın maliyetini almak İstiyorsanız Harekerin Sıra Numarasını veriniz. İstemiyorsanız -1 yollayınız.";
    const QString atEntry =
        "\rHareketin Tarihini ve Kayıt Zamanını veriniz. Şu anki fiyat için Kayıt Zamanına 0 yollayınız.";
    const QString averageDue = "Bir Carinin Belli Tarihteki Bakiye Vadesinin Ortalamasını Verir";
    const QString opensSource = "Üzerinde Bulunulan Hareketin Fişini Açar.";
    const Entry functions[] = {
        {"Rakam2Yazi", 1, [](A a) { return TotalToStr(a[0].toDouble()); },
         "function Rakam2Yazi(var Deger:Extended): string", inWords},
        {"Rakam2YaziParaBirim", 2, [](A a) { return TotalToStrParaBirim(a[0].toDouble(), a[1].toString()); },
         "function Rakam2YaziParaBirim(var Deger:Extended;Var ParaBirimi : String): string", inWordsOfCurrency},
        {"Rakam2YaziENG", 1, [](A a) { return RakamToYaziEng(a[0].toDouble()); },
         "function Rakam2YaziENG(var Deger:Extended): string", inEnglish},
        {"Rakam2YaziENGParaBirim", 2, [](A a) { return RakamToYaziEng(a[0].toDouble(), a[1].toString()); },
         "function Rakam2YaziENGParaBirim(var Deger:Extended; Var ParaBirimi : String): string", inEnglish},
        {"StokFifo", 3, stockCost<GetStockFifoCost>,
         "function StokFifo(var STOKID:Integer; var TARIH: TDateTime; var SIRANO : Integer): Extended",
         "Bir Stoğun Belli Tarihteki Fifo ya göre Maliyetini Verir." + ofLine},
        {"StokLifo", 3, stockCost<GetStockLifoCost>,
         "function StokLifo(var STOKID:Integer; var TARIH: TDateTime; var SIRANO : Integer): Extended",
         "Bir Stoğun Belli Tarihteki Lifo ya göre Maliyetini Verir" + ofLine},
        {"StokAgirlikliOrtalama", 3, stockCost<GetStockWeightedAvgCost>,
         "function StokAgirlikliOrtalama(var STOKID:Integer; var TARIH: TDateTime; var SIRANO : Integer): Extended",
         "Bir Stoğun Belli Tarihteki Tutar Ağırlıklı Maliyetini Verir" + ofLine},
        {"StokFifoFiyat", 3, stockPriceAt<GetStockFifoPriceAt>,
         "function StokFifoFiyat(var STOKID:Integer; var TARIH: TDateTime; var KAYITZAMANI: TDateTime): Extended",
         "Bir Stoğun Hareketin Girildiği Andaki Fifo ya göre Birim Fiyatını Verir." + atEntry},
        {"StokLifoFiyat", 3, stockPriceAt<GetStockLifoPriceAt>,
         "function StokLifoFiyat(var STOKID:Integer; var TARIH: TDateTime; var KAYITZAMANI: TDateTime): Extended",
         "Bir Stoğun Hareketin Girildiği Andaki Lifo ya göre Birim Fiyatını Verir." + atEntry},
        {"StokAgirlikliOrtalamaFiyat", 3, stockPriceAt<GetStockWeightedAvgPriceAt>,
         "function StokAgirlikliOrtalamaFiyat(var STOKID:Integer; var TARIH: TDateTime; var KAYITZAMANI: TDateTime): Extended",
         "Bir Stoğun Hareketin Girildiği Andaki Tutar Ağırlıklı Birim Fiyatını Verir." + atEntry},
        {"CariBakiyeVade", 2, [](A a) { return GetActBalanceAvgDue(a[0].toInt(), a[1].toDate()); },
         "function CariBakiyeVade(var CARIID:Integer; var TARIH: TDateTime; var SIRANO : Integer): Extended",
         averageDue},
        {"CariBakiyeVade2", 3, [](A a) { return GetActBalanceAvgDueRange(a[0].toInt(), a[1].toDate(), a[2].toDate()); },
         "function CariBakiyeVade2(var CARIID:Integer; var BAS_TARIH: TDateTime; var BITIS_TARIH: TDateTime): Extended",
         averageDue},
        {"CariYaslandirma", 1, [](A a) { return RunActAgeing(a[0].toDate()); },
         "function CariYaslandirma(var TARIH: TDateTime): String",
         "Belli Tarihden önceki carilere yaşlandırma çalıştırır Geriye yaşlandırmaları attığı dosya adını döndürür"},
        {"CekBulunduguYer", 2, [](A a) { return GetChequePositionField(a[1].toInt()); },
         "function CekBulunduguYer(var CSID:Integer;var SonDurum : Integer) : String",
         "Bir Çekin Bulunduğu Yerin Alan Adını Döndürür"},
        {"CekOncekiYer", 3, [](A a) { return GetChequePrevPositionField(a[0].toInt(), a[1].toInt(), a[2].toInt()); },
         "function CekOncekiYer(var Root:Integer;Var ReceiptId : Integer; var CSID : Integer) : String",
         "Bir Çekin Hareket Fişinden önceki Bulunduğu Yerin Alan Adını Döndürür"},
        {"CekBulunduguItem", 2, [](A a) { return GetChequeLastItemNo(a[0].toInt(), a[1].toInt()); },
         "function CekBulunduguItem(var CSID:Integer;var SonDurum : Integer) : Integer",
         "Bir Çekin Bulunduğu Yerin Sıra Numarasını Döndürür"},
        {"KaynakAc", 2, openSource, "function KaynakAc(var Kaynak:Integer;var KaynakId : Integer) : String",
         opensSource},
        {"KaynakAc2", 3, openSource,
         "function KaynakAc2(var Kaynak:Integer;var KaynakId : Integer;KaynakField : String) : String", opensSource},
        {"GetSaat", 2, [](A a) { return GetSaat(a[0].toDouble(), a[1].toString()); },
         "Function GetSaat(Var Sure : Extended;Var ZamanTipi : String) : String",
         "Gönderilen Süreyi Saate Çevirir. ZamanTipi Sn"},
        // Work stations belong to production, which this program does not have; templates get an empty value.
        {"GetIsIstasyonuCalismaSaat", 3, nullptr,
         "Function GetIsIstasyonuCalismaSaat(Var PWorkStationId : Integer;Var StartDate : TDateTime;Var EndDate : TDateTime) : Extended",
         "İş İstasyonunun Çalışma takviminden Zamanı Dakika olarak Döndürür"},
        {"TurkceWinToWin", 1, [](A a) { return TurkishToAsciiCase(a[0].toString()); },
         "Function TurkceWinToWin(Deger: string): string;", "Türkçe Karekterleri İngilizceye Çevirir."},
        {"GetTarihFormatli", 1,
         [](A a) { return SecondsToDurationPart(DurationPart::WithoutSeconds, a[0].toDouble()); },
         "function GetTarihFormatli(VSn : extended): string;",
         "Verilen Sn Değerini Örn. \"12 sa 34 dk\" gibi formata çevirir\"."},
        {"GetTarihFormatliSn", 1, [](A a) { return SecondsToDurationText(a[0].toDouble()); },
         "function GetTarihFormatliSn(VSn : extended): string;",
         "Verilen Sn Değerini Örn. \"12 sa 34 dk 40 sn\" gibi formata çevirir\"."},
    };
    for (const Entry& function : functions) {
        report.addFunction(
            function.name, function.argumentCount, function.answer,
            {.category = ReportFunctionCategory, .declaration = function.declaration, .help = function.help});
    }
}

} // namespace kavrel
