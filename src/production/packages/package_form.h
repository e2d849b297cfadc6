#pragma once

#include "forms/slips/slip_form.h"

namespace kavrel {

/// Production packages: numbered units of finished output for one customer, filled line by line from lots, serial
/// numbers, production receipts or other packages, or by weighing, and later put on a production delivery.
class TfrmPPackage final : public TfrmupFisForm {
public:
    /// Graded material may not be packed: lots with a grade are neither offered nor taken.
    bool ungradedOnly() const { return ungradedOnly_; }

private:
    TupTextEdit& edtSeriNo = add<TupTextEdit>("edtSeriNo");
    TupQuery& qryBagliEvraklar = add<TupQuery>("qryBagliEvraklar");

    bool ungradedOnly_ = false;
    bool byReceipt_ = false;       ///< lines are chosen by production receipt instead of by lot
    bool transfers_ = false;       ///< saving moves the lines from the exit into the entry warehouse
    bool madePackage_ = false;     ///< a package was created in this window
    int lastJobOrder_ = 0;         ///< the job order of that package
    bool linesFromSource_ = false; ///< lines are being copied from a source package or a serial
    bool convertingUnits_ = false;
    bool deletingSourceLines_ = false;

    void define() override;
    void FormCreate() override;
    void FormShow() override;

    // The record
    void BTNYeniClick() override;
    void BTNDuzeltClick() override;
    bool mayDelete() override;
    void qryMasterBeforeDelete() override;
    void prepareSave() override;
    void beforeWriting() override;
    void writeWithRecord() override;
    void numberPackage();
    void checkWarehouses();
    void checkContent();
    void restrictOrders();
    void productionOrderChanged();
    void refuseWhenShipped(const QString& what);

    // The lines (package_lines.cpp)
    void wireLineEntry();
    void tmpDetailBeforePost() override;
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
};

} // namespace kavrel
