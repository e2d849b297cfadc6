#pragma once

// How forms keep allForms() and activeForm() true.

namespace kavrel {

class Form;

void enlistForm(Form& form);
void delistForm(Form& form);
/// Returns whether another form was the active one.
bool markActive(Form& form);
void markHidden(Form& form);

} // namespace kavrel
