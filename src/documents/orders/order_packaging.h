#pragma once

namespace kavrel {

class DataSet;
class TfrmOrders;
class TupQuery;

/// The packages that an order's goods go into: package types with their number of packages, and for each the order's
/// stocks that one package holds. The page keeps what remains to be packed of each stock, and the save asks when the
/// packages hold less or more than the lines order.
class OrderPackaging {
public:
    explicit OrderPackaging(TfrmOrders& order);

    /// Lays out the page and ties its rules to the order's tables.
    void define();
    /// A new order numbers its package types from 1, an order being changed after its last one.
    void restartNumbering(bool anew);
    /// Asks, line by line, when the packages hold less or more of its stock than it orders; "No" ends the save.
    void checkPackedQuantities();
    /// Whether the current package-type row may be copied.
    bool offersCopy() const;
    /// "Paket Tanım Kopyala": a copy of the row's package type, which becomes a new row.
    void copyPackageType();
    /// "Paketler için Satınalma Talebi Oluştur": a purchase request for the packing materials of the saved order.
    void requestPackingMaterials();
    /// The request panel serves a stored order only.
    void enableRequest(bool browsing);

private:
    void typeRowInserted();
    void typeRowScrolled();
    void typeRowBeforePost();
    void typeRowAfterPost();
    void typeRowBeforeDelete();
    void typeChanged();
    void packageCountChanged();
    void contentRowStarted();
    void contentRowBeforePost();
    void contentStockChanged();
    void contentQuantityChanged();
    void showContentsOfCurrentType();
    /// What the package-type rows hold of a stock: content quantity times number of packages.
    double packedOf(int stockId) const;

    TfrmOrders& order;
    DataSet& types;
    DataSet& contents;
    TupQuery& typeMaterials;
    int pckDetailSirano = 0; ///< the highest row number of the package types in use
    int shownItemNo_ = -1;   ///< of the package-type row whose contents are shown
    int shownPackage_ = -1;
    bool following_ = false; ///< a rule is changing the rows itself
};

} // namespace kavrel
