#pragma once

namespace kavrel {

/// Connects the pickers of dispatch and material request lines to the slips' port, as loading the module does; for
/// whoever connected another one for a while.
void connectSourceLinePicker();

} // namespace kavrel
