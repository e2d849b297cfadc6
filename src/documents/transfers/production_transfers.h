#pragma once

namespace kavrel {

class TfrmFISCLASS;

/// The slip's current line leaves from the given lot, in its exit warehouse or, on a line without one, its warehouse.
void appendExitLot(TfrmFISCLASS& slip, int lotId, double quantity);

/// "Lotlu Transfer Seçim": the lots that the exit warehouse holds are offered with their balances, and each quantity
/// chosen becomes a line of the transfer leaving from that lot.
void takeLotsOfExitDepot(TfrmFISCLASS& transfer);

/// "Üretimden Malzeme Geri Al": the lots sent to production for job orders in the last 15 days, less what production
/// consumed and what was taken back, are offered; each quantity typed becomes a line that brings its lot back the way
/// it came, with its job order.
void takeBackFromProduction(TfrmFISCLASS& transfer);

} // namespace kavrel
