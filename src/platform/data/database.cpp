#include "platform/data/database.h"

#include "platform/data/document_writes.h"

#include <cstdlib>

namespace kavrel {

sql::Connection& db() {
    static const bool guarded = [] {
        if (std::getenv("KAVREL_GUARD_DOCUMENT_WRITES"))
            guardDocumentWrites(true);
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
