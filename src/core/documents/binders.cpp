#include "core/documents/binders.h"

#include "core/data/number_series.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

enum RangeStatus { Open = 2, UsedUp = 3 };

void updateRange(DataSet& range, const QString& column, const Value& value) {
    db().execute("UPDATE INVOICEBINDERDEFITEM SET " + column +
                     " = :V WHERE COMPANYID = :CI AND CPERIODID = :CPI AND BINDERID = :ID AND ITEMNO = :ITEMNO",
                 value, session().CompanyId, range["CPERIODID"].value(), range["BINDERID"].value(),
                 range["ITEMNO"].value());
}

QString drawFromOpenRange(int root, int receiptTypeId) {
    // Several types may share a binder.
    lockUntilCommit("binders");
    for (DataSet& range : TupQuery(R"(
            SELECT R.CPERIODID, R.BINDERID, R.ITEMNO, R.STARTDOCUMENTNO, R.LASTDOCUMENTNO, R.FINISHDOCUMENTNO
            FROM DOCUMENTTYPE D
            JOIN INVOICEBINDERDEF B ON B.COMPANYID = D.COMPANYID AND B.BINDERID = D.BINDERID
            JOIN INVOICEBINDERDEFITEM R ON R.COMPANYID = B.COMPANYID AND R.BINDERID = B.BINDERID
            WHERE D.COMPANYID = :CI AND D.ROOT = :ROOT AND D.DOCUMENTTYPEID = :ID AND B.STATUS = :ST AND R.STATUS = :ST
            ORDER BY R.ITEMNO)",
                                   session().CompanyId, root, receiptTypeId, Open)) {
        const QString last = range["LASTDOCUMENTNO"].AsString();
        if (!last.isEmpty() && last == range["FINISHDOCUMENTNO"].AsString()) {
            updateRange(range, "STATUS", UsedUp);
            continue;
        }
        const QString number = last.isEmpty() ? range["STARTDOCUMENTNO"].AsString() : incrementedNumber(last);
        updateRange(range, "LASTDOCUMENTNO", number);
        return number;
    }
    return {};
}

} // namespace

QString SonCiltNoGetir(int root, int receiptTypeId) {
    QString number;
    inTransaction([&] { number = drawFromOpenRange(root, receiptTypeId); });
    if (number.isEmpty())
        MsgUyar("Cilt tanımlarının yapılması gerekiyor.");
    return number;
}

} // namespace kavrel
