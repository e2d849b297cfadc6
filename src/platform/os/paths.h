#pragma once

#include <QString>

namespace kavrel {

/// The folder of the settings file, logs, backups and templates, ending in "/": `KAVREL_HOME`, else `kavrel` in the
/// user's XDG data folder. It is created, for its owner only, when it is missing.
QString dataFolder();

/// Where a path that may be written in the Windows manner lies on this system. Settings and stored rows hold such
/// paths, so every path goes through here before it reaches the file system.
///
/// | written              | lies at                               |
/// |----------------------|---------------------------------------|
/// | `/srv/erp\Yedek\`    | `/srv/erp/Yedek/`                     |
/// | `Rapor\a.fr3`        | `<data folder>/Rapor/a.fr3`           |
/// | `C:\Veri.txt`        | `<data folder>/Drives/C/Veri.txt`     |
/// | `\\depo\ortak\a.txt` | `<data folder>/Network/depo/ortak/a.txt` |
///
/// As on Windows, ".." climbs no higher than a path's drive or the network. A name that exists only in other letter
/// case takes that spelling. A closing separator is kept; empty stays empty.
QString nativePath(const QString& path);

/// The folder part with its closing separator, of either kind; empty for a bare name.
QString folderOf(const QString& path);
/// What follows the last separator, of either kind.
QString fileNameOf(const QString& path);
/// The folder with exactly one closing "/" in place of any it had; empty stays empty.
QString withTrailingSlash(const QString& folder);
/// A text from outside as one file name: without separators, reserved or control characters, and never "." or "..".
QString safeFileName(const QString& text);

/// The user's desktop, else the home folder, ending in "/".
QString desktopFolder();
/// The user's documents folder, else the home folder, ending in "/"; never the folder that the program started in.
QString documentsFolder();
/// A folder for scratch files that only this user can read, ending in "/".
QString scratchFolder();

} // namespace kavrel
