#pragma once

namespace kavrel {

class PopupMenu;
class TfrmFISCLASS;
struct ListPrice;

/// Gives the lines' grid the menu that suits its focused column: the stock's prices (`pmPrice`), its balance in each
/// warehouse (`pmDepoBakiye`), or the usual one.
class LineMenus {
public:
    explicit LineMenus(TfrmFISCLASS& slip);

private:
    PopupMenu& menuOfFocusedColumn() const;
    void takePrice(const ListPrice& price);

    TfrmFISCLASS& slip;
    PopupMenu& prices;
    PopupMenu& balances;
};

} // namespace kavrel
