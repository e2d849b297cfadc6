#include "platform/ui/dialogs.h"

#include "platform/os/paths.h"

#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace kavrel {
namespace {

Dialogs* replacement = nullptr;

struct MessageLook {
    const char* title;
    const char* icon;
    QColor color;
};

/// By TMsgDlgType.
const MessageLook messageLooks[] = {
    {"Uyarı", "warning", theme::warning}, {"Hata", "error", theme::danger}, {"Bilgi", "info", theme::accent},
    {"Onay", "question", theme::accent},  {"", "info", theme::accent},
};

/// The hourglass of the waiting work would wrongly say that the dialog is busy too.
class ArrowCursor {
public:
    ArrowCursor() : needed_(QApplication::overrideCursor()) {
        if (needed_)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowCursor() {
        if (needed_)
            QApplication::restoreOverrideCursor();
    }

private:
    bool needed_;
};

class MessageIcon final : public Control {
public:
    TMsgDlgType type = mtInformation;

private:
    QWidget* createWidget() override {
        auto* label = new QLabel;
        label->setPixmap(themeIcon(messageLooks[type].icon, messageLooks[type].color).pixmap(32));
        label->setContentsMargins(6, 4, 6, 0);
        return label;
    }
};

class MessageForm final : public Form {
public:
    explicit MessageForm(const Message& message) : message_(message) {}

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Left") || key.is("Right")) {
            if (dynamic_cast<TupFlatButton*>(ActiveControl()))
                SelectNext(key.is("Right"));
        } else if (key.is("Ctrl+C") && message_.details.isEmpty()) {
            setClipboardText(message_.text);
        }
    }

private:
    void define() override {
        constexpr int shortText = 160, longText = 1500;
        const QString title = messageLooks[message_.type].title;
        Caption = !message_.title.isEmpty() ? message_.title
                  : !title.isEmpty()        ? title
                                            : QApplication::applicationName();
        auto& icon = add<MessageIcon>("imgType");
        icon.type = message_.type;
        icon.Weight = 0;

        Label text = Label{message_.text}.rich().wrap().named("lblMessage");
        const bool scrolls = message_.text.size() > longText;
        layout({Columns{icon, scrolls ? Item(Scroll{text}) : Item(text.weight(1))}.padded()});
        if (!message_.details.isEmpty())
            layout({Memo{""}.named("AcxMemo").value(message_.details).readOnly()});
        layout({buttons()});
        WindowSize = !message_.details.isEmpty() ? sizeForDetails()
                     : scrolls                   ? largest()
                                                 : QSize(message_.text.size() > shortText ? 560 : 440, 0);
    }

    /// Half the window behind, as a list of warnings may be long; never less than a small dialog.
    static QSize largest() {
        const QWidget* behind = QApplication::activeWindow();
        return behind ? (behind->size() / 2).expandedTo(smallest) : QSize(680, 420);
    }

    /// As large as the details need, so that a single warning does not stand alone in a large window.
    QSize sizeForDetails() const {
        // What the icon, the margins, the message, the buttons and the title bar take beside the memo.
        constexpr int besideMemo = 48, aboveAndBelowMemo = 150;
        const QSize most = largest();
        const QFontMetrics metrics(QApplication::font());
        const int memoWidth = most.width() - besideMemo;
        int widest = 0, lines = 0;
        for (const QString& line : QString(message_.details).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
            const int width = metrics.horizontalAdvance(line);
            widest = std::max(widest, width);
            lines += std::max(1, (width + memoWidth - 1) / memoWidth);
        }
        return QSize(widest + besideMemo, lines * metrics.lineSpacing() + aboveAndBelowMemo)
            .expandedTo(smallest)
            .boundedTo(most);
    }

    static constexpr QSize smallest{420, 300};

