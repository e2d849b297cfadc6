#pragma once

#include "stock/lots/lot_dialogs.h"

#include <array>

namespace kavrel {

/// The rules by which the quantity of an exit line is spread over lots. It watches the list, so that they hold for
/// whatever the user ticks or types there. The document is left alone until `confirm`.
class LotSelection {
public:
    /// The list has `lotListFields()`, and must not be edited after this object is gone.
    LotSelection(TupMemoryData& list, const LotExitRequest& request, const DataSet* orderLinks);

    /// Lists the lots. In a document without any lot row, the line is spread over them from the top.
    void StokLotHazirla(bool allDepots = false);

    /// In the base unit: what the lots must cover, and what they cover so far.
    double wanted() const { return SenderQUANTITY[0]; }
    double taken() const { return list.sum("LINEQUANTITY"); }

    /// Spreads the line anew, oldest lot first.
    void allocateFifo();
    /// Takes the whole balance of the current lot too; the line's quantity follows.
    void takeWholeBalance();
    /// Takes the whole balance of just these lots; the line's quantity follows.
    void takeLots(const std::vector<int>& lotIds);

    /// Replaces the line's exit rows. False, after a warning and with nothing changed, when the choice will not do.
    bool confirm();

    /// For a subcontract dispatch the user may correct the counterpart's lot numbers.
    bool editsOppositeLotNumbers() const;

private:
    void spreadFromTheTop(bool ticking);
    void clearQuantities();
    void fillRow();
    void leaveReservedQuantities();
    void takeAllOfRow();
    void followLots();
    void tickChanged();
    void checkRow();
    QString objectionToRow() const;
    bool isAcceptable();
    void storeOppositeLotNumbers();
    void writeLine();
    void writeExitRows();

    TupMemoryData& list;
    const LotExitRequest& request;
    const DataSet* const orderLinks;
    const bool enforcesFifo;
    std::array<double, 3> SenderQUANTITY{};
    bool lineFollowsLots = false;
    /// Rows are being written by these rules, which need no checking.
    bool OnLotHazirla = false;
};

} // namespace kavrel
