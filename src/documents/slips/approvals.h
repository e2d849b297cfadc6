#pragma once

#include <QString>

#include <span>

namespace kavrel {

class Field;

/// A document is approved level by level: APPROVE2 to APPROVE4, APPROVE5 where the header has it, and last APPROVE.
/// After one of them has changed, this notes the employee who set it, or warns and takes the change back when it is
/// out of turn. With `finalIsFree` the last level is not held to the others.
void keepApprovalOrder(Field& approval, bool finalIsFree);

/// Why the level `level` of the approvals `given` (in their order, from APPROVE2 to APPROVE) may not have become what
/// it is now: given while the one before it is not, or taken back while the one after it stands. Empty when it may.
/// `stages` is the number of stages of the user's department, which the refusal names.
QString approvalOrderObjection(std::span<const bool> given, int level, int stages);

} // namespace kavrel
