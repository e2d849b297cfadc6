#include "platform/ui/application.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/forms/input_router.h"
#include "platform/ui/look/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace kavrel {
namespace {

ErrorHandler errorHandler;
int runningHandlers = 0;
std::vector<std::function<void()>> idleWork;

void report(const std::exception& error) noexcept {
    try {
        if (errorHandler)
            errorHandler(error);
        else
            dialogs().message({QString::fromUtf8(error.what()), mtError});
    } catch (const Abort&) {
    } catch (const std::exception& second) {
        qCritical("%s (while reporting: %s)", second.what(), error.what());
    }
}

void scheduleIdleWork() {
    if (idleWork.empty() || runningHandlers > 0)
        return;
    QTimer::singleShot(0, qApp, [] {
        if (runningHandlers > 0)
            return;
        for (const auto& work : std::exchange(idleWork, {}))
            guarded(work);
    });
}

} // namespace

void setUpApplication() {
    static bool done = false;
    if (std::exchange(done, true))
        return;

    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto* turkish = new QTranslator(qApp);
    if (turkish->load("qtbase_tr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(turkish);
    applyTheme(*qApp);
    installInputRouter();
}

bool guarded(const std::function<void()>& code) noexcept {
    bool finished = false;
    ++runningHandlers;
    try {
        code();
        finished = true;
    } catch (const Abort&) {
    } catch (const std::exception& error) {
        report(error);
    }
    --runningHandlers;
    scheduleIdleWork();
    return finished;
}

ErrorHandler setErrorHandler(ErrorHandler handler) { return std::exchange(errorHandler, std::move(handler)); }

void later(std::function<void()> code) {
    QTimer::singleShot(0, qApp, [code = std::move(code)] { guarded(code); });
}

void whenIdle(std::function<void()> code) {
    idleWork.push_back(std::move(code));
    scheduleIdleWork();
}

void ProcessMessages(bool userInput) {
    // The caller counts as a running handler, so that no closed form is freed under it.
    guarded(
        [&] { QApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents); });
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

QString clipboardText() { return QApplication::clipboard()->text(); }

void setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

} // namespace kavrel
