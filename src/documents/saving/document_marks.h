#pragma once

#include "platform/data/query.h"
#include "platform/sql/value.h"

#include <QString>
#include <utility>
#include <vector>

/// What changes on a stored document without a save of it: a column of its header, or of all its lines, that a step
/// beside the save notes on it (the e-document that a dispatch went as and when it left, a restaurant order's address,
/// its cancel, its reopening when its invoice goes). Each caller says in one line why its change needs no save. The
/// change is the document's own, as the save's and the withdraw's are: nothing else may write those tables.
namespace kavrel {

using ColumnValues = std::vector<std::pair<QString, Value>>;

/// Sets the columns of the document's header or lines (`table`: its master table or that table's ITEM) in the log-on's
/// company and period, where the columns of `when` hold their values (a null: none); answers how many rows changed. The
/// names of the table and its columns are the program's, never input.
int markDocument(const QString& table, int id, const ColumnValues& columns, const ColumnValues& when = {});

/// The same on the document of the log-on's company in whichever of its periods it is stored: a purchase request whose
/// lines a document of a later period took.
int markDocumentOfCompany(const QString& table, int id, const ColumnValues& columns, const ColumnValues& when = {});

/// The same on every stored document of `table` in the log-on's company and period that `condition` selects: a text of
/// the program's own whose values are `parameters`, such as those that share an e-document's UUID. Answers how many
/// rows changed.
int markDocuments(const QString& table, const QString& condition, const Values& parameters,
                  const ColumnValues& columns);

/// The same in every period of the log-on's company: a mark that goes by dates rather than by the period worked in
/// (the months of an e-ledger that were sent, whichever period they fall in).
int markCompanyDocuments(const QString& table, const QString& condition, const Values& parameters,
                         const ColumnValues& columns);

/// Sets `columns` on each stored document of `table` in the log-on's company and period to the values that `select`
/// gives it: a text of the program's own whose values are `parameters`, answering the RECEIPTID of each document to
/// change (of lines, with the ITEMNO of each line) and, under the columns' own names, its values (the numbers that a
/// run of the journal gives its vouchers).
/// Answers how many rows changed.
int markDocumentsFrom(const QString& table, const QString& select, const Values& parameters,
                      const QStringList& columns);

/// Ends the edit of a row of a stored document's header (`table`), read with its RECEIPTID, as its post would: the
/// columns of the table that changed are marked on the document, and the row keeps them as stored. Called from the
/// query's BeforePost, once the post has made the values what the table takes.
void markEditedRow(TupQuery& row, const QString& table);

} // namespace kavrel
