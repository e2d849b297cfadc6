#pragma once

#include "documents/slips/line_attachments.h"
#include "platform/data/query.h"

#include <optional>
#include <vector>

namespace kavrel {

class Record;

/// The serial numbers of a document's lines: asks for them as lines are posted, and gives them to the document's draft.
class SlipSerials : public LineAttachments {
public:
    explicit SlipSerials(TfrmFISCLASS& slip);

    /// The document's stored rows; with `keepsRows`, see `loadStored`.
    void load(bool keepsRows = false);
    /// Aborts when a serial number that this line brought in has left since; without a line, one of the document.
    void SeriKullanilmismi(int SiraNo = 0) const;

    // The current line of `tmpDetail`
    /// Takes the serial number that was scanned, or else opens the dialog that suits the document.
    void askForLine();
    void askForEntries(bool fromMenu);
    void askForExits(bool fromMenu);

    /// The serial movements that a save from the draft writes with its `lines`: the entries of a kind that enters
    /// serial numbers, by their SERIESNO, and the exits of a kind that issues them, each in its line's stock and
    /// warehouse and with the `header`'s account and date.
    std::vector<Record> drafted(const Record& header, const std::vector<Record>& lines) const;

private:
    void startRow();
    void refuseDeletingUsed() const;
    void takeScanned(const QString& number);
    void giveLineQuantity(std::optional<int> count);
};

} // namespace kavrel
