#include "posting/cheques/booked_value.h"

#include "core/data/conditions.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/database.h"

namespace kavrel {

std::optional<BookedValue> bookedValueOf(const DataSet& header, const DataSet& line, int root) {
    if (line["CSCURRCODE"].AsString() == session().SystemDoviz)
        return {};
    const sql::Result earlier =
        db().select("SELECT TOP 1 CURREXC FROM CSTRANS WHERE" + CompanyCond() +
                        " AND CSID = :ID AND TRANSDATE <= :DATE AND NOT (ROOT = :ROOT AND ROOTID = :RID) "
                        "ORDER BY TRANSDATE DESC, ITEMNO DESC",
                    line["CSID"].AsInteger(), header["TRANSDATE"].value(), root, header["RECEIPTID"].AsInteger());
    double rate = earlier.rows.empty() ? 0 : earlier.rows[0][0].toDouble();
    if (rate <= 0)
        rate = line["CSCURREXC"].AsFloat();
    const double lineRate = line["CURREXC"].AsFloat();
    if (rate <= 0 || lineRate == rate)
        return {};
    // A note paid in part is valued for the part that is paid.
    const double currency = header["TRANSTYPE"].AsInteger() == 2503 && lineRate > 0 ? line["TOTAL"].AsFloat() / lineRate
                                                                                    : line["CSCURRTOTAL"].AsFloat();
    return BookedValue{RoundTo(currency * rate, -2), rate};
}

bool postsChequeExchangeDifferences() { return isSwitchOn("YESNO_CEKKAMBIYO"); }

} // namespace kavrel
