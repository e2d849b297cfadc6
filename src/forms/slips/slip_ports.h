#pragma once

#include "platform/data/port.h"

#include <QString>

#include <functional>
#include <vector>

/// What the slip form asks of the modules above it.
namespace kavrel {

class DataSet;

/// Matches a document's movements with the open items of a current account.
class BalanceCloser {
public:
    virtual ~BalanceCloser() = default;
    virtual void closeAutomatically(int root, int rootId, int actId) = 0;
    /// The document has been posted again: its closings pass to its new movements.
    virtual void reattachClosings(int root, int rootId) = 0;
    virtual void DeleteActRemTrans(int root, int rootId) = 0;
    virtual void DeleteDcPlan(int root, int rootId) = 0;
};
inline Port<BalanceCloser> balanceCloser{"Bakiye kapama"};

/// The shelf dialog.
class ShelfChooser {
public:
    struct Request {
        int formCode = 0;
        int receiptId = 0;
        QString receiptNo;
        bool exit = false; ///< take off the shelves instead of putting on them
    };

    virtual ~ShelfChooser() = default;
    /// False, without showing anything, when the document has nothing to put on or take off. When the user confirms,
    /// `accept` gets the rows: `SEC`, `STOREHOUSEID`, `QUANTITY`, `CIKILACAKMIKTAR` and columns of `STOREHOUSETRANS`.
    virtual bool choose(const Request& request, const std::function<void(DataSet& rows)>& accept) = 0;
};
inline Port<ShelfChooser> shelfChooser{"Raf işlemleri"};

/// Finds the stock, grade and lot behind a barcode.
class BarcodeResolver {
public:
    virtual ~BarcodeResolver() = default;
    virtual void fillLine(const QString& barcode, DataSet& line, double quantity2) = 0;
};
inline Port<BarcodeResolver> barcodeResolver{"Barkodlu giriş"};

/// The variants of a stock that an assortment holds.
class AssortmentContents {
public:
    struct Share {
        int stockId = 0;
        double quantity = 0;
    };

    virtual ~AssortmentContents() = default;
    virtual std::vector<Share> sharesOf(int stockId, int assortmentId) = 0;
};
inline Port<AssortmentContents> assortmentContents{"Asorti girişi"};

/// The window in which the quantities of a stock's variants are entered.
class VariantEntry {
public:
    virtual ~VariantEntry() = default;
    /// The variants that were given a quantity; none when the user cancels.
    virtual std::vector<AssortmentContents::Share> ask(int stockId, int matrixId) = 0;
};
inline Port<VariantEntry> variantEntry{"Matrisli stok girişi"};

} // namespace kavrel
