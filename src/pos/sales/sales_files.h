#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/// Reading the sales files of store registers into the staging tables of a register day.
namespace kavrel::pos {

/// A receipt as YAZARKASASATIS stages it.
struct StagedReceipt {
    int id = 0;
    QString type; ///< FIS, FAT, GPS, IRS or IPTAL
    QString registerNo;
    QDateTime day;
    QString receiptNo;
    QDateTime receiptTime;
    QString customer;
    QString documentNo;
    QString cashier;
    double total = 0;     ///< gross
    double cancelled = 0; ///< of the cancelled lines
    double discount = 0;
    double netTotal = 0;
    QString paymentKind;
    double ticket = 0;
    double card = 0;
    double cash = 0;
    double vat = 0;
    double cashIn = 0;
    double cashOut = 0;
    int instalments = 0;
    double instalmentAmount = 0;
    int paymentType = 0; ///< 5000 on account, 5001 paid
    QDateTime zReport;
    int salesType = 0; ///< 4 an e-invoice, 5 an e-archive invoice; 0 when the register does not say
    int actId = 0;     ///< the account of a sale on account, when the register names one
};

/// A receipt line as YAZARKASASATISITEM stages it. A cancelled line has a negative amount and price, so that it
/// takes back what its sale gave out.
struct StagedLine {
    int receiptId = 0;
    int itemNo = 0;
    QString department;
    double vat = 0;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    double discount = 0; ///< ISK1, a percentage of the line
    QString barcode;
    std::optional<int> unitFlag;
};

struct StagedCard {
    int receiptId = 0;
    int itemNo = 0;
    int key = 0;
    double amount = 0;
    int instalments = 0;
};

struct CashierEvent {
    QTime time;
    QString cashier;
    QString kind; ///< "Giriş" or "Çıkış"
};

struct StagedDay {
    std::vector<StagedReceipt> receipts;
    std::vector<StagedLine> lines;
    std::vector<StagedCard> cards;
    std::vector<CashierEvent> cashierEvents;
};

/// What a reader needs besides the file: the ids of new receipts and card rows, and the database where it must
/// look something up at once.
struct SalesContext {
    QString registerNo;
    QDate day;
    std::function<int()> nextReceiptId;
    std::function<int()> nextCardItem;
    /// A Z report stamps the receipts staged earlier for the register.
    std::function<void(const QString& time)> stampZReport = [](const QString&) {};
    /// The first barcode of a stock; empty when it has none.
    std::function<QString(int stockId)> barcodeOfStock = [](int) { return QString(); };
};

/// The lines of a file are read from the first to the last but one.
StagedDay readInterSales(const QStringList& lines, const SalesContext& context);
StagedDay readToshibaSales(const QStringList& lines, const SalesContext& context);
StagedDay readNcrTeraSales(const QStringList& lines, const SalesContext& context);

struct Register;
/// The documents of a register day on its POS server database, which `EnposExchange::Baglan` opened.
StagedDay readEnposSales(const Register& kasa, const SalesContext& context);

/// The name of a register day's sales file in its folder.
QString salesFileName(const QString& type, const QString& registerNo, QDate day);

/// The id that the next receipt of a reading run takes is one above this; the reading screen sets it once.
void setSalesCounter(int lastId);

/// Reads a register day from its file into the staging tables and computes its summary again, in the caller's
/// transaction.
void SatislariOku(const QString& registerNo, QDate day);
/// The summary of a day from its staged receipts, unless the day is already in the books.
void SatisOzetiYenile(const QString& registerNo, QDate day);

} // namespace kavrel::pos
