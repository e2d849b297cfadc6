#pragma once

#include "platform/data/memory_data.h"
#include "posting/engine/movement_set.h"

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

/// `Total` / `CurrExc` when both are above 0, else 0.
double TotalToCurr(double Total, double CurrExc);

/// Gives the record being edited the system currency at rate 1 in `CURRCODE` + `KurName`, unless it has a currency.
void KurDuzelt(const QString& SystemDoviz, const QString& KurName, DataSet& Tablo);

/// Copies each field of `Kaynak` into the field "USR_" + its name of `Hedef`, where there is one.
void KarsilikliAlanYazUsr(DataSet& Kaynak, DataSet& Hedef);

} // namespace kavrel
