#pragma once

#include "platform/data/port.h"

#include <QString>
#include <vector>

namespace kavrel {

class Component;

/// A line of a purchase document made from an imported stock list.
struct ImportedLine {
    int stockId = 0, unitId = 0, priceTypeId = 0, depotId = 0;
    double price = 0, vat = 0, quantity = 0, quantity2 = 0, quantity3 = 0;
    bool priced = false;   ///< the sheet gives the price of a purchase price type
    bool vatGiven = false; ///< the sheet gives the VAT; otherwise the stock's own stays
    QString description, groupCode, specCode1, specCode2;
};

/// Opens a new purchase invoice (201) or purchase dispatch (202) with these lines, for the user to check and save.
class ImportedPurchaseDocument {
public:
    virtual ~ImportedPurchaseDocument() = default;
    virtual void show(Component* owner, int formCode, const std::vector<ImportedLine>& lines) = 0;
};
inline Port<ImportedPurchaseDocument> importedPurchaseDocument{"Satınalma belgesi oluşturma"};

} // namespace kavrel
