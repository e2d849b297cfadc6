#include "forms/locks/record_locks.h"

#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "platform/data/query.h"

#include <optional>

namespace kavrel {
namespace {

struct Holder {
    QString program, user, hardwareId;
};

/// The lock rows of one record.
class RecordRows {
public:
    RecordRows(const QString& root, const QString& id) : key{session().CompanyId, root.toInt(), id.toInt()} {}

    /// Keeps other workstations from testing and claiming the record until the open transaction ends.
    void serialise() const { lockUntilCommit("USERSTCONN " + key[1].toString() + " " + key[2].toString()); }

    std::optional<Holder> holder(const QString& condition, const Values& values = {}) const {
        const sql::Outcome found = run("SELECT TOP 1 EXENAME, (SELECT USERCODE FROM AUTUSERS U "
                                       "WHERE U.USERID = USERSTCONN.INSERTUSERID), HID FROM USERSTCONN",
                                       condition, values);
        const auto& rows = found.results.front().rows;
        if (rows.empty())
            return {};
        return Holder{rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toString()};
    }

    void remove(const QString& condition, const Values& values = {}) const {
        run("DELETE FROM USERSTCONN", condition, values);
    }

    void insert(const Value& formName, const Value& hardwareId) const {
        db().execute(R"(
            INSERT INTO USERSTCONN (COMPANYID, ROOT, ROOTID, SPID, INSERTDATE, INSERTUSERID, EDITDATE, EXENAME, FORMNAME, HID)
            SELECT :COMPANYID, :ROOT, :ROOTID, @@SPID, GETDATE(), :USERID, login_time, :EXENAME, :FORMNAME, :HID
            FROM master.dbo.sysprocesses WHERE spid = @@SPID)",
                     key[0], key[1], key[2], session().UserId, session().ProgramName, formName, hardwareId);
    }

private:
    sql::Outcome run(const QString& statement, const QString& condition, const Values& values) const {
        Values all = key;
        all.insert(all.end(), values.begin(), values.end());
        return db().run(
            statement + " WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTID = :ROOTID AND " + condition, all);
    }

    Values key;
};

const QString ordinary = "ISNULL(LOCKED, 0) <> 1";
/// Process ids are used again, so the login time tells whether it is still the same connection.
const QString alive = "EXISTS (SELECT 1 FROM master.dbo.sysprocesses P "
                      "WHERE P.spid = USERSTCONN.SPID AND P.login_time = USERSTCONN.EDITDATE)";

void tellHolder(const QString& refusal, const Holder& holder) {
    MsgUyar(refusal + "\r" + holder.program + " Programı,\r" + holder.user + " Kullanıcısı tarafından Açılmış.");
}

} // namespace

bool zuqKayitAcikMi(const QString& FormName, const QString& Root, const QString& RootID, bool Ekle) {
    if (RootID.isEmpty())
        return false;
    const RecordRows rows(Root, RootID);
    if (!Ekle) {
        const bool held = rows.holder(ordinary + " AND " + alive).has_value();
        rows.remove(ordinary + " AND ((SPID = @@SPID AND FORMNAME = :FORMNAME) OR NOT " + alive + ")", {FormName});
        return held;
    }
    if (const auto permanent = rows.holder("SPID = 0 AND LOCKED = 1")) {
        tellHolder("Bu Kayıt kilitlidir, işlem Yapamazsınız! ", *permanent);
        return true;
    }

    std::optional<Holder> holder;
    inTransaction([&] {
        rows.serialise();
        rows.remove(ordinary + " AND NOT " + alive);
        holder = rows.holder(ordinary);
        if (!holder)
            rows.insert(FormName, Null);
    });
    if (holder)
        tellHolder("Bu Kayıtla İlgili işlem Yapamazsınız! ", *holder);
    return holder.has_value();
}

const QString windowsClaims = "DELETE FROM USERSTCONN WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND "
                              "FORMNAME = :FORMNAME AND SPID = @@SPID AND " +
                              ordinary;

void zuqKayitAcikEkrandakileriSil(const QString& FormName, const QString& Root) {
    if (!db().isOpen())
        return;
    db().execute(windowsClaims, session().CompanyId, Root.toInt(), FormName);
}

void releaseClaimsWithCommit(const QString& FormName, const QString& Root,
                             std::function<void(const std::exception&)> failed) {
    db().writeAtOnce({.text = windowsClaims,
                      .parameters = {session().CompanyId, Root.toInt(), FormName},
                      .failed = [failed = std::move(failed)](const sql::SqlError& error) { failed(error); },
                      .tolerated = true});
}

bool KayitAcikMi(const QString& Root, const QString& RootID, bool Ekle, QString& oExename, QString& oUsername,
                 QString& oHID) {
    if (RootID.isEmpty())
        return false;
    const RecordRows rows(Root, RootID);
    std::optional<Holder> holder;
    inTransaction([&] {
        rows.serialise();
        rows.remove(ordinary + " AND (HID = :HID OR (HID IS NULL AND NOT " + alive + "))", {GetHIDText()});
        if (Ekle)
            holder = rows.holder("1 = 1");
        if (Ekle && !holder)
            rows.insert(Null, GetHIDText());
    });
    if (holder)
        std::tie(oExename, oUsername, oHID) = std::tie(holder->program, holder->user, holder->hardwareId);
    return holder.has_value();
}

void KayitAcikSil(const QString& Root) {
    db().execute("DELETE FROM USERSTCONN WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND INSERTUSERID = :USERID "
                 "AND EXENAME = :EXENAME AND HID = :HID",
                 session().CompanyId, Root.toInt(), session().UserId, session().ProgramName, GetHIDText());
}

} // namespace kavrel
