#include "finance/accounts/account_records.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_codes.h"
#include "core/session/clock.h"
#include "core/session/system_parameters.h"
#include "forms/base/record_names.h"
#include "platform/data/database.h"
#include "posting/engine/movement_rows.h"

namespace kavrel {
namespace {

constexpr int InvoiceAddress = 3002;
constexpr int Reconciliation = 331;
constexpr int MainAccountDigits = 3;

/// What is left of a text in a column that may be narrower.
QString cutFor(const Field& column, const QString& text) { return text.left(column.Size); }

/// The last row with the same three lines; -1 without one.
int rowOfAddress(const DataSet& account, const DataSet& addresses) {
    for (int row = addresses.rowCount() - 1; row >= 0; --row) {
        const auto agrees = [&](const char* line) {
            const Field& stored = addresses[line];
            return compareText(addresses.valueAt(row, stored).toString(), cutFor(stored, account[line].AsString())) ==
                   0;
        };
        if (agrees("ADDRESS1") && agrees("ADDRESS2") && agrees("ADDRESS3"))
            return row;
    }
    return -1;
}

} // namespace

int storeInvoiceAddress(DataSet& account, DataSet& addresses) {
    if (const int row = rowOfAddress(account, addresses); row >= 0) {
        addresses.moveTo(row);
        addresses.Edit();
    } else {
        addresses.Append();
        addresses["GLBADDRESSTYPE"] = InvoiceAddress;
        addresses["GLBADDRESSNO"] = QString("FA" + account["ACTID"].AsString());
        addresses["GLBADDRESSNAME"] = "Fatura Adresi";
        addresses["STATUS"] = StatusOpen;
    }
    for (const char* name : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "TOWN", "CITY", "REGION", "PHONE1",
                             "PHONE2", "GSM", "COUNTRY"})
        addresses[name] = cutFor(addresses[name], account[name].AsString());
    DNTableBeforePostEvent(addresses);
    addresses.Post();
    return addresses["GLBADDRESSID"].AsInteger();
}

void storeReconciliations(const DataSet& account, const DataSet& events) {
    const int id = account["ACTID"].AsInteger();
    db().execute("DELETE FROM ACTTRANS WHERE ACTID = :ID AND ROOTID = :ID AND ROOT = :ROOT AND TRANSTYPE = :TYPE AND " +
                     CompanyCond(),
                 id, formcode::AccountCard, Reconciliation);

    MovementRows movements("ACT");
    for (int row = 0; row < events.rowCount(); ++row) {
        const auto event = [&](const char* name) { return events.valueAt(row, events[name]); };
        if (event("PROCESS").toInt() != Reconciliation)
            continue;
        const QString text = event("EVENT").toString();
        const Value date = event("EVENTDATE").isNull() ? event("TRANSDATE") : event("EVENTDATE");
        movements.append({
            {"ACTID", id},
            {"TRANSDATE", date.isNull() ? ServerDate() : date.toDate()},
            {"DESCRIPTION", text.isEmpty() ? "Mutabakat Kaydı." : cutFor(movements["DESCRIPTION"], text)},
            {"TRANSTYPE", Reconciliation},
            {"EMPLOYEEID", event("EMPLOYEEID")},
            {"ROOT", formcode::AccountCard},
            {"ROOTID", id},
            {"CURRCODE", account["CURRCODE"].value()},
        });
    }
    if (!movements.IsEmpty())
        movements.write();
}

bool lacksLedgerAccount(const DataSet& account) {
    const QString number = account["ACTNO"].AsString().trimmed();
    return isSwitchOn("YESNO_ACTAUTOACCCREATE") && account["ACCID"].AsInteger() < 1 && !number.isEmpty() &&
           !account["ACTNAME"].AsString().trimmed().isEmpty() &&
           !TableHasRecord("ACC", CompanyPeriodCond() + " AND ACCNO = :NO", {number});
}

bool offerLedgerAccountName(const DataSet& account) {
    TupQuery ledger("SELECT * FROM ACC WHERE " + CompanyPeriodCond() + " AND ACCID = :ID AND ACCNO = :NO",
                    account["ACCID"].value(), account["ACTNO"].value());
    const QString title = account["ACTNAME"].AsString();
    const QString name = ledger["ACCNAME"].AsString();
    if (ledger.IsEmpty() || name == cutFor(ledger["ACCNAME"], title))
        return false;
    if (!MsgSor("Cari Adı İle Muhasebe Hesap Adı Aşit Değil. Eşitlensinmi?\r\rCari Adı     : '" + title +
                "'\rMuhasebe Adı : '" + name + "'"))
        return false;
    inTransaction([&] {
        ledger.Edit();
        ledger["ACCNAME"] = cutFor(ledger["ACCNAME"], title);
        DNTableBeforePostEvent(ledger);
        ledger.Post();
    });
    return true;
}

bool removeOwnLedgerAccount(const DataSet& account) {
    const int accId = account["ACCID"].AsInteger();
    const QString number = account["ACCNO"].AsString();
    const QString ofAccount = CompanyPeriodCond() + " AND ACCID = :ID";
    // Several cards may post to one account, and that may be a main account or a heading of the chart.
    const bool isNeeded =
        number.size() <= MainAccountDigits || TableHasRecord("ACCRECEIPTITEM", ofAccount, {accId}) ||
        TableHasRecord("ACT", CompanyCond() + " AND ACCID = :ID AND ACTID <> :OWN",
                       {accId, account["ACTID"].value()}) ||
        TableHasRecord("ACC", CompanyPeriodCond() + " AND ACCNO LIKE :START", {likePrefix(number + '.')});
    return accId > 0 && !isNeeded && db().execute("DELETE ACC WHERE " + ofAccount, accId) > 0;
}

} // namespace kavrel
