#pragma once

#include "platform/data/port.h"
#include "platform/ui/forms/forms.h"

/// From the first line of a desktop program to its last:
///
///     int main(int argc, char** argv) {
///         const auto application = createApplication(argc, argv);
///         return ApplicatioRun({.logOn = showLogin, .makeMainWindow = [] { return makeForm("TfrmMain"); }});
///     }
namespace kavrel {

/// The exit code of a program that is newer than the last upgrade of its database.
inline constexpr int ExitDatabaseOutdated = 45;

/// Who logs on without the dialog.
struct AutomaticLogOn {
    QString userCode;
    QString password;
    bool vouchedByDomain = false; ///< The operating system has identified the user; there is no password to check.
};

/// What one desktop program brings to the start-up.
struct DesktopProgram {
    /// Shows the log-on form and fills the session; false when the user gives up.
    std::function<bool()> logOn;
    std::function<Owned<>()> makeMainWindow;

    // The rest is optional.

    /// For /LOGON: and /DOMAIN. False leads to the log-on form.
    std::function<bool(const AutomaticLogOn&)> logOnAutomatically;
    /// Whether the operating system's user is an enabled account of the office's domain.
    std::function<bool()> IsDomainUser;
    /// Runs once connected, before the version gate: the place to set up an empty database. False ends the program.
    std::function<bool()> prepareDatabase;
};

/// Reads the settings, updates the program, connects, checks the database's version, offers the daily backup, logs on,
/// and runs the main window until it closes. Answers the exit code.
int ApplicatioRun(const DesktopProgram& program);

/// What the modules tell the user once the session is loaded, before the main window opens: what the last run left
/// undone.
class StartupNotices {
public:
    virtual ~StartupNotices() = default;
    virtual void tell() = 0;
};
inline Port<StartupNotices> startupNotices{"Açılış bildirimleri"};

/// Loads what belongs to the user and the company of the session: lookups, shortcuts, rights and system parameters.
/// It follows every log-on.
void loadSession();
void SetApplicationTitle();

/// Drops the user-field tables of user-defined detail tables that no longer have any field. Failures are only logged.
void DropStrayDetailTables();

} // namespace kavrel
