#pragma once

#include "posting/engine/movement_writer.h"

namespace kavrel {

/// Prepares the stock movements of a document in `rows` (the columns of STOCKTRANS): one for a line or for each of its
/// lots, and those that follow from a price difference, a subcontractor or a mixed box.
class StockRows {
public:
    StockRows(MovementWriter& writer, DataSet& rows);

    /// For the document's current line.
    void addLine(LedgerSide side);
    /// For the stock that the header names.
    void addHeader(LedgerSide side);
    /// Only those that the current line makes as a mixed box: its components leave the stock and it enters.
    void KarmaKoliEntegre();

private:
    struct Lot {
        int id = 0, depotId = 0;
        LedgerSide side = LedgerSide::Debit;
        double quantity = 0, quantity2 = 0, quantity3 = 0;
    };
    struct Component {
        int stockId;
        double quantity, perCount;
    };

    void StockTrans(Movement::Source source, LedgerSide side);
    void addLots(const std::vector<Lot>& ofLine, LedgerSide side);
    void StokLotIslem(const Lot& lot, LedgerSide side);
    void EntFiyatFarki(LedgerSide side, double quantity);
    void FasonSevkYaz();
    /// Answers their cost; nothing for a stock without components.
    std::optional<double> consumeComponents(int depotId);
    const std::vector<Component>& componentsOf(int stockId);

    void appendRow(DataSet& source, int type);
    void appendCopyOfRow();
    void MiktarYaz(LedgerSide side, double quantity);
    void setPrice(double price, double total);

    MovementWriter& writer;
    const RuledDocument& document;
    DataSet &line, &row;
    std::map<int, std::vector<Lot>> lots; ///< by line
    std::map<int, std::vector<Component>> components;
};

} // namespace kavrel
