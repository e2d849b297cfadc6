#include "custom/fields/field_definitions.h"

#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QRegularExpression>

#include <algorithm>

namespace kavrel::userfields {
namespace {

const QString itemNumber = "ITEMNO";

/// A name that this program has made from a table's and a form's: letters, digits and "_".
QString checkedTableName(const QString& name) {
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(R"([A-Za-z][A-Za-z0-9_]*)"));
    if (!plain.match(name).hasMatch())
        throw Error("Geçersiz tablo adı: " + name);
    return name;
}

QString columnType(const FieldDefinition& row) {
    const QString type = row.type.toUpper();
    if (type == "NVARCHAR" || type == "VARCHAR")
        return QString("NVARCHAR(%1)").arg(std::max(row.length, 1));
    if (type == "INTEGER")
        return "INT";
    if (!fieldTypeOf(type))
        throw Error("\"Alan Tipi\" tanımı geçersiz: " + row.type);
    return type;
}

void dropIfExists(const QString& table) {
    if (DBObjectExists(table))
        db().execute("DROP TABLE [" + checkedTableName(table) + "]");
}

QString createStatement(const QString& table, const QString& key, bool detailMode,
                        const std::vector<FieldDefinition>& rows) {
    QStringList lines{"CREATE TABLE [" + table + "] (", "    [" + key + "] INT NOT NULL,"};
    if (detailMode)
        lines << "    [" + itemNumber + "] INT NOT NULL,";
    for (const FieldDefinition& row : rows) {
        if (detailMode && row.name == itemNumber)
            continue;
        lines << "    [" + checkedFieldName(row.name) + "] " + columnType(row) + " NULL,";
    }
    lines << "    CONSTRAINT [PK_" + table + "] PRIMARY KEY NONCLUSTERED ([" + key + "]" +
                 (detailMode ? ", [" + itemNumber + "]" : QString()) + "))";
    return lines.join('\n');
}

/// Copies the values of the fields that were stored before, under their new names; the server converts changed types.
void copySurvivingValues(const QString& from, const QString& to, const QString& key, bool detailMode,
                         const std::vector<FieldDefinition>& rows) {
    QStringList oldColumns{"[" + key + "]"}, newColumns{"[" + key + "]"};
    if (detailMode) {
        oldColumns << "[" + itemNumber + "]";
        newColumns << "[" + itemNumber + "]";
    }
    QStringList stored;
    if (const auto table = db().tableInfo(from)) {
        for (const auto& column : table->columns)
            stored << column.name.toUpper();
    }
    for (const FieldDefinition& row : rows) {
        if (row.oldName.isEmpty() || row.name == itemNumber || !stored.contains(row.oldName.toUpper()))
            continue;
        oldColumns << "[" + checkedFieldName(row.oldName) + "]";
        newColumns << "[" + checkedFieldName(row.name) + "]";
    }
    db().execute("INSERT INTO [" + to + "] (" + newColumns.join(", ") + ") SELECT " + oldColumns.join(", ") +
                 " FROM [" + from + "]");
}

void storeRows(const ApplyRequest& request, const std::vector<FieldDefinition>& rows) {
    db().execute("DELETE FROM KULLANICIALANLAR WHERE TABLOADI = :T", request.definedTable);
    for (const FieldDefinition& row : rows) {
        db().execute(R"(INSERT INTO KULLANICIALANLAR (TABLOADI, TABLOACIKLAMA, ALANADI, TIP, UZUNLUK, ETIKET, ITEMINDEX,
                            ZORUNLU, ONLYADMIN, FORMULA, FORMULASORT, COMBOSQL)
                        VALUES (:T, :PAGE, :NAME, :TYPE, :LENGTH, :CAPTION, :ORDER, :REQUIRED, :ADMIN, :FORMULA,
                                :FORMULASORT, :COMBOSQL))",
                     request.definedTable, request.detailMode ? request.description : row.page, row.name, row.type,
                     row.length, row.caption, row.order, row.required, row.adminOnly, row.formula, row.formulaOrder,
                     row.type == "NVARCHAR" ? row.comboSql : QString());
    }
}

} // namespace

const std::vector<FieldType>& fieldTypes() {
    static const std::vector<FieldType> types{
        {"Metin", "NVARCHAR", -1, true},     {"Sayı", "FLOAT", 4, true},        {"Evet/Hayır", "BIT", 1, false},
        {"Tarih", "SMALLDATETIME", 4, true}, {"Tam Sayı", "INTEGER", -1, true}, {"Text", "NTEXT", 0, false},
    };
    return types;
}

const FieldType* fieldTypeOf(const QString& sqlType) {
    const QString type = sqlType.toUpper() == "VARCHAR" ? QString("NVARCHAR") : sqlType.toUpper();
    for (const FieldType& candidate : fieldTypes()) {
        if (candidate.sqlType == type)
            return &candidate;
    }
    return nullptr;
}

QString cardFieldsTable(const QString& masterTable, int formCode, int companyId) {
    return QString("%1_%2_%3").arg(masterTable).arg(formCode).arg(companyId);
}

QString detailTable(const QString& masterTable, int formCode, int number) {
    return number == 0 ? QString("%1DTL_%2").arg(masterTable).arg(formCode)
                       : QString("%1DTL%2_%3").arg(masterTable).arg(number).arg(formCode);
}

QString valueTable(const QString& definedTable) { return "USR" + definedTable.toUpper(); }

