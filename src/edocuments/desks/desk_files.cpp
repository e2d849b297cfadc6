#include "edocuments/desks/desk_files.h"

#include "core/messages/dialogs.h"
#include "platform/os/error.h"

#include <QCryptographicHash>
#include <QFile>

namespace kavrel {

QByteArray FileTextHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool fetchPdf(const std::function<int()>& download, const QString& pdf) {
    if (QFile::exists(pdf))
        return true;
    try {
        return download() == 0 && QFile::exists(pdf);
    } catch (const Error& error) {
        MsgUyar("Hata : " + error.message(), mtError);
        return false;
    }
}

} // namespace kavrel
