// What the save of an offer does beside its tables, whoever saves it: the interview that it answers knows that it
// has been made, and a purchase offer that orders were made from is not deleted.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "documents/offers/offer_interviews.h"
#include "documents/offers/offer_withdraw.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// `CRMOFFERSTATUS` of an interview.
enum InterviewOffer { OfferAwaited = 2550201, OfferMade = 2550202 };

void markInterview(int interview, int state) {
    if (interview > 0)
        db().execute("UPDATE CRMINTERVIEW SET CRMOFFERSTATUS = :STATE WHERE " + CompanyCond() +
                         " AND CRMINTERVIEWID = :ID",
                     state, interview);
}

int interviewOf(const Record& header) { return header["CRMINTERVIEWID"].toInt(); }

/// The stored offer's interview awaits one again, whether the offer goes or is saved anew.
void releaseInterview(const StoredDocument& stored) { interviewAwaitsOffer(interviewOf(stored.header)); }

void answerInterview(const WrittenDocument& written, const DocumentInSave&) {
    if (written.header.has("CRMINTERVIEWID"))
        markInterview(written.header["CRMINTERVIEWID"].AsInteger(), OfferMade);
}

const KindRulesRegistration interviews{
    {.kinds = {kind::SalesOffer, kind::PurchaseOffer}, .withdraw = releaseInterview, .afterPosting = answerInterview}};

void refuseWhenOrdered(const StoredDocument& stored) {
    if (stored.why == Withdrawal::Delete && ordersMadeFrom(stored.id))
        throw SaveRefused(OrderedOfferStays);
}

const KindRulesRegistration ordered{{.kinds = {kind::PurchaseOffer}, .withdraw = refuseWhenOrdered}};

} // namespace

void interviewAwaitsOffer(int interview) { markInterview(interview, OfferAwaited); }

bool ordersMadeFrom(int purchaseOffer) {
    return purchaseOffer != 0 && TableHasRecord("PURCHTRANS", CompanyCond() + " AND RECEIPTID = :ID", {purchaseOffer});
}

} // namespace kavrel
