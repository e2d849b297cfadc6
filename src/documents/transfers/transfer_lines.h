#pragma once

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// "Stok Transfer Fişleri": the open lines of the transfers to the document's account become its lines, linked to
/// them, in the warehouse that the transfers brought them into.
void takeTransferLines(TfrmFISPARAMIKTARCLASS& document);

} // namespace kavrel
