#pragma once

/// The returnable production crates that leave or come back with a dispatch. Their rows are the draft's links of
/// PSTRONGBOXTRANS, which the dispatches' rules give the header's account, the side and a key, whoever saves them.
namespace kavrel {

class TfrmFISCLASS;

/// Before a dispatch is saved: asks for its crates, when it has some or one of its stocks travels in them.
void PStrongBoxTrans_Islemleri(TfrmFISCLASS& slip);

} // namespace kavrel
