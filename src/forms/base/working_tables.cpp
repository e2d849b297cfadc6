#include "forms/base/working_tables.h"

#include "forms/base/data_form.h"

namespace kavrel {

WorkingTables::WorkingTables(TfrmupDBForm& form) : form(form) {
    for (DataSet* data : form.TableList()) {
        auto* table = dynamic_cast<TupMemoryData*>(data);
        // Those that the save writes to their queries, as `TableActionTemp` pairs them.
        if (!table || table->Tag != 0 || !table->Active() || !form.find<DataSet>("qry" + table->Name.mid(3)))
            continue;
        std::vector<Values> rows = table->rowValues();
        int row = table->currentRow();
        // A new row that holds only its defaults is dropped by the save, as by leaving it.
        if (table->State() == dsInsert && !table->Modified() && row >= 0) {
            rows.erase(rows.begin() + row);
            row = std::max(0, row - 1);
        }
        kept.push_back({table, std::move(rows), row});
    }
}

WorkingTables::~WorkingTables() = default;

void WorkingTables::putBack() {
    const Override loading(form.OnLoadTmp, true);
    for (Kept& each : kept) {
        TupMemoryData* table = each.table;
        if (!table)
            continue;
        const Override<bool> silenced[] = {table->BeforeCancel.suspend(), table->AfterCancel.suspend(),
                                           table->AfterScroll.suspend()};
        if (table->editing())
            table->Cancel();
        table->LoadRows(each.rows);
        table->moveTo(each.row);
    }
}

} // namespace kavrel
