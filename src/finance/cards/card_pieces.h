#pragma once

/// What the cards of accounts, banks and people have in common.

#include "platform/ui/layout.h"

namespace kavrel {

class TfrmUpKartForm;
class TupMemoryData;

/// For a card's list; those in the card's currency are hidden until the user asks for them.
std::vector<Column> balanceColumns();
/// The same figures on one line of the detail page.
Item balanceLine();

/// ADDRESS1 to REGION.
ContainerItem addressFields();
/// CONTACTNAME, then PHONE1 to WEB. The buttons of the last two open the address.
ContainerItem contactGroup(Form& form, const QString& caption, const QString& contactCaption);

/// Gives each row that is posted without an ITEMNO the highest plus one.
void numberRows(TupMemoryData& rows);
/// Has a column of ticks keep one: the row that the user ticked last.
Column singleChoice(TupMemoryData& rows, const QString& fieldName, const QString& caption);

/// The list of a card's pictures, with the buttons that add and remove one. `tools` stand beside those.
Item pictureList(TfrmUpKartForm& card, TupMemoryData& pictures, const QString& imageField,
                 std::initializer_list<Item> tools = {});

/// A toolbar button that shows the statement of the current card, whose kind is `table` ("ACT").
Item statementButton(TfrmUpKartForm& card, const QString& table);

} // namespace kavrel
