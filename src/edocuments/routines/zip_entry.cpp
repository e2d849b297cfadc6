#include "edocuments/routines/zip_entry.h"

#include "platform/sql/error.h"

#include <memory>
#include <zip.h>

namespace kavrel {

QByteArray readZipEntry(const QByteArray& archive, const QString& name, qsizetype mostBytes) {
    zip_source_t* source = zip_source_buffer_create(archive.constData(), archive.size(), 0, nullptr);
    const std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open_from_source(source, ZIP_RDONLY, nullptr),
                                                             &zip_discard);
    if (!zip) {
        zip_source_free(source);
        throw Error("Zip dosyası açılamadı.");
    }
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        name.isEmpty() ? zip_fopen_index(zip.get(), 0, 0) : zip_fopen(zip.get(), name.toUtf8(), 0), &zip_fclose);
    if (!entry)
        throw Error(name.isEmpty() ? QString("Zip dosyası boş.") : "Zip dosyasında " + name + " yok.");

    // The size that the archive states is not believed.
    QByteArray content;
    char block[64 * 1024];
    while (const zip_int64_t count = zip_fread(entry.get(), block, sizeof block)) {
        if (count < 0 || content.size() + count > mostBytes)
            throw Error("Zip dosyasındaki " + name + " bozuk veya çok büyük.");
        content.append(block, count);
    }
    return content;
}

} // namespace kavrel
