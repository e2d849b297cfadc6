#pragma once

#include "documents/saving/document_draft.h"

/// The cash closing's transfer slips name the box that they empty in their header and the box that takes the money in
/// their line: the other way round from the transfer slips that users type, whose header names the box that takes it.
namespace kavrel {

/// Makes the slip post by its kind's own rule, as the closing's slips do: a movement that credits its header's box by
/// the header's total, and one for each line that debits the line's box by the line's total.
void postAsClosingTransfer(DocumentDraft& slip);

/// Whether the stored transfer slip of that id was posted so, its movement on its header's box being a credit: saved
/// again, it keeps posting so.
bool isClosingTransfer(int slipId);

} // namespace kavrel
