#pragma once

#include <functional>

namespace kavrel {

class TfrmUpKartForm;

/// Writes the accounting voucher of the document that `form` shows by `post`, and shows the document again with it.
/// A failure is told to the user, who may try again.
void writeVoucher(TfrmUpKartForm& form, const std::function<void()>& post);

} // namespace kavrel
