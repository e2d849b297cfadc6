#pragma once

#include "core/components/mail_properties.h"
#include "core/mail/mail_form.h"

namespace kavrel {

/// Lets the user pick recipients among the addresses of the source record's account and its contacts, or of the
/// users, and sends the mail with `file`, or with `attachments` when there are any. Answers whether it was sent.
bool ShowSendMailForm(const TMailProperties& properties, const QString& file,
                      const std::vector<TAttachments>& attachments = {}, TMailAddressList mode = pcNone);

} // namespace kavrel
