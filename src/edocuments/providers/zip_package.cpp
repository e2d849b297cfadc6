#include "edocuments/providers/zip_package.h"

#include "platform/os/error.h"

#include <memory>
#include <zip.h>

namespace kavrel {

QByteArray zipOf(const QString& fileName, const QByteArray& content) {
    const auto require = [&](bool done) {
        if (!done)
            throw Error(fileName + " sıkıştırılamadı.");
    };
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> memory(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), &zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(memory.get(), ZIP_TRUNCATE, nullptr),
                                                           &zip_discard);
    require(archive != nullptr);
    zip_source_keep(memory.get()); // closing the archive would free it

    zip_source_t* entry = zip_source_buffer(archive.get(), content.constData(), content.size(), 0);
    require(zip_file_add(archive.get(), fileName.toUtf8(), entry, ZIP_FL_ENC_UTF_8) == 0);
    require(zip_set_file_compression(archive.get(), 0, ZIP_CM_DEFLATE, 0) == 0 && zip_close(archive.get()) == 0);
    std::ignore = archive.release();

    zip_stat_t facts;
    require(zip_source_stat(memory.get(), &facts) == 0 && zip_source_open(memory.get()) == 0);
    QByteArray bytes(static_cast<qsizetype>(facts.size), '\0');
    require(zip_source_read(memory.get(), bytes.data(), facts.size) == bytes.size());
    return bytes;
}

} // namespace kavrel
