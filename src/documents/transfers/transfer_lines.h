#pragma once

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// "Stok Transfer Fişleri": the open lines of the transfers to the document's account become its lines, linked to
/// them, in the warehouse that the transfers brought them into.
void takeTransferLines(TfrmFISPARAMIKTARCLASS& document);

/// "Satış İrsaliyesi": a new sales dispatch to the transfer's account, from the warehouse that the transfer filled,
/// which takes the transfer's lines and waits for the user to save it.
void dispatchTransfer(int accountId, int entryDepotId);

} // namespace kavrel
