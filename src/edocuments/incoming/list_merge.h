#pragma once

#include "edocuments/providers/kinds.h"
#include "platform/data/memory_data.h"

namespace kavrel {

/// A document as an integrator lists it.
struct ListedDocument {
    QString uuid;
    bool awaitsAnswer = false;
    /// Fills the integrator's own columns of the row being edited.
    std::function<void(DataSet&)> describe;
};

/// `StatusCode` of a document that the company has rejected.
constexpr int RejectedByCompany = 9988;

/// Which of the company's books tell whether a listed document is recorded or rejected.
enum class RecordedIn { CurrentPeriod, AnyPeriod };

/// Adds the documents to an incoming list, or brings their rows up to date, with what the company's books say of them.
/// The desk, which may be null, chooses between all and those that await an answer, and shows the progress.
void DocumentToTmpTable(DataSet& list, TDocumentType kind, const std::vector<ListedDocument>& documents,
                        Component* desk, RecordedIn books = RecordedIn::CurrentPeriod);

} // namespace kavrel
