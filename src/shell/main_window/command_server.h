#pragma once

#include <QString>

#include <memory>

class QLocalServer;

/// Lets other programs of the same user open a screen: `/Module:101 /RefID:42`.
///
/// They connect to the socket and send a data code, the size of a block, and the block; the answer is 0 when it named
/// a module, else -1. The three numbers have 32 bits, the lowest byte first. The code must be 32494, and from byte 4
/// of the block stands UTF-16 text, up to a zero character or byte 1024.
namespace kavrel {

/// In the data folder, which only its owner can enter.
QString commandSocketPath();

class CommandServer {
public:
    /// Listens, unless an earlier instance of the program does.
    CommandServer();
    ~CommandServer();

private:
    std::unique_ptr<QLocalServer> server;
};

} // namespace kavrel
