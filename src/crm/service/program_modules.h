#pragma once

#include <QString>

#include <functional>

namespace kavrel {

/// Walks the program functions of the menus that service work is recorded against, each menu depth first with an
/// entry's sub-entries before the entry: those with a caption and a form code from 1 to 10000.
void forEachProgramFunction(const std::function<void(const QString& menu, const QString& caption, int code)>& visit);

} // namespace kavrel
