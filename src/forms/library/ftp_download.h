#pragma once

#include <QString>

#include <functional>

namespace kavrel {

struct FtpFile {
    QString host;
    QString user;
    QString password;
    int port = 21;
    QString folder;
    QString name;
};

/// Takes the percentage, and a text such as "fiyat.txt [1,20 Kb of 2,50 Kb]".
using DownloadProgress = std::function<void(int percent, const QString& text)>;

/// Downloads a file while the windows keep painting. The target is replaced only by the whole file.
/// A missing folder or file gives a warning; other failures are only logged.
bool FtpDownloadFile(const FtpFile& file, const QString& TargetFile, const DownloadProgress& progress = {});

} // namespace kavrel
