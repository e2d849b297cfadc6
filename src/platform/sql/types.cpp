#include "platform/sql/types.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kavrel::sql {
namespace {

struct NamedKind {
    const char* name;
    TypeKind kind;
};

// The first name of a kind is the one that it is reported by.
constexpr NamedKind namedKinds[] = {
    {"binary", TypeKind::Binary},
    {"varbinary", TypeKind::VarBinary},
    {"char", TypeKind::Char},
    {"character", TypeKind::Char},
    {"varchar", TypeKind::VarChar},
    {"nchar", TypeKind::NChar},
    {"nvarchar", TypeKind::NVarChar},
    {"uniqueidentifier", TypeKind::UniqueIdentifier},
    {"image", TypeKind::Image},
    {"text", TypeKind::Text},
    {"ntext", TypeKind::NText},
    {"xml", TypeKind::Xml},
    {"bit", TypeKind::Bit},
    {"tinyint", TypeKind::TinyInt},
    {"smallint", TypeKind::SmallInt},
    {"int", TypeKind::Int},
    {"integer", TypeKind::Int},
    {"bigint", TypeKind::BigInt},
    {"smallmoney", TypeKind::SmallMoney},
    {"money", TypeKind::Money},
    {"decimal", TypeKind::Decimal},
    {"dec", TypeKind::Decimal},
    {"numeric", TypeKind::Decimal},
    {"real", TypeKind::Real},
    {"float", TypeKind::Float},
    {"time", TypeKind::Time},
    {"date", TypeKind::Date},
    {"smalldatetime", TypeKind::SmallDateTime},
    {"datetime", TypeKind::DateTime},
    {"datetime2", TypeKind::DateTime2},
};

constexpr int defaultPrecision = 18;
constexpr int moneyScale = 4;
constexpr int realMantissaBits = 24;
constexpr int sysnameSize = 128;
constexpr qsizetype longestPostgresName = 63;

bool hasSize(TypeKind kind) { return kind >= TypeKind::Binary && kind <= TypeKind::NVarChar; }

} // namespace

bool Type::isText() const {
    return (kind >= TypeKind::Char && kind <= TypeKind::NVarChar) || kind == TypeKind::Text ||
           kind == TypeKind::NText || kind == TypeKind::Xml;
}

bool Type::isBinary() const {
    return kind == TypeKind::Binary || kind == TypeKind::VarBinary || kind == TypeKind::Image;
}

std::optional<Type> typeNamed(const QString& name, std::optional<int> size, std::optional<int> scale, int defaultSize) {
    const auto isNamed = [&](const char* other) {
        return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
    };
    if (isNamed("sysname"))
        return Type{TypeKind::NVarChar, sysnameSize};
    const auto found = std::find_if(std::begin(namedKinds), std::end(namedKinds),
                                    [&](const NamedKind& entry) { return isNamed(entry.name); });
    if (found == std::end(namedKinds))
        return {};

    const TypeKind kind = found->kind;
    if (hasSize(kind))
        return Type{kind, size.value_or(defaultSize)};
    switch (kind) {
    case TypeKind::Image:
    case TypeKind::Text:
    case TypeKind::NText:
    case TypeKind::Xml:
        return Type{kind, Type::unlimited};
    case TypeKind::Decimal:
        return Type::decimal(size.value_or(defaultPrecision), scale.value_or(0));
    case TypeKind::Money:
    case TypeKind::SmallMoney:
        return Type{kind, 0, moneyScale};
    case TypeKind::Float:
        return Type{size && *size <= realMantissaBits ? TypeKind::Real : kind};
    case TypeKind::Time:
    case TypeKind::DateTime2:
        return Type::fractional(kind, size.value_or(Type::mostFractionDigits));
    default:
        return Type{kind};
    }
}

QString typeName(TypeKind kind) {
    for (const NamedKind& entry : namedKinds)
        if (entry.kind == kind)
            return entry.name;
    return "int";
}

QString declaration(const Type& type) {
    const QString name = typeName(type.kind);
    if (type.kind == TypeKind::Decimal)
        return name + QString("(%1,%2)").arg(type.size).arg(type.scale);
    if (hasSize(type.kind))
        return name + '(' + (type.size == Type::unlimited ? QString("max") : QString::number(type.size)) + ')';
    if (type.hasFraction() && type.scale != Type::mostFractionDigits)
        return name + QString("(%1)").arg(type.scale);
    return name;
}

QString postgresType(const Type& type) {
    if (type.isText())
        return QStringLiteral("bpchar");
    if (type.isBinary())
        return QStringLiteral("bytea");
    switch (type.kind) {
    case TypeKind::UniqueIdentifier:
        return QStringLiteral("uuid");
    case TypeKind::Bit:
    case TypeKind::TinyInt:
    case TypeKind::SmallInt:
        return QStringLiteral("int2");
    case TypeKind::BigInt:
        return QStringLiteral("int8");
    case TypeKind::SmallMoney:
        return QStringLiteral("numeric(10,4)");
    case TypeKind::Money:
        return QStringLiteral("numeric(19,4)");
    case TypeKind::Decimal:
        return type.size > 0 ? QString("numeric(%1,%2)").arg(type.size).arg(type.scale) : QString("numeric");
    case TypeKind::Real:
        return QStringLiteral("float4");
    case TypeKind::Float:
        return QStringLiteral("float8");
    case TypeKind::Time:
        return QStringLiteral("time");
    case TypeKind::Date:
        return QStringLiteral("date");
    case TypeKind::SmallDateTime:
    case TypeKind::DateTime:
    case TypeKind::DateTime2:
        return QStringLiteral("timestamp");
    default:
        return QStringLiteral("int4");
    }
}

QString postgresColumnType(const Type& type) {
    return type.isText() ? QStringLiteral("bpchar COLLATE tsql.turkish") : postgresType(type);
}

QString foldName(const QString& name) {
    const auto isSmall = [](QChar c) { return c >= u'a' && c <= u'z'; };
    if (std::none_of(name.begin(), name.end(), isSmall))
        return name;
    QString folded = name;
    for (QChar& c : folded)
        if (isSmall(c))
            c = QChar(c.unicode() - (u'a' - u'A'));
    return folded;
}

QString postgresName(const QString& name) {
    QString folded = foldName(name);
    if (folded.size() <= longestPostgresName / 3)
        return folded;
    const QByteArray bytes = folded.toUtf8();
    if (bytes.size() <= longestPostgresName)
        return folded;
    const QString suffix =
        '~' + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(10));
    folded.truncate(longestPostgresName);
    while (folded.toUtf8().size() + suffix.size() > longestPostgresName)
        folded.chop(1);
    return folded + suffix;
}

QString quotedName(const QString& name) { return '"' + postgresName(name).replace('"', QLatin1String("\"\"")) + '"'; }

QString quotedText(const QString& text) {
    QString escaped = text;
    escaped.remove(QChar(0)); // PostgreSQL cannot hold it, and it would end the statement's text
    escaped.replace('\'', QLatin1String("''"));
    // The E form means the same whatever standard_conforming_strings is set to.
    if (escaped.contains('\\'))
        return "E'" + escaped.replace('\\', QLatin1String("\\\\")) + '\'';
    return '\'' + escaped + '\'';
}

} // namespace kavrel::sql
