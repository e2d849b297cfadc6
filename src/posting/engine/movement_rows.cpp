#include "posting/engine/movement_rows.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/transactions.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/engine/movement_set.h"
#include "posting/engine/undo.h"

namespace kavrel {
namespace {

/// The fields of a movement table, read from the table once for as long as its definition stays: each posting makes
/// a set of rows for each ledger that it touches.
TupMemoryData& fieldsOf(const QString& table) {
    struct Fields {
        std::shared_ptr<const sql::TableInfo> definition;
        std::unique_ptr<TupMemoryData> model;
    };
    thread_local std::map<QString, Fields> known;
    const std::shared_ptr<const sql::TableInfo> definition = db().tableInfo(table);
    Fields& fields = known[table];
    if (!fields.model || !definition || fields.definition != definition) {
        TupQuery columns("SELECT * FROM " + table + " WHERE 0 = 1");
        fields.model = std::make_unique<TupMemoryData>();
        fields.model->copyFieldsFrom(columns);
        fields.definition = definition;
    }
    return *fields.model;
}

} // namespace

MovementRows::MovementRows(const QString& card) : card(card) {
    copyFieldsFrom(fieldsOf(checkedName(card + "TRANS")));
    Open();
    // No control shows these rows, so a field copied into a new row takes its value without its default first.
    DisableControls();
}

namespace {

struct Spare {
    std::shared_ptr<const sql::TableInfo> definition;
    std::unique_ptr<MovementRows> rows;
    quint64 fieldsStamp;
};

/// A few for each ledger: postings inside a posting are rare.
constexpr size_t SparesOfALedger = 4;

std::multimap<QString, Spare>& spares() {
    thread_local std::multimap<QString, Spare> kept;
    return kept;
}

} // namespace

LentMovementRows::LentMovementRows(const QString& card) : definition(db().tableInfo(checkedName(card + "TRANS"))) {
    auto [first, last] = spares().equal_range(card);
    for (auto spare = first; spare != last; ++spare)
        if (definition && spare->second.definition == definition) {
            rows = std::move(spare->second.rows);
            fieldsStamp = spare->second.fieldsStamp;
            spares().erase(spare);
            return;
        }
    rows = std::make_unique<MovementRows>(card);
    fieldsStamp = rows->fieldsStamp();
}

LentMovementRows::~LentMovementRows() {
    if (!rows || !definition || rows->fieldsStamp() != fieldsStamp || spares().count(rows->card) >= SparesOfALedger)
        return;
    try {
        rows->EmptyTable();
    } catch (...) {
        return;
    }
    if (rows->Active() && rows->IsEmpty() && !rows->editing() && rows->ControlsDisabled())
        spares().emplace(rows->card, Spare{definition, std::move(rows), fieldsStamp});
}

MovementSet MovementRows::take() {
    CheckBrowseMode();
    MovementSet movements(card, *this);
    const qsizetype itemNo = movements["ITEMNO"];
    for (Values& row : movements.rows)
        row[itemNo] = 0;
    EmptyTable();
    return movements;
}

void MovementRows::write(bool withNextStatement) {
    MovementSet movements = take();
    inTransaction([&] {
        lockBooks();
        movements.number();
        if (withNextStatement)
            movements.insertWithNextStatement();
        else
            movements.insert();
    });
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
