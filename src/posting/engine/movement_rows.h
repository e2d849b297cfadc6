#pragma once

#include "platform/data/memory_data.h"
#include "posting/engine/movement_set.h"

#include <memory>

namespace kavrel::sql {
struct TableInfo;
}

namespace kavrel {

/// New movements of one ledger, collected in memory and written as one set:
///
///     MovementRows rows("ACT");
///     rows.append({{"ACTID", id}, {"TRANSDATE", date}, {"DEBIT", 100}, {"ROOT", 414}, {"ROOTID", noteId}});
///     rows.write();
class MovementRows : public TupMemoryData {
public:
    /// `card` is "ACT", "CASH", "BANK", "EXPREV", "WORKER" or "STOCK".
    explicit MovementRows(const QString& card);

    const QString card;

    /// Stores the rows in the current company and period, each as the next `ITEMNO` of its card and date. With
    /// `withNextStatement`, they go to the server with the statement that follows, which raises their refusal.
    void write(bool withNextStatement = false);
    /// The rows as they are to be stored, each without its number yet; the table is emptied.
    MovementSet take();
};

/// The rows of a ledger for one posting, lent empty by those that the thread keeps and given back empty: a posting
/// fills a set for each ledger that it touches, and making their fields anew cost more than filling them. A set whose
/// fields or table changed meanwhile is not lent again.
class LentMovementRows {
public:
    explicit LentMovementRows(const QString& card);
    LentMovementRows(const LentMovementRows&) = delete;
    LentMovementRows& operator=(const LentMovementRows&) = delete;
    ~LentMovementRows();

    MovementRows& operator*() const { return *rows; }
    MovementRows* operator->() const { return rows.get(); }

private:
    std::shared_ptr<const sql::TableInfo> definition;
    std::unique_ptr<MovementRows> rows;
    quint64 fieldsStamp;
};

/// `Total` / `CurrExc` when both are above 0, else 0.
double TotalToCurr(double Total, double CurrExc);

/// Gives the record being edited the system currency at rate 1 in `CURRCODE` + `KurName`, unless it has a currency.
void KurDuzelt(const QString& SystemDoviz, const QString& KurName, DataSet& Tablo);

/// Copies each field of `Kaynak` into the field "USR_" + its name of `Hedef`, where there is one.
void KarsilikliAlanYazUsr(DataSet& Kaynak, DataSet& Hedef);

} // namespace kavrel
