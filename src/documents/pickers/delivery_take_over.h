#pragma once

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// "Sevk İşlemleri": the lines of the open production deliveries that the user picks, with their packed lots and
/// serial numbers, each tied to its delivery line. A second take-over replaces the lines of the first.
void takeDeliveryLines(TfrmFISPARAMIKTARCLASS& document);

} // namespace kavrel
