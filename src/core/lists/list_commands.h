#pragma once

#include <QString>

/// The commands of the list menu that move a list's data.
namespace kavrel {

class GridView;

/// The numbers are the tags of the menu items.
enum class ExportFormat { Excel = 51, Html = 52, Xml = 53, Text = 54 };
/// Asks for a file, writes the list into it and opens it. Needs the export right.
void exportList(GridView& view, ExportFormat format);

/// A file that carries a list's records to another workstation; both ask for its name.
void writeListFile(GridView& view);
void readListFile(GridView& view);

/// Reads the list's query again; a memory table "tmpX" is refilled from "qryX".
void reloadList(GridView& view);

void copyCellValue(GridView& view);
void pasteCellValue(GridView& view);
/// Ticks or unticks the focused column in every record.
void tickAll(GridView& view, bool ticked);

} // namespace kavrel
