#pragma once

#include "platform/data/port.h"
#include "platform/sql/connection.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <vector>

/// What documents with priced lines ask of features that a program may lack.
namespace kavrel {

class Component;
class DataSet;
class TfrmFISPARAMIKTARCLASS;

/// A document with priced lines as the features behind these ports see it, in place of its screen.
struct ItemDocumentRecord {
    int kind = 0; ///< its `ROOT`
    int id = 0;   ///< 0 until a new one is saved
    DataSet& header;
    DataSet& lines; ///< in memory; the current one is the line at hand
    DataSet& storedLines;
    DataSet& orderLinks; ///< of the lines to the order lines that they deliver
    DataSet& offerLinks;
    DataSet& requestLinks; ///< to purchase request lines
    DataSet& lots;         ///< of the lines, in memory
};

/// What the lines of a document can be taken from.
enum class LineSource {
    Orders,
    OrderMatching, ///< links lines that are there already to open orders
    Offers,
    PurchaseRequests,
    Transfers,
    DeliveryPlans,
    Invoices,
    PriceDifferences,
    ContractedStocks,
    SubcontractingOrders,
    MaintenanceServices,

};

class LineTakeOver {
public:
    virtual ~LineTakeOver() = default;
    /// Adds the lines that the user picks through the document's own line entry, which applies its rules to each.
    virtual void takeOver(TfrmFISPARAMIKTARCLASS& document, LineSource source) = 0;
    /// Whether the order line behind the current line names a stock, which may then not be changed.
    virtual bool orderLineHasStock(const ItemDocumentRecord& document) = 0;
    /// Shows the prices of a purchase order beside those of its requests.
    virtual void compareRequestPrices(const ItemDocumentRecord& document) = 0;
};
inline Port<LineTakeOver> lineTakeOver{"Başka evraktan satır alma"};

/// The documents of one kind that "Faturalaştır" makes one invoice of, in their order.
struct DocumentsToInvoice {
    Component& owner; ///< of the new invoice's window
    int kind = 0;     ///< their form code: a dispatch, a return dispatch or an order
    QList<int> ids;
};

class DocumentConversion {
public:
    virtual ~DocumentConversion() = default;
    /// Opens one new invoice for the documents, and waits until the user has closed it.
    virtual void invoice(const DocumentsToInvoice& documents) = 0;
    /// Puts the kinds that the document can be turned into under its menu item `miEvrakDonustur`.
    virtual void PopupEvrakIslemleriDoldur(TfrmFISPARAMIKTARCLASS& document) = 0;
};
inline Port<DocumentConversion> documentConversion{"Faturalaştırma"};

/// The small window in which barcodes are scanned one after another.
class BarcodeWindow {
public:
    virtual ~BarcodeWindow() = default;
    /// `corner` is where its lower left corner goes on the screen.
    virtual void ShowBarcodeEntryForm(DataSet& lines, const QPoint& corner) = 0;
};
inline Port<BarcodeWindow> barcodeWindow{"Barkod girişi penceresi"};

/// Observes. The writes are part of the document's transaction.
class Reservations {
public:
    virtual ~Reservations() = default;
    /// False, after telling the user, when the current line exceeds what its order tolerates.
    virtual bool ToleransaBak(const ItemDocumentRecord& document) = 0;
    /// Writes what the stored lines consume of the stock reserved for their orders.
    virtual void SetQReserve(const ItemDocumentRecord& document) = 0;
    /// Gives back what the document of this kind and key consumed.
    virtual void StokReserveSil(int kind, int documentId) = 0;
};
inline Port<Reservations> reservations{"Rezervasyon"};

/// Observes.
class Subcontracting {
public:
    virtual ~Subcontracting() = default;
    /// Before a save, with nothing locked: refuses, by an abort, goods sent to a subcontractor without their lots.
    virtual void prepare(const ItemDocumentRecord& document) = 0;
    /// In the save of a document that receives work, after its own movements: what the goods received bring into
    /// stock beside them, such as the by-products of the production tree that they were bought for.
    virtual void consumeMaterials(int kind, int id, const DataSet& header, const DataSet& storedLines) = 0;
};
inline Port<Subcontracting> subcontracting{"Fason işlemleri"};

/// The purchase requests behind a document's offer and request links. Observes. `noted` is the document's table of
/// the requests that it has noted, with the `RECEIPTID` and `ITEMNO` of their lines; their states follow the
/// document's saves and withdraws by the item documents' rules.
class LinkedRequests {
public:
    virtual ~LinkedRequests() = default;
    /// Adds those behind the stored links to the noted ones; `anew` forgets those first.
    virtual void dnBagliTalepler(const ItemDocumentRecord& document, DataSet& noted, bool anew) = 0;
    /// Shows the lines of a purchase order whose quantity or price differs from that of its requests.
    virtual void BagliTalepleriGoster(const ItemDocumentRecord& document) = 0;
};
inline Port<LinkedRequests> linkedRequests{"Satınalma talepleri"};

/// Observes.
class DocumentCalendar {
public:
    struct Entry {
        int root = 0;
        int rootId = 0;
        int itemNo = 0; ///< 0 for the document itself
        QDateTime date;
        QString caption;
        QString message;
        int employeeId = 0;
    };

    virtual ~DocumentCalendar() = default;
    virtual void SaveDocSchedulerEvent(DataSet& header, const Entry& entry) = 0;
    virtual void DeleteDocSchedulerEvents(int root, int rootId, int itemNo) = 0;
};
inline Port<DocumentCalendar> documentCalendar{"Ajanda"};

/// Observes.
class VehicleTracking {
public:
    virtual ~VehicleTracking() = default;
    virtual void AracTakipKayit(DataSet& header, DataSet& storedLines, int root) = 0;
    virtual void AracTakipKayitSil(DataSet& header, int root) = 0;
};
inline Port<VehicleTracking> vehicleTracking{"Araç takibi"};

/// The files and messages by which some customers take sales invoices and dispatches in. Observes, after the commit.
class CustomerDataFiles {
public:
    virtual ~CustomerDataFiles() = default;
    virtual void write(const ItemDocumentRecord& document) = 0;
    /// What `write` reads first, for `sql::Connection::readAhead`.
    virtual std::vector<sql::Connection::Batch> firstReadings(const ItemDocumentRecord& document) = 0;
};
inline Port<CustomerDataFiles> customerDataFiles{"Müşteri veri dosyaları"};

} // namespace kavrel
