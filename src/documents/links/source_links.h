#pragma once

#include "documents/links/line_links.h"

#include <QString>

namespace kavrel {

class DataSet;
class TupQuery;

/// A document that is made from others keeps a link row for each source line that it took, in the source's link table
/// (ORDERSTRANS, DELIVERYTRANS, ...) or in ROOTTRANS. These routines keep the sources' delivered quantity and status
/// true to the stored rows. They run inside the caller's save or delete, and raise on failure.
/// `root` and `rootId` are the kind and the key of the taking document.

/// As a condition of SQL on two quantities (columns or expressions): `more` exceeds `less` beyond the binary noise of a
/// sum of quantities, so that 0.1 and 0.7 make 0.8 while a quantity short in any of its decimals stays short. A source
/// line is open while its quantity exceeds what its links took; a return may not take back more than was sold.
QString exceedsBeyondNoise(const QString& more, const QString& less);

/// Recomputes one source line and its header.
void KaynakSatirYenidenHesapla(const QString& table, int receiptId, int itemNo, int root, int rootId);

/// After a save: recomputes the sources of all rows of the query.
void SetTransTableKeys(TupQuery& links, const QString& table);

/// Deletes the rows of the query and recomputes their sources. `table` may be the query's name, "qryOrdersTrans".
void DeleteTransLinks(TupQuery& links, const QString& table);

/// Updates the sources of all stored rows of a document: with "+" after its save, with "-" before the rows are deleted.
/// With `lines`, a source line's delivered quantity is that of this document alone. The links of a weighbridge ticket
/// (4101), which only name the order line that the ticket's document is to deliver, change nothing. Without `lines`, a
/// request line's delivered quantity is worked out from its links that stay, with what was delivered of the offer
/// lines that it went into; the request lines behind the offer lines of PURCHTRANS rows follow them.
void KaynakSatirGuncelle(const QString& table, int root, int rootId, DataSet* lines, const QString& sign);

/// Takes back what the document did to its sources and serial numbers, and deletes its rows of a link or movement
/// table.
void DeleteDocLinkRows(const QString& table, int root, int rootId);

/// Updates the source line behind the current ROOTTRANS row, and its header: after the row was written, or with
/// `deleting` before it goes.
void UpdateRootItemStatus(const DataSet& link, bool deleting);
/// The same for a source without lines, which is closed by any link.
void UpdateRootStatus(const DataSet& link, bool deleting);

} // namespace kavrel
