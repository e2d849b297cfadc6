#pragma once

#include "documents/saving/document_draft.h"

#include <QStringList>

namespace kavrel {

/// The draft that a writer of code gives for the stored document: the values that its tables keep, without what the
/// save and the kind's rules work out (its key, number, seal and note, and of its lines the columns `worked`), to be
/// saved as a new document and compared with the stored one (`savedDocumentRows`).
DocumentDraft asWrittenByCode(int kind, int id, DraftOrigin origin, const QStringList& worked);

} // namespace kavrel
