#pragma once

#include <QString>
#include <functional>

namespace kavrel {

inline constexpr auto ReconciliationTemplate = "eCariEkstreDvz.fr3";

/// The lines of a reconciliation that receive a letter: those in the account's own currency that have not been
/// answered yet. Its parameters are the company and the reconciliation.
QString reconciliationLetters(bool markedOnly);

struct ReconciliationRun {
    int reconciliationId = 0;
    bool markedOnly = false;           ///< only the lines ticked in MARKED
    QString date;                      ///< of the letters, as they print it
    bool design = false;               ///< opens the template in the designer rather than the preview
    std::function<void()> mailed = {}; ///< after letters have gone, so that the screen shows their state
};

/// Shows the letters in the preview, whose mail button mails each account its letter as a PDF, with the link of the
/// company's reconciliation service, and marks its lines as sent.
void runReconciliation(const ReconciliationRun& run);

/// Mails the letters of a run, one an account; stops at the first that cannot be made or sent. Answers how many went.
int mailReconciliation(const ReconciliationRun& run);

} // namespace kavrel
