#pragma once

#include "platform/ui/edits/editor.h"

namespace kavrel {

/// What the picker button of an editor does: lets the user pick a record or a special code, and stores it.
/// Several records picked with quantities become one line each.
void openPicker(Editor& editor);

/// Stores a picked value in place of what the user had begun to type, and tells the editor's change handlers.
void storePick(Editor& editor, Field& target, const QString& picked);
/// `picked` is "|key:quantity|key:quantity": the first goes into the current line, each other into a new one. An item
/// document hears of each as a change of the field `announced`.
void storePicks(Editor& editor, Field& target, const QString& picked, const QString& announced = "STOCKNO");

} // namespace kavrel