    Buttons buttons() {
        Buttons line;
        const bool captioned = message_.captions.size() >= qsizetype(message_.buttons.size());
        for (int index = 0; const TModalResult result : message_.buttons) {
            Button button{"btn" + QString::number(result), captioned ? message_.captions[index] : buttonCaption(result),
                          [this] { Close(); }};
            if (result == message_.defaultButton || (index == 0 && !offers(message_.defaultButton)))
                button.primary();
            line.add(button.result(result));
            ++index;
        }
        return line;
    }

    /// Esc and the close button give the most cautious answer that is on offer.
    void FormClose(TCloseAction&) override {
        if (ModalResult == mrCancel && !offers(mrCancel))
            ModalResult = message_.buttons.size() == 1 ? message_.buttons.front() : offers(mrNo) ? mrNo : mrCancel;
    }

    bool offers(TModalResult result) const { return std::ranges::count(message_.buttons, result) > 0; }

    Message message_;
};

class InputForm final : public Form {
public:
    explicit InputForm(const InputRequest& request) {
        Caption = request.title;
        WindowSize = {420, 0};
        layout({
            Label{request.prompt}.wrap(),
            Edit{answer}.kind(request.password ? EditKind::Password : EditKind::Text).value(request.text),
            Buttons{OkButton{}, CancelButton{}},
        });
    }

    TupTextEdit& answer = add<TupTextEdit>("edtAnswer");
};

class Toast final : public QLabel {
public:
    Toast(const QString& text, QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setText(text);
        setContentsMargins(18, 10, 18, 10);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette light = palette();
        light.setColor(QPalette::WindowText, theme::surface);
        setPalette(light);
        adjustSize();
    }

private:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            paintBox(painter, rect(), theme::text, {}, 6);
        }
        QLabel::paintEvent(event);
    }
};

/// The HTML for a tag that messages may use; null for anything else.
QString htmlTag(const QString& tag) {
    static const QRegularExpression plain(
        R"(^(/?(b|i|u|font)|br\s*/?|font(\s+(color|size|face)\s*=\s*("[#\w -]*"|'[#\w -]*'|[#\w+-]+))+\s*)$)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coloured(R"(^(fc|bc):(-?\d+)$)");
    static const QRegularExpression sized(R"(^fs:(\d{1,2})$)");
    if (plain.match(tag).hasMatch())
        return '<' + tag + '>';
    if (tag == "/fc" || tag == "/bc" || tag == "/fs")
        return "</span>";
    if (const auto match = sized.match(tag); match.hasMatch())
        return QString("<span style=\"font-size:%1pt\">").arg(match.captured(1));
    if (const auto match = coloured.match(tag); match.hasMatch()) {
        const QColor color = colorFromNumber(match.captured(2).toLongLong());
        const QString property = match.captured(1) == "fc" ? "color" : "background-color";
        return color.isValid() ? QString("<span style=\"%1:%2\">").arg(property, color.name()) : "<span>";
    }
    return {};
}

} // namespace

TModalResult Dialogs::message(const Message& message) {
    auto form = makeForm<MessageForm>(nullptr, message);
    if (message.closeAfter <= 0)
        return form->ShowModal();

    Form& shown = keepUntilClosed({form.release(), form.get_deleter()});
    auto& timer = shown.add<Timer>("timClose");
    timer.OnTimer += [&shown] { shown.Close(); };
    timer.start(message.closeAfter);
    shown.StayOnTop = true;
    shown.Show();
    return mrNone;
}

std::optional<QString> Dialogs::input(const InputRequest& request) {
    const auto form = makeForm<InputForm>(nullptr, request);
    return form->ShowModal() == mrOk ? std::optional(form->answer.Text()) : std::nullopt;
}

namespace {

QString& lastFolderUsed() {
    static QString folder;
    return folder;
}

} // namespace

QString startingPathOf(const QString& given) {
    if (!given.isEmpty() && QFileInfo(given).isAbsolute())
        return given;
    QString folder = lastFolderUsed();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::cleanPath(documentsFolder());
    return given.isEmpty() ? folder : QDir(folder).filePath(given);
}

void rememberFolderOf(const QStringList& chosen) {
    if (!chosen.isEmpty())
        lastFolderUsed() =
            QFileInfo(chosen.front()).isDir() ? chosen.front() : QFileInfo(chosen.front()).absolutePath();
}

QStringList Dialogs::chooseFiles(const FileRequest& request) {
    const ArrowCursor arrow;
    QFileDialog dialog(QApplication::activeWindow(), request.title, startingPathOf(request.path), request.filter);
    constexpr QFileDialog::FileMode modes[] = {QFileDialog::ExistingFile, QFileDialog::ExistingFiles,
                                               QFileDialog::AnyFile, QFileDialog::Directory};
    dialog.setFileMode(modes[request.kind]);
    dialog.setOption(QFileDialog::ShowDirsOnly, request.kind == FileRequest::Folder);
    if (request.kind == FileRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QRegularExpression(R"(\*\.(\w+))").match(request.filter).captured(1));
    }
    const QStringList chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    rememberFolderOf(chosen);
    return chosen;
}

