#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// The fields that a company adds to a table: rows of KULLANICIALANLAR, whose values live in "USR" + the table.
namespace kavrel {
class DataRow;
class DataSet;
} // namespace kavrel

namespace kavrel::userfields {

/// The six kinds of field that the definition window offers.
struct FieldType {
    QString caption;
    QString sqlType;
    int length;          ///< set when the type is chosen; -1 keeps what was there
    bool lengthEditable; ///< false for yes/no and long text
};
const std::vector<FieldType>& fieldTypes();
const FieldType* fieldTypeOf(const QString& sqlType);

/// One definition row as the window edits it.
struct FieldDefinition {
    QString page;    ///< TABLOACIKLAMA: the page of a card field, the description of a detail table
    QString name;    ///< ALANADI, in capitals
    QString type;    ///< TIP
    int length = 0;  ///< UZUNLUK
    QString caption; ///< ETIKET
    int order = 0;   ///< ITEMINDEX
    bool required = false;
    bool adminOnly = false;
    QString comboSql;
    QString formula;
    int formulaOrder = 0;
    // As last stored; empty for a row added in the window.
    QString oldName, oldType, oldPage;
    int oldLength = 0;
    bool stored = false;

    bool layoutChanged() const { return stored && (type != oldType || name != oldName || page != oldPage); }
};

/// The defined tables of a card: its own fields, and its detail tables.
QString cardFieldsTable(const QString& masterTable, int formCode, int companyId);
QString detailTable(const QString& masterTable, int formCode, int number); ///< 0 is the unnumbered one
/// The detail tables that a card shows (0 to 10), and the window offers one more.
constexpr int cardDetailTables = 11;
constexpr int definableDetailTables = 12;
QString valueTable(const QString& definedTable);

/// A definition as a row of KULLANICIALANLAR holds it, or a working row with its columns; nothing of what was stored.
FieldDefinition definitionIn(const DataRow& row);
FieldDefinition definitionIn(const DataSet& record);

/// The defined table's rows, in the order stored.
std::vector<FieldDefinition> readDefinitions(const QString& definedTable);

/// Refuses a name that could change what a statement does: letters and digits, beginning with a letter.
QString checkedFieldName(const QString& name);

/// The checks of a row before it is kept; they fill in what has a default. Raises with the message for the user.
void settleDefinition(FieldDefinition& row, bool detailMode);

/// Whether the stored layout of the card's fields is lost by applying these rows.
bool losesLayout(const std::vector<FieldDefinition>& rows);

struct ApplyRequest {
    QString definedTable;
    QString keyColumn;
    bool detailMode = false;
    QString description; ///< of a detail table, for all its rows
    bool dropLayout = false;
};

/// Rebuilds the value table after the rows and stores the rows, in one transaction: a renamed field keeps its values,
/// a removed one loses them, and no row at all drops the table. On failure nothing has changed.
void applyDefinitions(const ApplyRequest& request, std::vector<FieldDefinition> rows);

/// Removes the special codes of fields that are no longer defined for this value table.
void removeStraySpecialCodes(const QString& definedTable);

} // namespace kavrel::userfields
