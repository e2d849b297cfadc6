#pragma once

namespace kavrel {

class TfrmFISCLASS;

/// Offers the open lines of material requests up to the document's date, and makes the ticked ones its lines, with a
/// link to each request line: a line of the same stock, grade and warehouses takes the quantity on.
void takeMaterialRequestsIntoTransfer(TfrmFISCLASS& slip);

} // namespace kavrel
