#include "crm/cards/record_card.h"

#include "core/lookups/lookup_fields.h"
#include "platform/ui/screen.h"

namespace kavrel {

void RecordCard::define() {
    Caption = row_.caption;
    master(row_.table);
    chooseEmployees(qryMaster);
    list(row_.list);
    for (const RecordGroup& group : row_.header) {
        Container& box = this->group(group.caption);
        for (const Item& item : group.items)
            box.append(item);
    }
    for (const RecordGroup& page : row_.pages) {
        TabSheet& sheet = this->page(page.caption);
        for (const Item& item : page.items)
            sheet.append(item);
    }
    definePages();
    if (row_.notePage && qryMaster.has("NOTES"))
        page("Not", Memo{"NOTES"}.noLabel().height(8));
}

void RecordCard::chooseEmployees(DataSet& data, QStringList names) {
    if (names.isEmpty())
        for (const Field* field : data.Fields())
            if (field->FieldName() != "EMPLOYEEID" && field->FieldName().contains("EMPLOYEEID"))
                names << field->FieldName();
    for (const QString& name : names)
        declareLookup(data, name, {}, "EMPLOYEEID");
}

TupMemoryData& RecordCard::recordLines(const QString& name, const QString& table) {
    return detail(name, QString("SELECT * FROM %1 WHERE COMPANYID = :COMPANYID AND %2 = :%2 ORDER BY ITEMNO")
                            .arg(table, row_.table.key));
}

} // namespace kavrel
