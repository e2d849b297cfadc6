#include "stock/prices/contract_terms.h"

#include "stock/status/stock_figures.h"

namespace kavrel {

std::vector<Column> contractTermColumns() {
    std::vector<Column> columns{{"STOCKCODEACT", "Cari Hesap Stok No"},
                                {"CONTSTARTDATE", "Söz. Başlangıç Tarihi"},
                                {"CONTFINISHDATE", "Söz. Bitiş Tarihi"},
                                Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(),
                                Column{"PRICE", "Fiyat"}.format(priceFormat),
                                Column{"CURRCODE", "Döviz"}.choice(),
                                Column{"CURRPRICE", "Döviz Fiyatı"}.format(priceFormat)};
    for (int n = 1; n <= 6; ++n)
        columns.push_back({QString("DISCOUNT%1").arg(n), QString("İsk%1 %").arg(n)});
    columns.insert(
        columns.end(),
        {{"DELIVERYDAY", "Sevkiyat Gün"},
         Column{"STOCKPACKAGEID", "Paket Tipi"}.choice(),
         {"PACKAGEQUANTITY", "Paket İçi Miktar"},
         {"PROVIDEDURATION", "Temin Süre"},
         Column{"PROVIDEDURATIONTYPE", "Temin Süre Tip"}.choice(),
         {"PAYMENTDAY", "Ödeme Günü"},
         {"PAYMENTPERIOD", "İşlem tarihinden sonraki"},
         Column{"PAYMENTPERIODTYPE", "Ödeme Aralığı"}.choice({{0, ""}, {1, "Hafta"}, {2, "Ay"}}),
         Column{"PAYMENTPERIODITEM", "Ayın Ödeme Haftası"}.choice(
             {{0, "İlk"}, {1, "İkinci"}, {2, "Üçüncü"}, {3, "Son"}}),
         Column{"PAYMENTPERIODDAY", "Haftanın Ödeme Günü"}.choice(
             {{0, ""}, {1, "Pazartesi"}, {2, "Salı"}, {3, "Çarşamba"}, {4, "Perşembe"}, {5, "Cuma"}, {6, "Günü"}}),
         Column{"NOTESID", "Not"}.hidden()});
    for (int n = 1; n <= 4; ++n)
        columns.push_back(Column{QString("SPECCODE%1").arg(n), QString("Özel Kod %1").arg(n)}.hidden());
    for (int n = 1; n <= 5; ++n)
        columns.push_back(Column{QString("REZERVEC%1").arg(n), QString("Rezerve %1").arg(n)}.hidden());
    return columns;
}

} // namespace kavrel
