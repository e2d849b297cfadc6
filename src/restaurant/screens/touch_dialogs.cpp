// The on-screen keyboard, the password question and the employee choice of the touch screens.
#include "restaurant/screens/touch_dialogs.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/field.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/edits/line_editor.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/screens/touch_look.h"

#include <QMouseEvent>

namespace kavrel::restaurant {
namespace {

const std::vector<std::vector<QString>> KeyRows = {
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "/", "+", "-"},
    {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "Ğ", "Ü", "SİL"},
    {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Ş", "İ", ";", "CAPS"},
    {"Z", "X", "C", "V", "B", "N", "M", "Ö", "Ç", ".", "<", ">", "ENTER"},
};

/// The invariant case rules: only A to Z change, so Ğ, Ü, Ş, İ, Ö and Ç keep their capital form.
QString asciiCase(const QString& text, bool lower) {
    QString changed = text;
    for (QChar& c : changed)
        if (lower && c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
        else if (!lower && c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
    return changed;
}

class TfrmKlavye final : public Form {
public:
    TupTextEdit& edtText = add<TupTextEdit>("edtText");
    TupLabel& lblPrompt = add<TupLabel>("lblPrompt");
    QString startText;
    bool masked = false;

private:
    void FormShow() override {
        if (masked)
            edtText.Properties.Kind = EditKind::Password;
        lblPrompt.Visible = !lblPrompt.Caption().isEmpty();
        edtText.setText(startText);
        focus(&edtText);
    }

    TupFlatButton* caps = nullptr;
    size_t keyCount = 0;

    void define() override {
        Caption = "frmKlavye";
        WindowSize = {980, 380};
        edtText.FontSize = 16;
        lblPrompt.FontSize = 13;
        std::vector<Item> rows{Label{lblPrompt}, Item{edtText}};
        int number = 0;
        for (const auto& keys : KeyRows) {
            Columns row;
            for (const QString& key : keys)
                row.add(Button{"btnKey" + QString::number(++number), key, [this, number] { press(number); }}.with(
                    [command = key.size() > 1](TupFlatButton& button) {
                        // Keys of one width, so that the fourteen of the first row fit a screen of 1024; a word's key
                        // is wider.
                        button.Height = 2;
                        button.Width = command ? 5 : 3;
                        button.FontSize = 13;
                    }));
            rows.push_back(row);
        }
        Rows all;
        for (const Item& row : rows)
            all.add(row);
        layout({all});
        keyCount = size_t(number);
        for (int n = 1; n <= number; ++n)
            if (auto& button = get<TupFlatButton>("btnKey" + QString::number(n)); button.Caption() == "CAPS")
                caps = &button;
    }

    void press(int number) {
        auto& key = get<TupFlatButton>("btnKey" + QString::number(number));
        const QString caption = key.Caption();
        if (caption.compare("SİL", Qt::CaseInsensitive) == 0 || caption == "sİl") {
            const QString text = edtText.Text();
            if (!text.isEmpty())
                edtText.setText(text.left(text.size() - 1));
        } else if (&key == caps) {
            caps->Tag = caps->Tag == 0 ? 1 : 0;
            for (int n = 1; n <= int(keyCount); ++n) {
                auto& other = get<TupFlatButton>("btnKey" + QString::number(n));
                other.Caption = asciiCase(other.Caption(), caps->Tag == 1);
            }
        } else if (caption.compare("ENTER", Qt::CaseInsensitive) == 0) {
            ModalResult = mrOk;
        } else {
            edtText.setText(edtText.Text() + caption);
        }
    }

    /// The Enter of a real keyboard closes the keyboard as cancelled; its on-screen "ENTER" takes the text.
    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter")) {
            key.swallow();
            ModalResult = mrCancel;
        }
    }
};

class TfrmSifreGiris final : public Form {
public:
    TupTextEdit& edtSifre = add<TupTextEdit>("edtSifre");

private:
    void define() override {
        Caption = "Şifre Onay";
        WindowSize = {420, 200};
        layout({Rows{Edit{edtSifre, "Şifre"}.password().onButton([this] { keyboard(); })},
                Buttons{OkButton{}, CancelButton{}}});
        edtSifre.Properties.PickerButton = true;
        edtSifre.Properties.PickerIcon = "keyboard";
        for (const char* name : {"btnOk", "btnCancel"})
            get<TupFlatButton>(name).Height = 3;
    }

