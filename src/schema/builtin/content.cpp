#include "schema/builtin/content.h"

#include "platform/os/error.h"
#include "platform/os/paths.h"
#include "schema/tables/table_definition.h"

#include <QHash>

#include <map>

namespace kavrel::schema {
namespace {

constexpr auto Turkish = "1";
constexpr auto Active = "2";

void setWhenEmpty(DataRow& row, const QString& column, const QString& value) {
    if (row.value(column).isEmpty())
        row[column] = value;
}

/// Rows with an English text; the Turkish one stands in where there is none.
DataRows translated(const QString& topic) {
    DataRows rows = readDataRows(topic);
    for (DataRow& row : rows)
        setWhenEmpty(row, "LANGDESC", row["DESCRIPTION"]);
    return rows;
}

DataRows parameters() {
    DataRows rows = readDataRows("parameters");
    for (DataRow& row : rows) {
        // A folder that a parameter names as "{data}/..." lies in the user's data folder.
        row["PARAMVALUE"].replace("{data}", dataFolder());
        setWhenEmpty(row, "PARAMDEFAULT", row["PARAMVALUE"]);
        setWhenEmpty(row, "TABSHEETNAME", "");
        row.insert({{"GROUPITEMID", "0"}, {"USERID", "0"}, {"CHANGEUSER", "0"}});
    }
    return rows;
}

QString typeListStatement(const QString& groups, const QString& only) {
    return "SELECT UPSYSSPECTYPEID, DESCRIPTION FROM VE_UPSYSSPECTYPE WHERE GROUPID" +
           (groups.contains(u',') ? " IN (" + groups + ")" : "=" + groups) +
           (only.isEmpty() ? "" : " AND UPSYSSPECTYPEID IN (" + only + ")");
}

/// Spells out the short forms of the lookup files.
void expandLookup(DataRow& row) {
    const QString scope = row.take("scope"), list = row.take("list"), order = row.take("order");
    const QString groups = row.take("groups"), only = row.take("only");
    row["COMPANYSELECT"] = scope.isEmpty() ? "H" : "E";
    row["PERIODSELECT"] = scope == "period" ? "E" : "H";
    if (!groups.isEmpty())
        row["COMBOSQL"] = typeListStatement(groups, only);
    if (list.isEmpty())
        return;

    const QString condition = row.value("BAGLIALANLAR");
    row["COMBOSQL"] =
        "SELECT " + list + " FROM " + row["TABLENAME"] + " WHERE " + (condition.isEmpty() ? "1 = 1" : condition);
    row["ORDERTEXT"] = "ORDER BY " + order;
    // A drop-down's record is searched in the column that has the lookup's name, so without one there is no search.
    const QString searchColumn = row["COMBONAME"].section(u'_', 0, 0);
    if (row["GRIDCOLUMNTYPE"] != "B" && !list.startsWith(searchColumn + u','))
        row["TABLENAME"].clear();
}

/// In the order of their numbers: where several lookups fit a name, the first is taken.
DataRows lookups() {
    DataRows rows = readDataRows("lookups");
    std::ranges::for_each(rows, expandLookup);
    std::ranges::sort(rows, {}, [](const DataRow& row) { return row["COMBOID"].toInt(); });
    return rows;
}

/// A cell such as "B/D 3518" under ACT becomes ACTBA, ACTBD and ACTTRANSTYPE.
void expandLedgerRule(DataRow& row, const QString& ledger) {
    const QString rule = row.take(ledger);
    const bool posts = rule.contains(u'/');
    row[ledger + "BA"] = posts ? rule.section(u'/', 0, 0) : "";
    row[ledger + "BD"] = posts ? rule.section(u'/', 1).left(1) : "";
    row[ledger + "TRANSTYPE"] = QString::number(rule.section(u' ', -1).toInt());
}

/// The kinds of document, each joined with its posting rule.
DataRows documentKinds() {
    QHash<QString, DataRow> rules;
    for (const DataRow& rule : readDataRows("posting_rules"))
        rules[rule["KAYNAK"]] = rule;

    DataRows rows = readDataRows("document_kinds");
    for (DataRow& row : rows) {
        const bool posts = rules.contains(row["KAYNAK"]);
        row.insert(rules.take(row["KAYNAK"]));
        for (const char* ledger : {"ACT", "CASH", "BANK", "EXPREV", "WORKER", "STOCK"})
            expandLedgerRule(row, ledger);
        row["TRANSVARMI"] = posts ? "1" : "0";
        row["ACCBD"] = posts ? "D" : "";
        for (const char* number :
             {"ACCVATTRANSTYPE", "ACCSTOCKTRANSTYPE", "ISLEMDOVIZ", "DETAYDOVIZ", "DETAYBOS", "GIRISMI"})
            setWhenEmpty(row, number, "0");
    }
    if (!rules.isEmpty())
        throw Error("posting_rules.rows: unknown kind " + rules.begin().key());
    return rows;
}

/// 3 for movements, 2 for a document's header or lines, 1 for any other table.
int generalGroup(const QString& table) {
    if (table.contains("TRANS"))
        return 3;
    return table.contains("ITEM") || findTable(table + "ITEM") ? 2 : 1;
}

DataRows tableCatalogue() {
    constexpr int CaptionLength = 50;
    QHash<QString, DataRow> names;
    for (const DataRow& row : readDataRows("table_names"))
        names[row["TABLENAME"]] = row;

    DataRows rows;
    for (const TableDefinition& table : allTables()) {
        DataRow& row = rows.emplace_back(names.value(table.name));
        setWhenEmpty(row, "SHORTNAME", table.name);
        setWhenEmpty(row, "CAPTION",
                     (table.description.isEmpty() ? table.name : table.description).left(CaptionLength));
        const TableModule module = moduleOfTable(table.number);
        row.insert({{"LANGID", Turkish},
                    {"TABLENAME", table.name},
                    {"DESCRIPTION", table.description},
                    {"MODGROUPID", QString::number(module.id)},
                    {"MODGROUPNAME", module.name},
                    {"GENGROUPID", QString::number(generalGroup(table.name))}});
    }
    return rows;
}

DataRows fieldTitles() {
    DataRows rows = readDataRows("captions");
    for (DataRow& row : rows) {
        row["LANGID"] = Turkish;
        setWhenEmpty(row, "SHORTNAME", row["FIELDNAME"]);
    }
    return rows;
}

/// Numbers only: the installation fills in its own texts.
DataRows errorNumbers() {
    constexpr int Count = 297;
    DataRows rows;
    for (int number = 1; number <= Count; ++number)
        rows.push_back({{"ERRORNUMBER", QString::number(number)}});
    return rows;
}

DataRows freeFieldCaptions() {
    DataRows rows = readDataRows("crm_free_fields");
    for (DataRow& row : rows)
        row["OBJORJVALUE"] = row["OBJVALUE"];
    return rows;
}

DataRows invoiceCodes() {
    DataRows rows = readDataRows("invoice_codes");
    QHash<QString, int> counts;
    for (DataRow& row : rows) {
        row.insert({{"ROOT", "VE_INVOICE"}, {"ITEMNO", QString::number(++counts[row["ROOTFIELD"]])}});
        setWhenEmpty(row, "DESCRIPTION", row["CODE"]);
        row["GROUPCODE1"] = row.take("share"); // a withholding code's share of the VAT
    }
    return rows;
}

/// The image of a cheque movement's rule in CSENT.DETAY: short strings are a length byte and their characters in
/// (capacity + 1) bytes, integers 32 bits little-endian, flags a byte; 140 bytes in all.
class ChequeRuleImage {
public:
    QByteArray bytes = QByteArray(140, '\0');

