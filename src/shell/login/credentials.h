#pragma once

#include "platform/os/error.h"

/// Who may come in. No windows here: a refusal is raised, with the text for the user.
namespace kavrel {

inline constexpr auto AdministratorCode = "ADMIN";

/// A log-on that was refused, and the entry that the user should correct.
class LogOnRefusal : public Error {
public:
    enum Entry { UserCode, Password, Company };
    LogOnRefusal(const QString& text, Entry entry) : Error(text), entry(entry) {}

    Entry entry;
};

/// A user who has proved who he is.
struct CheckedUser {
    int id = 0;
    QString code;
    QString password;
    bool admin = false;
    bool mayAdminister = false; ///< may use Vovudiv
    bool CSACCESS = false, REPORTDESIGN = false, SPECIALUSER = false, FASTREPORTEDIT = false;
};

/// An active person of that code, whom the domain has vouched for.
CheckedUser activeUser(const QString& userCode);
/// The same, by his password.
CheckedUser identifiedUser(const QString& userCode, const QString& password);
/// The same, when the password also meets the rules of length, age and presence.
CheckedUser UserKontrol(const QString& userCode, const QString& password);

/// Refuses a password that is shorter than the office's setting `MinSifreRakami`.
void checkPasswordLength(const QString& password);

} // namespace kavrel
