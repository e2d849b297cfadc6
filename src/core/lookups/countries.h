#pragma once

#include <QString>
#include <vector>

namespace kavrel {

/// A country as cards name it, with its codes: ISO 3166-1 alpha-2, which e-documents carry, and the three digits of
/// the revenue administration's list for Form Ba/Bs. Either code may be missing where one list has no such country.
struct Country {
    QString iso;
    QString name;
    QString babsCode;
};

/// One list for both uses, so that a country chosen for one has the code of the other too.
const std::vector<Country>& countryList();

} // namespace kavrel
