#pragma once

#include <QByteArray>
#include <QString>

namespace kavrel {

/// The single-byte encodings that devices, banks and older files speak.
enum class CodePage {
    Ansi = 1254, ///< Turkish Windows
    Dos = 857,   ///< Turkish DOS: cash registers, scales, slip printers
};

/// One byte a character, so fixed-width records keep their width; what the code page lacks becomes "?".
QByteArray toCodePage(QStringView text, CodePage page = CodePage::Ansi);
/// Every byte has a character, so `toCodePage` gives back any bytes unchanged.
QString fromCodePage(QByteArrayView bytes, CodePage page = CodePage::Ansi);

/// Text of unknown origin: a byte-order mark decides; without one it is UTF-8 when it is valid as such, else ANSI.
QString decodeText(QByteArrayView bytes);

} // namespace kavrel