namespace {

template <class Row>
FieldDefinition definitionOf(const Row& row) {
    FieldDefinition field;
    field.page = row["TABLOACIKLAMA"].AsString();
    field.name = row["ALANADI"].AsString().toUpper();
    field.type = row["TIP"].AsString().toUpper() == "VARCHAR" ? "NVARCHAR" : row["TIP"].AsString().toUpper();
    field.length = row["UZUNLUK"].AsInteger();
    field.caption = row["ETIKET"].AsString();
    field.order = row["ITEMINDEX"].AsInteger();
    field.required = row["ZORUNLU"].AsBoolean();
    field.adminOnly = row["ONLYADMIN"].AsBoolean();
    field.comboSql = row["COMBOSQL"].AsString();
    field.formula = row["FORMULA"].AsString();
    field.formulaOrder = row["FORMULASORT"].AsInteger();
    return field;
}

} // namespace

FieldDefinition definitionIn(const DataRow& row) { return definitionOf(row); }
FieldDefinition definitionIn(const DataSet& record) { return definitionOf(record); }

std::vector<FieldDefinition> readDefinitions(const QString& definedTable) {
    std::vector<FieldDefinition> rows;
    const TupQuery stored("SELECT * FROM KULLANICIALANLAR WHERE TABLOADI = :T", definedTable);
    for (const DataRow row : stored.rows()) {
        FieldDefinition& field = rows.emplace_back(definitionIn(row));
        field.oldName = field.name;
        field.oldType = field.type;
        field.oldLength = field.length;
        field.oldPage = field.page;
        field.stored = true;
    }
    return rows;
}

QString checkedFieldName(const QString& name) {
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(R"([A-Za-z][A-Za-z0-9]*)"));
    if (!plain.match(name).hasMatch())
        throw Error("Geçersiz alan adı: " + name);
    return name;
}

void settleDefinition(FieldDefinition& row, bool detailMode) {
    if (row.name.contains('_'))
        throw Error("\"Alan Adı\" tanımında \"_\" simgesi kullanılamaz.");
    if (row.name.trimmed().isEmpty())
        throw Error("\"Alan Adı\" bilgisi zorunludur.");
    if (row.name.front().isDigit() || row.name.front().isSpace())
        throw Error("\"Alan Adının\" ilk karakteri sayısal olamaz.");
    row.name = row.name.trimmed().toUpper();
    checkedFieldName(row.name);
    if (row.type.isEmpty())
        throw Error("\"Alan Tipi\" bilgisi zorunludur.");
    const FieldType* type = fieldTypeOf(row.type);
    if (!type)
        throw Error("\"Alan Tipi\" bilgisi zorunludur.");
    row.type = type->sqlType;
    if (type->length >= 0 && !type->lengthEditable)
        row.length = type->length;
    if (row.type == "NVARCHAR" && (row.length <= 0 || row.length > 4096))
        throw Error("\"Alan Uzunluğunu\" bilgisi zorunludur.");
    if (row.caption.trimmed().isEmpty())
        row.caption = row.name;
    if (!detailMode && row.page.trimmed().isEmpty())
        row.page = "Sayfa 1";
    if (row.name.contains("SPECCODE") && !row.name.endsWith('U'))
        row.name += 'U';
}

bool losesLayout(const std::vector<FieldDefinition>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const FieldDefinition& row) { return row.layoutChanged(); });
}

void applyDefinitions(const ApplyRequest& request, std::vector<FieldDefinition> rows) {
    const QString table = checkedTableName(valueTable(request.definedTable));
    const QString key = checkedFieldName(request.keyColumn);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FieldDefinition& a, const FieldDefinition& b) { return a.order < b.order; });
    const bool hasColumns = std::any_of(rows.begin(), rows.end(), [&](const FieldDefinition& row) {
        return !(request.detailMode && row.name == itemNumber);
    });
    const QString building = "TMPNEW" + table, former = "TMPOLD" + table;
    try {
        inTransaction([&] {
            dropIfExists(building);
            dropIfExists(former);
            const bool existed = DBObjectExists(table);
            if (hasColumns) {
                db().execute(createStatement(building, key, request.detailMode, rows));
                if (existed)
                    copySurvivingValues(table, building, key, request.detailMode, rows);
            }
            if (existed)
                db().execute("DROP TABLE [" + table + "]");
            if (hasColumns) {
                db().execute("SELECT * INTO [" + table + "] FROM [" + building + "]");
                db().execute("DROP TABLE [" + building + "]");
                db().execute("ALTER TABLE [" + table + "] ADD CONSTRAINT [PK_" + table +
                             "] PRIMARY KEY NONCLUSTERED ([" + key + "]" +
                             (request.detailMode ? ", [" + itemNumber + "]" : QString()) + ")");
            }
            storeRows(request, hasColumns ? rows : std::vector<FieldDefinition>{});
            if (request.dropLayout || !hasColumns)
                db().execute("DELETE FROM KULLANICIALANLARDSGN WHERE TABLOADI = :T", request.definedTable);
        });
    } catch (const Error& error) {
        logFailure("ExSaveKullTanm004 : ", error);
        throw;
    }
    try {
        removeStraySpecialCodes(request.definedTable);
    } catch (const Error& error) {
        logFailure("ExUyg0003 : ", error);
    }
}

void removeStraySpecialCodes(const QString& definedTable) {
    db().execute(R"(DELETE FROM GLBSPECDEF WHERE COMPANYID = :C AND ROOT = :ROOT
                    AND ROOTFIELD NOT IN (SELECT ALANADI FROM KULLANICIALANLAR WHERE TABLOADI = :T))",
                 session().CompanyId, valueTable(definedTable), definedTable);
}

} // namespace kavrel::userfields
