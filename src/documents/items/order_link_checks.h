#pragma once

#include "documents/saving/document_draft.h"

#include <QString>
#include <vector>

/// What an item document's lines must hold of the orders that they ship, where the company says so for the kind: a
/// document that takes production dispatches is matched to their orders, a sales dispatch that closes its orders whole
/// ships on each line what its order links close, and every line has an order link. The kind's check refuses a draft
/// by it, whoever saves it; the screen asks it before its questions.
namespace kavrel {

/// Whether the company asks anything of the order links of the kind's documents: without, there is nothing to check.
bool checksOrderLinks(int kind);

/// The refusal that the document's lines and link rows (ORDERSTRANS, PDELIVERYTRANS, STOCKTRANSRECTRANS; each naming
/// its line by ROOTRECEIPTITEMNO, the line's ITEMNO or, where it has none, its place from 1) give, from the first line
/// on; empty when there is none.
QString orderLinkRefusal(int kind, const std::vector<Record>& lines, const std::vector<TableRows>& links);

} // namespace kavrel
