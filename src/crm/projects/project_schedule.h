#pragma once

#include <QString>

#include <span>
#include <vector>

namespace kavrel {

class DataSet;

/// The kinds of a project's planned invoices, payments and collections.
namespace schedule {
constexpr int PurchaseInvoice = 3501, SalesInvoice = 3522, IncomingTransfer = 3511, OutgoingTransfer = 3512,
              CashPayment = 3518, CashCollection = 3519, OwnChequeOut = 3506, CustomerChequeOut = 3513;
}

/// The side that a schedule row posts to.
enum class ScheduleSide { None, Debit, Credit };
ScheduleSide sideOf(int kind, bool hasAccount);

/// Sets DEBIT, CREDIT, CURRDEBIT and CURRCREDIT of a schedule row from its kind and amounts.
void BorcAlacakAyarla(DataSet& row);

/// Brings the other fields of a schedule row in step after `field` was edited, on a project of that price. False
/// when the due date lies before the transaction date, which the user is warned of.
bool scheduleCellEdited(DataSet& row, const QString& field, double projectPrice);

/// What the schedule adds up to for its project.
struct ProjectTotals {
    double invoice = 0, payment = 0, cash = 0, vatCurrency = 0;
};
struct ScheduleRow {
    int kind = 0;
    double currencyTotal = 0, vatCurrency = 0;
};
ProjectTotals projectTotals(std::span<const ScheduleRow> rows);

/// What is left to collect of a project, in money and as a percentage: the card's share is what was collected, the
/// list's what is left.
struct Remaining {
    double total = 0, cardPercent = 0, listPercent = 0;
};
Remaining remainingOf(double price, double vatCurrency, double collected);

/// The position numbers of a tree whose nodes are given in display order with their depth: a node's descendants are
/// those from its left number up to its right number less one.
struct TreeNumbers {
    int left = 0, right = 0;
};
std::vector<TreeNumbers> treeNumbers(std::span<const int> depths);

} // namespace kavrel
