#include "forms/cards/typed_record.h"

namespace kavrel {

TypedRecord::TypedRecord(TupQuery& record)
    : record(record), values(record.snapshot()), original(record.snapshotBeforeEdit()), bookmark(record.GetBookmark()),
      isNew(record.State() == dsInsert) {}

void TypedRecord::putBack() {
    if (record.editing())
        return record.restore(values);
    if (record.Active() && record.editAgain(bookmark, isNew, original, values))
        return;
    // The save has read the query again, and the record has to be found as it is stored.
    const Override<bool> silenced[] = {record.AfterScroll.suspend(), record.BeforeInsert.suspend(),
                                       record.AfterInsert.suspend(), record.BeforeEdit.suspend(),
                                       record.AfterEdit.suspend()};
    record.Requery();
    isNew ? record.Append() : record.Edit();
    record.restore(values);
}

} // namespace kavrel
