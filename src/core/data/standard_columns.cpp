#include "core/data/standard_columns.h"

#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

void stamp(DataSet& record, const char* name, const Value& value) {
    if (Field* field = record.FindField(name))
        *field = value;
}

void stampWhenUnset(DataSet& record, const char* name, int value) {
    if (Field* field = record.FindField(name); field && field->AsInteger() == 0)
        *field = value;
}

void takeAuditColumnsOfMaster(DataSet& line) {
    Component* form = line.Owner();
    const auto* screen = dynamic_cast<DataScreen*>(form);
    const DataSet* master = screen && dynamic_cast<CardScreen*>(form) ? screen->masterRecord() : nullptr;
    if (!master || master == &line)
        return;
    for (const char* name : {"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"})
        if (const Field* field = master->FindField(name); field && field->AsFloat() > 0)
            stamp(line, name, field->value());
}

} // namespace

void DNTableBeforePostEvent(DataSet& VDataSet) {
    const TfrmFinansLib& state = session();
    stampWhenUnset(VDataSet, "SID", state.SUBEID);
    stampWhenUnset(VDataSet, "COMPANYID", state.CompanyId);
    stamp(VDataSet, "CPERIODID", state.CPeriodId);

    const Value now = ServerNow();
    if (VDataSet.State() == dsInsert) {
        stamp(VDataSet, "INSERTUSERID", state.UserId);
        stamp(VDataSet, "INSERTDATE", now);
    }
    stamp(VDataSet, "EDITUSERID", state.UserId);
    stamp(VDataSet, "EDITDATE", now);
    takeAuditColumnsOfMaster(VDataSet);
}

} // namespace kavrel
