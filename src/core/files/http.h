#pragma once

#include <QString>

namespace kavrel {

/// Gets the address, or posts the content of `fileToPost` to it, and answers the response. Redirects are followed,
/// except from https to http. A failure is logged and gives an empty text. The windows keep painting meanwhile.
QString HttpGetText(const QString& address, const QString& fileToPost = {});

/// Whether getting the address succeeds.
bool httpAnswers(const QString& address);

} // namespace kavrel
