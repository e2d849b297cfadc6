#pragma once

#include "schema/objects/object_writer.h"
#include "schema/tables/table_definition.h"
#include "schema/upgrade/stamp.h"

#include <functional>

namespace kavrel::schema {

enum class Stage { Patches, Tables, Routines, SystemData, Views, Improvements };

/// Whoever watches a run. By default nobody does.
class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;

    /// `steps` is 0 when their number is not known.
    virtual void beginStage(Stage, int /*steps*/) {}
    virtual void beginTable(const TableDefinition&) {}
    virtual void beginStep(const QString& /*text*/) {}
    /// A step failed and was rolled back; the run goes on with the next.
    virtual void failed(const QString& /*message*/) {}
    /// Asked between steps.
    virtual bool stopRequested() { return false; }
};

struct UpgradeReport {
    QStringList errors;
    QStringList notes; ///< for the log: what the server refused that the database can do without
    bool stopped = false;
    int changes = 0; ///< tables, indexes and other objects that were created or replaced

    bool succeeded() const { return errors.isEmpty() && !stopped; }
};

/// Where the rows of the system tables come from.
struct SystemDataOptions {
    QString updateFolder;    ///< of update.xml and the data files; empty for none
    QString backupFolder;    ///< under which the tables are saved before they are replaced; empty for no backup
    bool builtIn = true;     ///< reload the rows that the program carries
    bool everyFile = false;  ///< load every listed file, not only the cheque posting rules
    bool formLabels = false; ///< this edition has the forms of CRMFRMOBJECTS
};

using Tables = std::vector<const TableDefinition*>;

/// All tables, by name.
Tables everyTable();

/// The steps of an installation or upgrade. Each table, and each other step, has a transaction of its own, so a run
/// that fails or is killed loses nothing and the next one goes on from there. Failures go to the report, not upward.
class SchemaUpgrade {
public:
    SchemaUpgrade(sql::Connection& db, UpgradeProgress& progress);

    /// Everything, in the order in which an empty database needs it. Stamps only when all of it succeeded.
    void RunFullUpgrade(const ProgramStamp& stamp, const SystemDataOptions& data = {});

    /// The data patches and general routines with which the schema manager starts. Does nothing in an empty database.
    void CreateDefaultFunction();

    void updateTables(const Tables& tables, bool Gelismis = false);
    void updateLookupFunctions(const Tables& tables);
    void updateRoutines();
    void XmlGuncelle(const SystemDataOptions& data);
    void updateViews(const Tables& tables);
    void SetupTriggers();
    /// The extension that measures the fragmentation of indexes, for the database's diagnostic row. Where the server
    /// refuses it, as it does to a user who is no superuser, the row leaves the figure empty and a note says why.
    void enableIndexStatistics();

    /// The table tools, and the removal of identity columns from user forms.
    void GenerateGlobals();

    UpgradeReport report() const;

private:
    /// Runs one step in a transaction, and answers whether it was committed.
    bool attempt(const std::function<void()>& step, const QString& errorPrefix = {}, const QString& errorSuffix = {});
    bool stopped();
    void patchData();
    void dropIfPresent(const QString& kind, const QString& name);

    sql::Connection& db;
    UpgradeProgress& progress;
    ObjectWriter writer;
    UpgradeReport outcome;
};

/// Installs into an empty database, or upgrades a filled one, and stamps it as this program.
UpgradeReport upgradeDatabase(sql::Connection& db, UpgradeProgress& progress, const SystemDataOptions& data = {});
UpgradeReport upgradeDatabase(sql::Connection& db);

} // namespace kavrel::schema