    void keyboard() {
        if (const auto typed = typeOnKeyboard(edtSifre.Text(), "Şifre"))
            edtSifre.setText(*typed);
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter")) {
            key.swallow();
            edtSifre.commit();
            ModalResult = mrOk;
        }
    }
};

class TfrmRestPersonelSec final : public Form {
public:
    int PersonelId = 0;
    TupPanel& pnlPersonel = add<TupPanel>("pnlPersonel");
    TupPanel& pnlCode = add<TupPanel>("pnlCode");
    TupTextEdit& edtCODE = add<TupTextEdit>("edtCODE");

    void SetFromRFID(bool value) {
        if (fFromRFID == value)
            return;
        fFromRFID = value;
        pnlCode.Visible = fFromRFID;
        pnlPersonel.Visible = !fFromRFID;
    }
    bool FromRFID() const { return fFromRFID; }

    void fill(int employeeType) {
        const auto& s = session();
        int shown = 0;
        for (const auto& row : db().select(R"(SELECT EMPLOYEEID, EMPLOYEENAME FROM EMPLOYEE
                WHERE COMPANYID = :CI AND STATUS = 2 AND SALESEMPLOYEE = 1 AND EMPLOYEETYPE = :TYPE
                  AND (ISNULL(USERID, 0) = 0 OR USERID IN (SELECT USERID FROM AUTUSERSPERIOD WHERE COMPANYID = :CI))
                ORDER BY EMPLOYEENAME)",
                                           s.CompanyId, employeeType)
                                   .rows) {
            const int id = row[0].toInt();
            const QByteArray photo = db().scalar(R"(SELECT EMPLOYEEPICTURE FROM EMPLOYEEPICTURE
                    WHERE COMPANYID = :CI AND EMPLOYEEID = :ID AND ITEMNO = 1)",
                                                 s.CompanyId, id)
                                         .toBytes();
            Rows box;
            if (!photo.isEmpty()) {
                auto& picture = add<TupDBImage>("picPER" + QString::number(id));
                picture.Height = 6;
                picture.Width = 16;
                picture.Properties.ReadOnly = true;
                picture.setEditValue(Value(photo));
                box.add(Picture{picture}.noLabel());
            }
            box.add(
                Button{"imgPER" + QString::number(id), row[1].toString(), [this, id] { imgPersonelClick(id); }}.with(
                    [](TupFlatButton& button) {
                        button.Height = 4;
                        button.Width = 16;
                        button.FontSize = 13;
                    }));
            pnlPersonel.append(box);
            ++shown;
        }
        if (shown == 0)
            pnlPersonel.append(Label{"Bu türde personel tanımı yok."});
    }

private:
    bool fFromRFID = false;

    void define() override {
        Caption = "Personel Seçimi";
        WindowSize = {961, 574};
        pnlPersonel.Arrange = Arrangement::Inline;
        pnlPersonel.Weight = 1;
        layout({Item{pnlPersonel},
                Rows{Label{"Kartınızı Okutunuz..."}.style(TextStyle::Title), Edit{edtCODE}.password().noLabel()}.as(
                    pnlCode),
                Buttons{CancelButton{"VAZGEÇ"}}});
        pnlCode.Visible = false;
        get<TupFlatButton>("btnCancel").Height = 3;
        edtCODE.Properties.OnKeyDown += [this](Editor&, KeyEvent& key) { edtCODEKeyDown(key); };
    }

    void FormShow() override {
        edtCODE.Clear();
        if (fFromRFID)
            focus(&edtCODE);
    }

    void imgPersonelClick(int id) {
        PersonelId = id;
        ModalResult = mrOk;
    }

    /// A card reader types the employee's number and ends it with Enter or a line feed (Ctrl+J).
    void edtCODEKeyDown(KeyEvent& key) {
        if (!key.is("Enter") && !key.is("Ctrl+J") && key.Text != "\n")
            return;
        key.swallow();
        const QString code = edtCODE.Text();
        const Value found = db().scalar("SELECT EMPLOYEEID FROM EMPLOYEE WHERE EMPLOYEENO = :CODE AND COMPANYID = :CI",
                                        code, session().CompanyId);
        if (!found.isNull()) {
            PersonelId = found.toInt();
            ModalResult = mrOk;
            return;
        }
        edtCODE.Clear();
        focus(&edtCODE);
    }
};

