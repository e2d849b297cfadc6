#pragma once

#include "platform/sql/compiler/code.h"

namespace kavrel::sql {

struct Conversion {
    enum class Mode {
        Assign, ///< implicit; a text that is too long is cut
        Store,  ///< implicit; a text that is too long is an error
        Cast,
        TryCast,
    };
    Mode mode = Mode::Assign;
    QString style; ///< CONVERT's third argument, compiled; or empty
};

/// A value in another type, by T-SQL's rules.
Code convert(const Code& value, const Type& type, const Conversion& conversion = {});

/// A value where a date-time is wanted, as a DATETIME2. A number counts days, as it does for a DATETIME.
Code asMoment(const Code& value);

/// What `convert` makes, as an assignment, of a text or a whole number given in PostgreSQL's text form, when that
/// needs no server: the text cut to the length of `to` and a CHAR padded to it. Nothing where the server decides,
/// as for a number too long for its text.
std::optional<QByteArray> convertedText(const QByteArray& value, const Type& from, const Type& to);

/// A value as a text of whatever length it needs.
Code asText(const Code& value);

/// The type that holds the values of both, as for CASE and UNION.
Type commonType(const Type& left, const Type& right);

/// The DECIMAL that holds an exact number. Its size is 0 when the number's digits are not declared.
Type asDecimal(const Type& type);

/// The type of a whole-number literal beside a DECIMAL: it has only the digits that are written.
Type exactType(const Code& value);

/// A text type of that size, as Unicode as `model`, and limited unless `model` is not.
Type textLike(const Type& model, qint64 size);

bool isUnicode(const Type& type);

constexpr int maxPrecision = 38;
constexpr QStringView dayZero = u"TIMESTAMP '1900-01-01'";

} // namespace kavrel::sql
