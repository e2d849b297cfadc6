#pragma once

namespace kavrel {

enum RecordEvent { RecordAdded = 1, RecordEdited = 2, RecordDeleted = 3 };

/// Schedules, for now, each alert that users have defined for this event of this kind of record.
void EventToAlert(int Root, RecordEvent EventType, int ReceiptId);

} // namespace kavrel
