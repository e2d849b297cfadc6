#pragma once

#include "platform/ui/layout.h"

#include <functional>

namespace kavrel {
class Form;
class TupMemoryData;
class TupPageControl;
class TupTextEdit;
class TupFlatButton;
class Timer;
class PopupMenu;
} // namespace kavrel

namespace kavrel::restaurant {

/// The delivery page of the restaurant's main window: the open delivery orders to dispatch, on the way and delivered,
/// each list refreshed while it is shown, and new orders for a customer found by name or telephone.
class DeliveryPage {
public:
    /// `openOrder` takes a delivery order to the order page.
    DeliveryPage(Form& window, std::function<void(int receiptId)> openOrder);

    /// The page's controls, for the window's layout.
    Item layout();

    /// The page comes into sight, or goes out of it.
    void shown();
    void hidden();

    /// A new delivery order for a customer found in the search, taken by the waiter; 0 when none is made.
    int startDeliveryOrder(int waiter);

    /// Prints the delivery slip of the courier's ticked orders on the way; 0 asks for the courier.
    void btnSevkFisiYazClick(int courier);
    /// Prints the slip of the courier's ticked orders on the way.
    void SevFisiPersonelSecButtonClick(int courier);

    bool usePrintServer = false;       ///< the slips are queued for the print worker
    std::function<int()> chooseWaiter; ///< the waiter who takes a new order; 0 when none is chosen

    /// The order being left without a line goes, unless it has a total.
    static void DiscardEmptyPackageOrder(int receiptId, bool hasLines);

private:
    void refresh();
    void showLines();
    void btnPaketClick();
    void btnPaketSilClick();
    void selectAll(bool selected);
    void edtPaketBarkodKeyPress();
    void tabChanged();
    std::vector<int> selectedOrders() const;
    TupMemoryData& listOf(int tab) const;

    Form& window;
    std::function<void(int)> openOrder;
    TupPageControl& cxPagePaket;
    TupMemoryData &qryPaketler, &qryPaketSevk, &qryPaketTeslim, &tmpPaketSatir;
    TupTextEdit& edtPaketBarkod;
    TupFlatButton &btnPaket, &btnPaketSil, &btnTumunuSec, &btnTemizle, &btnSevkFisiYaz;
    PopupMenu& pmSevkFisi;
    Timer& tmrPaketRefresh;
    bool refreshing = false;
};

} // namespace kavrel::restaurant
