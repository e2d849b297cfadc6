#pragma once

#include "platform/ui/layout.h"

namespace kavrel {

/// An edit for a header field that holds one of the revenue administration's codes, such as an exemption reason.
EditItem invoiceCodeChoice(const QString& fieldName, const QString& caption);

} // namespace kavrel
