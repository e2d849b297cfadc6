#include "platform/ui/forms/form.h"

#include "platform/ui/controls/buttons.h"

#include "platform/data/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms/form_list.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/forms/painting_behind.h"
#include "platform/ui/forms/painting_now.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/look/plain_background.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/question_transaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace kavrel {
namespace {

/// What a form that can use any room gets: it fits a screen of 1366 by 768.
constexpr QSize roomyChild{1280, 700}, roomyDialog{820, 520};
constexpr int narrowestDialog = 380;
/// What the title bar of a window takes above its contents.
constexpr QSize frameAllowance{0, 32};

/// Whether the widget does nothing on its window's activation beyond what `tellOfActivation` does for it: a class
/// of Qt's own that leaves the event to QWidget, or a line edit, which only clears a selection that it shows without
/// the focus when its window becomes active. Widgets of other classes hear of it as Qt tells them. A class of the
/// program's that derives from one of these without a meta-object of its own must not wait for the event either:
/// none does, and no filter of the program's watches it but on a window.
bool onlyRepaintsOnActivation(const QWidget& widget, const QEvent& event) {
    const QMetaObject* kind = widget.metaObject();
    if (kind == &QLineEdit::staticMetaObject)
        return event.type() == QEvent::WindowDeactivate || !static_cast<const QLineEdit&>(widget).hasSelectedText();
    return kind == &QWidget::staticMetaObject || kind == &QLabel::staticMetaObject ||
           kind == &QToolButton::staticMetaObject || kind == &QCheckBox::staticMetaObject ||
           kind == &QFrame::staticMetaObject || kind == &QScrollBar::staticMetaObject;
}

/// What QWidget does with its window's activation, for the widget and those in it: a widget whose colours differ
/// between an active and an inactive window is painted again. A window has a hundred and more widgets, whose
/// events would each pass the application's filters; so only those that may do more are sent the event.
void tellOfActivation(QWidget& widget, QEvent* event) {
    if (widget.isVisible() && !widget.palette().isEqual(QPalette::Active, QPalette::Inactive))
        widget.update();
    // By place, as a widget that hears of it may change what the container holds.
    const QObjectList& inside = widget.children();
    for (qsizetype at = 0; at < inside.size(); ++at) {
        auto* child = inside[at]->isWidgetType() ? static_cast<QWidget*>(inside[at]) : nullptr;
        if (!child || !child->isVisible() || child->isWindow())
            continue;
        if (onlyRepaintsOnActivation(*child, *event))
            tellOfActivation(*child, event);
        else
            QCoreApplication::sendEvent(child, event);
    }
}

/// Paints nothing of its own: as a window, Qt fills it with its palette's colour below its contents.
class FormWindow final : public PlainArea {
public:
    explicit FormWindow(Form& form) : form_(&form) {}

    /// Asks again for the painting that waited: a window that stays shown paints it, a hidden one forgets it.
    void paintWhatWaited() {
        if (std::exchange(paintingWaits_, false))
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

private:
    // A modal window whose result is settled paints nothing more: it hides at once, and the next showing paints it
    // all. What the work that closed it changed, a grid's rows, a button let go, would otherwise paint unseen.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && isWindow() && form() && form()->closesUnseen()) {
            paintingWaits_ = true;
            return true;
        }
        if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) && isWindow()) {
            tellOfActivation(*this, event);
            return true;
        }
        return QWidget::event(event);
    }

    Form* form() const { return signalsBlocked() ? nullptr : form_.get(); }

    // The form moves the focus itself.
    bool focusNextPrevChild(bool) override { return false; }

    void closeEvent(QCloseEvent* event) override {
        if (form() && form()->Showing())
            guarded([this] { form()->Close(); });
        event->setAccepted(!form() || !form()->Showing());
    }

    void resizeEvent(QResizeEvent*) override {
        if (form())
            guarded([this] { form()->FormResize(); });
    }

    void changeEvent(QEvent* event) override {
        if (event->type() != QEvent::ActivationChange || !isWindow() || !isActiveWindow())
            return;
        // In the main window, the child that had the focus is the one that becomes active.
        const Control* focused = Control::of(focusWidget());
        Form* front = focused && focused->form() && focused->form()->Showing() ? focused->form() : form();
        const bool childInFront = activeForm() && activeForm()->isChild() && activeForm()->widget()->window() == this;
        if (front && front->Showing() && !childInFront)
            guarded([front] { front->activate(); });
    }

    Watched<Form> form_;
    bool paintingWaits_ = false;
};

