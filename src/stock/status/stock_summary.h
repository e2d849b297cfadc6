#pragma once

#include "platform/ui/screen.h"

namespace kavrel {

/// The panel "Stok Durum Bilgileri" beside the stock list. Its datasets and controls are components of the form.
class StockSummary : public Component {
public:
    explicit StockSummary(Form& form);

    ContainerItem layout();
    /// Follows the current row of the list.
    void showStock(const DataSet& list);
    /// Puts the panel away, or brings it back.
    void toggle();

private:
    TupQuery& query(const QString& name, const QString& sql);
    void loadPage();

    Form& form;
    TupQuery &qryOzet, &qryDepo, &qryHareket, &qryFiyatlar, &qryBarkodlar;
    int selectedStockId = 0;
};

} // namespace kavrel
