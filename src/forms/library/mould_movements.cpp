#include "forms/library/mould_movements.h"

#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int MouldKind = 8034;

const QString ofMouldLine = " WHERE COMPANYID = :CI AND PMOULDSID = :ID AND ITEMNO = :ITEMNO";
const QString selectMovements = "SELECT * FROM PMOULDSTRANS" + ofMouldLine + " ORDER BY TRANSITEMNO";

int statusAfter(int root) {
    static const QHash<int, int> statusOfKind{{213, 15926}, {203, 15927}, {202, 15928}}; // offered, ordered, received
    return statusOfKind.value(root);
}

} // namespace

bool isMouldLink(const DataSet& link) { return FieldValueOrDefault(link, "TOPROOT", 0).toInt() == MouldKind; }

void KalipTransAt(const DataSet& BaslikDosya, const DataSet& TransTable) {
    const Value mouldId = TransTable["TOPROOTID"], itemNo = TransTable["TOPROOTITEMNO"];
    TupQuery movement(selectMovements, session().CompanyId, mouldId, itemNo);
    // A document has one movement, however many of its lines serve the mould's line.
    if (movement.IsEmpty() || movement.findRow("ROOT;ROOTID", {TransTable["ROOT"], TransTable["ROOTID"]}) >= 0)
        return;
    const int status = statusAfter(TransTable["ROOT"].AsInteger());
    movement.Append();
    movement["PMOULDSID"] = mouldId;
    movement["ITEMNO"] = itemNo;
    for (const char* name : {"ROOT", "ROOTID", "ROOTRECEIPTNO", "TRANSDATE"})
        movement[name] = TransTable[name];
    movement["MOULDPROCSTATUS"] = status;
    movement["ACTID"] = FieldValueOrDefault(BaslikDosya, "ACTID", 0);
    DNTableBeforePostEvent(movement);
    TableMaxValue(movement, "PMOULDSTRANS", "TRANSITEMNO;PMOULDSID");
    movement.Post();
    db().execute("UPDATE PMOULDSITEM SET MOULDPROCSTATUS = :STATUS" + ofMouldLine, status, session().CompanyId, mouldId,
                 itemNo);
}

void KalipTransGeri(int Root, int RootId, int PMouldsId, int PMouldsItemNo) {
    TupQuery movements(selectMovements, session().CompanyId, PMouldsId, PMouldsItemNo);
    if (!movements.Locate("ROOT;ROOTID", {Root, RootId}))
        return;
    const int previous = movements.currentRow() - 1;
    const auto before = [&](const char* name) {
        return previous < 0 ? 0 : movements.valueAt(previous, movements[name]).toInt();
    };
    db().execute("UPDATE PMOULDSITEM SET MOULDPROCSTATUS = :STATUS, GRADEID = :GRADE, GRADEIDMAT = :MATERIAL" +
                     ofMouldLine,
                 before("MOULDPROCSTATUS"), before("GRADEID"), before("GRADEIDMAT"), session().CompanyId, PMouldsId,
                 PMouldsItemNo);
    movements.Delete();
}

} // namespace kavrel
