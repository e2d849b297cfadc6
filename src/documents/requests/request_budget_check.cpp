// What the lines of a request take of their budgets, while it is typed.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/session/session.h"
#include "documents/requests/request_form.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// One budget that the request's lines name, as the check meets it.
struct BudgetUse {
    int budgetId = 0;
    QString no, name, currency;
    double rate = 0;            ///< of the budget's currency at the date of the last line added
    double remaining = 0;       ///< in the system currency, with what the stored request took given back
    double remainingInCurr = 0; ///< the same in the budget's currency
    double amountInCurr = 0;    ///< the budget in its currency
    double total = 0;           ///< of the current lines, in the system currency
    double totalInCurr = 0;     ///< ... and in the budget's currency
};

class BudgetUses {
public:
    /// The budget's row, read when it is first met; its rate on the date.
    BudgetUse& at(int budgetId, const QDateTime& date) {
        auto found = std::ranges::find(uses_, budgetId, &BudgetUse::budgetId);
        if (found == uses_.end()) {
            BudgetUse use{.budgetId = budgetId};
            TupQuery budget("SELECT * FROM VE_BUDGET WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID",
                            session().CompanyId, budgetId);
            if (!budget.IsEmpty()) {
                use.no = budget["BUDGETNO"].AsString();
                use.name = budget["BUDGETNAME"].AsString();
                use.currency = budget["CURRCODE"].AsString();
                use.remaining = budget["REMTOTAL"].AsFloat();
                use.remainingInCurr = budget["REMCURRTOTAL"].AsFloat();
                use.amountInCurr = budget["CURRTOTAL"].AsFloat();
            }
            uses_.push_back(use);
            found = std::prev(uses_.end());
        }
        found->rate = found->currency.trimmed().isEmpty() || isLocalCurrency(found->currency)
                          ? 1
                          : DovizKur(date, found->currency);
        return *found;
    }
    std::vector<BudgetUse>& all() { return uses_; }

    static double inCurrency(const BudgetUse& use, double amount) {
        return amount == 0 || use.rate == 0 ? 0 : amount / use.rate;
    }

private:
    std::vector<BudgetUse> uses_;
};

QString warningOf(const BudgetUse& use, double excess, const QString& noLabel, const QString& nameLabel) {
    const double used = use.amountInCurr - use.remainingInCurr;
    const double usage = used == 0 || use.amountInCurr == 0 ? 0 : used / use.amountInCurr * 100;
    return noLabel + "\t" + use.no + "\r" + nameLabel + "\t" + use.name + "\r" +
           QString("Kalan Bütçeniz  : %1 \rKullanım Oranı : %2 \r\rFark : %3")
               .arg(formatNumber(use.remainingInCurr, "###,###.00") + " " + use.currency,
                    "%" + formatNumber(usage, "###,#00.00") + " ",
                    formatNumber(std::abs(excess), "###,###.00") + " " + use.currency +
                        (excess > 0 ? " Bütçenizi Aştınız" : " Kalan Bütçeniz"));
}

} // namespace

void TfrmSatinalmaTalepleri::ButceKontrol() {
    if (!budgetApprovals_ || !InButce || !VButceKontrol)
        return;
    if (qryMaster["STATUS"].AsInteger() == StatusCancelled)
        return;
    InButce = false;
    const auto allowNext = qScopeGuard([this] { InButce = true; });
    const int current = tmpDetail.IsEmpty() ? -1 : tmpDetail.currentRow();
    BudgetUses uses;
    {
        const Override quiet(DetaySatirToplama, true);
        // What the stored request took is its own again.
        if (qryMaster.State() == dsEdit) {
            for (DataSet& stored : TupQuery("SELECT * FROM REQUESTITEM WHERE COMPANYID = :COMPANYID AND "
                                            "RECEIPTID = :RECEIPTID",
                                            session().CompanyId, documentId())) {
                if (stored["BUDGETID"].AsInteger() <= 0)
                    continue;
                BudgetUse& use = uses.at(stored["BUDGETID"].AsInteger(), stored["CURRDATE"].AsDateTime());
                if (stored["QUANTITY"].AsFloat() > 0) {
                    use.remaining += stored["NETTOTAL"].AsFloat();
                    use.remainingInCurr += BudgetUses::inCurrency(use, stored["NETTOTAL"].AsFloat());
                }
            }
        }
        tmpDetail.forEach([&] {
            tmpDetail.Edit();
            tmpDetail["OFFBUDGETED"] = 0;
            tmpDetail.Post();
            if (tmpDetail["BUDGETID"].AsInteger() <= 0)
                return;
            BudgetUse& use = uses.at(tmpDetail["BUDGETID"].AsInteger(), tmpDetail["CURRDATE"].AsDateTime());
            use.total += tmpDetail["NETTOTAL"].AsFloat();
            use.totalInCurr += BudgetUses::inCurrency(use, tmpDetail["NETTOTAL"].AsFloat());
        });
    }
    qryMaster["OFFBUDGET"] = false;
    SetOnayKontrol();
    for (const BudgetUse& use : uses.all()) {
        const double excess = use.totalInCurr - use.remainingInCurr;
        if (!qryMaster["OFFBUDGET"].AsBoolean())
            MsgUyar(warningOf(use, excess, tmpDetail["BUDGETNO"].DisplayLabel, tmpDetail["BUDGETNAME"].DisplayLabel));
        if (excess <= 0)
            continue;
        const int first = tmpDetail.findRow("BUDGETID", {use.budgetId});
        if (first >= 0) {
            const Override quiet(DetaySatirToplama, true);
            tmpDetail.moveTo(first);
            tmpDetail.Edit();
            tmpDetail["OFFBUDGETED"] = excess;
            tmpDetail.Post();
        }
        qryMaster["OFFBUDGET"] = true;
        SetOnayKontrol();
    }
    if (current >= 0 && current < tmpDetail.rowCount())
        tmpDetail.moveTo(current);
}

} // namespace kavrel
