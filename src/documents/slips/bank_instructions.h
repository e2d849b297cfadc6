#pragma once

/// A payment slip may carry out instructions that were given to the bank. Each of its lines then holds the
/// instruction's key in GLBALERTID, and the instruction is closed for as long as such a line is stored.
namespace kavrel {

class TfrmFISPARACLASS;

/// Lets the user choose among the open instructions, and adds their lines to the slip.
void takeBankInstructions(TfrmFISPARACLASS& slip);

/// Does nothing for the key 0.
void setInstructionStatus(int receiptId, int status);

} // namespace kavrel
