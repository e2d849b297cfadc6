#pragma once

#include "custom/fields/field_layout.h"

#include <functional>

namespace kavrel::userfields {

/// Asks for the name of a page, offering those of the table's definitions; none when the user cancels.
std::optional<QString> askPageName(const QString& current, const QString& definedTable);

/// What the designer of a page does beyond captions and sizes; each answers whether the field went.
struct PageDesignActions {
    std::function<bool(const QString& field)> deleteField;
    std::function<bool(const QString& field)> moveField;
    std::function<void()> save;
};

/// The designer of one page of the layout: captions, widths and heights of its fields, their order, and the deletion or
/// move of a field. Changes the layout in place; asks to save it when it closes after a change.
void designPage(FieldLayout& layout, size_t page, const PageDesignActions& actions);

/// Removes a field altogether: its definition, its column with its values, and its special codes.
void deleteUserField(const QString& definedTable, const QString& field);
/// Puts the field on another page of the definitions.
void moveUserField(const QString& definedTable, const QString& field, const QString& page);

} // namespace kavrel::userfields
