#include "documents/saving/kind_rules.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"

#include <algorithm>
#include <deque>

namespace kavrel {
namespace {

/// Filled while the program loads and read after: no lock.
std::deque<KindRules>& registered() {
    static std::deque<KindRules> rules;
    return rules;
}

} // namespace

bool StoredDocument::holdsRowsOf(const QString& table) const {
    if (tablesHeld)
        return tablesHeld->contains(table, Qt::CaseInsensitive);
    return TableHasRecord(table, CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID", {kind, id});
}

std::optional<PostingMode> movesNothing(const DocumentDraft&) { return PostingMode::None; }

std::optional<bool> makesNoVoucher(const DocumentDraft&) { return false; }

std::optional<bool> voucherOfItsScreen(const DocumentDraft& draft) {
    if (draft.origin != DraftOrigin::Screen)
        return std::nullopt;
    return false;
}

void registerKindRules(KindRules rules) { registered().push_back(std::move(rules)); }

std::vector<const KindRules*> kindRulesOf(int kind, int formCode) {
    std::vector<const KindRules*> found;
    for (const KindRules& rules : registered())
        if ((rules.kinds.empty() || std::ranges::count(rules.kinds, kind) > 0) &&
            (rules.formCode == 0 || rules.formCode == formCode))
            found.push_back(&rules);
    return found;
}

std::vector<SaveFinding> checkDraft(const DocumentDraft& draft) {
    std::vector<SaveFinding> findings;
    for (const KindRules* rules : kindRulesOf(draft.kind, draft.formCode))
        if (rules->check)
            rules->check(draft, findings);
    return findings;
}

void withdrawByKind(const StoredDocument& stored, int formCode) {
    StoredDocument from = stored;
    from.formCode = formCode;
    for (const KindRules* rules : kindRulesOf(stored.kind, formCode))
        if (rules->withdraw)
            rules->withdraw(from);
}

void afterWithdrawByKind(const StoredDocument& stored, int formCode) {
    for (const KindRules* rules : kindRulesOf(stored.kind, formCode))
        if (rules->afterWithdraw)
            rules->afterWithdraw(stored);
}

} // namespace kavrel
