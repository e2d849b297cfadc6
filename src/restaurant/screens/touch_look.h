#pragma once

class QFont;
class QString;

namespace kavrel::restaurant {

/// The sizes of a touch screen: tick boxes, radio buttons, list and grid rows, scroll bars and input boxes large
/// enough for a finger, in every window of the program, shared ones included; and a dialog that opens larger than
/// the smallest screen of 1024 by 768 opens as large as that.
void installTouchLook();

/// The least height of what a finger touches: a row of a list or a grid, a tick box with its caption.
inline constexpr int TouchHeight = 44;
/// The least height of an input box and a button, a little less, so that a card of the whole suite fits the screen.
inline constexpr int TouchControl = 36;
/// The side of a tick box and a radio button.
inline constexpr int TouchTick = 30;
/// The height of a product's box unless the settings give another: the commands and the menu items of the order
/// window are as easy to hit.
inline constexpr int BoxHeight = 90;
/// The room beside a tab's caption: the tabs of a card of the whole suite stand side by side on the smallest screen,
/// each still wider than a finger.
inline constexpr int TouchTabSpace = 14;

/// The text broken into lines at its blanks, and a word too long for a line within it, so that no line is wider than
/// `width` in the font.
QString wrapToWidth(const QString& text, const QFont& font, int width);

} // namespace kavrel::restaurant
