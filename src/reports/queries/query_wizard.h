#pragma once
// The visual query builder as a part of a form: the table tree, the diagram with the pages of criteria, selection,
// group criteria and order, and the SQL memo kept in line with them.

#include "platform/ui/layout.h"
#include "reports/queries/query_diagram.h"

namespace kavrel {

class Form;
class TupDBMemo;
class TupMemoryData;
class TupQuery;

class QueryWizard {
public:
    /// `work` reads the columns of objects; `memo` names the form's SQL memo, built with the form's layout.
    QueryWizard(Form& form, TupQuery& work, QString memo);

    /// The table tree "tvTables", and the builder "QueryBuilder" with its pages.
    Item tree();
    Item builder();

    void fillTree(bool showSystemObjects);
    /// The builder's SQL; empty without tables and columns.
    QString sql() const;
    /// Gives a text to the builder. Raises the parser's error, with line and column, when it is none it can show.
    void setSql(const QString& text);
    /// Gives the memo's text to the builder. On a parse error it selects the offending text in the memo, shows why,
    /// and answers false. For a run, T-SQL that the diagram cannot show is let through, and the builder is emptied.
    bool takeMemo(bool forRun = false);
    /// Empties the builder.
    void clear();
    /// Whether the builder holds the query: it took the last text it was given, or the user built one since. Only then
    /// does its SQL take the place of the text, so that a query that it cannot show is not lost by passing its page.
    bool holdsQuery() const { return holds_; }
    /// Adds the object of a node of the tree; a place of (0, 0) lets the builder choose one.
    void addObject(int record, QPoint place = {});

    TupDBMemo& memo() const;
    visualquery::Query& query() { return query_; }
    const visualquery::Query& query() const { return query_; }
    BuilderOptions options;
    QueryDiagram& diagram;
    TupMemoryData& tmpTables;
    /// Asked before the user removes a table; raising refuses.
    std::function<void(int table)> removing;
    /// An object was added to the diagram.
    std::function<void()> objectAdded;
    /// Shows the options on the builder: its visible pages, colours and condition row.
    void applyOptions();

private:
    void readColumns(visualquery::Table& table);
    void readParameters(visualquery::Table& table);
    void changed();
    void fillPages();
    void readPages();
    void editParameter(int table, int parameter);

    Form& form_;
    TupQuery& work_;
    QString memo_;
    visualquery::Query query_;
    TupMemoryData& tmpCriteria;
    TupMemoryData& tmpSelection;
    TupMemoryData& tmpHaving;
    TupMemoryData& tmpSorts;
    bool filling_ = false;
    bool holds_ = true;
};

/// The value of a parameter of a function in the diagram; answers whether the user chose OK.
bool askParameter(visualquery::Parameter& parameter);
/// The builder's options dialog; answers whether the user chose OK, and only then are the options changed.
bool askBuilderOptions(BuilderOptions& options);

} // namespace kavrel
