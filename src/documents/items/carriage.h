#pragma once

#include "documents/saving/document_draft.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {

class TabSheet;
class TfrmFISPARAMIKTARCLASS;

/// Who carries the goods of an e-dispatch: a carrier with some of its drivers and plates, or else one of the account's
/// own drivers, who are kept among its contacts.
class Carriage {
    TfrmFISPARAMIKTARCLASS& document;

public:
    /// Lays itself out on `page`.
    Carriage(TfrmFISPARAMIKTARCLASS& document, TabSheet& page);

    // The carrier's items; `Sec` marks those of this document.
    TupMemoryData &CarrierDrivers, &CarrierVehicles, &CarrierDorse;
    TupMemoryData& ActContactsDrivers;
    /// What the print-outs read of the drivers, vehicles and trailers: those chosen on the stored document, or, while
    /// a new one is entered, those of the carrier.
    TupQuery &QCarrierDrivers, &QCarrierVehicles, &QCarrierDorse;

    /// Shows the page exactly when the document type makes an e-dispatch, and answers whether it does.
    bool SetEDispatchCarrierTab();
    /// Fills the lists for the document that is shown.
    void showDocument();
    void LoadAccountDrivers();
    /// Puts the focus on the time that the goods leave.
    void focusDespatchTime();

    // In the order of a save
    /// Aborts unless somebody drives.
    void requireDriver();
    void noteChoicesInHeader();
    /// The account's own drivers as the page leaves them, which the save keeps among the account's contacts.
    DocumentDraft::AccountDrivers drafted();

private:
    void layOut();
    void CARRIERIDChange();
    void loadCarrierItems();
    void SetCarrierPrintQueries();
    void refuseKnownDriver();
    void takeChosenDriver();
    [[noreturn]] void refuse(const QString& message);

    TabSheet& page;
    QList<int> ActContactsDriversDeleteList;
    bool filling = false;
};

} // namespace kavrel
