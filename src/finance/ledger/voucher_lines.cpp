#include "finance/ledger/voucher_lines.h"

#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "platform/data/dataset.h"
#include "posting/engine/movement_rows.h"

namespace kavrel {
namespace {

const QStringList sides{"DEBIT", "CREDIT"};

void deriveForeignAmounts(DataSet& line) {
    for (const QString& side : sides)
        line["CURR" + side] = TotalToCurr(line[side].AsFloat(), line["CURREXC"].AsFloat());
}

void followRate(DataSet& line) {
    for (const QString& side : sides) {
        if (const double foreign = line["CURR" + side].AsFloat(); foreign > 0) {
            line[side] = foreign * line["CURREXC"].AsFloat();
            return;
        }
    }
    deriveForeignAmounts(line);
}

void setBalance(DataSet& line, double debitLessCredit) {
    const double rounded = SimpleRoundTo(debitLessCredit);
    line["DEBIT"] = std::max(rounded, 0.0);
    line["CREDIT"] = std::max(-rounded, 0.0);
    deriveForeignAmounts(line);
}

} // namespace

void followTypedAmount(DataSet& line, Field& typed) {
    if (typed.isFraction() && typed.IsNull())
        typed = 0;
    const QString name = typed.FieldName();
    const QString side = name.startsWith("CURR") ? name.mid(4) : name;
    if (sides.contains(side)) {
        // Passing through the empty side of a line leaves the other alone.
        if (const QString other = sides[1 - sides.indexOf(side)]; typed.AsFloat() != 0)
            line[other] = line["CURR" + other] = 0;
        Iliskili3Alan(typed, Value(typed.value()), line[side], line["CURR" + side], line["CURREXC"]);
    } else if (name == "CURREXC") {
        followRate(line);
    } else if (name == "CURRCODE") {
        deriveForeignAmounts(line);
    }
    for (const QString& amount : sides)
        line[amount] = MyRound(line[amount].AsFloat(), RoundToKurus);
}

void closeDifference(DataSet& line, double excess) {
    if (SimpleRoundTo(excess) != 0)
        setBalance(line, line["DEBIT"].AsFloat() - line["CREDIT"].AsFloat() - excess);
}

void closeAccountBalance(DataSet& line, double balance) {
    line[balance < 0 ? "DEBIT" : "CREDIT"] = SimpleRoundTo(std::abs(balance));
    deriveForeignAmounts(line);
}

} // namespace kavrel
