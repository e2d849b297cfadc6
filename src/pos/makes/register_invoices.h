#pragma once

#include "pos/makes/attached_sales.h"

#include <QString>
#include <vector>

namespace kavrel::pos {

/// How the sales of a workstation's register become retail cash invoices.
struct RegisterInvoicing {
    int actId = 0;
    int cashId = 0;
    int depotId = 0;
    int employeeId = 0;
    /// Lines an invoice holds (the first of each list one fewer); 0 puts every line into one invoice.
    int linesPerInvoice = 0;
    QString registerCode; ///< written on the lines after "SRP"
    /// Olivetti registers: the line total is the register's amount, the VAT is that of the sale and no department
    /// is written, and the line's rate date is the server's.
    bool amountsAsSold = false;
};

/// Saves and posts the invoices of the lists, one after the other, in one transaction: all of them or none.
/// Answers their keys.
std::vector<int> createRegisterInvoices(const std::vector<const std::vector<RegisterSale>*>& lists,
                                        const RegisterInvoicing& how);

} // namespace kavrel::pos
