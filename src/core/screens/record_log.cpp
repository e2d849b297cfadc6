#include "core/screens/record_log.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/log/log.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/change_log.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <memory>

namespace kavrel {
namespace {

constexpr int historyDays = 7;
/// The entries that the kept query holds before it is made anew.
constexpr int keptEntries = 100;

/// The query of the record log is kept for the next entry as long as the table's definition and the connection stay:
/// describing the table and making its writer anew took more than writing an entry.
TupQuery& logQuery() {
    struct Kept {
        std::shared_ptr<const sql::TableInfo> definition;
        std::unique_ptr<TupQuery> query;
    };
    thread_local Kept kept;
    const std::shared_ptr<const sql::TableInfo> definition = db().tableInfo("LOGFILE");
    if (!kept.query || !definition || kept.definition != definition || kept.query->rowCount() >= keptEntries) {
        kept.query.reset();
        kept.query = std::make_unique<TupQuery>("SELECT * FROM LOGFILE WHERE 0 = 1");
        // An entry costs no exchange of its own, and its refusal is only noted, as any failure of the log.
        kept.query->insertsWithNextStatement = [](const sql::SqlError& error) {
            logFailure("ExWriteRecordLog : ", error);
        };
        kept.definition = definition;
    }
    return *kept.query;
}

int numberIn(const DataSet& record, const QString& field) { return FieldValueOrDefault(record, field, 0).toInt(); }

void copyCard(DataSet& log, const DataSet& card, const QString& prefix) {
    for (const char* part : {"ID", "NO", "NAME"})
        log[QString("CARD") + part] = FieldValueOrDefault(card, prefix + part, Null);
}

bool noteCard(DataSet& log, const DataSet& record, const QString& prefix) {
    const int id = numberIn(record, prefix + "ID");
    if (id == 0)
        return false;
    if (record.has(prefix + "NO")) {
        copyCard(log, record, prefix);
        return true;
    }
    const TupQuery card(QString("SELECT %1ID, %1NO, %1NAME FROM %1 WHERE %2 AND %1ID = :ID").arg(prefix, CompanyCond()),
                        id);
    copyCard(log, card, prefix);
    return true;
}

/// The kinds of card that the record may refer to: the form's own first.
QStringList cardPrefixesOf(const DataSet& record) {
    QStringList prefixes{"ACT", "BANK", "CASH", "STOCK", "EXPREV", "WORKER"};
    if (const DataScreen* screen = screenOf<DataScreen>(record)) {
        const QString own = screen->MasterAutoIncName.left(screen->MasterAutoIncName.size() - 2);
        if (record.has(own + "NO") && record.has(own + "NAME"))
            prefixes.prepend(own);
    }
    return prefixes;
}

void noteSubject(DataSet& log, const DataSet& record) {
    log["DTRANSDATE"] = FieldValueOrDefault(record, "TRANSDATE", Null);
    for (const char* name : {"EMPLOYEEID", "RECEIPTID", "RECEIPTNO", "DOCUMENTNO", "TOTAL"})
        log[name] = FieldValueOrDefault(record, name, Null);
    const bool hasCard = std::ranges::any_of(cardPrefixesOf(record),
                                             [&](const QString& prefix) { return noteCard(log, record, prefix); });
    if (!hasCard && record.has("STOCKSCALESID"))
        log["RECEIPTID"] = record["STOCKSCALESID"];
    if (log["RECEIPTID"].AsInteger() == 0)
        log["RECEIPTID"] = numberIn(record, "PORDERSID");
}

} // namespace

void WriteRecordLog(const QString& action, DataSet& record, int formCode) {
    TupQuery* written = nullptr;
    try {
        TupQuery& log = logQuery();
        written = &log;
        log.Append();
        log["TRANSDATE"] = ServerNow();
        log["TRANS"] = action;
        log["COMPANYID"] = session().CompanyId;
        log["CPERIODID"] = session().CPeriodId;
        log["USERID"] = session().UserId;
        log["FORMID"] = formCode > 0 ? formCode : formCodeOf(record);
        log["MACHINENAME"] = GetComputerName();
        noteSubject(log, record);
        log.Post();
    } catch (const Error& error) {
        if (written)
            written->Cancel();
        logFailure("ExWriteRecordLog : ", error);
    }
}

void ShowRecordHistory(int formCode, int key) {
    const Owned<> form = makeFormWithCode("TfrmHistory", formcode::RecordHistory);
    const QDateTime now = ServerNow();
    roleOf<HistoryScreen>(*form).searchHistory(formCode, QString::number(key), now.addDays(-historyDays), now);
    form->ShowModal();
}

} // namespace kavrel
