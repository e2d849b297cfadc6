#pragma once

#include "forms/cards/user_fields.h"

namespace kavrel {

class TfrmUpKartForm;

/// The company's additions to one card form: its fields on the page "Firma Tanımlı İşlemler", its detail tables,
/// its conditional messages and its entry wizard.
std::unique_ptr<UserFields> attachCardFields(TfrmUpKartForm& form);

/// Opens the definitions of the card's own fields, of its detail tables or of a slip's lines; after a change the card
/// closes, to be opened again with them.
void defineCardFields(TfrmUpKartForm& form);
void defineCardTables(TfrmUpKartForm& form);
void defineLineFieldsOf(TfrmUpKartForm& form, const QString& lineNumberField);

} // namespace kavrel
