#pragma once

#include "platform/ui/layout.h"

namespace kavrel {

inline const QString AmountFormat = "#,##0.00";

/// A column of money, wide enough for the totals of a book.
inline Column amountColumn(const QString& field, const QString& caption = {}, Footer footer = Footer::None) {
    return Column{field, caption, footer}.format(AmountFormat).width(14);
}

} // namespace kavrel
