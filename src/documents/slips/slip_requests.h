#pragma once

#include "documents/saving/document_draft.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kavrel {

class TfrmUpKartForm;
class TfrmupFisForm;

/// What code may ask of the screen of a slip (a money slip, a count): a new slip, entered on the screen of its kind as
/// the user types it, and saved there as the user saves it (a money slip from its draft), without the screen being
/// shown.
struct SlipEntry {
    /// Its header's columns, in their order, over the defaults of a new slip. A column that the screen lacks or keeps
    /// read-only is left out.
    Record header;
    /// Its lines, each appended with its columns in their order and posted.
    std::vector<Record> lines;
    /// Of the lines' columns, those from which the screen works out the others as each is entered, as when the user
    /// types it (a line's card and amounts from its stock, say); where given null or 0, the column is only set.
    QStringList typedLineColumns = {};
    bool typesEveryLineColumn = false; ///< every column of a line is typed so
    /// The columns from which the screen works out a line once all of its columns are entered, where it has them
    /// (its amounts from its total, say), typed or not.
    QStringList linesWorkedOutFrom = {};
};

/// Starts a new slip on the screen and enters the request into it; the screen is left editing it, unsaved. Raises
/// what the screen raises on a value that it refuses.
void enterSlip(TfrmupFisForm& screen, const SlipEntry& slip);

/// Enters the slip and saves it, as the screen's save does; raises where the screen refuses a value or the save,
/// which it has told the user of.
void saveSlip(TfrmupFisForm& screen, const SlipEntry& slip);

/// Saves the new record that `enter` starts and fills on the screen, as the screen's save does. It counts as saved
/// once the screen, which took a new record, has left its edit state after its save. A record whose value or save the
/// screen refused, which has told the user why, is dropped, so that the screen takes the next one on a new record.
bool saveOrDrop(TfrmUpKartForm& screen, const std::function<void()>& enter);

} // namespace kavrel
