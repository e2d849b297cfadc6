#include "forms/library/pictures.h"

#include "platform/data/field.h"

#include <QBuffer>
#include <QImage>

#include <span>

namespace kavrel {

void ConvertMonochorome(Field& jpgBlob) {
    constexpr int BrightestBlack = 3 * 127;
    QImage picture = QImage::fromData(jpgBlob.AsBytes()).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    for (int y = 0; y < picture.height(); ++y) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width())) {
            const bool white = qAlpha(pixel) < 128 || qRed(pixel) + qGreen(pixel) + qBlue(pixel) > BrightestBlack;
            pixel = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    QBuffer encoded;
    if (!picture.save(&encoded, "JPEG", 100))
        throw Error("Resim kaydedilemedi.");
    jpgBlob = encoded.data();
}

} // namespace kavrel
