#pragma once

#include <QString>

namespace kavrel {

/// Whether a balance closing of the company and period names the document of the kind, as the item that it closed or
/// as the one that closed it; with a line number, that line of it.
bool closingsName(int kind, int id, int itemNo = 0);

/// Why a document that balance closings name may not change: they are to be taken back first.
extern const QString closedDocumentWarning;

} // namespace kavrel
