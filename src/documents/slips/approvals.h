#pragma once

namespace kavrel {

class Field;

/// A document is approved level by level: APPROVE2 to APPROVE4, APPROVE5 where the header has it, and last APPROVE.
/// After one of them has changed, this notes the employee who set it, or warns and takes the change back when it is
/// out of turn. With `finalIsFree` the last level is not held to the others.
void keepApprovalOrder(Field& approval, bool finalIsFree);

} // namespace kavrel
