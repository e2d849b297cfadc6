#pragma once

#include "platform/sql/value.h"

#include <QString>

namespace kavrel {
class Field;
class TupQuery;
} // namespace kavrel

/// What the point-of-sale screens and the register files share: prices as registers write them, the product list
/// that every product file is written from, and the message file through which INTER registers say how far they got.
namespace kavrel::pos {

/// Six integer digits and two decimals without separator, then a blank: 12.5 gives "001250 ".
QString FormatPosPrice(double number);
/// The integer digits and two decimals without separator, blank-filled to eight: 12.5 gives "1250    ".
QString FormatScalePrice(double number);
/// 12.5 gives "12.50".
QString FormatPriceDot(double number);
/// The text with leading blanks that set it about the middle of the width.
QString CenterText(const QString& text, int width);

/// The child line of the progress window while a register file is written: the record's number and the text.
void ShowChildProgress(int position, const QString& text, int max = -1);
/// The child line's text for a record: its number and key, "12 - 120.01 Aktarılıyor".
QString recordProgressText(int position, const QString& key);

/// Lets the user pick a folder, starting at the desktop, and stores it with its closing "\\" in the field.
void FindPath(Field& field);

/// The stock price type that the registers sell at; 0 when none is set.
int GetDefaultFiyatTipi();
QString GetFiyatTipi();

/// The kinds of product list.
inline constexpr auto KindNormal = "Normal", KindChanged = "Degisen", KindWholesale = "Toptan";

/// The statement of the product list: one row a barcode of a stock, with its price, unit, department and flags.
QString productListSql(const QString& kind, int branchId, int priceTypeId, const QString& closing);
/// Opens the product list into the query; false, after a warning, when no price type is set anywhere.
bool GetUrunList(TupQuery& query, const QString& closing, const QString& kind, int branchId, int priceTypeId);
/// Opens the components of the mixed boxes, one row a barcode of a box and a component.
void GetKarmaList(TupQuery& query);

// The message file of an INTER register, "mesaj." + extension in its program folder. Its first character tells
// how far the register got: 1 waiting, 3 done, 4 unreadable.
inline constexpr auto KindInter = "Inter", KindEscort = "Escort";

bool IsFileInUse(const QString& fileName);
int GetMessageFileStatusCode(const QString& kind, const QString& folder, const QString& extension);
QString GetMessageFileStatus(const QString& kind, const QString& folder, const QString& extension);
void WriteMessageFile(const QString& kind, const QString& folder, const QString& extension, const QString& text);

} // namespace kavrel::pos
