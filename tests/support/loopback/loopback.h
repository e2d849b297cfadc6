#pragma once

/// What a test needs to start a server of its own on the loopback address.
namespace kavrel {

/// A port of the loopback address that nothing listens on now.
int freeLoopbackPort();
/// Whether something accepts connections on that port of the loopback address.
bool acceptsOnLoopback(int port);

} // namespace kavrel
