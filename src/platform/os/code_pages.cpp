#include "platform/os/code_pages.h"

#include "platform/os/error.h"

#include <QHash>
#include <QStringDecoder>

#include <array>
#include <iconv.h>

namespace kavrel {
namespace {

/// Both directions of one code page, read once from the C library.
struct CharacterTable {
    std::array<char16_t, 256> characters{};
    QHash<char32_t, char> bytes;

    explicit CharacterTable(const char* name) {
        iconv_t converter = iconv_open("WCHAR_T", name);
        if (reinterpret_cast<std::intptr_t>(converter) == -1)
            throw Error(QString("%1 kod sayfası bu sistemde kurulu değil.").arg(name));
        for (int code = 0; code < 256; ++code) {
            characters[code] = characterOf(converter, code);
            bytes.insert(characters[code], static_cast<char>(code));
        }
        iconv_close(converter);
    }

    /// An unassigned byte stands for itself among the control codes, as on Windows, or else in the private-use area.
    static char16_t characterOf(iconv_t converter, int code) {
        char byte = static_cast<char>(code);
        wchar_t character = 0;
        char* in = &byte;
        char* out = reinterpret_cast<char*>(&character);
        size_t inLeft = 1;
        size_t outLeft = sizeof character;
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            return static_cast<char16_t>(character);
        return static_cast<char16_t>(code < 0xA0 ? code : 0xF800 + code);
    }
};

const CharacterTable& tableOf(CodePage page) {
    if (page == CodePage::Dos) {
        static const CharacterTable dos("CP857");
        return dos;
    }
    static const CharacterTable ansi("CP1254");
    return ansi;
}

} // namespace

QByteArray toCodePage(QStringView text, CodePage page) {
    const CharacterTable& table = tableOf(page);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t character : text.toUcs4())
        bytes += table.bytes.value(character, '?');
    return bytes;
}

QString fromCodePage(QByteArrayView bytes, CodePage page) {
    const CharacterTable& table = tableOf(page);
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += QChar(table.characters[static_cast<unsigned char>(byte)]);
    return text;
}

QString decodeText(QByteArrayView bytes) {
    const auto marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    return marked || !decoder.hasError() ? text : fromCodePage(bytes);
}

} // namespace kavrel
