#include "platform/data/column_types.h"

namespace kavrel {

FieldType fieldTypeOf(const sql::Column& column) {
    using Type = sql::DataType;
    switch (column.type) {
    case Type::Bit:
        return ftBoolean;
    case Type::TinyInt:
        return ftWord;
    case Type::SmallInt:
        return ftSmallint;
    case Type::Int:
        return ftInteger;
    case Type::BigInt:
        return ftLargeint;
    case Type::Decimal:
        return ftBCD;
    case Type::Money:
        return ftCurrency;
    case Type::Real:
    case Type::Float:
        return ftFloat;
    case Type::Char:
        return ftFixedChar;
    case Type::VarChar:
        return column.size > 0 ? ftString : ftMemo;
    case Type::NChar:
    case Type::NVarChar:
        return column.size > 0 ? ftWideString : ftMemo;
    case Type::UniqueIdentifier:
        return ftString;
    case Type::Text:
    case Type::NText:
        return ftMemo;
    case Type::Date:
        return ftDate;
    case Type::Time:
        return ftTime;
    case Type::SmallDateTime:
    case Type::DateTime:
        return ftDateTime;
    default:
        return ftBlob;
    }
}

} // namespace kavrel
