// What a quarter's depreciation does beside its tables, whoever saves or deletes it: a quarter is depreciated once in
// the company, and each card that it depreciates shows what the quarters' depreciations took of it so far, and what
// remains of its book value.

#include "finance/assets/depreciation_rules.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <set>

namespace kavrel {
namespace {

/// Another depreciation of the same year and quarter, in any period of the company.
void refuseSecondOfQuarter(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (TableHasRecord("FIXTURERECEIPT",
                       CompanyCond() + " AND FIXPERIOD = :PERIOD AND FIXYEAR = :YEAR AND RECEIPTID <> :ID",
                       {draft.header["FIXPERIOD"], draft.header["FIXYEAR"], draft.id}))
        findings.push_back({.text = QuarterDepreciated});
}

void addCards(const DataSet& lines, std::set<int>& cards) {
    for (const DataRow line : lines.rows())
        if (const int card = line["FIXTUREID"].AsInteger(); card > 0)
            cards.insert(card);
}

/// A card's accumulated depreciation is what every depreciation of the company took of it, in any period, beside what
/// it brought from before; its book value, the rest of its plan.
void updateCards(const std::set<int>& cards) {
    for (const int card : cards)
        db().execute(R"(
            UPDATE FIXTURE SET
                LASTCUMULATIVE = C.DEPRECIATED + ISNULL(FIXTURE.LASTCUMULATIVETRANS, 0),
                LASTNETTOTAL = (C.PLANNED - C.DEPRECIATED) - ISNULL(FIXTURE.LASTCUMULATIVETRANS, 0)
            FROM (SELECT (SELECT ISNULL(SUM(TOTAL), 0) FROM FIXTURERECEIPTITEM
                          WHERE COMPANYID = :CI AND FIXTUREID = :ID) AS DEPRECIATED,
                         (SELECT ISNULL(SUM(CALCVALUE), 0) FROM FIXTURECALC
                          WHERE COMPANYID = :CI2 AND FIXTUREID = :ID2) AS PLANNED) C
            WHERE FIXTURE.COMPANYID = :CI3 AND FIXTURE.FIXTUREID = :ID3)",
                     session().CompanyId, card, session().CompanyId, card, session().CompanyId, card);
}

/// The cards of the saved lines, and of a change those that its stored lines depreciated.
void afterSaving(const WrittenDocument& written, const DocumentInSave& document) {
    std::set<int> cards;
    addCards(written.lines, cards);
    if (document.storedLines)
        addCards(*document.storedLines, cards);
    updateCards(cards);
}

void afterGoing(const StoredDocument& stored) {
    std::set<int> cards;
    addCards(stored.lines, cards);
    updateCards(cards);
}

const KindRulesRegistration depreciation{{.kinds = {kind::Depreciation},
                                          .check = refuseSecondOfQuarter,
                                          .afterPosting = afterSaving,
                                          .afterWithdraw = afterGoing}};

} // namespace
} // namespace kavrel
