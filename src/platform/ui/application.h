#pragma once

#include "platform/data/event.h"

#include <QString>
#include <exception>
#include <functional>

namespace kavrel {

/// Gives the QApplication the theme, Turkish formats and texts, and the routing of keys and clicks
/// through forms. A program calls it once, before its first form.
void setUpApplication();

/// The exception boundary: runs code on behalf of Qt. A silent abort ends here and any other error is
/// reported. Returns whether the code ran to its end. The toolkit does this around all user input; only
/// code that connects to Qt's signals itself needs it.
bool guarded(const std::function<void()>& code) noexcept;

using ErrorHandler = std::function<void(const std::exception&)>;
/// Sets who reports the errors that reach the boundary, and returns the former handler. Without one
/// they are shown in a message.
ErrorHandler setErrorHandler(ErrorHandler handler);

/// Runs code inside the boundary once the current event has been handled.
void later(std::function<void()> code);

/// Runs code when no handler is running any more, not even below a modal dialog.
void whenIdle(std::function<void()> code);

/// Lets windows paint during long work. With `userInput`, a stop button can be pressed too.
void ProcessMessages(bool userInput = false);

/// Shows the hourglass for as long as it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString clipboardText();
void setClipboardText(const QString& text);

} // namespace kavrel
