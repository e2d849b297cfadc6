#pragma once

/// The menu entries that start a document for the focused account of a list.

namespace kavrel {

class MenuItem;
class TfrmUpKartForm;

/// Adds them to the form's `pmIslemler`. Their names begin with "act".
void addAccountDocuments(TfrmUpKartForm& form);

/// Shows those that suit the type of the account in `qryMaster`; none without a stored account.
void showAccountDocuments(TfrmUpKartForm& form);

} // namespace kavrel
