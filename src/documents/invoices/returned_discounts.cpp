#include "documents/invoices/returned_discounts.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "platform/data/query.h"

#include <map>

namespace kavrel {
namespace {

using namespace kind;

/// What each line of the invoice is worth to its fixed discounts, and how much of it was given back.
struct Returned {
    double whole = 0, before = 0, withThis = 0;
};

Returned returnedAmounts(int invoiceId, const DataSet& chosen, int root, int returnId) {
    std::map<int, double> givenBack;
    for (int row = 0; row < chosen.rowCount(); ++row)
        givenBack[chosen.valueAt(row, chosen["ITEMNO"]).toInt()] += chosen.valueAt(row, chosen["SQUANTITY"]).toDouble();

    const TupQuery lines(R"(
        SELECT I.ITEMNO, I.QUANTITY, I.TOTAL, I.DISCOUNT1, I.DISCOUNT2, I.DISCOUNT3, I.DISCOUNT4, I.DISCOUNT5, I.DISCOUNT6,
            ISNULL((SELECT SUM(L.QUANTITY) FROM INVOICETRANS L
                    WHERE L.COMPANYID = I.COMPANYID AND L.CPERIODID = I.CPERIODID AND L.RECEIPTID = I.RECEIPTID
                      AND L.ITEMNO = I.ITEMNO AND L.ROOT IN (:R1, :R2, :R3, :R4)
                      AND NOT (L.ROOT = :ROOT AND L.ROOTID = :RETURNID)), 0) RETURNED
        FROM INVOICEITEM I
        WHERE )" + AliasCompanyPeriodCond("I") +
                             " AND I.RECEIPTID = :ID",
                         SalesReturn, SalesReturnDispatch, PurchaseReturn, PurchaseReturnDispatch, root, returnId,
                         invoiceId);
    Returned amounts;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const auto number = [&](const char* name) { return lines.valueAt(row, lines[name]).toDouble(); };
        const double quantity = number("QUANTITY"), total = number("TOTAL");
        if (quantity <= 0)
            continue;
        const double amount =
            total - IskontoBul(total, {number("DISCOUNT1"), number("DISCOUNT2"), number("DISCOUNT3"),
                                       number("DISCOUNT4"), number("DISCOUNT5"), number("DISCOUNT6")});
        const double before = std::clamp(number("RETURNED"), 0.0, quantity);
        const double withThis = std::min(quantity, before + givenBack[lines.valueAt(row, lines["ITEMNO"]).toInt()]);
        amounts.whole += amount;
        amounts.before += amount * before / quantity;
        amounts.withThis += amount * withThis / quantity;
    }
    return amounts;
}

} // namespace

FixedDiscounts returnedFixedDiscounts(int invoiceId, const DataSet& chosen, int root, int returnId) {
    const TupQuery invoice("SELECT DISCOUNTTOTAL1, DISCOUNTTOTAL2 FROM INVOICE WHERE " + CompanyPeriodCond() +
                               " AND RECEIPTID = :ID",
                           invoiceId);
    const FixedDiscounts whole{invoice["DISCOUNTTOTAL1"].AsFloat(), invoice["DISCOUNTTOTAL2"].AsFloat()};
    const Returned amounts = returnedAmounts(invoiceId, chosen, root, returnId);
    if (amounts.whole <= 0)
        return whole;
    const auto share = [&](double fixed) {
        const double before = MyRound(fixed * amounts.before / amounts.whole, RoundToKurus);
        if (SameFloat(amounts.withThis, amounts.whole))
            return withoutBinaryNoise(fixed - before);
        return withoutBinaryNoise(MyRound(fixed * amounts.withThis / amounts.whole, RoundToKurus) - before);
    };
    return {share(whole.first), share(whole.second)};
}

} // namespace kavrel
