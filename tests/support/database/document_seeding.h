#pragma once

#include "platform/data/document_writes.h"

namespace kavrel {

/// While it lives, a fixture on this thread writes stored documents straight into their headers and lines: the data
/// that a test starts from, not what it tries. A test of what the program stores saves its documents instead.
class DocumentSeeding {
    DocumentWriting writing;
};

} // namespace kavrel
