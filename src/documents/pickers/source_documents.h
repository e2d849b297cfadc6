#pragma once

#include "documents/saving/document_draft.h"

#include <QList>

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// Fills the new document open on its screen from the stored documents of one form code (dispatches, return
/// dispatches or orders), in their order, each line linked to its source line. Of an order only the open rest of its
/// open lines is taken. Lines join only at the same stock and the same terms, with `mergesLines`; fixed discounts add
/// up. A document of another account than the first is left out. Answers the ids of the documents taken.
QList<int> fillFromSources(TfrmFISPARAMIKTARCLASS& document, int sourceCode, const QList<int>& ids, bool mergesLines);

/// The same without a screen: a draft of a new document of `kind` over `header`, which gives what the sources do not
/// (its date, its type, ...), completed as a new document of its kind is, with its links to the lines taken. `taken`
/// gets the ids of the documents taken.
DocumentDraft draftFromSources(int kind, Record header, int sourceCode, const QList<int>& ids, bool mergesLines,
                               QList<int>& taken);

} // namespace kavrel
