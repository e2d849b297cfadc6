#pragma once

#include <QString>

#include <optional>

namespace kavrel::sql {

/// The T-SQL types, in rising order of precedence: where two meet, the lower is converted to the higher.
enum class TypeKind {
    Null, ///< a bare NULL, which takes the type of what it meets
    Binary,
    VarBinary,
    Char,
    VarChar,
    NChar,
    NVarChar,
    UniqueIdentifier,
    Image,
    Text,
    NText,
    Xml, ///< held as an NTEXT
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    SmallMoney,
    Money,
    Decimal,
    Real,
    Float,
    Time,
    Date,
    SmallDateTime,
    DateTime,
    DateTime2,
};

/// A type as T-SQL declares it.
struct Type {
    /// The size of VARCHAR(MAX), TEXT and IMAGE.
    static constexpr int unlimited = -1;

    TypeKind kind = TypeKind::Null;
    int size = 0;  ///< characters of a text, bytes of a binary, digits of a DECIMAL; otherwise 0
    int scale = 0; ///< decimals of a DECIMAL or MONEY; digits of a second's fraction of a TIME or DATETIME2

    /// Of a TIME or DATETIME2 by default. PostgreSQL keeps six of them; a seventh is always 0.
    static constexpr int mostFractionDigits = 7;

    static Type varChar(int size = unlimited) { return {TypeKind::VarChar, size}; }
    static Type decimal(int precision, int scale) { return {TypeKind::Decimal, precision, scale}; }
    static constexpr Type fractional(TypeKind kind, int digits = mostFractionDigits) { return {kind, 0, digits}; }

    bool isNull() const { return kind == TypeKind::Null; }
    bool isText() const;
    bool isBinary() const;
    bool isInteger() const { return kind >= TypeKind::Bit && kind <= TypeKind::BigInt; }
    bool isDecimal() const { return kind >= TypeKind::SmallMoney && kind <= TypeKind::Decimal; }
    bool isFloat() const { return kind == TypeKind::Real || kind == TypeKind::Float; }
    bool isNumber() const { return kind >= TypeKind::Bit && kind <= TypeKind::Float; }
    bool isTemporal() const { return kind >= TypeKind::Time; }
    bool hasFraction() const { return kind == TypeKind::Time || kind == TypeKind::DateTime2; }

    bool operator==(const Type&) const = default;
};

/// The type of that name ("varchar", "INTEGER", "sysname"), or nothing. A text or binary without a size gets
/// `defaultSize`: 1 in a declaration, 30 in a CAST.
std::optional<Type> typeNamed(const QString& name, std::optional<int> size = {}, std::optional<int> scale = {},
                              int defaultSize = 1);

/// "varchar", as the system views name it.
QString typeName(TypeKind kind);

/// "varchar(20)"; `parseType` reads it back.
QString declaration(const Type& type);

/// The PostgreSQL type that holds it, without collation: for casts, arguments and results.
///
/// Every text is an unbounded `bpchar`, which keeps trailing blanks but ignores them when comparing; the compiler
/// checks lengths where a value is stored. BIT and TINYINT are `int2`, MONEY is `numeric(19,4)`, the date-times
/// are `timestamp`, the binaries `bytea`, UNIQUEIDENTIFIER `uuid`.
QString postgresType(const Type& type);

/// The same with the Turkish collation on a text: for columns and PL/pgSQL variables.
QString postgresColumnType(const Type& type);

/// The form in which names are compared: ASCII letters in capitals, all else as it is.
QString foldName(const QString& name);

/// The name in PostgreSQL, unquoted: folded, and beyond 63 bytes shortened with a hash of the whole.
QString postgresName(const QString& name);

/// `postgresName` in double quotes.
QString quotedName(const QString& name);

/// A PostgreSQL string literal.
QString quotedText(const QString& text);

} // namespace kavrel::sql
