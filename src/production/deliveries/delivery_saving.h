#pragma once

#include "documents/saving/document_draft.h"

#include <QList>
#include <vector>

/// A production delivery is a document of no kind saved into its own table (PDELIVERY, keyed by PDELIVERYID and
/// numbered by PDELIVERYNO), with its packages, its order links and its plan links under its key. Its number, the
/// content that its package type asks for, the state of its packages and their rolls and the packing materials that it
/// posts are its kind's rules, whoever saves it: its screen, or the packaging that ships a job order's packages.
namespace kavrel::production {

inline constexpr int DeliveryKind = 8091;

/// Makes the draft a delivery's: its kind and table, posted by its rules and numbered by them, with its packages
/// (PDELIVERYPACK), order links (PDELIVERYORDERS) and plan links (PDELIVERYPLANTRANS), which the plan links' running
/// numbers follow in their order.
void draftAsDelivery(DocumentDraft& draft, std::vector<Record> packages, std::vector<Record> orderLinks,
                     std::vector<Record> planLinks);

/// The delivery's lines summed from the item rows of its packages: one a stock and grade over all of them, or with
/// YESNO_STOCKMERGEPACK one a package line, numbered 1, 2, ... in their order, with their stock's number, name and
/// type.
std::vector<Record> linesOfPackages(const QList<int>& packageIds);

/// The order links that the packages' first item rows give the lines (`orderLinksOfPackages`), as rows of
/// PDELIVERYORDERS.
std::vector<Record> orderLinksOfPackageRows(const QList<int>& packageIds, const std::vector<Record>& lines);

} // namespace kavrel::production
