#pragma once

#include "platform/data/query.h"
#include "posting/engine/movement_writer.h"

namespace kavrel {

/// The dispatch lines that an invoice was made from. They have moved the goods already, so the invoice's lines write
/// no movements of their own, and give theirs the invoiced amounts instead.
class DispatchLinks {
public:
    explicit DispatchLinks(MovementWriter& writer);

    /// Whether the invoice's current line comes from a dispatch.
    bool coverLine() const;
    /// The current line's prices will go to the stock movements of its dispatch lines.
    void revalueStock();
    /// Gives the current line's amount to the income or expense movements of its dispatch lines, for `write`.
    void revalueExpense(const Movement& movement);
    /// The books must be locked.
    void write();

private:
    struct Link {
        int dispatchId, dispatchLine;
        double quantity;
    };
    struct Prices {
        int stockId;
        double price, rate;
        Value currency, specialTaxRate, specialTax;
    };

    const std::vector<Link>& linksOfLine() const { return links.at(writer.line["ITEMNO"].AsInteger()); }

    MovementWriter& writer;
    const int dispatchKind;
    std::map<int, std::vector<Link>> links;                  ///< by the invoice's line
    std::map<std::pair<int, int>, Prices> prices;            ///< by dispatch and line
    std::vector<std::unique_ptr<TupQuery>> revaluedExpenses; ///< each in its edit
};

} // namespace kavrel
