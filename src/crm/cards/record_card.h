#pragma once

#include "forms/cards/card_form.h"
#include "platform/ui/layout.h"

#include <vector>

namespace kavrel {

/// Edits that stand together under a caption, in the header or on a page.
struct RecordGroup {
    QString caption;
    std::vector<Item> items;
};

/// A card over one table of the company, described as a row: what its list shows, which edits its header and pages
/// have. The many small definition screens of the module are rows of this.
struct RecordCardRow {
    const char* className;
    QString caption;
    MasterTable table;
    std::vector<Column> list;
    std::vector<RecordGroup> header;
    std::vector<RecordGroup> pages = {};
    /// The table's NOTES column gets a page "Not"; a screen that keeps its note elsewhere says no.
    bool notePage = true;
};

/// The card that a row describes. Screens with behaviour of their own derive from it and call `define()` first.
class RecordCard : public TfrmUpKartForm {
public:
    explicit RecordCard(const RecordCardRow& row) : row_(row) {}

protected:
    void define() override;
    /// Pages of a screen's own, before the note.
    virtual void definePages() {}

    const RecordCardRow& row() const { return row_; }
    /// A detail table of the record's own lines: the rows of `table` that name the record, in line order.
    TupMemoryData& recordLines(const QString& name, const QString& table);
    /// Fields such as EVALEMPLOYEEID or EMPLOYEEIDPLAN choose among the employees, as EMPLOYEEID does: these, or
    /// all of the dataset's fields so named.
    static void chooseEmployees(DataSet& data, QStringList names = {});

private:
    const RecordCardRow& row_;
};

} // namespace kavrel
