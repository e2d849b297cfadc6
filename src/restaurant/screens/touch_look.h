#pragma once

namespace kavrel::restaurant {

/// The sizes of a touch screen: tick boxes, radio buttons, list and grid rows, scroll bars and input boxes large
/// enough for a finger, in every window of the program, shared ones included.
void installTouchLook();

/// The least height of what a finger touches: a row, a tick box with its caption, an input box.
inline constexpr int TouchHeight = 44;
/// The side of a tick box and a radio button.
inline constexpr int TouchTick = 30;

} // namespace kavrel::restaurant