class TfrmOnayMesajEkrani final : public Form {
public:
    TupLabel& lblMesaj = add<TupLabel>("lblMesaj");
    TupFlatButton& btnEvet = add<TupFlatButton>("btnEvet");
    TupFlatButton& btnHayir = add<TupFlatButton>("btnHayir");

    /// The buttons of the message: the first answers `yes`, the second, when there is one, `no`.
    void ask(const Message& message) {
        const auto& buttons = message.buttons;
        yes = buttons.empty() ? mrOk : buttons.front();
        no = buttons.size() > 1 ? buttons[1] : mrNone;
        lblMesaj.Caption = message.text;
        btnEvet.Caption = message.captions.value(0, no == mrNone ? QString("Tamam") : buttonCaption(yes).toUpper());
        btnHayir.Caption = message.captions.value(1, buttonCaption(no).toUpper());
        btnHayir.Visible = no != mrNone;
        const bool secondDefault = no != mrNone && message.defaultButton == no;
        btnHayir.Default = secondDefault;
        btnEvet.Default = !secondDefault;
    }

    TModalResult yes = mrOk, no = mrNone;

private:
    void define() override {
        Caption = "Onay";
        WindowSize = {640, 320};
        layout({Label{lblMesaj}.wrap().align(Qt::AlignCenter).weight(1),
                Columns{Button{btnEvet, "EVET", [this] { ModalResult = yes; }},
                        Button{btnHayir, "HAYIR", [this] { ModalResult = no; }}}});
        lblMesaj.FontSize = 16;
        for (TupFlatButton* button : {&btnEvet, &btnHayir}) {
            button->Height = 3;
            button->FontSize = 16;
        }
    }

    void FormShow() override { focus(btnHayir.Default() ? &btnHayir : &btnEvet); }
};

const RegisterForm<TfrmKlavye> keyboardForm{"TfrmKlavye"};
const RegisterForm<TfrmOnayMesajEkrani> confirmationForm{"TfrmOnayMesajEkrani"};
const RegisterForm<TfrmSifreGiris> passwordForm{"TfrmSifreGiris"};
const RegisterForm<TfrmRestPersonelSec> personelForm{"TfrmRestPersonelSec"};

/// Automatic edits type text unless their field holds a date, a choice or a tick. A box of free text with suggestions,
/// such as the log-on's user code, is typed too.
bool typedIn(const CustomEdit& edit) {
    using enum EditKind;
    EditKind kind = edit.Properties.Kind();
    if (kind == Automatic) {
        const Field* field = edit.field();
        const bool typed = !field || field->isText() || field->isInteger() || field->isFraction();
        kind = typed && edit.Properties.Items().empty() ? Text : Choice;
    }
    return (kind == Text || kind == Number || kind == Password || kind == Combo) && !edit.Properties.ReadOnly();
}

bool typesText(const CustomEdit& edit) { return typedIn(edit) && !edit.Properties.PickerButton(); }
bool typesTextBesidesItsButton(const CustomEdit& edit) { return typedIn(edit) && edit.Properties.PickerButton(); }

} // namespace

std::optional<QString> typeOnKeyboard(const QString& text, const QString& caption, const QString& prompt, bool masked) {
    auto keyboard = makeForm<TfrmKlavye>();
    if (!caption.isEmpty())
        keyboard->Caption = caption;
    keyboard->lblPrompt.Caption = prompt;
    keyboard->masked = masked;
    keyboard->startText = text;
    if (keyboard->ShowModal() != mrOk)
        return std::nullopt;
    return keyboard->edtText.Text();
}

void typeInto(CustomEdit& edit, const QString& text) {
    // As if typed on the box, so that a text refused stays there to be corrected.
    if (auto* line = dynamic_cast<LineEditor*>(edit.widget())) {
        line->setText(text);
        if (line->typed)
            line->typed();
        edit.commit();
    } else {
        edit.setText(text);
    }
}

