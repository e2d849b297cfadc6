#pragma once

#include "platform/ui/modal_result.h"

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <optional>
#include <vector>

namespace kavrel {

class Form;
class MenuItem;
class PopupMenu;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

struct Message {
    QString text; ///< May hold the tags that toHtml knows.
    TMsgDlgType type = mtInformation;
    std::vector<TModalResult> buttons = {mrOk};
    TModalResult defaultButton = mrNone; ///< mrNone: the first.
    QStringList captions = {};           ///< One for each button, or none for the usual ones.
    QString title = {};                  ///< Empty: by the type.
    QString details = {};                ///< A long plain text, shown below in a box that scrolls.
    int closeAfter = 0;                  ///< In milliseconds. Above 0 the caller does not wait, and gets mrNone.
};

struct InputRequest {
    QString title;
    QString prompt;
    QString text = {};
    bool password = false;
};

struct FileRequest {
    enum Kind { Open, OpenMany, Save, Folder };
    Kind kind = Open;
    QString title = {};
    QString filter = {}; ///< "Excel (*.xlsx);;Tüm dosyalar (*)"
    QString path = {};   ///< The folder or file to start with.
};

/// Everything that stops to wait for the user goes through here, so that tests and programs without
/// a user can answer in the user's place.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual TModalResult message(const Message& message);
    /// Nothing when the user cancels.
    virtual std::optional<QString> input(const InputRequest& request);
    /// Empty when the user cancels.
    virtual QStringList chooseFiles(const FileRequest& request);
    virtual std::optional<QColor> chooseColor(const QColor& current);
    /// The item that the user picks from an opened menu; null for none.
    virtual MenuItem* chooseFromMenu(PopupMenu& menu, const QPoint& at);
    /// Returns when the shown modal form has closed.
    virtual void runModal(Form& form);
    /// A remark that floats over a form for a moment and needs no answer.
    virtual void notice(Form& form, const QString& text, int milliseconds);

    /// The one file of a request; empty when the user cancels.
    QString chooseFile(const FileRequest& request) { return chooseFiles(request).value(0); }
};

Dialogs& dialogs();
/// How long a notice stays: as long as asked, or, asked for no time, by the width of its text with ten spaces on
/// each side, 4.3 ms a pixel.
int noticeMilliseconds(const QString& text, int asked);
/// Puts another implementation in place (null: the real windows) and returns the former one.
Dialogs* setDialogs(Dialogs* replacement);

/// Where a file dialog starts: a folder or file given in full as it is; otherwise, a bare file name too, in the
/// folder last chosen in a file dialog, or else the user's documents, never the program's working folder.
QString startingPathOf(const QString& given);
/// Notes the folder of what the user chose, for the next file dialog.
void rememberFolderOf(const QStringList& chosen);

/// "Evet", "Hayır", "Tamam", ...
QString buttonCaption(TModalResult button);

/// Turns a message into HTML. Line breaks and the tags b, i, u, br, font, fc:NUMBER, bc:NUMBER and fs:POINTS take
/// effect; everything else shows as it is written, so data inside a message cannot add links or images.
QString toHtml(const QString& text);

} // namespace kavrel
