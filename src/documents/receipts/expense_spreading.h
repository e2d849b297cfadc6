#pragma once

#include <QList>
#include <vector>

namespace kavrel {

class TfrmFISPARAMIKTARCLASS;

/// Shares of `amount` in proportion to the quantities, each rounded to the kuruş; the last takes up what the rounding
/// leaves, so that they add up to the amount, and none is of the other sign than the amount. Without any quantity,
/// nothing is shared.
std::vector<double> sharesByQuantity(const std::vector<double>& quantities, double amount);

/// Whether the shares, each typed or as spread, add up to more than the amount to the kuruş: past it, on its side.
bool sharesExceed(double amount, double shares);

/// Ties the current line of the document to every stock line of these invoices, and drops its ties to others.
void linkInvoiceLines(TfrmFISPARAMIKTARCLASS& document, const QList<int>& invoices, int root);

/// Shows the current line's amount spread over the invoice lines that it is tied to, where the user may correct
/// the shares. `invoiceKind` is 201 for an expense over purchases, 101 for a revenue over sales.
void spreadOverLinkedLines(TfrmFISPARAMIKTARCLASS& document, int invoiceKind);

} // namespace kavrel
