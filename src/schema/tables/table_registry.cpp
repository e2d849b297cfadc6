#include "platform/os/error.h"
#include "schema/tables/table_definition.h"
#include "schema/tables/table_parser.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace kavrel::schema {
namespace {

/// A range of table numbers and the module that owns it.
struct TableGroup {
    int first;
    int last;
    const char* module;
    int moduleId;
};

/// In the order in which the registry lists them.
constexpr TableGroup TableGroups[] = {
    {10, 100, "GENEL", 20},
    {101, 300, "SİP/İRS/FAT", 100},
    {301, 400, "STOK", 300},
    {5501, 5600, "STOK", 300},
    {401, 500, "CARİ", 400},
    {651, 700, "FİNANS", 650},
    {751, 800, "FİNANS", 750},
    {501, 600, "ÇEK/SENET", 500},
    {601, 650, "BANKA", 600},
    {701, 750, "KASA", 700},
    {801, 900, "GELİR/GİDER", 800},
    {901, 1000, "MUHASEBE", 900},
    {2501, 2559, "MÜŞTERİ İLİŞKİLERİ", 2500},
    {2570, 2600, "MÜŞTERİ İLİŞKİLERİ", 2500},
    {2560, 2569, "MÜŞTERİ İLİŞKİLERİ", 2500}, // competitors
    {2601, 2700, "İNSAN KAYNAKLARI", 2600},
    {2001, 2500, "ÜRETİM", 2000},
    {2801, 2950, "ÜRETİM", 2800},
    {1001, 1100, "POS", 1000},
    {7500, 8000, "DORV TAKİP", 7500},
    {6001, 6200, "KVAM", 6000},
    {10000, 10999, "ÖZEL", 10000},
    {11000, 12000, "WEB", 11000},
    {3601, 3700, "SİSTEM", 3600},
    {4001, 4500, "TEKSTİL", 4000},
    {5001, 5500, "KUMAŞ BOYA", 5000},
    {9001, 9999, "SİSTEM", 9000},
    {2701, 2800, "BAKIM", 2700},
    {3001, 3599, "HASTANE", 3000},
    {4501, 5000, "DOKUMA", 4500},
};

/// The end of `TableGroups` for a number outside every range.
const TableGroup* groupOf(int number) {
    return std::ranges::find_if(TableGroups,
                                [number](const auto& group) { return group.first <= number && number <= group.last; });
}

void parseFile(TableParser& parser, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(path + ": cannot be read");
    parser.parse(path, QString::fromUtf8(file.readAll()));
}

std::vector<TableDefinition> readTables() {
    const QString folder = ":/schema/tables";
    const QString columnSets = folder + "/column_sets.tables";

    TableParser parser;
    parseFile(parser, columnSets);
    for (QDirIterator files(folder, {"*.tables"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        if (const QString path = files.next(); path != columnSets)
            parseFile(parser, path);
    }

    auto tables = parser.takeTables();
    std::ranges::sort(tables, {}, [](const auto& table) { return std::pair{groupOf(table.number), table.number}; });
    return tables;
}

} // namespace

std::span<const TableDefinition> allTables() {
    static const auto tables = readTables();
    return tables;
}

const TableDefinition* findTable(const QString& name) {
    static const auto byName = [] {
        QHash<QString, const TableDefinition*> tables;
        for (const auto& table : allTables())
            tables.insert(table.name, &table);
        return tables;
    }();
    return byName.value(name.toUpper());
}

TableModule moduleOfTable(int number) {
    const TableGroup* group = groupOf(number);
    if (group == std::end(TableGroups))
        return {};
    return {group->module, group->moduleId};
}

} // namespace kavrel::schema
