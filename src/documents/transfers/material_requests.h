#pragma once

namespace kavrel {

class TfrmFISCLASS;

/// Offers the open lines of material requests up to the document's date, and makes the ticked ones its lines, with a
/// link to each request line: a line of the same stock, grade and warehouses takes the quantity on.
void takeMaterialRequestsIntoTransfer(TfrmFISCLASS& slip);

/// "Malzeme Talebi Eşleştir": links lines that the transfer has already to open request lines, which it delivers.
void matchMaterialRequests(TfrmFISCLASS& transfer);

} // namespace kavrel
