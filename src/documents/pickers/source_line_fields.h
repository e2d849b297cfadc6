#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace kavrel {

class TfrmFISCLASS;
class Value;

/// The user-defined fields of the lines of a source kind for the company, which a picker shows as columns named
/// "USR_" and the field's name.
struct SourceLineFields {
    QString table;                                   ///< where their values are, such as "USRVE_ORDERSITEM_103_1"
    std::vector<std::pair<QString, QString>> fields; ///< each name with its caption; none where the table is missing

    /// The columns of a statement over the lines "I", one for each field.
    QString columns() const;
};
SourceLineFields sourceLineFields(int sourceKind);

/// Gives the current line of the slip the user-defined fields of the source line that it was taken from: the table
/// `HedefDosya` (such as "USRVE_ORDERSITEM") holds them, for the source's kind and the company, by `HedefReceiptId`
/// and `ItemNo`. Each of its columns goes into the line's field "USR_" and its name, where the line has one.
/// Nothing happens where the slip's kind takes no fields from such a source, and a failure leaves the line as it was.
void DigerKayitlariAktar(TfrmFISCLASS& slip, const QString& HedefDosya, const Value& HedefReceiptId,
                         const Value& ItemNo);

} // namespace kavrel
