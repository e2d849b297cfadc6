#pragma once

#include <QString>

#include <map>
#include <vector>

/// Kitchen tickets and bills. A ticket goes to each printer that the routing rules give its lines; a print goes to the
/// printer at once, to the print worker's queue when the workstation uses the print server, or, when the settings'
/// [Printers] AdisyonKlasoru names a folder, into that folder as a PDF file.
namespace kavrel::restaurant {

inline constexpr const char* BillTemplate = "Adisyon.fr3";
inline constexpr const char* NewTicketTemplate = "AdisyonKomi.fr3";
inline constexpr const char* ChangedTicketTemplate = "AdisyonKomiG.fr3";
inline constexpr const char* DeliverySlipTemplate = "PaketAdres.fr3";

/// A saved line as it was before a save: what the kitchen had been told.
struct SnapshotLine {
    int itemNo = 0, stockId = 0, dsgnId = 0;
    QString stockName, description;
    double quantity = 0, price = 0, total = 0;
};
using Snapshot = std::vector<SnapshotLine>;

/// The saved lines of an order, read before a save.
Snapshot takeSnapshot(int receiptId);

/// A line of a kitchen ticket, in the columns that the ticket templates read.
struct TicketLine {
    QString printer;
    int stockId = 0, operId1 = 0, itemNo = 0, operId2 = 0;
    QString stockName, description, description2, groupCode, tableGroup;
    double quantity = 0, price = 0, total = 0, oldQuantity = 0;
    QString reserve1;
};

enum class TicketKind {
    New,     ///< every line: a new order, or one the kitchen gets whole
    Added,   ///< the lines that the snapshot lacks
    Changed, ///< new and changed lines, and the removed ones as cancelled
};

/// The lines of each printer for one save, by the routing rules; lines that no rule routes are on no ticket.
std::map<QString, std::vector<TicketLine>> ticketLines(int receiptId, const Snapshot& before, TicketKind kind);

/// Prints the tickets of one save; answers how many printers got one. Raises "Stok Yazıcılarında Yazıcı Tanımlaması
/// Yok!" when the company routes nothing.
int AdisyonYaz(int receiptId, const Snapshot& before, TicketKind kind, bool usePrintServer);

/// Prints the bill on the bill printer and on the second one of the settings, and records that it was printed.
void printBill(int receiptId, bool usePrintServer);

/// Opens a template in the report designer with the order's data: a kitchen ticket's with the lines of its first
/// printer, the bill's with the whole order.
void designTemplate(const QString& templateName, int receiptId);

/// Prints a courier's delivery slip over its statement on the bill printer.
void printDeliverySlip(const QString& statement, int courier, bool usePrintServer);

/// Opens the document print screen on a restaurant invoice, with the designs of sales invoices.
void printInvoice(int invoiceId);

/// How many times the bill of the order was printed.
int AdisyonYazimSayisi(int receiptId);

} // namespace kavrel::restaurant