/// The user may have changed the window's state since the form last wished one, so only a new wish is passed on.
void wishWindowState(QWidget& window, TWindowState state) {
    if (window.property("wishedState").toInt() == state)
        return;
    window.setProperty("wishedState", int(state));
    constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    window.setWindowState(states[state]);
}

/// The window that a modal window was placed over.
QWidget* windowBehind(const QWidget& modal) {
    const QWindow* parent = modal.windowHandle() ? modal.windowHandle()->transientParent() : nullptr;
    for (QWidget* window : parent ? QApplication::topLevelWidgets() : QWidgetList()) {
        if (window->windowHandle() == parent)
            return window;
    }
    return nullptr;
}

} // namespace

Form::Form() { Padded = true; }

Form::~Form() {
    destroying_ = true;
    Hide();
    delistForm(*this);
    for (Control* control : descendants())
        control->destroyWidget();
    destroyWidget();
    destroyComponents();
}

void Form::create() {
    define();
    std::vector<Watched<GridView>> keptLater;
    for (GridView* view : all<GridView>()) {
        if (keepsDefaultsOf(*view))
            keptLater.emplace_back(view);
        else
            view->rememberDefaults();
    }
    FormCreate();
    // A view whose grid FormCreate() left alone still needs its defaults.
    for (GridView* view : keptLater) {
        if (view && !view->hasDefaults())
            view->rememberDefaults();
    }
}

void Form::keep() {
    keptState_ = WindowState;
    FormKept();
}

void Form::reuse() {
    Hide();
    ModalResult = mrNone;
    WindowState = keptState_;
    if (QWidget* window = existingWidget(); window && window->isWindow()) {
        // The user may have maximized or resized it; a new one starts as the form wishes.
        window->setProperty("wishedState", QVariant());
        window->setWindowState(Qt::WindowNoState);
        wishWindowState(*window, WindowState);
        // Where no window manager takes the focus back from a hidden window, it stays the focus window and would
        // not be activated again as it shows: its platform window is made again then instead.
        if (QWindow* handle = window->windowHandle(); handle && QGuiApplication::focusWindow() == handle)
            handle->destroy();
    }
    FormReuse();
    active_ = nullptr;
}

void Form::prepareToDestroy() noexcept {
    if (std::exchange(destroying_, true))
        return;
    for (Form* owned : all<Form>())
        owned->prepareToDestroy();
    guarded([this] {
        Hide();
        FormDestroy();
    });
}

TupDataSource& Form::sourceOf(DataSet& dataSet) {
    for (TupDataSource* source : all<TupDataSource>()) {
        if (source->dataSet() == &dataSet)
            return *source;
    }
    const bool prefixed = dataSet.Name.startsWith("qry") || dataSet.Name.startsWith("tmp");
    const QString name = "ds" + dataSet.Name.mid(prefixed ? 3 : 0);
    return add<TupDataSource>(FindComponent(name) ? QString() : name, dataSet);
}

void Form::Show() { present(showing_ ? mode_ : Mode::Window); }

void Form::showAsChild() { present(showing_ ? mode_ : Mode::Child); }

TModalResult Form::ShowModal() {
    // The window waits over controls that show what they hold.
    TupDataSource::showHeldUntilAsked();
    Hide();
    ModalResult = mrNone;
    const Watched<Form> self(this);
    const auto leave = qScopeGuard([&] {
        if (self)
            Hide();
    });
    present(Mode::Modal);
    std::optional<PaintingBehind> coveredPainting;
    if (QWidget* behind = showing_ ? windowBehind(*widget()) : nullptr)
        coveredPainting.emplace(*widget(), *behind);
    if (!settleModalResult()) {
        const QuestionTransaction asked;
        dialogs().runModal(*this);
        asked.requireOpen();
    }
    return self && ModalResult != mrNone ? ModalResult : mrCancel;
}

void Form::paintChanges(const std::vector<Control*>& later) {
    if (!showing_ || !existingWidget())
        return;
    std::vector<QWidget*> waiting;
    for (const Control* control : later) {
        if (QWidget* shown = control->existingWidget())
            waiting.push_back(shown);
    }
    paintChangesNow(*existingWidget()->window(), waiting);
}

void Form::present(Mode mode) {
    mode_ = mode;
    const bool first = !showing_;
    if (first) {
        showing_ = true;
        try {
            FormShow();
        } catch (...) {
            showing_ = false;
            if (freeOnClose_)
                releaseForm(*this);
            throw;
        }
        if (!showing_ || (isModal() && ModalResult != mrNone))
            return;
    }

    if (isChild() && formHost()) {
        formHost()->showChild(*this);
    } else {
        if (first)
            placeWindow();
        widget()->show();
        widget()->raise();
        widget()->activateWindow();
        activate();
    }
    if (showing_)
        focus(active_ && active_->CanFocus() ? active_.get() : firstFocusable());
}

