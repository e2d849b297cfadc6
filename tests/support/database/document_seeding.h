#pragma once

#include "platform/data/document_writes.h"

#include <utility>

namespace kavrel {

/// While it lives, a fixture on this thread writes stored documents straight into their headers and lines: the data
/// that a test starts from, not what it tries. A test of what the program stores saves its documents instead.
class DocumentSeeding {
    DocumentWriting writing;
};

/// Runs `seed` as such a fixture: `seedDocuments([] { db().execute("UPDATE INVOICE SET EINVTYPE = 0"); });`.
template <typename Seed>
decltype(auto) seedDocuments(Seed&& seed) {
    const DocumentSeeding seeding;
    return std::forward<Seed>(seed)();
}

} // namespace kavrel
