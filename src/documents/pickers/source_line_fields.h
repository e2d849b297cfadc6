#pragma once

#include <QString>

namespace kavrel {

class TfrmFISCLASS;
class Value;

/// Gives the current line of the slip the user-defined fields of the source line that it was taken from: the table
/// `HedefDosya` (such as "USRVE_ORDERSITEM") holds them, for the source's kind and the company, by `HedefReceiptId`
/// and `ItemNo`. Each of its columns goes into the line's field "USR_" and its name, where the line has one.
/// Nothing happens where the slip's kind takes no fields from such a source, and a failure leaves the line as it was.
void DigerKayitlariAktar(TfrmFISCLASS& slip, const QString& HedefDosya, const Value& HedefReceiptId,
                         const Value& ItemNo);

} // namespace kavrel
