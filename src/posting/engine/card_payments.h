#pragma once

#include "platform/data/port.h"

#include <QDateTime>

#include <vector>

/// The part of a document that was paid by credit card.
namespace kavrel {

class DataSet;

/// Whether documents of this kind can be paid by card in part.
bool GetPosRoot(int VRoot);

struct CardPayment {
    int bankId = 0;
    int instalments = 1;
    double total = 0;
};

/// The cards of INVOICEPAYMENTBANK, beside the header's own. Only an invoice has them.
std::vector<CardPayment> furtherCardPayments(DataSet& VMaster);

/// All that the document has paid by card; 0 when its header names no bank.
double GetKrediOdemeTutar(DataSet& VMaster);

/// One of the payments in which the bank passes a card payment on.
struct CardInstalment {
    QDateTime TRANSDATE; ///< when it is due
    int days = 0;        ///< from the payment until then
    double TOTAL = 0;
    double CUTTOTAL = 0; ///< the bank's commission
};

struct CardPaymentPlan {
    std::vector<CardInstalment> instalments;
    QDateTime DUEAVG; ///< the average due date
};

/// By the bank's terms for that many instalments.
CardPaymentPlan cardPaymentPlan(const CardPayment& payment, const QDateTime& date);

/// The window in which the user checks and corrects a plan before it is posted. Observes.
class CardPlanReview {
public:
    virtual ~CardPlanReview() = default;
    virtual void review(const CardPayment& payment, CardPaymentPlan& plan) = 0;
};
inline Port<CardPlanReview> cardPlanReview{"Kredi kartı ödeme planı"};

/// The plan to post, as the user has reviewed it; inside a transaction, one not reviewed ahead is the bank's as it
/// stands.
CardPaymentPlan reviewedPlan(const CardPayment& payment, const QDateTime& date);

/// Has the user review plans before a save locks the books. For as long as it lives, posting does not ask again.
class [[nodiscard]] PlansReviewedAhead {
public:
    PlansReviewedAhead(const std::vector<CardPayment>& payments, const QDateTime& date);
    PlansReviewedAhead(const PlansReviewedAhead&) = delete;
    ~PlansReviewedAhead();
};

} // namespace kavrel
