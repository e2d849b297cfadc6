#pragma once

#include "forms/base/data_form.h"
#include "stock/library/line_rows.h"

namespace kavrel {

/// A dialog that edits, in place, the entry rows that one line has in its document's lot or serial table. While it
/// lives the table shows only those, and new rows belong to the line.
class LineRowsDialog : public TfrmupDBForm {
protected:
    LineRowsDialog(const DataSet& line, DataSet& rows, bool editable);

    const DataSet& line;
    DataSet& rows;
    TupDataSource& source = add<TupDataSource>("dsRows", rows);
    const bool editable;

    /// Attaches a handler to an event of the table for as long as the dialog lives.
    template <class Event, class Handler>
    void listen(Event& event, Handler handler) {
        handlers.emplace_back(&event, event += handler);
    }

    void FormCreate() override;
    void FormDestroy() override;

private:
    std::vector<std::pair<EventBase*, EventBase::Id>> handlers;
};

/// The number, name and grade of a line's stock, to read only.
Item stockOfLine(const DataSet& line);
/// " number / name" of that stock, for the end of a caption.
QString stockCaptionOf(const DataSet& line);

} // namespace kavrel
