#include "core/data/sync_history.h"

#include "core/session/session.h"
#include "platform/data/database.h"

namespace kavrel {

void WriteSyncHistory(int root, int rootId, const QString& kind, const QString& process) {
    const auto& s = session();
    db().execute("DELETE FROM SYNCHISTORY WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID AND SUBEID = :SUBE",
                 s.CompanyId, root, rootId, s.SUBEID);
    db().execute(
        R"(INSERT INTO SYNCHISTORY (COMPANYID, ROOT, ROOTID, KF, PROCESS, SUBEID, SEND, INSERTUSERID, INSERTDATE)
                    VALUES (:CI, :ROOT, :ID, :KIND, :PROCESS, :SUBE, 0, :USERID, GETDATE()))",
        s.CompanyId, root, rootId, kind, process, s.SUBEID, s.UserId);
}

} // namespace kavrel
