// Connects what the lower modules ask of the user-defined fields, forms and formulas.
#include "custom/fields/card_fields.h"

namespace kavrel {
namespace {

class Customiser final : public CardCustomiser {
    std::unique_ptr<UserFields> attach(TfrmUpKartForm& form) override { return attachCardFields(form); }
    void defineFields(TfrmUpKartForm& form) override { defineCardFields(form); }
    void defineTables(TfrmUpKartForm& form) override { defineCardTables(form); }
    void defineLineFields(TfrmUpKartForm& form, const QString& lineNumberField) override {
        defineLineFieldsOf(form, lineNumberField);
    }
};

[[maybe_unused]] const auto& customiser = cardCustomiser.connect<Customiser>();

} // namespace
} // namespace kavrel
