#pragma once

#include <QByteArray>
#include <QString>

namespace kavrel {

/// One file of a zip archive from outside. It is unpacked in memory, so no name in the archive reaches the disk.
/// Raises when the archive is damaged, lacks the file, or the file is larger than `mostBytes`. Without a name, the
/// first file, whatever the archive calls it.
QByteArray readZipEntry(const QByteArray& archive, const QString& name, qsizetype mostBytes = 512 * 1024 * 1024);

} // namespace kavrel
