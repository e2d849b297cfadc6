#pragma once

#include <QString>

namespace kavrel {
class Field;
}

namespace kavrel::pos {

// Passwords of registers, cashiers and scales go to the devices as they are, so they are kept enciphered, not
// hashed. A value stored before that, in the clear, is still read.

/// Enciphers the field's text unless it already is.
void encipherField(Field& field);
QString decipheredSecret(const QString& stored);

} // namespace kavrel::pos
