#pragma once

#include <QString>
#include <functional>

namespace kavrel {

class GridView;
class TfrmupFisForm;

/// Which lines of a Form Ba/Bs slip receive a reconciliation letter.
enum class LetterLines {
    Unsent,     ///< those whose letter has not gone yet
    All,        ///< all of them
    Unanswered, ///< those that were neither approved nor rejected nor sent back for a check
};

inline constexpr auto LetterTemplate = "BaBsMutabakat.fr3";

/// The letters of a slip, a line a letter, for the lines of group 0 in the country with a paper amount; its
/// parameters are the company and the slip. `markedOnly` keeps to the lines ticked in `MARKED`.
QString letterStatement(LetterLines lines, bool markedOnly);

struct LetterRun {
    int slipId = 0;
    LetterLines lines = LetterLines::Unsent;
    bool markedOnly = false;
    QString date;                      ///< of the letters, as they print it
    bool design = false;               ///< opens the template in the designer rather than the preview
    std::function<void()> mailed = {}; ///< after letters have gone, so that the screen shows their state
};

/// Shows the letters in the preview, whose mail button mails each letter as a PDF to its line's addresses with the
/// link of the company's reconciliation service, and marks only the lines whose mail the server took as sent.
void runLetters(const LetterRun& run);

/// The company's address at which counterparties answer reconciliation letters; empty when it has none.
QString reconciliationServiceUrl();
/// The provider through which the user last mailed; letters need one whose server says it took them.
QString reconciliationSender();

/// With the lines of a letter slip filtered, marks in MARKED exactly the lines that the filter shows, so that only they
/// receive letters. Answers whether a filter is in force; without one the marks stay as they are.
bool markShownLines(const GridView& lines, const QString& table, const QString& keyField, int id);

/// Reads the lines of the slip again from the database, where the letters record their state.
void reloadLetterLines(TfrmupFisForm& slip);

/// Mails the letters of a run one by one; stops at the first that cannot be made or sent. Answers how many went.
int mailLetters(const LetterRun& run);

} // namespace kavrel
