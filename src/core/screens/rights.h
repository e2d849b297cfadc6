#pragma once

#include <QString>

/// Rights are stored negatively: a row of AUTACCESS denies one button of one form to one user in one company.
namespace kavrel {

class Component;

/// The button codes that all forms share. A form numbers its own from 100013 on.
enum ButtonCode {
    RightMenu = 0,
    RightRun = 100001,
    RightAdd = 100002,
    RightEdit = 100003,
    RightDelete = 100004,
    RightPrint = 100005,
    RightSave = 100006,
    RightEditView = 100007,
    RightExport = 100008,
    RightPostVoucher = 100009,
    RightRemoveVoucher = 100010,
    RightOpenVoucher = 100011,
    RightDocuments = 100012,
};

/// The button code of a card form's statement, which is also the statement's own form code: 401 gives 401001.
constexpr int statementCodeOf(int cardFormCode) { return cardFormCode * 1000 + 1; }

/// Reads what the user is denied in the current company. For a member of roles that is only what one of the roles
/// is denied as well. When that fails, everything is denied to him until it is read.
void YetkileriDoldur();

bool GetYetki(int FormTag, int ButonTag);
/// `GetYetki` by the tags of a form and its button. With `IslemKes` a denial warns and aborts.
bool YetkiKontrol(const Component& frm, const Component& Sender, bool IslemKes);
/// Warns and aborts, also inside a formula, unless the user has the right.
void requireRight(int formCode, int buttonCode);

/// Checks the password, and fills the session with the user and the user's employee record.
/// False, after a warning, when there is no such user.
bool LoadUserProperties(const QString& PUserName, const QString& PPassword);

/// The condition on DOCUMENTTYPEID that leaves out the document types barred to the user.
QString DocTypeAccessCond();
bool DBObjectExists(const QString& name);

} // namespace kavrel
