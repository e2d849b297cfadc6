#include "schema/upgrade/upgrade.h"

#include "platform/sql/server/link.h"
#include "schema/builtin/built_in_data.h"
#include "schema/patches/data_patches.h"
#include "schema/system_data/system_data.h"
#include "schema/tables/table_script.h"
#include "schema/upgrade/key_counters.h"
#include "schema/upgrade/stored_schema.h"
#include "schema/upgrade/table_upgrade.h"
#include "schema/views/lookup_views.h"

namespace kavrel::schema {
namespace {

bool isEmptyDatabase(sql::Connection& db) { return !tableExists(db, "COMPANY"); }

QHash<QString, QSet<QString>> indexNamesByTable(sql::Connection& db) {
    QHash<QString, QSet<QString>> names;
    const auto indexes =
        db.select("SELECT t.name, i.name FROM sys.tables t JOIN sys.indexes i ON i.object_id = t.object_id");
    for (const Values& row : indexes.rows)
        names[row[0].toString().toUpper()] << row[1].toString().toUpper();
    return names;
}

/// For a database that has movements from before the table was kept. It runs in the transaction that sets the trigger
/// which keeps the table, so that no movement reaches the table before its history does, whichever command sets it.
void fillStockBalances(sql::Connection& db, ObjectWriter& writer) {
    if (!tableExists(db, "STOCKBALANCE"))
        return;
    writer.write(*findRoutine("STOCKBALANCE_RECOUNT"));
    db.execute(R"(
        IF NOT EXISTS (SELECT 1 FROM STOCKBALANCE)
            INSERT INTO STOCKBALANCE (COMPANYID, STOCKID, STOCKLOTSID, DEPOTID, GRADEID, CPERIODID, QREM)
            SELECT * FROM STOCKBALANCE_RECOUNT)");
}

} // namespace

Tables everyTable() {
    Tables tables;
    for (const TableDefinition& table : allTables())
        tables.push_back(&table);
    std::ranges::sort(tables, {}, &TableDefinition::name);
    return tables;
}

SchemaUpgrade::SchemaUpgrade(sql::Connection& db, UpgradeProgress& progress) : db(db), progress(progress), writer(db) {}

void SchemaUpgrade::RunFullUpgrade(const ProgramStamp& stamp, const SystemDataOptions& data) {
    // Another build may translate the same text differently.
    if (!hasThisSchema(db))
        writer.rewriteUnchanged();

    // Patches recognise an old table by what it lacks, so they come first; new tables then need their share of them.
    patchData();
    const Tables tables = everyTable();
    const int changesBefore = outcome.changes;
    updateTables(tables);
    if (outcome.changes != changesBefore)
        patchData();

    updateRoutines();
    XmlGuncelle(data);
    updateViews(tables);
    SetupTriggers();
    enableIndexStatistics();
    GenerateGlobals();
    attempt([&] { refreshKeyCounters(db); });
    if (report().succeeded())
        attempt([&] { WriteUpgradeStamp(db, stamp); });
}

void SchemaUpgrade::CreateDefaultFunction() {
    if (isEmptyDatabase(db))
        return;
    patchData();
    // The routines of a newer program may need tables that only the upgrade brings.
    if (hasThisSchema(db))
        updateRoutines();
}

void SchemaUpgrade::patchData() {
    if (isEmptyDatabase(db))
        return;
    progress.beginStage(Stage::Patches, 0);
    attempt([&] { RunDataPatches(db, [&](const QString& text) { progress.beginStep(text); }); },
            " KAYDEX DUZGUN ÇALIŞMAYABİLİR.\rHata : ");
    writer.forgetStoredTexts();
}

void SchemaUpgrade::updateTables(const Tables& tables, bool Gelismis) {
    progress.beginStage(Stage::Tables, int(tables.size()));
    const auto indexes = indexNamesByTable(db);
    for (const TableDefinition* table : tables) {
        if (stopped())
            return;
        progress.beginTable(*table);
        int changes = 0;
        if (attempt([&] {
                changes = DosyaGuncelle(db, *table, Gelismis) ? 1 : addMissingIndexes(db, *table, indexes[table->name]);
            }))
            outcome.changes += changes;
    }
    if (tableExists(db, "GLBTABLEDESC"))
        attempt([&] { UpdateTableDescription(db, tables); });
}

void SchemaUpgrade::updateLookupFunctions(const Tables& tables) {
    const auto readsTable = [](const DatabaseObject& routine, const QString& table) {
        return routine.kind == "FUNCTION" && routine.script.contains(" FROM " + table) &&
               routine.script.contains(QRegularExpression(" FROM " + table + "\\b"));
    };
    for (const TableDefinition* table : tables) {
        for (const DatabaseObject& routine : allRoutines()) {
            if (readsTable(routine, table->name))
                attempt([&] { writer.write(routine); }, {}, ' ' + table->name);
        }
    }
}

void SchemaUpgrade::updateRoutines() {
    progress.beginStage(Stage::Routines, int(allRoutines().size()));
    for (const DatabaseObject& routine : allRoutines()) {
        if (stopped())
            return;
        progress.beginStep(routine.name);
        if (routine.kind != "TRIGGER")
            attempt([&] { writer.write(routine); }, {}, ' ' + routine.name);
    }
    attempt([&] {
        for (const QString card : {"ACC", "ACT", "BANK", "CASH", "EXPREV", "STOCK", "WORKER"}) {
            dropIfPresent("PROCEDURE", "UPDATE" + card);
            dropIfPresent("PROCEDURE", "UPDATE" + card + "ALL");
        }
    });
}

void SchemaUpgrade::XmlGuncelle(const SystemDataOptions& data) {
    progress.beginStage(Stage::SystemData, 0);
    if (data.builtIn)
        attempt([&] { loadBuiltInData(db, progress, data.backupFolder); });

    QStringList listed;
    attempt([&] { listed = listedDataFiles(data.updateFolder); });
    for (const QString& table : listed) {
        if (!data.everyFile && table != "CSENT")
            continue;
        if (table == "CRMFRMOBJECTS" && !data.formLabels)
            continue;
        progress.beginStep("Dosya Adı : " + table + ".xml");
        attempt([&] { loadDataFile(db, data.updateFolder, table); }, {}, ' ' + table + ".xml");
    }
}

void SchemaUpgrade::updateViews(const Tables& tables) {
    progress.beginStage(Stage::Views, int(tables.size()));
    std::optional<ShortNames> names;
    if (!attempt([&] { names.emplace(db); }))
        return;
    for (const TableDefinition* table : tables) {
        if (stopped())
            return;
        progress.beginTable(*table);
        attempt([&] { GorunumGuncelle(db, writer, *names, table->name); }, {}, ' ' + table->name);
    }
}

void SchemaUpgrade::SetupTriggers() {
    attempt(
        [&] {
            for (const DatabaseObject& routine : allRoutines()) {
                if (routine.kind == "TRIGGER")
                    writer.write(routine);
            }
            for (const QString table : {"ORDERS", "DELIVERY", "INVOICE", "PJOBORDERPROT", "PRECEIPTOT"})
                dropIfPresent("TRIGGER", "TR_" + table + "_FIELD_MAX_VALUE_CONTROL");
            fillStockBalances(db, writer);
        },
        "Trigger oluşturmada Hata:");
}

void SchemaUpgrade::GenerateGlobals() {
    progress.beginStage(Stage::Improvements, 0);
    attempt([&] { writer.write(*findRoutine("PROC_TABLE_CONSTRUCTOR")); }, "ExExec0009 : ");
    attempt(
        [&] {
            const auto userForms = db.select(R"(
            SELECT t.name FROM sys.tables t JOIN sys.columns c ON c.object_id = t.object_id
            WHERE c.is_identity = 1 AND t.name LIKE 'USR[_]FORM[_]%' ORDER BY t.name)");
            for (const Values& table : userForms.rows)
                db.execute("EXEC PROC_TABLE_CONSTRUCTOR :TABLE, 'REMOVEIDENTITY'", table[0]);
        },
        "ExExec0010 : ");
    progress.beginStep("GenerateGlobalsSub_Stage1 %100");
    attempt([&] {
        for (const QString name : {"GETUSERNAME", "_STRSPLITTOLIST", "STRINGREMOVER", "GETRECEIPTNO"})
            writer.write(*findRoutine(name));
    });
    progress.beginStep("GenerateGlobals bitti..");
}

void SchemaUpgrade::enableIndexStatistics() {
    if (stopped())
        return;
    try {
        sql::Link server(db.address());
        server.script("CREATE EXTENSION IF NOT EXISTS pgstattuple");
        if (server.read("SELECT has_function_privilege('pgstatindex(regclass)', 'EXECUTE')").text(0) != u"t")
            outcome.notes << "pgstattuple: the user may not call pgstatindex; the index fragmentation stays empty. "
                             "A member of pg_stat_scan_tables may.";
    } catch (const Error& error) {
        outcome.notes << "pgstattuple: " + error.message().trimmed() + "; the index fragmentation stays empty.";
    }
}

UpgradeReport SchemaUpgrade::report() const {
    UpgradeReport report = outcome;
    report.changes += writer.writtenCount();
    return report;
}

bool SchemaUpgrade::attempt(const std::function<void()>& step, const QString& errorPrefix, const QString& errorSuffix) {
    if (stopped())
        return false;
    try {
        sql::Transaction transaction(db);
        step();
        transaction.commit();
        return true;
    } catch (const Error& error) {
        writer.forgetStoredTexts();
        outcome.errors << errorPrefix + error.message() + errorSuffix;
        progress.failed(outcome.errors.back());
        return false;
    }
}

bool SchemaUpgrade::stopped() {
    outcome.stopped = outcome.stopped || !db.isOpen() || progress.stopRequested();
    return outcome.stopped;
}

void SchemaUpgrade::dropIfPresent(const QString& kind, const QString& name) {
    if (!db.scalar("SELECT OBJECT_ID(:NAME)", name).isNull())
        db.execute("DROP " + kind + ' ' + name);
}

UpgradeReport upgradeDatabase(sql::Connection& db, UpgradeProgress& progress, const SystemDataOptions& data) {
    SchemaUpgrade upgrade(db, progress);
    upgrade.RunFullUpgrade(stampOfThisProgram(), data);
    return upgrade.report();
}

UpgradeReport upgradeDatabase(sql::Connection& db) {
    UpgradeProgress unwatched;
    return upgradeDatabase(db, unwatched);
}

} // namespace kavrel::schema
