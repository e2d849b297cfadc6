#include "platform/data/database.h"

namespace kavrel {

sql::Connection& db() {
    thread_local sql::Connection connection;
    return connection;
}

Event<>& connectionLostEvent() {
    thread_local Event<> event;
    return event;
}

} // namespace kavrel
