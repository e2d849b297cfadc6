#pragma once

#include "documents/pickers/quantity_picker.h"

namespace kavrel {

/// The form code under which the order picker keeps its grid layout.
inline constexpr int OrderPickerCode = 900001;

/// The open lines of an account's orders, within their tolerances. The caller sets `PRoot`, `tmpTrans` and `SipBol`,
/// and adds its conditions with `narrow` before `DosyaHazirla`.
class TfrmOrderSelection : public TfrmUpMiktarSecimClass {
public:
    TfrmOrderSelection();

    int PRoot = 0;                ///< the kind of the document that takes the lines
    bool DefToleransOnay = false; ///< quantities are checked against the lines' tolerances
    /// One line is chosen, by a double click, and none is ticked beforehand; closing without one asks.
    bool SelectOnlyOne = false;
    TupTextEdit& edBarkod = add<TupTextEdit>("edBarkod");

    /// Adds a condition on the header T and the line I to the statement of the open lines.
    void narrow(const QString& condition);
    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE = {}) override;

protected:
    void define() override;
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    /// The header table of the source kind; its lines are in the table of its name + "ITEM".
    virtual QString sourceTable(int sourceKind) const;
    /// The order picker proper checks the delivery dates; those built on it need not.
    virtual bool checksDeliveryDates() const { return true; }
    void MiktarIslemleri(int unit) override;

private:
    void tmpSecilenBeforePost();
    bool withinTolerance();
    bool earlierLineLeftOut();
    void tickByBarcode();

    QStringList conditions_;
    bool manuelCloseClicked = false;
};

/// The open lines of an account's sales or purchase offers.
class TfrmTeklifSelect final : public TfrmOrderSelection {
protected:
    void define() override;
    QString sourceTable(int sourceKind) const override;
    bool checksDeliveryDates() const override { return false; }
};

} // namespace kavrel
