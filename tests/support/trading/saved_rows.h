#pragma once

#include <QString>
#include <QStringList>
#include <vector>

/// What two saves of one document wrote, to be compared: the same document saved from its screen and by a writer of
/// code writes the same rows.
namespace kavrel {

/// Every row of the tables that the save of a document writes, or changes the cards of, each as "TABLE: COLUMN=value
/// ...", without the columns that differ by nature between two saves of one document (its keys and numbers, when and
/// by whom), sorted. A value left to its table's 0 and one stored empty read alike. `alsoOf` names more tables to read
/// so, such as the cards and the other records that a kind's rules write.
QStringList savedDocumentRows(const QStringList& alsoOf = {});

/// The cards whose balances and points the save of a document changes, and those that it makes or changes and its
/// delete keeps (a cheque's drawer, a cheque book's last number, an account's drivers): to be read with the
/// document's rows (`savedDocumentRows(cardTables())`) where both saves start from the same cards.
const QStringList& cardTables();

/// What one writer of a document writes otherwise than another by their own rules, to be left out of a comparison:
/// the columns of a table, or none for all its rows.
struct OwnColumns {
    QString table;
    QStringList columns;
};

/// The rows with those columns emptied, and without the rows of a table named without columns.
QStringList withoutOwnColumns(const QStringList& rows, const std::vector<OwnColumns>& own);

/// Expects the same rows, and names each one that is missing or more.
void expectSameRows(const QStringList& expected, const QStringList& actual);

} // namespace kavrel
