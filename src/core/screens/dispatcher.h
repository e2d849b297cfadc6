#pragma once

#include "platform/sql/value.h"
#include "platform/ui/forms/forms.h"

/// Opens screens by name: "frmCariKart" is the registered class TfrmCariKart. A name may begin with "act", as menu
/// entries do, and end in "_" and a parameter. Every way in tests the run right of the form's code, and raises when
/// this program lacks the form.
namespace kavrel {

class Field;

struct Dispatcher {
    // What a form reads while it is being made
    int OnExecuteFormTag = 0; ///< its code; 0 between calls
    QString OnExecuteFormParam;
    bool CreatingPickerForm = false; ///< a card form starts with an empty list
    QString KartFormMasterSql;       ///< replaces the list statement of the card form `KartFormMasterSqlTag`
    int KartFormMasterSqlTag = 0;

    int ReportSection = 0;    ///< code of the report screen opened last
    int RefId = 0;            ///< id of the record that `ExecuteFormNewRecord` made for a name field
    bool StartNewRec = false; ///< the next form of `ExecuteForm` starts on a new record
    int CardLookupState = 0;  ///< the slip forms' note of the card button that opened a list
    Watched<Form> lastOpened;
};
Dispatcher& dispatcher();

/// The dispatched form that the user works in, else the one opened last; null when that has closed.
Form* AktifForm();
/// The code of the active form, else of the one being opened.
int CurrentFormCode();

/// Sets the code and the parameter of the form about to be made, and leaves the bare form name.
/// With `VTag` 0 the code is that of the menu entry, else the parameter.
void SetOnExecuteFormTagFormParam(QString& FormName, int VTag);

/// Opens a screen for a menu entry, or runs the main window's command of that name. `Sender`, which may be null,
/// gives report screens and user forms their caption. Answers the screen that is shown; null for a command, for a
/// modal screen, which has closed, and without a connection.
Form* ExecuteForm(const Element* Sender, const QString& FormName, int VTag = 0);
void ExecuteFormModal(const Element* Sender, const QString& FormName, int VTag = 0);

/// A field of a new record: one value is assigned, several become its only choices.
struct TDefaultValue {
    QString FieldName;
    bool SetReadOnly = false;
    Values DefaultValues;
};
using TDefaultValues = std::vector<TDefaultValue>;

/// Opens a form on a new record whose `ResultField` is `SendDeger`, and answers that field; null when cancelled.
/// Without a `ResultField` the form just stays open.
Value ExecuteFormNewRecord(const QString& FormName, const QString& ResultField = {}, const QString& SendDeger = {},
                           const TDefaultValues& DefaultValues = {});

struct PickRequest {
    QString FormName;
    QString FormParam = {};
    QString SendValues = {}; ///< what to search for, as a LIKE pattern
    QString SendField = {};  ///< and where
    QString ResultField = {};
    QString SqlWhere = {};
    bool Tanim = false; ///< the form itself, not the lookup list of its records
    Field* UpdField = nullptr;
    QString definition = {}; ///< of the lookup list, where the form has several for `ResultField`
};
/// Lets the user pick a record, and answers its `ResultField`; empty when nothing was picked.
QString ExecuteModalFormParam(const PickRequest& request);

/// A card form on the detail page of the record whose `KeyField` is `value`, not shown yet. Show it modally, or as a
/// child with `keepUntilClosed(...).showAsChild()`.
Owned<> OpenCardFormByKey(Component* Owner, const QString& FormName, const QString& KeyField, bool ShowNotFound,
                          const Value& value);
/// Starts a new record on a form that is made, as its "Yeni" button does, and gives the record's fields these values
/// in their order; a field that the record lacks is left out.
void startRecord(Form& form, const std::vector<std::pair<QString, Value>>& values = {});
/// Adds a line to the record that a form edits, as the user types it: its columns in their order, a column that the
/// lines lack left out; then posts it.
void addLine(Form& form, const std::vector<std::pair<QString, Value>>& values);
/// Opens the record that a form shows to change, as its "Düzelt" button does.
void editRecord(Form& form);
/// A hidden card form on its detail page, whose list is `MasterSql`, for code to drive or show.
Owned<> CreateCardFormWithSql(Component* Owner, const QString& FormName, const QString& MasterSql);
/// Makes a form that has no menu entry, and so no run right, under a code of the caller's.
Owned<> makeFormWithCode(const QString& className, int formCode, Component* owner = nullptr);

void CloseAllTable(Component& frm);
/// Leaves the choices on a field only these values, and their empty item.
void RestrictLookupItems(Component& form, const QString& FieldName, const Values& allowed);

} // namespace kavrel
