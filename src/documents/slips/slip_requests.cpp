#include "documents/slips/slip_requests.h"

#include "forms/slips/slip_form.h"
#include "platform/data/event.h"

namespace kavrel {
namespace {

bool isNothing(const Value& value) { return value.isNull() || (value.isNumber() && value.toDouble() == 0); }

} // namespace

void enterSlip(TfrmupFisForm& screen, const SlipEntry& slip) {
    screen.BTNYeniClick();
    for (const auto& [column, value] : slip.header.columns())
        if (Field* field = screen.qryMaster.FindField(column); field && !field->ReadOnly)
            *field = value;
    DataSet& line = screen.tmpDetail;
    for (const Record& given : slip.lines) {
        line.Append();
        for (const auto& [column, value] : given.columns()) {
            Field* field = line.FindField(column);
            if (!field || field->ReadOnly)
                continue;
            *field = value;
            if (slip.typesEveryLineColumn || (slip.typedLineColumns.contains(column) && !isNothing(value)))
                screen.TmpDetailSatirAlanDegisti(*field);
        }
        for (const QString& column : slip.linesWorkedOutFrom)
            if (Field* field = line.FindField(column))
                screen.TmpDetailSatirAlanDegisti(*field);
        line.Post();
    }
}

void saveSlip(TfrmupFisForm& screen, const SlipEntry& slip) {
    enterSlip(screen, slip);
    screen.saveRecord();
}

bool saveOrDrop(TfrmUpKartForm& screen, const std::function<void()>& enter) {
    bool entered = false;
    try {
        enter();
        entered = screen.qryMaster.editing();
        if (entered)
            screen.saveRecord();
    } catch (const Abort&) {
    }
    if (!screen.qryMaster.editing())
        return entered;
    screen.btnVazgecClick();
    return false;
}

} // namespace kavrel
