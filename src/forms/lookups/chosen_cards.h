#pragma once

#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// The cards that the user collects from a lookup list, each with a quantity.
class ChosenCards {
public:
    /// `keyField` identifies a row of `list`; its number and name columns begin with `prefix`.
    ChosenCards(Form& form, GridView& list, QString keyField, QString prefix);

    /// Adds the columns "Miktar" and "+" to the list, and answers the group that shows what was collected.
    Item build();
    /// Enter in one of those two columns collects the row; false anywhere else.
    bool takesEnter();

    bool isEmpty() const { return tmpSelected.IsEmpty(); }
    /// "|id:quantity" for each card.
    QString text();

private:
    void AddToSelectedList();
    void takeOneOff();

    GridView& list;
    TupMemoryData& tmpSelected;
    QString keyField;
    QString prefix;
    GridColumn* quantity = nullptr;
    GridColumn* plus = nullptr;
};

} // namespace kavrel
