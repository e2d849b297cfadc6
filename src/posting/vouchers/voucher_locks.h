#pragma once

#include "platform/sql/connection.h"

#include <QDateTime>
#include <optional>

namespace kavrel {

/// Whether a voucher of that date may still be made, changed or deleted; when not, the user is told why.
/// `ROOT` and `ROOTID` name its document, and are -1 for a voucher entered by hand.
bool MuhFisindeIslemYap(const QDateTime& Tarih, bool KapanisFisi = false, int ROOT = -1, int ROOTID = -1);

/// The same without telling: the reason, or an empty text when it may.
QString whyVoucherIsLocked(const QDateTime& date, bool closingVoucher = false, int root = -1, int rootId = -1);
/// What `whyVoucherIsLocked` asks of the stored vouchers about a voucher of that date that closes nothing and has
/// no document, unless the approved days answer first; none when it asks nothing.
std::optional<sql::Connection::Batch> closingQuestion(const QDateTime& date);

} // namespace kavrel
