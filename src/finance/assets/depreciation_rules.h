#pragma once

#include <QString>

/// A quarter's depreciation is one document of the company, whoever saves it.
namespace kavrel {

inline const QString QuarterDepreciated = "Bu dönem ve yıl için Dönemsel Amortisman oluşturulmuş!";

} // namespace kavrel
