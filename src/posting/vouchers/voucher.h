#pragma once

#include "platform/sql/value.h"
#include "posting/ledger_side.h"

namespace kavrel {

class DataSet;

/// `TRANSTYPE` of ACCRECEIPT.
enum VoucherType {
    OpeningVoucher = 4200,
    CollectionVoucher = 4201,
    PaymentVoucher = 4202,
    OffsetVoucher = 4203,
    ClosingVoucher = 4204,
};

/// A collection for money that comes in, a payment for money that goes out.
inline VoucherType cashVoucherType(LedgerSide ofCashBox) {
    return ofCashBox == LedgerSide::Debit ? CollectionVoucher : PaymentVoucher;
}

/// The e-ledger's name for a kind of document: "Fatura", "Nakit" ...
QString eLedgerKindOf(int root);
/// The description that the voucher of a kind of document starts with; most have none.
QString voucherDescriptionOf(int root);
/// Whether an e-ledger company has to describe the voucher of this kind.
bool needsVoucherDescription(int root);

struct VoucherHeader {
    int RECEIPTID = 0; ///< Of the stored voucher that the rows are meant for, if any.
    QString RECEIPTNO; ///< Empty: the save chooses it.
    QDateTime TRANSDATE;
    int TRANSTYPE = OffsetVoucher;
    QString DESCRIPTION, GROUPCODE, SPECCODE1, SPECCODE2, DOCUMENTNO;
    int EMPLOYEEID = 0, PROJECTID = 0, CASHID = 0;
    int STATUS = 2;

    void readFrom(const DataSet& record);
    std::vector<std::pair<QString, Value>> columns() const;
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

    /// Takes the like-named values of the current record; the side follows from its amounts.
    void readFrom(const DataSet& record);
    /// Its values under their column names.
    std::vector<std::pair<QString, Value>> columns() const;
};

} // namespace kavrel
