#pragma once

#include <QString>
#include <vector>

namespace kavrel {

class Form;

inline constexpr auto TechnicalParametersTable = "STOCKTECPARAM";

/// A column that the company gave its stock cards, as KULLANICIALANLAR defines it.
struct TechnicalField {
    QString name, type;
    int length = 0;
    QString caption;
};
std::vector<TechnicalField> technicalFields();

/// The window of the definitions, which makes the table again when it saves.
void editTechnicalFields(Form& card);

} // namespace kavrel
