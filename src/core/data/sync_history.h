#pragma once

#include <QString>

namespace kavrel {

/// Notes a record for the data exchange between branches and the head office: its root and id, what kind of record
/// it is ("F" a document) and what happened to it ("EKLE" added). The row waits there until it is sent.
void WriteSyncHistory(int root, int rootId, const QString& kind, const QString& process);

} // namespace kavrel
