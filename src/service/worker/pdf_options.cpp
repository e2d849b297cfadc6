#include "service/worker/pdf_options.h"

#include "platform/os/files.h"

#include <QFile>

#include <memory>

#include <qpdf/qpdf-c.h> // its C++ headers do not compile as C++20 with clang

namespace kavrel::service {

void applyPdfOptions(const QString& path, bool compressed, bool optimized) {
    const std::shared_ptr<_qpdf_data> handle{qpdf_init(), [](qpdf_data data) { qpdf_cleanup(&data); }};
    qpdf_data pdf = handle.get();
    const auto check = [&] {
        if (qpdf_has_error(pdf))
            throw Error("PDF dosyası yeniden yazılamadı: " +
                        QString::fromUtf8(qpdf_get_error_full_text(pdf, qpdf_get_error(pdf))));
    };
    qpdf_set_suppress_warnings(pdf, QPDF_TRUE);
    qpdf_silence_errors(pdf);
    // Read from memory, so that the file can be replaced by the same name.
    const QByteArray content = readFile(path);
    qpdf_read_memory(pdf, "PDF", content.constData(), static_cast<size_t>(content.size()), "");
    check();
    qpdf_init_write_memory(pdf);
    qpdf_set_stream_data_mode(pdf, compressed ? qpdf_s_compress : qpdf_s_uncompress);
    qpdf_set_object_stream_mode(pdf, compressed ? qpdf_o_generate : qpdf_o_disable);
    qpdf_set_linearization(pdf, optimized ? QPDF_TRUE : QPDF_FALSE);
    qpdf_write(pdf);
    check();
    writeFile(path, QByteArray(reinterpret_cast<const char*>(qpdf_get_buffer(pdf)),
                               static_cast<qsizetype>(qpdf_get_buffer_length(pdf))));
}

} // namespace kavrel::service