namespace {

/// A box whose button does something else, such as the log-on's password, opens the keyboard when its text is touched.
class KeyboardOnTouch final : public QObject {
public:
    KeyboardOnTouch(CustomEdit& edit, QWidget& line) : QObject(&line), edit(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* line = dynamic_cast<LineEditor*>(watched);
        if (event->type() != QEvent::MouseButtonRelease || !line || line->isReadOnly() ||
            line->pickerRect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        // After the touch is done with, so that the keyboard does not open inside the box's own handling of it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                try {
                    if (const auto typed = typeOnKeyboard(edit.Text(), edit.upEditLabel.Caption()))
                        typeInto(edit, *typed);
                } catch (const Error& error) {
                    MsgUyar(error.message());
                }
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    CustomEdit& edit;
};

} // namespace

void giveKeyboards(Form& form) {
    for (Control* control : form.descendants()) {
        auto* edit = dynamic_cast<CustomEdit*>(control);
        if (!edit)
            continue;
        if (typesText(*edit)) {
            edit->Properties.PickerButton = true;
            edit->Properties.PickerIcon = "keyboard";
            edit->Properties.OnButtonClick += [edit](Editor&) {
                if (const auto typed = typeOnKeyboard(edit->Text(), edit->upEditLabel.Caption()))
                    typeInto(*edit, *typed);
            };
        } else if (QWidget* line = edit->existingWidget();
                   line && typesTextBesidesItsButton(*edit) && !line->property("touchKeyboard").toBool()) {
            line->setProperty("touchKeyboard", true);
            line->installEventFilter(new KeyboardOnTouch(*edit, *line));
        }
    }
}

namespace {

/// The dialogs of a touch screen: a question for a text is the on-screen keyboard, and every window's text boxes
/// get its button. The rest goes to the dialogs that were in use before.
class TouchDialogs final : public Dialogs {
public:
    Dialogs* before = nullptr;

    TModalResult message(const Message& message) override {
        if (message.closeAfter > 0 || !message.details.isEmpty())
            return before ? before->message(message) : Dialogs::message(message);
        return touchMessage(message);
    }

    std::optional<QString> input(const InputRequest& request) override {
        return typeOnKeyboard(request.text, request.title, request.prompt, request.password);
    }

    void runModal(Form& form) override {
        giveKeyboards(form);
        before ? before->runModal(form) : Dialogs::runModal(form);
    }

    QStringList chooseFiles(const FileRequest& request) override {
        return before ? before->chooseFiles(request) : Dialogs::chooseFiles(request);
    }
    std::optional<QColor> chooseColor(const QColor& current) override {
        return before ? before->chooseColor(current) : Dialogs::chooseColor(current);
    }
    MenuItem* chooseFromMenu(PopupMenu& menu, const QPoint& at) override {
        return before ? before->chooseFromMenu(menu, at) : Dialogs::chooseFromMenu(menu, at);
    }
    void notice(Form& form, const QString& text, int milliseconds) override {
        before ? before->notice(form, text, milliseconds) : Dialogs::notice(form, text, milliseconds);
    }
};

} // namespace

TModalResult touchMessage(const Message& message) {
    auto dialog = makeForm<TfrmOnayMesajEkrani>();
    dialog->ask(message);
    const TModalResult result = dialog->ShowModal();
    return result == mrNone || result == mrCancel ? (dialog->no != mrNone ? dialog->no : dialog->yes) : result;
}

bool OnayMesajGoster(const QString& message, bool withSecond, bool secondDefault, const QString& captions) {
    const QStringList pair = captions.split('|');
    const TModalResult answer = dialogs().message({.text = message,
                                                   .type = mtConfirmation,
                                                   .buttons = withSecond ? std::vector{mrYes, mrNo} : std::vector{mrOk},
                                                   .defaultButton = withSecond && secondDefault ? mrNo
                                                                    : withSecond                ? mrYes
                                                                                                : mrOk,
                                                   .captions = withSecond ? pair : QStringList{"Tamam"},
                                                   .title = "Onay"});
    return answer == mrYes || (!withSecond && answer == mrOk);
}

Dialogs* installTouchDialogs() {
    installTouchLook();
    static TouchDialogs touch;
    Dialogs* const previous = setDialogs(&touch);
    if (previous != &touch)
        touch.before = previous;
    return previous;
}

std::optional<QString> askPassword() {
    auto dialog = makeForm<TfrmSifreGiris>();
    if (dialog->ShowModal() != mrOk)
        return std::nullopt;
    return dialog->edtSifre.Text();
}

int choosePersonel(int employeeType, bool fromCard) {
    auto dialog = makeForm<TfrmRestPersonelSec>();
    dialog->SetFromRFID(fromCard);
    dialog->fill(employeeType);
    return dialog->ShowModal() == mrOk ? dialog->PersonelId : 0;
}

} // namespace kavrel::restaurant
