#include "posting/engine/card_payments.h"

#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "posting/record_values.h"

namespace kavrel {
namespace {

/// What a bank has agreed for payments in a number of instalments.
class PosTerms {
public:
    explicit PosTerms(const CardPayment& payment)
        : payment(payment), bank(R"(
              SELECT B.PARTPAYMENT, B.POSPAYMENTDAY, B.POSOTHERPAYDAY, I.RATE, I.OTHERRATE FROM BANK B
              LEFT JOIN BANKPOSINFO I ON I.COMPANYID = B.COMPANYID AND I.BANKID = B.BANKID AND I.[MONTH] = :MONTHS
              WHERE B.COMPANYID = :CI AND B.BANKID = :BANKID)",
                                 payment.instalments, session().CompanyId, payment.bankId),
          items(R"(
              SELECT I.* FROM BANKPOS P JOIN BANKPOSITEM I
                  ON I.COMPANYID = P.COMPANYID AND I.CPERIODID = P.CPERIODID AND I.BANKPOSID = P.BANKPOSID
              WHERE P.COMPANYID = :CI AND P.CPERIODID = :CPI AND P.BANKID = :BANKID AND P.[MONTH] = :MONTHS)",
                session().CompanyId, session().CPeriodId, payment.bankId, payment.instalments) {}

    int count() const {
        if (!items.IsEmpty())
            return items.rowCount();
        return bank["PARTPAYMENT"].AsBoolean() ? payment.instalments : 1;
    }

    /// Instalments count from 1.
    int daysUntil(int instalment) {
        if (items.Locate("ITEMNO", instalment))
            return items["PAYMENTDAY"].AsInteger();
        return bank["POSPAYMENTDAY"].AsInteger() + bank["POSOTHERPAYDAY"].AsInteger() * (instalment - 1);
    }

    double commission(int instalment, double amount) {
        if (!items.Locate("ITEMNO", instalment))
            return (items.IsEmpty() ? amount : payment.total) * (bank["RATE"].AsFloat() + bank["OTHERRATE"].AsFloat()) /
                   100;
        const double base = items["ONETOTAL"].AsFloat() != 0 ? amount : payment.total;
        return base * (items["PERCENTAGE"].AsFloat() + items["INTERESTRATE"].AsFloat()) / 100;
    }

private:
    CardPayment payment;
    TupQuery bank, items;
};

} // namespace

bool GetPosRoot(int VRoot) {
    return kind::isInvoice(VRoot) || kind::isStockSlip(VRoot) || kind::isIncomeOrExpenseSlip(VRoot) ||
           kind::among(VRoot, {kind::CardCollection, kind::CardPayment});
}

std::vector<CardPayment> furtherCardPayments(DataSet& VMaster) {
    // The table is keyed by the invoice's id alone, which documents of other tables use as well.
    if (!kind::isInvoice(optionalId(VMaster, "TRANSTYPE")))
        return {};
    std::vector<CardPayment> payments;
    for (DataSet& row : TupQuery(R"(SELECT BANKID, PARTCOUNT, TOTAL FROM INVOICEPAYMENTBANK
                                    WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID ORDER BY ITEMNO)",
                                 session().CompanyId, session().CPeriodId, VMaster["RECEIPTID"].AsInteger()))
        payments.push_back({row["BANKID"].AsInteger(), row["PARTCOUNT"].AsInteger(), row["TOTAL"].AsFloat()});
    return payments;
}

double GetKrediOdemeTutar(DataSet& VMaster) {
    if (optionalId(VMaster, "BANKID") == 0)
        return 0;
    double total = optionalAmount(VMaster, VMaster.has("BANKTOTAL") ? "BANKTOTAL" : "TOTAL");
    for (const CardPayment& payment : furtherCardPayments(VMaster))
        total += payment.total;
    return total;
}

CardPaymentPlan cardPaymentPlan(const CardPayment& given, const QDateTime& date) {
    const CardPayment payment{given.bankId, std::max(given.instalments, 1), given.total};
    PosTerms terms(payment);
    const double share = MyRound(payment.total / payment.instalments, RoundToKurus);
    const int count = terms.count();

    CardPaymentPlan plan;
    double weightedDays = 0;
    for (int instalment = 1; instalment <= count; ++instalment) {
        const double amount = instalment < count ? share : withoutBinaryNoise(payment.total - share * (count - 1));
        const int days = terms.daysUntil(instalment);
        plan.instalments.push_back({date.addDays(days), days, amount, terms.commission(instalment, amount)});
        weightedDays += days * amount;
    }
    plan.DUEAVG = date.addDays(static_cast<qint64>(withoutBinaryNoise(SafeDivide(weightedDays, payment.total))));
    return plan;
}

// Reviews

namespace {
std::vector<std::pair<CardPayment, CardPaymentPlan>> reviewedAhead;
}

CardPaymentPlan reviewedPlan(const CardPayment& payment, const QDateTime& date) {
    const auto known = std::ranges::find_if(reviewedAhead, [&](const auto& review) {
        return review.first.bankId == payment.bankId && review.first.total == payment.total;
    });
    if (known != reviewedAhead.end()) {
        const CardPaymentPlan plan = known->second;
        reviewedAhead.erase(known);
        return plan;
    }
    CardPaymentPlan plan = cardPaymentPlan(payment, date);
    // Inside a save the books are held: a plan that nobody reviewed ahead, as a draft from code brings, is posted as
    // the bank's terms give it.
    if (cardPlanReview && !InTransaction())
        cardPlanReview->review(payment, plan);
    return plan;
}

PlansReviewedAhead::PlansReviewedAhead(const std::vector<CardPayment>& payments, const QDateTime& date) {
    decltype(reviewedAhead) reviews;
    for (const CardPayment& payment : payments) {
        if (payment.bankId > 0 && payment.total != 0)
            reviews.emplace_back(payment, reviewedPlan(payment, date));
    }
    reviewedAhead = std::move(reviews);
}

PlansReviewedAhead::~PlansReviewedAhead() { reviewedAhead.clear(); }

} // namespace kavrel
