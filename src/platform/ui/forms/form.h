#pragma once

#include "platform/ui/controls/panels.h"
#include "platform/ui/modal_result.h"

#include <QSize>

namespace kavrel {

class DataSet;
class GridView;
class TupFlatButton;
struct FormDeleter;

/// What becomes of a form that is being closed.
enum TCloseAction { caNone, caHide, caFree };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

/// A screen. The same class runs as a child of the main window, as a window of its own, as a modal
/// dialog, or hidden and driven by other code. See forms.h for how to make one.
///
/// Its members are made first, then define() and FormCreate() run. An override of any of the virtual
/// functions below calls its base class's.
class Form : public Container {
public:
    Form();
    ~Form() override;

    /// Setting it closes a modal form once the running handler has returned.
    TModalResult ModalResult = mrNone;
    /// The size of its own window. A side of 0 fits the content.
    QSize WindowSize{0, 0};
    Property<TWindowState> WindowState{this, wsNormal};
    Property<QString> Icon{this};
    bool StayOnTop = false;
    /// A window of its own without a frame or title bar, as a popup beside the pointer.
    bool Borderless = false;
    /// Whether an Enter that nothing else uses moves on like Tab. Otherwise, and in the last edit, it
    /// presses the default button.
    bool EnterMovesFocus = true;

    /// The form has closed, however it was shown.
    Event<Form&> OnClosed;

    /// Adds items to the form's body, top to bottom.
    void layout(std::initializer_list<Item> items) { append(items); }

    /// The form's data source for a dataset, made when it has none.
    TupDataSource& sourceOf(DataSet& dataSet);

    /// Shows it in a window of its own, or brings it to the front where it is shown already.
    void Show();
    /// Shows it inside the main window, or like Show() when the program has no form host.
    void showAsChild();
    /// Waits until the form is closed. An error in FormShow reaches the caller.
    TModalResult ShowModal();
    /// Asks FormCloseQuery and FormClose, and returns whether the form closed. A modal form gets
    /// mrCancel and closes once the running handler has returned.
    bool Close();
    /// Takes it off the screen without asking.
    void Hide();

    bool isChild() const { return mode_ == Mode::Child; }
    bool isModal() const { return mode_ == Mode::Modal; }
    bool Showing() const { return showing_; }

    Control* ActiveControl() const { return active_; }
    /// Moves the focus: commits the active control, then raises OnExit and OnEnter.
    void focus(Control* control);
    /// Commits the active control and raises OnExit as if the focus went to `control`, but leaves it.
    void leaveFor(const Control* control);
    /// Moves to the next or previous control in reading order.
    void SelectNext(bool forward = true);
    /// The key that presses a button of this form: its ShortCut, unless the form gives it another.
    virtual QString keyOfButton(const TupFlatButton& button) const;
    /// Whether a command of the user's is running (a button, a menu item, a key that the form takes), which takes
    /// the typed input on its way, rather than the user moving the focus.
    bool inCommand() const { return inCommand_; }
    /// Marks what follows as such a command.
    [[nodiscard]] Override<bool> runningCommand() { return {inCommand_, true}; }
    /// Hands what the user has typed in the active control to its data.
    void commit() override;
    void discard() override;

    /// Paints at once what has changed in the form's window, and handles nothing else meanwhile (`paintChangesNow`):
    /// the controls of `later` that paint all they cover are left to the window's turn, when they are painted once.
    void paintChanges(const std::vector<Control*>& later = {});

    /// Shows a remark over the form for a moment.
    void notify(const QString& text, int milliseconds = 0);

    /// Routes a key: FormKeyDown, shortcuts, the active control, then Tab, Enter and Esc.
    void dispatchKey(KeyEvent& key);
    /// Offers a key that a form inside this one did not use.
    void dispatchKeyFromChild(KeyEvent& key);
    /// Closes a modal form whose ModalResult is set, and returns whether it is closed.
    bool settleModalResult();
    /// A modal form whose ModalResult is set, and that is not asking whether it may close: its window goes before
    /// anyone could see what it paints now.
    bool closesUnseen() const { return showing_ && isModal() && ModalResult != mrNone && !closing_; }
    /// Runs define() and FormCreate(). The functions of forms.h call it.
    void create();
    /// Runs FormDestroy(), once. The functions of forms.h call it.
    void prepareToDestroy() noexcept;
    /// Makes this the active form and runs FormActivate(). The form host calls it.
    void activate();
    /// Readies a form to be kept hidden between its showings (kept_forms.h): runs FormKept().
    void keep();
    /// Puts a kept form back as it was when it was kept, for its next showing: no focus, the window's state and
    /// placing as a new form's, then FormReuse().
    void reuse();

    Component& scope() override { return *this; }
    bool grows() const override { return true; }

    /// Sees every key before the controls do.
    virtual void FormKeyDown(KeyEvent&) {}
    virtual void FormResize() {}

protected:
    /// Declares the form's data, look and rules.
    virtual void define() {}
    /// Runs when all classes have defined their share.
    virtual void FormCreate() {}
    /// Whether FormCreate() keeps the designed layout of this view itself, before it applies the user's. Otherwise
    /// the form keeps it once define() has run.
    virtual bool keepsDefaultsOf(const GridView&) const { return false; }
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormCloseQuery(bool& /*canClose*/) {}
    /// The action starts as caFree for a form that was opened by openForm(), else as caHide.
    virtual void FormClose(TCloseAction&) {}
    /// The last moment at which the whole object exists.
    virtual void FormDestroy() {}
    /// The form is to be kept for its next showings: it notes what the user may change in it.
    virtual void FormKept() {}
    /// Before a kept form is shown again: it puts back what the user may have changed, and drops its data.
    virtual void FormReuse() {}

    QWidget* createWidget() override;
    void updateWidget() override;

private:
    enum class Mode { Hidden, Window, Child, Modal };

    void present(Mode mode);
    bool closeNow();
    void placeWindow();
    Control* neighbour(bool forward) const;
    bool pressShortcut(const KeyEvent& key);
    void navigate(KeyEvent& key);
    void handleEnter(KeyEvent& key);

    friend Form& keepUntilClosed(std::unique_ptr<Form, FormDeleter> form);

    Mode mode_ = Mode::Hidden;
    bool freeOnClose_ = false;
    bool showing_ = false;
    bool closing_ = false;
    bool destroying_ = false;
    bool leaving_ = false;
    bool inCommand_ = false;
    int focusRequests_ = 0;
    Watched<Control> active_;
    TWindowState keptState_ = wsNormal;
};

} // namespace kavrel
