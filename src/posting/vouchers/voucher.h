#pragma once

#include "posting/ledger_side.h"

#include <QDateTime>

namespace kavrel {

/// `TRANSTYPE` of ACCRECEIPT.
enum VoucherType {
    OpeningVoucher = 4200,
    CollectionVoucher = 4201,
    PaymentVoucher = 4202,
    OffsetVoucher = 4203,
    ClosingVoucher = 4204,
};

struct VoucherHeader {
    QString RECEIPTNO; ///< Empty: the save chooses it.
    QDateTime TRANSDATE;
    int TRANSTYPE = OffsetVoucher;
    QString DESCRIPTION, GROUPCODE, SPECCODE1, SPECCODE2, DOCUMENTNO;
    int EMPLOYEEID = 0, PROJECTID = 0, CASHID = 0;
    int STATUS = 2;
};

struct VoucherRow {
    int ITEMNO = 0;
    int ACCID = 0;
    LedgerSide BA = LedgerSide::Debit;
    QString DESCRIPTION, GROUPCODE, SPECCODE1, SPECCODE2, ACCCODE1;
    double DEBIT = 0, CREDIT = 0;
    double CURRDEBIT = 0, CURRCREDIT = 0;
    QString CURRCODE;
    QDateTime CURRDATE;
    double CURREXC = 0;
    double QENTRY = 0, QEXIT = 0;
    int PROJECTID = 0, COSTCENTREID = 0, ACCCOSTCENTERID = 0;
    int ACTID = 0; ///< Only on a row of that current account's own ledger account.
    int ROOTRECEIPTITEMNO = 1;
    QString EDEFTEROT; ///< The e-ledger's kind of document.
    int FISREF = 1;    ///< The rows of one group become one voucher.

    /// On its own side.
    double amount() const { return BA == LedgerSide::Debit ? DEBIT : CREDIT; }
    // These three round to the kuruş, and keep the foreign amount in step.
    void setAmount(double total);
    void add(double more) { setAmount(amount() + more); }
    void setCurrency(const QString& code, double rate);
    /// An entry on a row with a debit, else an exit.
    void addQuantity(double quantity);
};

} // namespace kavrel
