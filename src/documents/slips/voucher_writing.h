#pragma once

#include <functional>

namespace kavrel {

class TfrmUpKartForm;
struct TRootRecord;

/// Writes the accounting voucher of the document that `form` shows by `post`, and shows the document again with it.
/// A failure is told to the user, who may try again.
void writeVoucher(TfrmUpKartForm& form, const std::function<void()>& post);

/// The voucher buttons of a slip that describes itself into `document` by `describe` and posts it by `post`.
/// "Muhasebe Kaydı At" writes the voucher of a stored record once, and never a second voucher of one document.
void writeVoucherByButton(TfrmUpKartForm& form, const std::function<void()>& describe,
                          const std::function<void()>& post);
/// "Muhasebe Kaydı Sil" takes the document's voucher back.
void takeVoucherBackByButton(TfrmUpKartForm& form, const TRootRecord& document, const std::function<void()>& describe);
/// "Muhasebe Fişi Bul" shows the document's voucher, where it has one.
void showVoucherByButton(TfrmUpKartForm& form, const TRootRecord& document, const std::function<void()>& describe);

} // namespace kavrel
