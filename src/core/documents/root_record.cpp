#include "core/documents/root_record.h"

#include "core/data/queries.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

/// Only the program writes these, never a trigger, so that its own writes are all that can change them in a save.
const QStringList movementTables{"STOCKTRANS",     "TSTOCKTRANS",    "BSTOCKTRANS",  "ACTTRANS", "CASHTRANS",
                                 "EXPREVTRANS",    "BANKTRANS",      "WORKERTRANS",  "CSTRANS",  "ACTREMTRANS",
                                 "PDELIVERYTRANS", "STOCKLOTSTRANS", "DELIVERYTRANS"};

} // namespace

quint64 markOfMovementTables() { return db().rowsChangeMark(movementTables); }

// Marks only grow, and any write to a table gives it a new one: a table whose mark is not above the one taken as the
// save began has not been written since.
bool nothingStoredUnder(const TRootRecord& document, const QStringList& tables) {
    if (document.FirstSaveMark == 0 || document.RootId <= 0)
        return false;
    if (!std::ranges::all_of(tables, [](const QString& table) { return movementTables.contains(table); }))
        return false;
    return db().rowsChangeMark(tables) <= document.FirstSaveMark;
}

// The kinds change when the schema manager loads the built-in rows; a trigger announces that, and the row is kept
// until then (see KeptSelect), or until the next call asks for another kind.
TupQuery& IslemlerQuery(int root) {
    TupQuery& query = GetDynamicQuery("SELECT * FROM ISLEMLER WHERE KAYNAK = :ROOT");
    thread_local int keptRoot = 0;
    thread_local quint64 keptMark = 0;
    const quint64 mark = db().rowsChangeMark({"ISLEMLER"});
    if (mark != 0 && mark == keptMark && root == keptRoot && query.Active()) {
        query.First();
        return query;
    }
    keptMark = 0;
    query.open(root);
    keptRoot = root;
    keptMark = mark;
    return query;
}

} // namespace kavrel
