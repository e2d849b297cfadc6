#include "platform/data/database.h"

#include "platform/data/document_writes.h"

#include <cstdlib>

namespace kavrel {

sql::Connection& db() {
    // Nothing but the save of documents, their withdraw and their marks writes a document's header or lines: a
    // debug build, and so every test, refuses any other write from the first connection on; a release build when
    // KAVREL_GUARD_DOCUMENT_WRITES is set.
    static const bool guarded = [] {
#ifndef NDEBUG
        guardDocumentWrites(true);
#else
        if (std::getenv("KAVREL_GUARD_DOCUMENT_WRITES"))
            guardDocumentWrites(true);
#endif
        return true;
    }();
    (void)guarded;
    thread_local sql::Connection connection;
    return connection;
}

Event<>& connectionLostEvent() {
    thread_local Event<> event;
    return event;
}

} // namespace kavrel
