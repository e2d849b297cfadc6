#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace kavrel {

/// One line of an accounting voucher as the e-ledger carries it; the header fields repeat on every line.
struct LedgerRow {
    int entryNumberCounter = 0; ///< the voucher's journal number
    QString entryComment;       ///< null where the voucher has no description, empty where it has an empty one
    QString enteredBy;
    QString enteredDate;
    QString entryNumber; ///< the voucher's own number
    int rootId = 0;      ///< the voucher id
    double totalDebit = 0, totalCredit = 0;
    qint64 lineNumber = 0;
    int lineNumberCounter = 0;
    QString accountMainID, accountMainDescription, accountSubID, accountSubDescription;
    double amount = 0;
    QString debitCreditCode; ///< "D" or "C"
    QString postingDate;
    QString tag; ///< the kind code of the line's source document
    QString documentType, documentNumber, documentTypeDescription, documentReference, documentDate;
    QString paymentMethod;
    QString detailComment;
    double debit = 0, credit = 0;
    int farkliADET = 1; ///< how many source documents the voucher's lines come from
};

/// The ledger document type of a source document kind; a trailing ";" asks for a description.
QString DocumentTypeOfRoot(const QString& kind);
QString DocumentTypeDescriptionOfRoot(int kind);

/// Gives a row read from the journal its document type, description and payment method. Answers the description
/// that the row's voucher should take when it has none (empty when nothing is to be written).
QString deriveLedgerRow(LedgerRow& row);

/// The lines of the current company's vouchers that are not locked for the e-ledger, from `firstDay` to `lastDay`
/// of one month, in the journal's order, derived.
std::vector<LedgerRow> readLedgerRows(const QDate& firstDay, const QDate& lastDay);

/// A fault of the rows that must be mended at the source before the ledger is built.
struct LedgerFault {
    int code = 0; ///< 1 missing comment, 2 mixed sources, 3 missing document number, 4 account name, 5 entry number
    int entryNumber = 0;
    int row = 0;
    QString text() const;
};

/// The fault that marks a row on the desk: of the codes 1, 2 and 3 the last that applies, or 0.
int ledgerRowFault(const LedgerRow& row);
/// Every fault of every row, once per code and entry.
std::vector<LedgerFault> checkLedgerRows(const std::vector<LedgerRow>& rows);
/// The code of the fault that stops a build (1, 2 or 3, the last found), or 0.
int ledgerGate(const std::vector<LedgerFault>& faults);

} // namespace kavrel