std::optional<QColor> Dialogs::chooseColor(const QColor& current) {
    const QColor color = QColorDialog::getColor(current, QApplication::activeWindow());
    return color.isValid() ? std::optional(color) : std::nullopt;
}

MenuItem* Dialogs::chooseFromMenu(PopupMenu& menu, const QPoint& at) {
    Watched<MenuItem> chosen;
    QMenu shown(QApplication::activeWindow());
    menu.fill(shown, [&](MenuItem& item) { chosen = &item; });
    if (!shown.isEmpty())
        shown.exec(at);
    return chosen;
}

void Dialogs::runModal(Form& form) {
    const ArrowCursor arrow;
    const Watched<Form> watched(&form);
    while (watched && !watched->settleModalResult())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Dialogs::notice(Form& form, const QString& text, int milliseconds) {
    QWidget* area = form.existingWidget();
    if (!area)
        return;
    auto* toast = new Toast(text.trimmed(), area);
    toast->move(area->rect().center() - toast->rect().center());
    toast->show();
    toast->repaint();
    QTimer::singleShot(noticeMilliseconds(text, milliseconds), toast, &QObject::deleteLater);
}

int noticeMilliseconds(const QString& text, int asked) {
    if (asked > 0)
        return asked;
    const QString padding(10, ' ');
    return qRound(QFontMetrics(QApplication::font()).horizontalAdvance(padding + text + padding) * 4.3);
}

Dialogs& dialogs() {
    static Dialogs windows;
    return replacement ? *replacement : windows;
}

Dialogs* setDialogs(Dialogs* other) { return std::exchange(replacement, other); }

QString buttonCaption(TModalResult button) {
    static const std::map<TModalResult, QString> captions = {
        {mrOk, "Tamam"},     {mrCancel, "İptal"},         {mrAbort, "Kes"},
        {mrRetry, "Tekrar"}, {mrIgnore, "Atla"},          {mrYes, "Evet"},
        {mrNo, "Hayır"},     {mrClose, "Kapat"},          {mrHelp, "Yardım"},
        {mrAll, "Tümü"},     {mrNoToAll, "Tümüne Hayır"}, {mrYesToAll, "Tümüne Evet"},
    };
    const auto found = captions.find(button);
    return found == captions.end() ? QString() : found->second;
}

QString toHtml(const QString& text) {
    static const QRegularExpression anyTag("<([^<>]*)>");
    const auto escaped = [](const QString& plain) {
        return plain.toHtmlEscaped().replace("\r\n", "<br>").replace('\r', "<br>").replace('\n', "<br>");
    };
    QString html;
    qsizetype done = 0;
    for (const auto& match : anyTag.globalMatch(text)) {
        if (const QString tag = htmlTag(match.captured(1)); !tag.isNull()) {
            html += escaped(text.mid(done, match.capturedStart() - done)) + tag;
            done = match.capturedEnd();
        }
    }
    return html + escaped(text.mid(done));
}

} // namespace kavrel
