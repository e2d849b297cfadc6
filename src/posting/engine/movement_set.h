#pragma once

#include "platform/data/dataset.h"

#include <map>

namespace kavrel {

/// Rows of a movement table on their way into the database, as plain values.
class MovementSet {
public:
    /// The rows of a dataset that has the table's columns, for the current company and period. As in any saved record,
    /// null numbers become 0, null texts empty, and texts are cut to their column.
    MovementSet(const QString& card, const DataSet& source);

    std::vector<Values> rows;
    /// A column's position in the rows.
    qsizetype operator[](const char* column) const;

    /// Gives each row whose `ITEMNO` is 0 the next of its card and date. The books must be locked.
    void number();
    /// What `number` reads, for `readAhead`: the highest numbers of the cards of each day.
    std::vector<std::pair<QString, Values>> numberingQuestions();
    void insert() const;
    /// As `insert`, with the statement that follows or with the commit; when the server refuses the rows, that
    /// statement raises its error and the transaction cannot commit.
    void insertWithNextStatement() const;

private:
    /// The unnumbered rows by their day.
    std::map<qint64, std::vector<Values*>> unnumberedByDay();
    std::pair<QString, Values> numberingQuestion(const Value& date, const std::vector<Values*>& unnumbered) const;
    void numberDay(const Value& date, const std::vector<Values*>& unnumbered);

    QString card;
    QStringList columns;
};

} // namespace kavrel
