#pragma once

#include <QString>

#include <span>

namespace kavrel::sample {

struct Account {
    const char *number, *name, *taxNumber, *taxOffice, *street, *town, *city;
};

struct Stock {
    const char *number, *name, *unit;
    int vat;
    double cost, price;
};

std::span<const Account> customers();
std::span<const Account> suppliers();
std::span<const Stock> stocks();

/// Of the form that an e-invoice's number must have: "ORN2026000000001".
QString salesInvoiceNumber(int count);

/// Gives the session's company its ledger accounts, current accounts, cash box, bank, warehouses, stocks and prices,
/// and its document types their number series.
void addCards();

} // namespace kavrel::sample
