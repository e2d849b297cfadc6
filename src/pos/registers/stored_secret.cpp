#include "pos/registers/stored_secret.h"

#include "core/settings/cipher.h"
#include "platform/data/field.h"

namespace kavrel::pos {
namespace {

bool isEnciphered(const QString& text) {
    try {
        LibDecryptString(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void encipherField(Field& field) {
    const QString text = field.AsString();
    if (!text.isEmpty() && !isEnciphered(text))
        field = LibEncryptString(text);
}

QString decipheredSecret(const QString& stored) {
    if (stored.isEmpty() || !isEnciphered(stored))
        return stored;
    return LibDecryptString(stored);
}

} // namespace kavrel::pos
