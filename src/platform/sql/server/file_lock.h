#pragma once

#include <QString>

namespace kavrel::sql {

/// Holds an exclusive lock on a file, which it creates. It waits for other holders, and dies with its process.
class FileLock {
public:
    explicit FileLock(const QString& path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    int descriptor;
};

} // namespace kavrel::sql
