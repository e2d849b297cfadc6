#pragma once

#include <QDate>
#include <QString>

/// The aids that fill the lines of an entry or issue slip: a run of papers, and the numbers of a cheque book.
namespace kavrel {

/// The due date of the paper after one due on `previous`: the day `dayOfMonth` of the next month (counting on into
/// the month after when that month is shorter), else `interval` days later, else the same day.
QDate nextDueDate(const QDate& previous, int dayOfMonth, int interval);

/// The serial after `serial` in a cheque book: its trailing number, one higher, in the same width ("A109" gives
/// "A110", "0099" gives "0100"); a serial without such a number stays as it is.
QString nextSerialNumber(const QString& serial);

class DataSet;

/// Asks for a run of papers and appends them to the slip's lines, under the slip's form code; false when the user
/// cancels.
bool enterPapersInSequence(DataSet& lines, const QDate& slipDate, const QString& caption, int formCode);

} // namespace kavrel
