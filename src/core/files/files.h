#pragma once

#include "platform/os/files.h"

#include <QDateTime>
#include <QStringList>

/// File routines beyond the whole-file reading and writing of platform/os. Paths may be written in the Windows manner.
namespace kavrel {

/// Creates the folder with all its parents.
void ForceDirectoriesOrRaise(const QString& folder);
/// The full paths of the files that match the mask in any letter case; a folder's own come before its sub-folders'.
QStringList FindFilesRecursive(const QString& folder, const QString& mask);
/// -1 when there is no such file.
qint64 FileSizeByName(const QString& fileName);
/// Invalid when there is no such file.
QDateTime File_GetLastModifiedDate(const QString& fileName);
/// The same as "31.12.2026 23:59"; "30.12.1899 00:00", the day that counts as zero, when there is no such file.
QString DosyaTarihi(const QString& fileName);
QString RemoveInvalidFileNameChars(QString text);

/// Base64 in lines of 76 characters.
QString FileToBase64(const QString& fileName);

enum class TextEncoding {
    Ansi,
    Utf8,   ///< with a byte-order mark
    Base64, ///< the text is Base64, and the file gets its bytes
};
void SaveTextToFile(const QString& text, const QString& fileName, TextEncoding encoding = TextEncoding::Ansi);

/// The file exists, but cannot be had for writing alone.
bool IsFileLocked(const QString& fileName);
bool IsFileInUse(const QString& fileName);
/// Waits up to five seconds, while the windows keep painting; false when the file is still locked.
bool WaitForUnlockedFile(const QString& fileName);
/// Raises when the file stays locked.
void WriteBytesWhenUnlocked(const QByteArray& bytes, const QString& fileName);

/// Both replace the target, and leave it alone when they answer false.
bool CopyFileIfExists(const QString& source, const QString& target);
bool MoveFileReplace(const QString& source, const QString& target);

/// The folder for scratch files, ending in "/".
QString GetWinTempDir();

/// Starts a program, without a shell. Its exit code when waited for, else 0; -1 when it cannot be started.
int RunCommandLine(const QString& commandLine, bool wait);

} // namespace kavrel
