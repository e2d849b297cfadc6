#pragma once

namespace kavrel {

/// Whether the change of one field that a dataset's observers are being told of came with changes of its calculated
/// fields, which the calculation that followed the field made.
bool calculatedFieldsChangedWithIt();

} // namespace kavrel
