#pragma once
// What the user is told about e-documents on their way.

#include <QString>
#include <optional>

namespace kavrel {

class Control;
class Form;

/// An integrator's status, such as "SEND - SUCCEED", in words. `kindLabel` is such as "e-Fatura".
QString EDocStatusText(const QString& status, const QString& kindLabel);

/// Whether the address answers; for an empty one, that of the setting eBelge/TestAdresi. Never raises.
/// Meanwhile the button, if any, is disabled and the message is shown.
bool CheckInternetAccess(Control* button = nullptr, const QString& address = {}, const QString& message = {});

/// Shows "Belge, <where> gönderildi." for a moment.
void ShowDocSentNotice(const QString& where, Form* owner, int milliseconds = 1500, std::optional<int> formColor = {},
                       std::optional<int> fontColor = {});

} // namespace kavrel
