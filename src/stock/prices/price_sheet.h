#pragma once

#include "platform/data/memory_data.h"

#include <QDate>

namespace kavrel {

/// Which stocks a price sheet starts with.
struct SheetFilter {
    bool empty = false;
    bool withLastPurchase = false;
    QString namePrefix = {};
    QDate from = {}, to = {}; ///< with a start, only stocks that were bought in between; also the contracts' validity
};

/// The rows of the quick price entry: a stock each, with its last purchase, its margin, and a field
/// "FLDFIYAT" + type id for each chosen price type.
class PriceSheet {
public:
    explicit PriceSheet(TupMemoryData& rows);

    /// Whether a margin is added to the contract's net price instead of the last purchase price.
    bool marginOnContract = false;

    static QString fieldOf(int priceType) { return "FLDFIYAT" + QString::number(priceType); }
    const QList<int>& types() const { return types_; }

    void load(const QList<int>& priceTypes, const SheetFilter& filter);
    /// Gives the rows the stored prices of a further type.
    void addType(int priceType);
    /// Fills the row being edited for the stock that it names.
    void fillRow();
    /// Writes the rows that differ from what is stored, until the user stops it. All or nothing.
    void save();

private:
    void declareType(int priceType);
    QString sourceSql(const QString& condition, bool withLastPurchase) const;
    QStringList editedFields() const;
    bool rowDiffers() const;
    void SetCariSozlesme();
    void SatirFiyatlariniYaz();
    void marginChanged();
    void priceChanged(const Field& price);

    TupMemoryData& rows;
    QList<int> types_;
    SheetFilter filter_;
    bool filling_ = false;
};

/// A price from its cost, VAT rate and margin: cut to `decimals` (2 for 0), then raised to end in 0 or 5 kuruş.
double priceWithMargin(double cost, double vatRate, double margin, int decimals);

} // namespace kavrel
