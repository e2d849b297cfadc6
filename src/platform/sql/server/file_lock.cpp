#include "platform/sql/server/file_lock.h"

#include "platform/sql/error.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kavrel::sql {

FileLock::FileLock(const QString& path)
    : descriptor(::open(QFile::encodeName(path), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (descriptor < 0)
        throw Error("Kilit dosyası açılamadı: " + path + " (" + qt_error_string(errno) + ")");
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FileLock::~FileLock() { ::close(descriptor); }

} // namespace kavrel::sql
