#pragma once
// The words of QNB Finansbank's codes, and its way of passing parameters.

#include <QString>
#include <initializer_list>
#include <utility>

namespace kavrel::qnb {

/// The result code of an e-archive operation that succeeded.
inline const QString ArchiveSuccess = "AE00000";

/// How far the connector has processed a document; "Bilinmiyor 7" for a code it did not name.
QString DocumentStateText(int state);
/// How far its delivery to the receiver has come.
QString SendStateText(int state);
/// What the receiver answered.
QString AnswerStateText(int state);

/// A JSON object of texts, on one line, in the order given.
QString jsonOf(std::initializer_list<std::pair<QString, QString>> members);
QString jsonEscaped(const QString& text);

} // namespace kavrel::qnb
