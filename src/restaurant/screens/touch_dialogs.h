#pragma once

#include "platform/ui/dialogs.h"

#include <QString>

#include <optional>

/// The small windows of a touch screen: the on-screen keyboard, the password question and the choice of an employee.
namespace kavrel {
class Form;
class CustomEdit;
} // namespace kavrel

namespace kavrel::restaurant {

inline constexpr int WaiterType = 1100, CourierType = 1104;

/// Types a text on the on-screen keyboard, starting from `text`; nothing when cancelled. A prompt stands above the
/// text, which is masked for a password.
std::optional<QString> typeOnKeyboard(const QString& text, const QString& caption = {}, const QString& prompt = {},
                                      bool masked = false);

/// The touch confirmation: the message in a large font with two large buttons, by default "EVET" and "HAYIR";
/// without the second it is a message with "Tamam". True only for the first button.
bool OnayMesajGoster(const QString& message, bool withSecond = true, bool secondDefault = false,
                     const QString& captions = "EVET|HAYIR");

/// Shows a message in the touch confirmation window, with its buttons and captions.
TModalResult touchMessage(const Message& message);

/// Makes the program a touch program: its controls have the sizes of a touch screen, its input boxes are the on-screen
/// keyboard, and every text box of its windows gets the keyboard's button. What else the dialogs do stays with those
/// in use before, which it answers.
Dialogs* installTouchDialogs();

/// Puts a text into the box as typed there: stored when it fits, else refused and kept for correcting.
void typeInto(CustomEdit& edit, const QString& text);

/// Gives every text and number box of the form a button that opens the on-screen keyboard on its text.
void giveKeyboards(Form& form);

/// Asks for a password, masked; nothing when cancelled. The caller compares it.
std::optional<QString> askPassword();

/// An employee of the type by a touch on their picture, or in card mode by the code that the card reader types;
/// 0 when cancelled.
int choosePersonel(int employeeType, bool fromCard);

} // namespace kavrel::restaurant
