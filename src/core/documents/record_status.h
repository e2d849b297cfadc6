#pragma once

namespace kavrel {

/// The `STATUS` of records and lines.
enum RecordStatus { StatusOpen = 2, StatusClosed = 3, StatusCancelled = 4 };

} // namespace kavrel
