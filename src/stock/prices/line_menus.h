#pragma once

#include "stock/prices/price_list.h"

#include <QDateTime>

#include <functional>

/// The context menus of a document line. Fill them in their `OnPopup`.
namespace kavrel {

class PopupMenu;

/// The list prices that the user may see and, for a user who may see all, the prices of the stock's movements.
/// `picked` gets the entry that is clicked. Its hint also holds price, ">" and currency, its tag the price type.
/// `ActId` and `GradeId` may be 0.
void StockFiyatPopupDoldur(int Root, int ActId, int StockId, int GradeId, PopupMenu& FiyatMenu,
                           const std::function<void(const ListPrice&)>& picked);

/// The stock's balance in each warehouse up to the document's day, without the document. While the `qryMaster` of the
/// menu's owner is being edited, a click gives its `tmpDetail` that warehouse and the whole balance.
void StockDepoBakiyePopupDoldur(int Root, int RootId, int StockId, const QDateTime& Tarih, PopupMenu& BakiyeMenu);

} // namespace kavrel
