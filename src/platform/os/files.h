#pragma once

#include "platform/os/error.h"

#include <QByteArray>
#include <QString>

/// Whole-file operations. Every path goes through `nativePath`; failures raise `Error`.
namespace kavrel {

bool fileExists(const QString& path);
bool folderExists(const QString& path);
/// Creates the folder with all its missing parents, and returns its native path ending in "/".
QString ensureFolder(const QString& path);

QByteArray readFile(const QString& path);
/// Reads a file as `decodeText` reads bytes.
QString readTextFile(const QString& path);

/// Replaces the file in one step: a reader, or a crash, sees the old content or the new, never a part.
/// Missing folders are created.
void writeFile(const QString& path, const QByteArray& content);
/// As `writeFile`, for secrets: at no moment can anyone but the owner read the content.
void writePrivateFile(const QString& path, const QByteArray& content);
void appendToFile(const QString& path, const QByteArray& content);

} // namespace kavrel