    void integer(int offset, const QString& text) {
        const quint32 value = text.toUInt();
        for (int byte = 0; byte < 4; ++byte)
            bytes[offset + byte] = static_cast<char>((value >> (8 * byte)) & 0xFF);
    }
    void flag(int offset, bool on) { bytes[offset] = on ? 1 : 0; }
    void text(int offset, int capacity, const QString& value) {
        const QByteArray latin = value.trimmed().toLatin1();
        if (latin.size() > capacity)
            throw Error("cheque_rules.rows: too long a value: " + value);
        bytes[offset] = static_cast<char>(latin.size());
        bytes.replace(offset + 1, latin.size(), latin);
    }
};

/// "B 3513" into the side and the type; "M/LP" into the debit and the credit place.
std::pair<QString, QString> halves(const QString& cell, QChar separator) {
    return {cell.section(separator, 0, 0).trimmed(), cell.section(separator, 1).trimmed()};
}

DataRows chequeRules() {
    DataRows rows = readDataRows("cheque_rules");
    for (DataRow& row : rows) {
        ChequeRuleImage image;
        image.integer(0, row.take("to"));
        const struct {
            const char* ledger;
            int sides, type, debitPlace, creditPlace;
        } ledgers[] = {{"ACT", 21, 32, 64, 61}, {"BANK", 24, 40, 55, 58}, {"CASH", 27, 36, 49, 52}};
        for (const auto& ledger : ledgers) {
            const auto [sides, type] = halves(row.take(ledger.ledger), u' ');
            const auto [debit, credit] = halves(row.take(QString(ledger.ledger) + "YER"), u'/');
            image.text(ledger.sides, 2, sides);
            image.integer(ledger.type, type);
            image.text(ledger.debitPlace, 2, debit);
            image.text(ledger.creditPlace, 2, credit);
        }
        const QStringList asks = row.take("asks").split(u',', Qt::SkipEmptyParts);
        image.flag(44, asks.contains("ACT"));
        image.flag(45, asks.contains("CASH"));
        image.flag(46, asks.contains("BANK"));
        image.text(47, 1, row.take("holder"));
        const auto [debitAccount, creditAccount] = halves(row.take("voucher"), u'/');
        image.text(67, 4, debitAccount);
        image.text(72, 4, creditAccount);
        image.text(77, 60, row.take("from"));
        row.insert({{"DETAY", QString::fromLatin1(image.bytes.toHex())}, {"COMPANYID", "0"}, {"CPERIODID", "0"}});
    }
    return rows;
}

DataRows chartOfAccounts() {
    const QHash<QString, QString> accountTypes{{"B", "1000"}, {"A", "1001"}, {"BA", "1002"}};
    DataRows rows = readDataRows("chart_of_accounts");
    int id = 0;
    for (DataRow& row : rows) {
        row["ACCTYPE"] = accountTypes.value(row.take("side"));
        row.insert({{"ACCID", QString::number(++id)}, {"STATUS", Active}, {"CURRCODE", "TL"}, {"CURREXCTYPE", "9501"}});
        for (const char* amount : {"DEBIT", "CREDIT", "REMTOTAL", "REMTYPE", "CURRDEBIT", "CURRCREDIT", "CURRREMTOTAL",
                                   "CURRREMTYPE", "QENTRY", "QEXIT", "QREM"})
            row[amount] = "0";
    }
    return rows;
}

const std::map<QString, DataRows>& allContent() {
    static const std::map<QString, DataRows> content{
        {"ACC", chartOfAccounts()},
        {"APPROVETABLE", readDataRows("approval_kinds")},
        {"COMBO", lookups()},
        {"CSENT", chequeRules()},
        {"CRMFRMOBJECTS", freeFieldCaptions()},
        {"EBEYANKDV1COMBO", readDataRows("declaration_codes")},
        {"GLBCURR", readDataRows("currencies")},
        {"GLBERRORS", errorNumbers()},
        {"GLBFIELDTITLES", fieldTitles()},
        {"GLBSPECDEF", invoiceCodes()},
        {"GLBTABLEDESC", tableCatalogue()},
        {"GLBVAT", readDataRows("vat_rates")},
        {"REPORTS", readDataRows("menu_reports")},
        {"REPORTSCR", readDataRows("printouts")},
        {"ISLEMLER", documentKinds()},
        {"STOCKCOUNTLOOK", readDataRows("stock_count_locks")},
        {"STOCKUNIT", readDataRows("units")},
        {"TRANSROOT", translated("document_roots")},
        {"UPSYSPARAM", parameters()},
        {"UPSYSSPECTYPE", translated("type_codes")},
    };
    return content;
}

} // namespace

const DataRows& builtInRows(const QString& table) {
    const auto found = allContent().find(table);
    if (found == allContent().end())
        throw Error(table + " has no built-in rows");
    return found->second;
}

QStringList tablesWithBuiltInRows() {
    QStringList tables;
    for (const auto& [table, rows] : allContent())
        tables += table;
    return tables;
}

} // namespace kavrel::schema
