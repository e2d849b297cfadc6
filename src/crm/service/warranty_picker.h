#pragma once

namespace kavrel {

/// Where a product under warranty is: `DORVGUARANT.STATE`.
enum WarrantyState { WarrantyAtTheCompany = 1, WarrantyAtTheSupplier = 2, WarrantyClosed = 3 };

/// The warranty picker's role: it offers the supplier's records in the wanted state. Set it before `DosyaHazirla`.
class WarrantyPicker {
public:
    virtual ~WarrantyPicker() = default;
    virtual void setWantedState(int state) = 0;
};

} // namespace kavrel
