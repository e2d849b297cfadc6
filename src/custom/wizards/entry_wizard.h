#pragma once

#include <QString>

namespace kavrel {

class DataSet;
class Form;
class TupDataSource;

/// Whether the user has arranged the fields of this grid into wizard pages; a failure answers false.
bool HasUserWizardForm(int formCode, const QString& gridName);

/// Shows the wizard over the caller's record: 1 when accepted, 2 when cancelled, -1 when no page is defined. A field
/// that the caller's user-field row (`userFields`) holds is entered there instead.
int ShowUserWizardForm(TupDataSource& source, int formCode, const QString& gridName, const QString& caption,
                       TupDataSource* userFields = nullptr);

} // namespace kavrel
