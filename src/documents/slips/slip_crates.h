#pragma once

/// The returnable production crates that leave or come back with a dispatch.
namespace kavrel {

class TfrmFISCLASS;
struct TableRows;

/// Before a dispatch is saved: asks for its crates, when it has some or one of its stocks travels in them.
void PStrongBoxTrans_Islemleri(TfrmFISCLASS& slip);

/// Gives the row of `qryPStrongBoxTrans` that is being stored its key, its account and its side.
void completeCrateMovement(TfrmFISCLASS& slip);

/// The crates as link rows of the draft: each with the header's account and the side that the goods move to, and a
/// key of its own that the save draws.
void completeDraftedCrates(const TfrmFISCLASS& slip, TableRows& crates);

} // namespace kavrel
