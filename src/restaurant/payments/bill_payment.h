#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

/// The payment of one open restaurant order. Every payment is written at once, so a bill can be paid in parts, from
/// several workstations and over time; what is selected and the amount typed live only here until a payment is taken.
namespace kavrel::restaurant {

inline constexpr int PaymentKind = 103;

/// A line of the bill and how much of it is paid.
struct BillLine {
    int itemNo = 0;
    int dsgnId = 0; ///< the main line's ITEMNO for an option or an extra
    QString description;
    double quantity = 0, price = 0, total = 0;
    double paid = 0;     ///< by earlier payments
    double selected = 0; ///< paid plus what is selected now
    int gradeId = 0;

    double remaining() const { return quantity - selected; }
    bool shown() const { return price > 0; } ///< treats and free extras are not paid for
};

/// A payment taken: cash when it has no bank.
struct Payment {
    int itemNo = 0;
    int bankId = 0;
    double total = 0;
    int partCount = 0;
    QDateTime inserted;

    bool isCard() const { return bankId > 0; }
};

/// Foreign money taken in cash, as the currency dialog works it out.
struct CurrencyCash {
    int cashId = 0;
    QString cashNo, cashName, currCode;
    QDate currDate;
    double rate = 0;
    double currTotal = 0;       ///< the foreign money received
    double returnTotal = 0;     ///< the change in local money
    double returnCurrTotal = 0; ///< the change in the currency
    bool changeInCurrency = false;
};

/// The payment's header row: whom the invoice goes to, and the foreign cash of the bill.
struct PaymentHeader {
    int actId = 0, cashId = 0, depotId = 0;
    QString description, groupCode, specCode1;
    double discount1 = 0, discountTotal1 = 0;
    double toTake = 0; ///< TAHSILEDILECEK: the amount typed
    CurrencyCash currency;
    bool hasCurrency() const { return currency.cashId > 0; }
};

class BillPayment {
public:
    /// Reads the order, its lines and its payments, and gives it a payment header when it has none: the order's
    /// account, else that of the default document type, with the type's cash box and depot.
    static BillPayment open(int receiptId);

    int receiptId() const { return id; }
    double orderTotal() const { return billTotal; }
    int DefaultReceipt() const { return receiptType; }

    std::vector<BillLine> lines;
    std::vector<Payment> payments;
    PaymentHeader header;

    double paidTotal() const;
    double cashTotal() const;
    double cardTotal() const;
    double remaining() const;     ///< KALAN TUTAR
    double selectedTotal() const; ///< SEÇİLEN TOPLAM, no more than what remains
    double change() const;        ///< PARA ÜSTÜ, below 0 while the amount taken does not cover it
    double shownChange() const { return std::max(change(), 0.0); }

    /// A touch on a line selects one more unit of it, or a fractional quantity whole, and the same of its extras.
    void selectLine(size_t index);
    /// Takes one selected unit off the line and off its extras.
    void unselectLine(size_t index);
    void clearSelection();

    /// Records cash: the amount taken less the change. Refused while the bill has a foreign cash payment.
    void payCash();
    /// Records a card payment of that amount, which change does not reduce.
    void payCard(int bankId, double amount, int partCount);
    /// Records foreign cash that pays the whole bill. A bill takes foreign cash only as its one payment, since the
    /// invoice books foreign cash in place of local cash.
    void payCurrency(const CurrencyCash& cash);
    /// Deletes a payment and gives its quantities back to the lines; a foreign cash payment takes its details along.
    void deletePayment(int itemNo);
    /// Refuses foreign cash beside other payments, before the dialog is opened.
    void checkCurrencyAllowed() const;

    /// Writes the header row as it stands.
    void saveHeader() const;
    /// Reads the payments and the paid quantities again; nothing stays selected.
    void UpdateOdenenler();

private:
    int id = 0, receiptType = 0;
    double billTotal = 0;

    int GetMaxParaItemNo() const;
    /// The quantities selected now, as paid by the payment of that number.
    void SaveRestTahsilUrun(int paymentNo);
    void recordPayment(int bankId, double amount, int partCount);
};

/// The account of a card: is it a table (SPECCODE4 "MASA")?
bool isTableAccount(int actId);

} // namespace kavrel::restaurant
