#include "stock/library/line_rows_dialog.h"

#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "stock/library/stock_facts.h"

namespace kavrel {
namespace {

Edit shown(const QString& name, const QString& caption, const QString& text) {
    Edit edit{QString(), caption};
    edit.named(name);
    edit.value(text).readOnly().noTabStop();
    return edit;
}

} // namespace

LineRowsDialog::LineRowsDialog(const DataSet& line, DataSet& rows, bool editable)
    : line(line), rows(rows), editable(editable) {
    const Value itemNo = line["ITEMNO"].AsInteger();
    rows.filterBy([&rows, itemNo] {
        return rows["ROOTRECEIPTITEMNO"].value() == itemNo && rows["ENTRYEXIT"].value() == StockSide::Entry;
    });
    listen(rows.AfterInsert, [&line, &rows, itemNo] {
        rows["ROOTRECEIPTITEMNO"] = itemNo;
        rows["ENTRYEXIT"] = StockSide::Entry;
        rows["STOCKID"] = line["STOCKID"].value();
        if (rows.has("GRADEID"))
            rows["GRADEID"] = FieldValueOrDefault(line, "GRADEID", 0).toInt();
    });
}

void LineRowsDialog::FormCreate() {
    TfrmupDBForm::FormCreate();
    TablesAutoEdit(editable);
    showMenuItem("miGridMode", false);
}

void LineRowsDialog::FormDestroy() {
    for (const auto& [event, handler] : handlers)
        *event -= handler;
    rows.Cancel();
    rows.filterBy(nullptr);
    TfrmupDBForm::FormDestroy();
}

Item stockOfLine(const DataSet& line) {
    const TupQuery& stock = StokBilgi(line["STOCKID"].AsInteger());
    const int grade = FieldValueOrDefault(line, "GRADEID", 0).toInt();
    return Columns{Fields{shown("edtStockNo", "Stok No", stock["STOCKNO"].AsString())}.weight(2),
                   Fields{shown("edtStockName", "Stok Adı", stock["STOCKNAME"].AsString())}.weight(3),
                   Fields{shown("edtGradeName", "Nitelik Adı",
                                GetCompanyFieldValue("STOCKGRADEDEF", "GRADENAME", "GRADEID", grade))}
                       .weight(2)};
}

QString stockCaptionOf(const DataSet& line) {
    const TupQuery& stock = StokBilgi(line["STOCKID"].AsInteger());
    return ' ' + stock["STOCKNO"].AsString() + " / " + stock["STOCKNAME"].AsString();
}

} // namespace kavrel
