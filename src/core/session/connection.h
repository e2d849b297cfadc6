#pragma once

#include "platform/data/event.h"
#include "platform/sql/connection.h"

#include <exception>

/// The program's connection: making it, and making it again after it was lost.
namespace kavrel {

/// Where the settings say the database is. Without a server, in the workstation's private cluster, which is started.
sql::Address configuredAddress();
/// Opens the connection and takes its process id and the server's clock. Raises on failure.
void connectTo(const sql::Address& address);
/// What the user is told of a connection that failed: the server was not reached, refused the login or lacks the
/// database, or the connection was lost during the work. The server's own words belong in the log.
QString refusalText(const Error& error);
/// Shows the database settings dialog; when it is accepted, reads the settings again.
bool editDatabaseSettings();
/// Closes it for good: it is not made again.
void disconnectDatabase();

/// Connects as the settings say. After a failure it shows the error and the settings dialog, and tries again for as
/// long as the user accepts that dialog.
bool Baglan();
/// Shows the database settings dialog; when it is accepted, reads the settings again and connects.
bool DatabaseAyar();

/// Takes the session's language from the settings file, and records it for the database's views.
void SetLang();
/// Records the session's present `LangId` for this connection.
void recordLanguage();

/// Whether the connection is lost. Asks the server.
bool isCheckNoConnection();
/// When the connection is lost: connects again, with the reconnect dialog for as long as that fails.
/// Open forms keep what the user has entered. The user may end the program from there.
void timCheckConnectionTimer();
/// The same once the running handler has returned, and never in the middle of a save.
void checkConnectionLater();
bool isReconnectDialogShown();
/// Fired on a new connection that replaces a lost one: temporary tables and record locks are gone.
Event<>& reconnectedEvent();

/// Handles an error that nothing else has: a lost connection is made again, anything else is shown.
void AppEventsException(const std::exception& error);

} // namespace kavrel
