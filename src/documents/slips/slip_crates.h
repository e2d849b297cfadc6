#pragma once

/// The returnable production crates that leave or come back with a dispatch.
namespace kavrel {

class TfrmFISCLASS;

/// Before a dispatch is saved: asks for its crates, when it has some or one of its stocks travels in them.
void PStrongBoxTrans_Islemleri(TfrmFISCLASS& slip);

/// Gives the row of `qryPStrongBoxTrans` that is being stored its key, its account and its side.
void completeCrateMovement(TfrmFISCLASS& slip);

} // namespace kavrel
