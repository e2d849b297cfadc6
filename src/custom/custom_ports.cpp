// Connects what the lower modules ask of the user-defined fields, forms and formulas.
#include "custom/fields/card_fields.h"
#include "custom/fields/field_definitions.h"

namespace kavrel {
namespace {

class Customiser final : public CardCustomiser {
    std::unique_ptr<UserFields> attach(TfrmUpKartForm& form) override { return attachCardFields(form); }
    void defineFields(TfrmUpKartForm& form) override { defineCardFields(form); }
    void defineTables(TfrmUpKartForm& form) override { defineCardTables(form); }
    void defineLineFields(TfrmUpKartForm& form, const QString& lineNumberField) override {
        defineLineFieldsOf(form, lineNumberField);
    }
    std::vector<std::pair<QString, QString>> definedFields(const QString& definedTable) override {
        std::vector<std::pair<QString, QString>> fields;
        for (const userfields::FieldDefinition& field : userfields::readDefinitions(definedTable))
            fields.emplace_back(field.name, field.caption.isEmpty() ? field.name : field.caption);
        return fields;
    }
};

[[maybe_unused]] const auto& customiser = cardCustomiser.connect<Customiser>();

} // namespace
} // namespace kavrel
