#include "forms/cards/typed_record.h"

namespace kavrel {

TypedRecord::TypedRecord(TupQuery& record)
    : record(record), values(record.snapshot()), isNew(record.State() == dsInsert) {}

void TypedRecord::putBack() {
    if (!record.editing()) {
        // The handlers of a new or changed record would set defaults and load the stored details over the typed ones.
        const Override<bool> silenced[] = {record.AfterScroll.suspend(), record.BeforeInsert.suspend(),
                                           record.AfterInsert.suspend(), record.BeforeEdit.suspend(),
                                           record.AfterEdit.suspend()};
        record.Requery();
        isNew ? record.Append() : record.Edit();
    }
    record.restore(values);
}

} // namespace kavrel
