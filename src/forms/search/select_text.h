#pragma once

#include <QString>
#include <QStringList>

namespace kavrel {

/// The text of a SELECT, cut at its own clauses. Keywords inside brackets and quotes do not count.
struct SelectText {
    explicit SelectText(const QString& sql);

    /// Narrows the rows by a further condition, which may begin with AND or WHERE and end in an ORDER BY of its own.
    void addCondition(const QString& condition);
    QString text() const;

    QString head;     ///< from SELECT to the last table
    QString where;    ///< without its keyword
    QString grouping; ///< with GROUP BY
    QString order;    ///< without ORDER BY
};

/// The conditions that are not blank, joined by AND. One that holds an OR keeps its meaning.
QString allOf(const QStringList& conditions);

} // namespace kavrel
