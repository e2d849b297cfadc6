#pragma once

#include <functional>
#include <memory>

namespace kavrel {
class Form;
class TupPageControl;
} // namespace kavrel

namespace kavrel::schema {

struct TableDefinition;

/// The pages behind Kaydex's table list: the script and rows of a table, a console for statements, a search for a
/// column's tables, and the backup, restore and copy of the database.
class SqlConsole {
public:
    SqlConsole(TupPageControl& pages, std::function<const TableDefinition*()> focusedTable);
    ~SqlConsole();

    /// The grids of the pages take edits from now on.
    void allowEditing();

private:
    struct Controls;
    std::unique_ptr<Controls> controls;
};

} // namespace kavrel::schema
