#pragma once

#include <QString>

/// The web service through which businesses share the articles behind their barcodes. It is used only where the
/// settings file names its address.
namespace kavrel {

struct TWebStockDef {
    QString barcode, Name, unit_, spec_code, buy_ratio, sell_ratio, group_code, buy_price, sell_price;
};

inline constexpr int WebStockFound = 200;
inline constexpr int WebStockFailed = -1;

bool isWebStockConfigured();
/// Both answer the service's status, and never raise.
int WebStockGetir(const QString& BarcodeNo, TWebStockDef& webstock);
int WebStockGonder(const TWebStockDef& webstock);

} // namespace kavrel
