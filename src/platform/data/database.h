#pragma once

#include "platform/data/event.h"
#include "platform/sql/connection.h"

namespace kavrel {

/// The connection of the calling thread; closed until the program opens it.
sql::Connection& db();

/// Fired when a query has closed a connection that it found lost.
Event<>& connectionLostEvent();

using sql::SqlError;
using sql::Transaction;

} // namespace kavrel
