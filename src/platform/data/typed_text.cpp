#include "platform/data/typed_text.h"

namespace kavrel {

qsizetype characterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at, ++count) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
    }
    return count;
}

QString firstCharacters(const QString& text, qsizetype count) {
    qsizetype at = 0;
    for (qsizetype taken = 0; at < text.size() && taken < count; ++at, ++taken) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
    }
    return text.left(at);
}

bool hasLoneSurrogate(QStringView text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return true;
    }
    return false;
}

bool hasControlCharacter(QStringView text) {
    return std::ranges::any_of(text, [](QChar character) {
        return character.category() == QChar::Other_Control || character == QChar::LineSeparator ||
               character == QChar::ParagraphSeparator;
    });
}

QString quotedInMessage(const QString& typed) {
    constexpr int shown = 40;
    return characterCount(typed) > shown ? firstCharacters(typed, shown) + "…" : typed;
}

bool hasCodeRefusedCharacter(QStringView text) {
    return hasControlCharacter(text) ||
           std::ranges::any_of(text, [](QChar character) { return QStringView(u"'\"%_[]").contains(character); });
}

} // namespace kavrel
