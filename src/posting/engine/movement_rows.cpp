#include "posting/engine/movement_rows.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/transactions.h"
#include "platform/data/query.h"
#include "posting/engine/movement_set.h"
#include "posting/engine/undo.h"

namespace kavrel {

MovementRows::MovementRows(const QString& card) : card(card) {
    TupQuery table("SELECT * FROM " + checkedName(card + "TRANS") + " WHERE 0 = 1");
    copyFieldsFrom(table);
    Open();
}

void MovementRows::write() {
    CheckBrowseMode();
    MovementSet movements(card, *this);
    const qsizetype itemNo = movements["ITEMNO"];
    for (Values& row : movements.rows)
        row[itemNo] = 0;
    inTransaction([&] {
        lockBooks();
        movements.number();
        movements.insert();
    });
    EmptyTable();
}

double TotalToCurr(double Total, double CurrExc) { return Total > 0 && CurrExc > 0 ? Total / CurrExc : 0; }

void KurDuzelt(const QString& SystemDoviz, const QString& KurName, DataSet& Tablo) {
    Field& currency = Tablo["CURRCODE" + KurName];
    if (!currency.AsString().trimmed().isEmpty())
        return;
    currency = SystemDoviz;
    Tablo["CURREXC" + KurName] = 1;
}

void KarsilikliAlanYazUsr(DataSet& Kaynak, DataSet& Hedef) {
    for (Field* source : Kaynak.Fields())
        if (Field* target = Hedef.FindField("USR_" + source->FieldName()))
            AssignFieldValue(*target, *source);
}

} // namespace kavrel
