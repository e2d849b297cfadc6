#pragma once

#include "core/devices/scale_reader.h"
#include "documents/slips/drafted_slip.h"

#include <optional>

namespace kavrel {

/// Production packages: numbered units of finished output for one customer, filled line by line from lots, serial
/// numbers, production receipts or other packages, or by weighing, and later put on a production delivery.
class TfrmPPackage final : public DraftedSlip {
public:
    /// What the weighing screen makes a package of.
    struct WeighedPackage {
        int actId = 0, stockId = 0, gradeId = 0, lotId = 0, deliveryId = 0, jobOrderId = 0, subcontractJobOrderId = 0,
            receiptId = 0;
        double count = 0;
        std::optional<double> tare, weight;
    };
    /// A new package of one line, saved with the checks and number of any other.
    void saveWeighedPackage(const WeighedPackage& weighed);

    /// Graded material may not be packed: lots with a grade are neither offered nor taken.
    bool ungradedOnly() const { return ungradedOnly_; }

private:
    TupFlatButton& BTNBarkod = add<TupFlatButton>("BTNBarkod");
    TupFlatButton& btnTopluYazdir = add<TupFlatButton>("btnTopluYazdir");
    TupFlatButton& btnFastPackage = add<TupFlatButton>("btnFastPackage");
    TupFlatButton& btnSevkiyat = add<TupFlatButton>("btnSevkiyat");
    TupFlatButton& btnSatisSiparis = add<TupFlatButton>("btnSatisSiparis");
    TupTextEdit& edtSeriNo = add<TupTextEdit>("edtSeriNo");
    TupTextEdit &edtKG = add<TupTextEdit>("edtKG"), &edtDara = add<TupTextEdit>("edtDara"),
                &edtAdet = add<TupTextEdit>("edtAdet"), &edtOlcekAdet = add<TupTextEdit>("edtOlcekAdet"),
                &edtBirimKg = add<TupTextEdit>("edtBirimKg");
    TupFlatButton &btnOlcekleme = add<TupFlatButton>("btnOlcekleme"), &btnTartimAl = add<TupFlatButton>("btnTartimAl"),
                  &btnTartim = add<TupFlatButton>("btnTartim");
    TupQuery& qryStPicture = add<TupQuery>("qryStPicture");
    ScaleReader scale_{SerialDevice::Scale, true};
    TupQuery& qryBagliEvraklar = add<TupQuery>("qryBagliEvraklar");
    /// The order lines of the package's lines, kept as they are by each save.
    TupMemoryData& tmpPackOrders = detail("PackOrders", R"(
        SELECT * FROM PPACKAGEORDERS WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND PPACKAGEID = :PPACKAGEID)");

    bool ungradedOnly_ = false;
    bool byReceipt_ = false;       ///< lines are chosen by production receipt instead of by lot
    bool transfers_ = false;       ///< saving moves the lines from the exit into the entry warehouse
    bool madePackage_ = false;     ///< a package was created in this window
    int lastJobOrder_ = 0;         ///< the job order of that package
    bool linesFromSource_ = false; ///< lines are being copied from a source package or a serial
    bool convertingUnits_ = false;
    bool deletingSourceLines_ = false;
    bool salesOrderMode_ = false; ///< a package was made from order lines: nothing prints by itself any more

    void define() override;
    void FormCreate() override;
    void FormShow() override;
    void SetButtons() override;

    void FormClose(TCloseAction& action) override;

    void btnFastPackageClick(); // quick_packages.cpp

    // Orders and deliveries (order_packages.cpp)
    void btnSatisSiparisClick();
    /// Makes the delivery of the job order's open packages; false when it has none.
    bool CreateDeliveryForJobOrder(int jobOrder);
    void btnSevkiyatClick();
    void offerDeliveryOfPreviousJobOrder();
    bool deliveredBeforeSave_ = false;

    // Weighing (package_scale.cpp)
    void scalePanel();
    void wireScale();
    void showStockPicture();
    void openScale();
    void closeScale();
    void calibrate();
    void takeCount();
    void openWeighingScreen();

    // Printing (package_printing.cpp)
    void wirePrinting();
    void MainPopupMenuOnPopup() override;
    void recordPrint(bool preview = false);
    void BTNYazClick() override;
    void FormKeyDown(KeyEvent& key) override;
    void afterSave() override;
    void printLabel(int labelNo);
    void BTNBarkodClick();
    void btnTopluYazdirClick();

    // The record
    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    bool mayDelete() override;
    void deleteRecord() override;
    void prepareSave() override;
    int draftKind() const override;
    DocumentDraft draft() override;
    void numberPackage();
    void checkWarehouses();
    void checkContent();
    void restrictOrders();
    /// Opens the job order or the production receipt of the current line.
    void openSource(const QString& formName, const QString& table, int id);
    void productionOrderChanged();
    void refuseWhenShipped(const QString& what);

    // The lines (package_lines.cpp)
    void wireLineEntry();
    void tmpDetailBeforePost() override;
    void tmpDetailAfterPost() override;
    void tmpDetailBeforeDelete() override;
    void tmpDetailAfterDelete() override;
    void quantityChanged(const QString& field);
    bool secondQuantityTyped();
    void stockChanged();
    void lotChanged();
    void receiptChosen();
    void serialScanned();
    void serialChanged();
    void sourcePackageChosen();
    bool typing() const;
    void showUnits(int stock);
    void takeReceipt(const Values& receipt, bool withQuantities);
    int packageHoldingSerial(int serial);
    int sourceBeingDeleted_ = 0;
    bool droppingLine_ = false;
};

} // namespace kavrel
