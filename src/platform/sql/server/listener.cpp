#include "platform/sql/server/listener.h"

#include "platform/sql/server/link.h"

namespace kavrel::sql {
namespace {

void requireOpen(const Link& link) {
    if (!link.isOpen())
        throw connectionLostError("the connection of the announcements was lost");
}

} // namespace

Listener::Listener(const Address& address) : link(std::make_unique<Link>(address)) {}

Listener::~Listener() = default;

void Listener::listen(const QString& channel) {
    requireOpen(*link);
    link->script("LISTEN " + quotedIdentifier(channel));
}

void Listener::announce(const QString& channel, const QString& payload) {
    requireOpen(*link);
    link->write("SELECT pg_notify($1, $2)", {channel, payload});
}

QStringList Listener::take(const QString& channel) {
    requireOpen(*link);
    QStringList payloads = link->takeNotifications(channel.toUtf8(), true);
    requireOpen(*link);
    return payloads;
}

bool Listener::isOpen() const { return link->isOpen(); }

int Listener::processId() const { return link->processId(); }

int Listener::socket() const { return link->socket(); }

} // namespace kavrel::sql
