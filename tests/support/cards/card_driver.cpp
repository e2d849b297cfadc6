#include "tests/support/cards/card_driver.h"

#include "core/screens/dispatcher.h"
#include "core/screens/shortcuts.h"
#include "forms/search/list_search.h"
#include "forms/slips/slip_form.h"

namespace kavrel {

TfrmUpKartForm& CardDriver::card() const { return as<TfrmUpKartForm>(); }

TfrmupFisForm& CardDriver::slip() const { return as<TfrmupFisForm>(); }

Field& CardDriver::operator[](const QString& field) const { return card().qryMaster[field]; }

bool CardDriver::editing() const { return card().qryMaster.editing(); }

CardDriver& CardDriver::toList() {
    if (card().isDetailPageShown())
        command("DetayAc");
    focus("dbgSorgula");
    return *this;
}

CardDriver& CardDriver::search(const QString& field, const QString& typed) {
    toList();
    ListSearch& bar = card().search();
    EXPECT_GE(bar.cbAraAlan.Properties.indexOf(field), 0) << "The list cannot be searched by " << field.toStdString();
    bar.cbAraAlan.setEditValue(field);
    if (bar.edtAraDeger.Visible) {
        bar.GetAranacakDeger();
        focus("edtAraDeger").type(typed).press("Enter");
    } else {
        fill("edtAraDegerCombo", typed).click("btnGetir");
    }
    return *this;
}

CardDriver& CardDriver::goTo(const QString& field, const Value& value) {
    toList();
    EXPECT_TRUE(card().qryMasterList.Locate(field, value)) << "The list has no " << value.toString().toStdString();
    return *this;
}

QStringList CardDriver::listed(const QStringList& fields) { return toList().rows("dbgSorgula", fields); }

CardDriver& CardDriver::command(const QString& name) {
    press(keyOfCommand(name));
    return *this;
}

CardDriver& CardDriver::enter(const Entries& entries) {
    for (const auto& [field, text] : entries)
        fill(field, text);
    return *this;
}

CardDriver& CardDriver::addRow(const QString& gridName, const Entries& cells) {
    GridView& view = grid(gridName);
    focus(view.grid().Name);
    DataSet& data = *view.dataSet();
    // Entering an empty grid has started a row already.
    if (data.State() != dsInsert || data.Modified()) {
        view.navigate(GridView::NavigatorButton::Post);
        view.setFocusedRowIndex(view.rowCount() - 1);
        press("Down");
    }
    EXPECT_EQ(data.State(), dsInsert) << "The grid takes no new row.";
    for (const auto& [field, text] : cells) {
        view.setFocusedColumn(view.column(field));
        if (view.column(field).kind() == EditKind::Check)
            press("Space");
        else
            type(text);
        view.grid().commit();
    }
    return *this;
}

CardDriver openCard(const QString& formName, int formCode) {
    ExecuteForm(nullptr, formName, formCode);
    return Screen(*dispatcher().lastOpened);
}

} // namespace kavrel
