#include "posting/vouchers/pending_vouchers.h"

#include "core/data/conditions.h"
#include "core/data/held_writes.h"
#include "core/data/queries.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/startup/startup.h"
#include "platform/data/query.h"
#include "posting/vouchers/document_tables.h"

namespace kavrel {
namespace {

const QString ofDocument = " WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT AND ROOTID = :ID";

/// Whether the noted document is still stored, in the period that it was noted in.
bool isStored(int root, int rootId, int periodId) {
    const DocumentTable stored = documentTableOf(root);
    if (stored.table.isEmpty())
        return false;
    return db().scalar("SELECT COUNT(*) FROM " + checkedName(stored.table) +
                           " WHERE COMPANYID = :CI AND CPERIODID = :PI AND " + checkedName(stored.idField) + " = :ID",
                       session().CompanyId, periodId, rootId)
               .toInt() > 0;
}

/// When the server's process of the connection began, as the server lists it (null where it does not): read once a
/// connection, since finding it among the server's processes costs as much as a save's write. The connection's mark
/// of all its rows is new at each opening, so a connection opened again reads its own process's time, even where the
/// server hands it the number of an earlier process.
Value loginTimeOfProcess() {
    // Each thread has a connection of its own.
    thread_local struct {
        quint64 opening = 0;
        Value loginTime;
    } known;
    if (const quint64 opening = db().rowsChangeMark({}); opening == 0 || known.opening != opening) {
        known.loginTime = db().scalar("SELECT login_time FROM master.dbo.sysprocesses WHERE spid = @@SPID");
        known.opening = opening;
    }
    return known.loginTime;
}

} // namespace

void notePendingVoucher(const TRootRecord& document) {
    // The note names this workstation's server process as the server lists it; a process that it does not list
    // leaves no note.
    const Value loggedOn = loginTimeOfProcess();
    if (loggedOn.isNull())
        return;
    // A change of a document whose earlier voucher is still noted keeps the one note.
    writeWithNextStatement(R"(
        INSERT INTO PENDINGVOUCHER (COMPANYID, CPERIODID, ROOT, ROOTID, ROOTRECEIPTNO, TRANSDATE, SPID, LOGINTIME,
                                    INSERTUSERID, INSERTDATE)
        SELECT :CI, :PI, :ROOT, :ID, :NO, :DAY, @@SPID, :LOGGEDON, :USERID, :NOW
        WHERE NOT EXISTS (SELECT 1 FROM PENDINGVOUCHER)" +
                               ofDocument + ")",
                           {session().CompanyId, session().CPeriodId, document.Root, document.RootId,
                            document.RootNo.left(30), document.TransDate, loggedOn, session().UserId, ServerNow(),
                            session().CompanyId, session().CPeriodId, document.Root, document.RootId});
}

std::pair<QString, Values> pendingVoucherSettling(const TRootRecord& document) {
    return {"DELETE FROM PENDINGVOUCHER" + ofDocument,
            {session().CompanyId, session().CPeriodId, document.Root, document.RootId}};
}

QStringList takePendingVouchers() {
    if (!db().tableInfo("PENDINGVOUCHER"))
        return {};
    // The notes of workstations that still run are theirs: their vouchers may be under review.
    TupQuery left(R"(
        SELECT P.*, CASE WHEN EXISTS (
            SELECT 1 FROM ACCRECEIPTITEM A
            WHERE A.COMPANYID = P.COMPANYID AND A.CPERIODID = P.CPERIODID AND A.ROOT = P.ROOT AND A.ROOTID = P.ROOTID)
            THEN 1 ELSE 0 END AS HASVOUCHER
        FROM PENDINGVOUCHER P
        WHERE P.COMPANYID = :CI AND NOT EXISTS (
            SELECT 1 FROM master.dbo.sysprocesses S WHERE S.spid = P.SPID AND S.login_time = P.LOGINTIME)
        ORDER BY P.INSERTDATE, P.ROOT, P.ROOTID)",
                  session().CompanyId);
    QStringList told;
    for (DataSet& document : left) {
        const int root = document["ROOT"].AsInteger(), rootId = document["ROOTID"].AsInteger(),
                  periodId = document["CPERIODID"].AsInteger();
        if (!document["HASVOUCHER"].AsBoolean() && isStored(root, rootId, periodId)) {
            const QString kind = IslemlerQuery(root)["ACCNAME"].AsString().trimmed();
            told << QString("%1 %2, %3")
                        .arg(kind.isEmpty() ? QString::number(root) : kind, document["ROOTRECEIPTNO"].AsString(),
                             document["TRANSDATE"].AsDateTime().toString("dd.MM.yyyy"));
        }
        db().execute("DELETE FROM PENDINGVOUCHER WHERE COMPANYID = :CI AND CPERIODID = :PI AND ROOT = :ROOT AND "
                     "ROOTID = :ID",
                     session().CompanyId, periodId, root, rootId);
    }
    return told;
}

namespace {

/// At the start, the documents whose vouchers the last run left unmade.
class PendingVoucherNotices final : public StartupNotices {
    void tell() override {
        const QStringList pending = takePendingVouchers();
        if (!pending.isEmpty())
            MsgUyar("Kaydedildikten sonra muhasebe fişi oluşturulamamış belgeler var:\r" + pending.join('\r') +
                    "\rFişlerini belgelerin \"Muhasebe Fişi Oluştur\" komutuyla oluşturunuz.");
    }
};

[[maybe_unused]] const auto& connected = startupNotices.connect<PendingVoucherNotices>();

} // namespace

} // namespace kavrel
