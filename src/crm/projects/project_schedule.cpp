#include "crm/projects/project_schedule.h"

#include "core/numbers/rounding.h"
#include "platform/data/dataset.h"

#include <cmath>

namespace kavrel {

ScheduleSide sideOf(int kind, bool hasAccount) {
    using namespace schedule;
    switch (kind) {
    case 0:
        return hasAccount ? ScheduleSide::Credit : ScheduleSide::Debit;
    case IncomingTransfer:
    case CashCollection:
    case CustomerChequeOut:
        return ScheduleSide::Credit;
    case OutgoingTransfer:
    case CashPayment:
    case OwnChequeOut:
        return ScheduleSide::Debit;
    default:
        return ScheduleSide::None;
    }
}

void BorcAlacakAyarla(DataSet& row) {
    for (const char* side : {"DEBIT", "CREDIT", "CURRDEBIT", "CURRCREDIT"})
        row[side] = 0;
    switch (sideOf(row["TRANSTYPE"].AsInteger(), row["ACTID"].AsInteger() != 0)) {
    case ScheduleSide::Debit:
        row["DEBIT"] = row["TOTAL"].AsFloat();
        row["CURRDEBIT"] = row["CURRTOTAL"].AsFloat();
        break;
    case ScheduleSide::Credit:
        row["CREDIT"] = row["TOTAL"].AsFloat();
        row["CURRCREDIT"] = row["CURRTOTAL"].AsFloat();
        break;
    case ScheduleSide::None:
        break;
    }
}

namespace {

/// The amounts of a row without a quantity: the local total and its currency twin follow each other by the rate.
void followAmounts(DataSet& row, const QString& field) {
    const double rate = row["CURREXC"].AsFloat();
    const double currencyTotal = row["CURRTOTAL"].AsFloat();
    const double total = row["TOTAL"].AsFloat();
    if (field == "TOTAL") {
        if (rate > 0)
            row["CURRTOTAL"] = total / rate;
        else if (currencyTotal > 0)
            row["CURREXC"] = total / currencyTotal;
    } else if (field == "CURRTOTAL" || field == "CURREXC" || field == "CURRDATE") {
        if (rate > 0)
            row["TOTAL"] = currencyTotal * rate;
        else if (currencyTotal > 0)
            row["CURREXC"] = total / currencyTotal;
    } else {
        return;
    }
    row["TOTAL"] = MyRound(row["TOTAL"].AsFloat(), RoundToKurus);
}

int daysBetween(const DataSet& row) {
    const QDateTime from = row["TRANSDATE"].AsDateTime(), to = row["DUEDATE"].AsDateTime();
    return static_cast<int>(std::lround(from.secsTo(to) / 86400.0));
}

} // namespace

bool scheduleCellEdited(DataSet& row, const QString& field, double projectPrice) {
    if (field == "CURRCODE" || field == "CURREXC" || field == "CURRTOTAL" || field == "TOTAL")
        followAmounts(row, field);
    if (field == "DUEDAY" || field == "TRANSDATE")
        row["DUEDATE"] = row["TRANSDATE"].AsDateTime().addDays(row["DUEDAY"].AsInteger());
    if (field == "DUEDATE")
        row["DUEDAY"] = daysBetween(row);
    const bool dueInTime = row["DUEDAY"].AsInteger() >= 0;
    if (field == "PERCENTAGE") {
        row["CURRTOTAL"] = projectPrice * row["PERCENTAGE"].AsFloat() / 100;
        followAmounts(row, "CURRTOTAL");
    }
    if (field == "CURRTOTAL" || field == "TOTAL")
        row["PERCENTAGE"] = projectPrice > 0 ? row[field].AsFloat() / projectPrice * 100 : 0.0;
    const double rate = row["CURREXC"].AsFloat();
    if (field == "VATTOTAL") {
        const double vat = row["VATTOTAL"].AsFloat();
        row["VATCURRTOTAL"] = vat > 0 && rate > 0 ? vat / rate : 0.0;
    }
    if (field == "VATCURRTOTAL" || field == "CURREXC") {
        const double vat = row["VATCURRTOTAL"].AsFloat();
        row["VATTOTAL"] = vat > 0 && rate > 0 ? vat * rate : 0.0;
    }
    BorcAlacakAyarla(row);
    return dueInTime;
}

ProjectTotals projectTotals(std::span<const ScheduleRow> rows) {
    using namespace schedule;
    ProjectTotals totals;
    for (const ScheduleRow& row : rows)
        switch (row.kind) {
        case SalesInvoice:
            totals.invoice += row.currencyTotal;
            totals.vatCurrency += row.vatCurrency;
            break;
        case IncomingTransfer:
        case CashCollection:
        case CustomerChequeOut:
            totals.cash += row.currencyTotal;
            break;
        case OutgoingTransfer:
        case CashPayment:
        case OwnChequeOut:
            totals.payment += row.currencyTotal;
            break;
        default:
            break;
        }
    return totals;
}

Remaining remainingOf(double price, double vatCurrency, double collected) {
    const double due = price + vatCurrency;
    Remaining remaining{.total = due - collected};
    if (price > 0) {
        remaining.cardPercent = collected / due * 100;
        remaining.listPercent = remaining.total / due * 100;
    }
    return remaining;
}

std::vector<TreeNumbers> treeNumbers(std::span<const int> depths) {
    const int count = static_cast<int>(depths.size());
    std::vector<TreeNumbers> numbers(depths.size());
    for (int p = 0; p < count; ++p) {
        int q = p + 1;
        while (q < count && depths[q] > depths[p])
            ++q;
        numbers[p] = {.left = p + 1, .right = q + 1};
    }
    return numbers;
}

} // namespace kavrel
