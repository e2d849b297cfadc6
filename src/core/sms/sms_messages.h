#pragma once

#include <QString>
#include <vector>

/// The texts around a send: filled templates, the lines of delivery reports, and the numbers that they name.
namespace kavrel {

class DataSet;

/// Each ":" and column name of the row, in the row's column order and ignoring case, replaced by the column's value
/// (empty for null). A placeholder that names no column stays.
QString fillSmsTemplate(QString text, const DataSet& row);

struct SmsDelivery {
    QString number, state;
};
/// The lines of a classic delivery report: "<32>" stands for a blank and "<10>" for a line break; the second item
/// of a line is the number, the third its state. A bare result code is both.
std::vector<SmsDelivery> classicReportLines(const QString& reply);
/// The lines of a command-form report: the first item without its lead character (which turns "90532..." into
/// "0532..." as the accounts hold it), cut to 100, and the second, trimmed.
std::vector<SmsDelivery> commandReportLines(const QString& reply);

/// The message of a state of the command-form report; the state itself when it is another.
QString smsDeliveryStateText(const QString& state);

/// The LIKE pattern that finds an account's stored GSM from a reported number: each character from the fifth on,
/// after a "%", and a final "%". A last unpaired character is left out.
QString gsmLikePattern(const QString& number);

} // namespace kavrel
