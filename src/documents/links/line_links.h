#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class TupQuery;

/// The link rows of a document while it is edited. `links` is the form's memory table of one link table, `root` the
/// document's kind. A refusal aborts. The "Target" forms are for ROOTTRANS, whose rows also name the source's kind.

/// Guards a linked line against the change being made. With a `source` such as "İrsaliye" any change is refused; with
/// "-İrsaliye", or none, the link takes the line's quantity, unless the line has several.
void CheckSourceLinkedEdit(DataSet& header, DataSet& lines, DataSet& links, int root, const QString& source);
void CheckTargetLinkedEdit(DataSet& header, DataSet& lines, DataSet& links, int root, int sourceRoot,
                           const QString& source);

/// Removes the links of the line that is about to go, after asking `question` unless that is empty.
/// A question that begins with "-" is the reason why a linked line may not go.
void DeleteSourceLinksOfLine(DataSet& header, DataSet& lines, DataSet& links, int root, const QString& question);
void DeleteTargetLinksOfLine(DataSet& header, DataSet& lines, DataSet& links, int root, int sourceRoot,
                             const QString& question);

/// For the `BeforePost` of a link query: gives the row the document's keys, number and date, and its running number.
void FillLinkRowBeforePost(DataSet& header, DataSet& row, const QString& table, int root);

/// Sets COMPANYID, CPERIODID, QROOT and RECEIPTID of a query that selects one document's link rows.
void SetLinkQueryParams(const DataSet& header, TupQuery& links, int root);

/// For the change handler of the header's STATUS: offers to open or close the lines with it. `documents` is a plural
/// such as "Siparişler".
void ApplyStatusToLines(DataSet& header, DataSet& lines, int& previousStatus, const QString& documents);

} // namespace kavrel
