#pragma once

#include <QString>

/// What an order and an offer do alike while they are typed.
namespace kavrel {

struct EditProperties;
class TfrmFISPARAMIKTARCLASS;

/// The status that refuses an order or an offer; purchases only.
inline constexpr int StatusRejected = 15111;

/// A purchase order or offer may be rejected: its header and lines offer the status "Red" too, and a line's reason is
/// one of the special codes of the lines' table.
void offerRejection(TfrmFISPARAMIKTARCLASS& document);

/// Adds "Red" to a list of statuses that offers only the open, closed and cancelled ones.
void offerRejectedStatus(EditProperties& statuses);

/// For a line whose status has changed: a rejected line without a reason asks for one, which joins the special codes of
/// the lines' table and the reasons that the lines offer; any other status forgets the reason.
void settleLineRejection(TfrmFISPARAMIKTARCLASS& document);

/// The header's delivery date changed: asks whether the lines take it too.
void offerDeliveryDateToLines(TfrmFISPARAMIKTARCLASS& document);

} // namespace kavrel
