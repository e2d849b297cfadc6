#pragma once

#include "platform/ui/forms/form.h"

namespace kavrel {

class DataSet;
class TupMemoryData;
class TupQuery;

/// The balances of one stock in one warehouse and grade, lot by lot, with what others have reserved of them, in which a
/// document's line enters what it reserves. Only the dialog's table is edited; the caller turns the rows whose
/// NEWRESERVE is above 0 into its reservations.
class TfrmStokRezervasyon final : public Form {
public:
    int StokId = 0, DepotId = 0, GradeId = 0;
    int Root = 0, RootId = 0, RootReceiptItemNo = 0; ///< the line that reserves; 0 when it is only looked at
    DataSet* tempRezerve = nullptr;                  ///< the caller's unsaved reservations, which hold stock too

    TupMemoryData& tmpStokList;

    TfrmStokRezervasyon();
    /// Reads the balances.
    void Acilis();

private:
    void define() override;
    void reserveChanged(const QString& fieldName);
    void refuseBeyondAvailable();

    TupQuery& qryStokList;
    bool converting_ = false;
};

/// The form code of the window in which an order blocks the stock of its lines.
inline constexpr int OrderStockBlockCode = 900104;

/// Lets the user choose the lines of a sales order whose stock stays blocked until a last date, and writes them.
void ShowOrderStockBlockForm(int receiptId);

} // namespace kavrel
