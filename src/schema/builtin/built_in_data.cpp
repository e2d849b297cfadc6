#include "schema/builtin/built_in_data.h"

#include "platform/os/files.h"
#include "schema/builtin/loader.h"
#include "schema/system_data/rowset_file.h"
#include "schema/upgrade/upgrade.h"

#include <QDir>

namespace kavrel::schema {
namespace {

/// Creates a folder of this load's own under `root`, named by the minute. Empty when that fails.
QString newBackupFolder(const QString& root, UpgradeProgress& progress) {
    QString folder = QDir(root).filePath(QDateTime::currentDateTime().toString("yyyyMMdd_HHmm"));
    for (int counter = 1; QFileInfo::exists(folder); ++counter)
        folder += u'_' + QString::number(counter);
    if (QDir().mkpath(folder))
        return folder;
    progress.failed("ExFD0003 : Yedek klasörü oluşturulamadı: " + folder);
    return {};
}

} // namespace

void loadBuiltInData(sql::Connection& db, UpgradeProgress& progress, const QString& backupFolder) {
    const QString folder = backupFolder.isEmpty() ? QString() : newBackupFolder(backupFolder, progress);
    try {
        zuqParamYukle(db, [&](const QString& table) {
            progress.beginStep("Dosya Adı : " + table);
            if (!folder.isEmpty())
                writePrivateFile(folder + u'/' + table + ".xml", writeRowset(db.select("SELECT * FROM " + table)));
        });
    } catch (const Error& error) {
        throw Error(("ExjexParYuk0001 : " + error.message() + u'\n' + folder).trimmed());
    }
}

} // namespace kavrel::schema
