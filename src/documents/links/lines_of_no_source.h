#pragma once

#include "documents/saving/document_draft.h"

#include <QString>
#include <functional>

namespace kavrel {

/// The words with which a document refuses a line that was not chosen from another document where its document type
/// takes its lines, or its stock lines, only that way (through the line menu, "İşlemler").
inline const QString LineOfNoSource = "İşlemler Menüsünden Seçim Yapmadan Hareket Giremezsiniz";

/// What the draft's document type (RECEIPTTYPE) asks of where its lines come from: every line from another document
/// (NOTRANSNORECORD), or each stock line (NOTRANSRECORD). Neither of a draft without a type.
struct LinesFromSources {
    bool everyLine = false;
    bool stockLines = false;
};
LinesFromSources linesFromSourcesOf(const DocumentDraft& draft);

/// Whether a line of the draft that `needsSource` names, and that is new to the document, comes from no source: no
/// link row of the draft (of the table `linkTable` alone, where one is named) takes it from a document of its source
/// (by its ITEMNO, and the source's RECEIPTID), nor does it name a source of its own (`namesItsSource`, where the
/// kind's lines carry one). A line that a change keeps from the stored document stays as it was.
bool hasNewLineOfNoSource(const DocumentDraft& draft, const std::function<bool(const Record&)>& needsSource,
                          const std::function<bool(const Record&)>& namesItsSource = {}, const QString& linkTable = {});

} // namespace kavrel
