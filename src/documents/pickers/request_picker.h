#pragma once

namespace kavrel {

class TfrmFISCLASS;
class TfrmFISPARAMIKTARCLASS;

/// "Satınalma Talebi Seç": the document takes the open lines of purchase requests that the user ticks, each linked to
/// its request line.
void takeRequestLines(TfrmFISPARAMIKTARCLASS& document);

/// "Malzeme Talebi Seç": the same for the open lines of material requests.
void takeMaterialRequestLines(TfrmFISCLASS& document);

} // namespace kavrel