void Form::placeWindow() {
    QWidget& window = *widget();
    // A window asked to fill the screen keeps that.
    const bool filling = window.windowState().testFlag(Qt::WindowFullScreen);
    QWidget* behind = QApplication::activeWindow();
    Qt::WindowFlags flags = isModal() ? Qt::Dialog : Qt::Window;
    flags.setFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    flags.setFlag(Qt::FramelessWindowHint, Borderless);
    // A form kept from an earlier showing has its window already; making it anew would lose its activation.
    const bool placedBefore = !window.parentWidget() && window.windowType() == (flags & Qt::WindowType_Mask) &&
                              window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == StayOnTop &&
                              window.windowFlags().testFlag(Qt::FramelessWindowHint) == Borderless;
    if (!placedBefore)
        window.setParent(nullptr, flags);
    window.setWindowModality(isModal() ? Qt::ApplicationModal : Qt::NonModal);

    QSize size = window.sizeHint().expandedTo({narrowestDialog, 0});
    if (isChild() || Container::grows())
        size = isChild() ? roomyChild : size.expandedTo(roomyDialog).boundedTo(roomyChild);
    if (WindowSize.width() > 0)
        size.setWidth(WindowSize.width());
    if (WindowSize.height() > 0)
        size.setHeight(WindowSize.height());
    else if (!isChild() && !Container::grows() && window.hasHeightForWidth())
        size.setHeight(window.heightForWidth(size.width()));
    // A window fits the screen that it opens on, with the frame and title bar that the desktop gives it.
    const QRect screen = (behind ? behind : &window)->screen()->availableGeometry();
    size = size.boundedTo(screen.size() - frameAllowance);
    window.resize(size);

    const QRect around = behind ? behind->geometry() : screen;
    const QPoint corner = around.center() - window.rect().center();
    const QPoint farthest = screen.bottomRight() - window.rect().bottomRight() - QPoint(0, frameAllowance.height());
    window.move(std::clamp(corner.x(), screen.left(), std::max(screen.left(), farthest.x())),
                std::clamp(corner.y(), screen.top(), std::max(screen.top(), farthest.y())));
    if (behind && behind != &window && isModal()) {
        window.winId();
        window.windowHandle()->setTransientParent(behind->windowHandle());
    }
    if (filling) {
        // Where no window manager takes the request, the window still covers the screen.
        window.setGeometry(window.screen()->geometry());
        window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    }
}

QString Form::keyOfButton(const TupFlatButton& button) const { return button.ShortCut; }

void Form::activate() {
    if (markActive(*this))
        FormActivate();
}

bool Form::Close() {
    if (!isModal() || !showing_)
        return closeNow();
    if (ModalResult == mrNone)
        ModalResult = mrCancel;
    return true;
}

bool Form::closeNow() {
    if (closing_)
        return false;
    TCloseAction action = freeOnClose_ ? caFree : caHide;
    {
        const Override asking(closing_, true);
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose)
            return false;
        FormClose(action);
    }
    if (action == caNone)
        return false;

    const Watched<Form> self(this);
    Hide();
    OnClosed(*this);
    // A form that someone holds a pointer to is freed by that pointer.
    if (self && action == caFree && freeOnClose_)
        releaseForm(*this);
    return true;
}

bool Form::settleModalResult() {
    if (showing_ && isModal() && ModalResult != mrNone) {
        bool closed = false;
        guarded([&] { closed = closeNow(); });
        if (!closed)
            ModalResult = mrNone;
        if (auto* window = dynamic_cast<FormWindow*>(existingWidget()))
            window->paintWhatWaited();
    }
    return !showing_;
}

void Form::Hide() {
    if (!std::exchange(showing_, false))
        return;
    markHidden(*this);
    if (isChild() && formHost())
        formHost()->removeChild(*this);
    if (existingWidget())
        existingWidget()->hide();
    if (auto* window = dynamic_cast<FormWindow*>(existingWidget()))
        window->paintWhatWaited();
}

void Form::notify(const QString& text, int milliseconds) { dialogs().notice(*this, text, milliseconds); }

QWidget* Form::createWidget() { return new FormWindow(*this); }

void Form::updateWidget() {
    Container::updateWidget();
    QWidget& window = *existingWidget();
    window.setWindowTitle(Caption);
    window.setWindowIcon(themeIcon(Icon, theme::accent));
    if (isChild() && formHost()) {
        formHost()->childChanged(*this);
        return;
    }
    wishWindowState(window, WindowState);
}

} // namespace kavrel
