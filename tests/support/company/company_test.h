#pragma once

#include "core/data/queries.h"
#include "core/session/session.h"
#include "platform/os/mail.h"
#include "tests/support/schema/installed_database.h"
#include "tests/support/screens/screen_test.h"

#include <QTemporaryDir>

namespace kavrel {

/// A program after its log-on: a database of its own with the whole schema, an empty data folder, one company with
/// this year as its period and the standard chart, parameters, units and VAT rates, and an administrator.
/// `db()` is connected and `session()` is filled.
///
/// A dialog that the test did not expect fails it, and so does a logged failure (see `expectLogged`).
class CompanyTest : public testing::Test, public ScreenScript {
public:
    // All different, so that a statement which takes one for another finds nothing.
    static constexpr int CompanyId = 11;
    static constexpr int PeriodId = 12;
    static constexpr int UserId = 21;

    using Row = std::vector<std::pair<QString, Value>>;

    CompanyTest();
    ~CompanyTest() override;

    /// Inserts a row. Where the table has them, COMPANYID and CPERIODID default to the session's; other
    /// columns that need a value get 0, "" or today. A row of a document's header or lines is seeded as a stored
    /// document.
    static void insert(const QString& table, Row row);
    /// The rows of a query, with "|" between the values: `ElementsAre("KALEM|3", "SILGI|2.5")`.
    static QStringList rows(const QString& select, const Values& parameters = {});
    static int count(const QString& table, const QString& condition = "1 = 1");

    /// Stores a system parameter of the period, and makes it count at once.
    static void setParameter(const QString& name, const QString& value);
    /// The same for a yes/no switch: `setSwitch("YESNO_BASLIKHESAPLA")`.
    static void setSwitch(const QString& name, bool on = true);
    /// Gives a number series the number that it issued last: `setCounter("STOCKNO", "S0099")`.
    static void setCounter(const QString& name, const QString& lastNumber);
    /// One warehouse, D1 "Merkez", and one stock kept in it, KALEM "Kurşun kalem": for tests that need no more cards.
    static void insertPencilInItsWarehouse();
    /// Makes the user an ordinary one, who is denied this right besides those denied before.
    static void deny(int formCode, int buttonCode);
    /// Sends the user's office mail (the sender "pmGMAIL") through `server`, trusting its certificate.
    static void useMailServer(const MailServer& server);
    /// Stores the user's office mail account, enciphered as the mail form stores it, as the one used last.
    static void storeMailAccount(const QString& name, const QString& address, const QString& password);

    /// A day of the period's year, for dates that must fall into the period on whichever day the test runs.
    static QDate thisYear(int month, int day);
    /// The same as a date field shows it: "29.12.2026".
    static QString shownThisYear(int month, int day) { return thisYear(month, day).toString("dd.MM.yyyy"); }

    /// Where a second workstation would connect.
    const sql::Address& address() const { return database.address(); }

private:
    static void storeParameter(const QString& name, const QString& value, int groupType);
    static void logOn();

    QTemporaryDir home;
    QByteArray formerHome = qgetenv("KAVREL_HOME");
    InstalledDatabase database;
    EventBase::Id failureWatch = 0;
};

} // namespace kavrel
