#pragma once

#include "platform/data/port.h"
#include "schema/upgrade/upgrade.h"

namespace kavrel {
class Form;
class TupPageControl;
} // namespace kavrel

/// The tools that the schema manager's window offers besides the upgrade.
namespace kavrel::schema {

class DatabaseAdministration {
public:
    virtual ~DatabaseAdministration() = default;

    /// Adds the pages behind the table list. `focusedTable` answers the table that the user is on.
    virtual void addPages(TupPageControl& pages, std::function<const TableDefinition*()> focusedTable) = 0;
    /// Makes the grids of those pages editable.
    virtual void enterExpertMode() = 0;

    virtual void showTableScripts(Form& owner) = 0;
    virtual void shrinkDatabase() = 0;
    virtual void maintainDatabase() = 0;
    virtual void reorganiseIndexes() = 0;
};
inline Port<DatabaseAdministration> databaseAdministration{"Veritabanı bakımı"};

class DataFilePublisher {
public:
    virtual ~DataFilePublisher() = default;

    virtual void exportTables(const Tables& tables) = 0;
    virtual void prepareDataFiles(Form& owner) = 0;
    virtual void writeNews() = 0;
};
inline Port<DataFilePublisher> dataFilePublisher{"Xml dosyası hazırlama"};

/// Shows an error that no operation handled, with its kind's number.
class HelpDesk {
public:
    virtual ~HelpDesk() = default;
    virtual void show(const std::exception& error) = 0;
};
inline Port<HelpDesk> helpDesk{"Yardım masası"};

} // namespace kavrel::schema
