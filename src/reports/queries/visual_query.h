#pragma once
// A query as the builder shows it: tables with their columns and places, the links between them, and the
// columns, conditions, groups and order that the SQL names. It is read from T-SQL and written back as T-SQL.

#include <QPoint>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace kavrel::visualquery {

/// An input parameter of a table-valued function. Without a value it is unassigned and stands as NULL.
struct Parameter {
    QString name; ///< with its "@"
    QString type; ///< "INT", "DATE", "VARCHAR(MAX)", ...
    std::optional<QVariant> value;

    /// The parameter as T-SQL in a call.
    QString literal() const;
};

struct Table {
    QString name;  ///< the owner, ".", and the name, unquoted; a bare name when the owner is dbo
    QString alias; ///< empty when the query names the table itself
    bool function = false;
    std::vector<Parameter> parameters;
    QStringList columns;
    QStringList columnTypes;
    QPoint place;
    /// What the join of this table asks beyond its links, such as "B.STATUS = 1".
    QString joinCondition;
    /// Its join without links: a comma, or CROSS JOIN.
    bool crossJoin = false;

    /// How the query names it: its alias, else its name.
    QString reference() const { return alias.isEmpty() ? name.section('.', -1) : alias; }
    /// "(NULL, NULL)": the values of the parameters in brackets, "()" without any.
    QString callText() const;
};

enum class JoinKind { Inner, Left, Right, Full };

/// `left.leftColumn op right.rightColumn`, a condition of the join that brings the later of the two tables.
struct Link {
    int left = 0, right = 0; ///< indexes of tables
    QString leftColumn, rightColumn;
    QString op = "=";
    JoinKind kind = JoinKind::Inner; ///< seen from the left table
};

struct Column {
    QString expression;
    QString alias;
    bool shown = true;
    bool grouped = false;
};

/// `field op value`, or with no operator a condition of its own in `field`.
struct Criterion {
    QString field, op, value;
};

struct Sort {
    QString expression;
    bool descending = false;
};

enum class WordCase { AsIs, Upper, Lower, FirstUpper };

struct ScriptFormat {
    WordCase keywords = WordCase::AsIs;
    WordCase functions = WordCase::AsIs;
    bool bracketAll = false;
};

struct Query {
    bool distinct = false;
    QString top;
    std::vector<Table> tables;
    std::vector<Link> links;
    std::vector<Column> columns;
    std::vector<Criterion> criteria;
    std::vector<Criterion> having;
    std::vector<Sort> sorts;

    bool isEmpty() const { return tables.empty() && columns.empty(); }
    /// The table that the query calls `reference`; -1 for none.
    int tableOf(const QString& reference, bool caseSensitive = false) const;
    /// Whether the column of a table is among the shown columns.
    bool isSelected(int table, const QString& column) const;
    /// Ticks or unticks a column of a table in the select list.
    void select(int table, const QString& column, bool selected);
    /// Removes a table with its links and the columns and conditions that name it.
    void removeTable(int table);
};

/// The operators that a condition can have, in the order that the builder offers them.
const QStringList& operators();

/// Reads one SELECT. Raises the SQL error, with line and column, when the text is no T-SQL, and the builder's
/// own when it holds what the diagram cannot show.
Query parse(const QString& sql, bool caseSensitive = false);

QString sqlOf(const Query& query, const ScriptFormat& format = {});
/// The clauses on their own, without their keywords.
QString whereScript(const Query& query, const ScriptFormat& format = {});
QString groupByScript(const Query& query);
QString orderByScript(const Query& query);
QString havingScript(const Query& query, const ScriptFormat& format = {});

/// A name as T-SQL writes it: in double quotes when it is no plain word.
QString quoted(const QString& name);
/// "dbo.X" as `"dbo"."X"`, and an owner other than dbo kept; the way to read an object's columns.
QString quotedObject(const QString& owner, const QString& name);

/// The whole diagram as the text of an ini file, and back. Reading raises when the text is no diagram.
QString toIni(const Query& query);
Query fromIni(const QString& text);

/// Where a failed parse points in its text: the offending token's start and length.
struct Mistake {
    int start = 0, length = 0;
};
Mistake mistakeIn(const QString& sql, const QString& message);

} // namespace kavrel::visualquery
