#pragma once

#include "posting/engine/card_payments.h"

namespace kavrel {

/// Shows when the bank will pass a card payment on, and what it keeps, for the user to correct before it is posted.
class CardPlanWindow final : public CardPlanReview {
public:
    void review(const CardPayment& payment, CardPaymentPlan& plan) override;
};

} // namespace kavrel
