#pragma once

#include <QString>

namespace kavrel {

class TfrmUpKartForm;

/// The field that holds the number of a form's record; it may not exist.
QString numberFieldOf(const TfrmUpKartForm& form);

/// Whether another record has the number of the one being edited, within what the screen counts as one series.
bool isNumberTaken(TfrmUpKartForm& form);

/// Asks whether a taken number may stay, or replaces it, as the screen's rule is. Aborts when the user says no.
void settleTakenNumber(TfrmUpKartForm& form);

/// The installation's setting that lets taken numbers pass without a word.
bool AllowDuplicateNumbers();

} // namespace kavrel
