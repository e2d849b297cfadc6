#pragma once

namespace kavrel {

class TabSheet;
class TfraAdresFrame;
class TfrmFISPARAMIKTARCLASS;

/// Where the invoice and the goods go: two of the account's addresses and, on what the company sends out, a receiver
/// that is typed by hand.
class DeliveryPages {
public:
    /// Lays itself out on `page`.
    DeliveryPages(TfrmFISPARAMIKTARCLASS& document, TabSheet& page);

    /// Gives the header the account's invoice and delivery address.
    void takeDefaultAddresses();
    /// Reads the account's addresses, if the page is in front.
    void refresh();

private:
    void addManualReceiver();

    TfrmFISPARAMIKTARCLASS& document;
    TabSheet& page;
    TfraAdresFrame &frmADDRESSID, &frmDADDRESSID;
};

} // namespace kavrel
