#pragma once

#include "platform/sql/value.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kavrel {

class Component;

/// Columns as they are entered into a row, in their order; a column may come again.
using EnteredColumns = std::vector<std::pair<QString, Value>>;

/// What a received e-document makes of the new document on its screen.
struct ReceivedDocumentDraft {
    Value account; ///< the header's card
    /// The header's columns, after its card, where the screen has them.
    EnteredColumns header;
    /// The lines, each appended with its columns in their order and posted. A line's CURREXC that is null is the
    /// header's rate as the screen holds it once the header is entered, or 1 where it holds none.
    std::vector<EnteredColumns> lines;
    /// Of the lines' columns, those from which the screen works out the others as each is entered, as when the user
    /// types it (a line's unit, price and VAT from its stock, its amounts from its quantity and price).
    QStringList typedLineColumns;
    /// The lines of an invoice that names its dispatches wait beside the screen, which takes the invoice's lines from
    /// those dispatches.
    bool linesWaitForDispatches = false;
    /// Where a line is refused, the header is totalled from the lines entered before the error ends the request.
    bool totalsOnRefusedLine = false;
    Value notes;
    /// The screen's links of the lines to the dispatches that they were picked from, which replace those that it
    /// holds; each is given the document's key as its ROOTID, and its ROOTRECEIPTITEMNO, which counts the draft's
    /// lines from 1, becomes the number that the screen gave the line that bills the dispatch line. Nothing leaves the
    /// screen's links as they are.
    std::optional<std::vector<EnteredColumns>> dispatchLinks;
};

/// What a desk of received e-documents may ask of the screens of purchase documents (a purchase invoice or dispatch, a
/// sales return): the document that an e-document becomes, for the user to check, finish and save.
struct ReceivedDocumentRequest {
    int kind = 0;
    QString screen; ///< its menu entry with its kind, as "frmFaturalar_201"
    /// The document on record that the e-document already became, 0 for none. The screen then opens on it for
    /// editing; where its list does not hold it, the user is told `notFound`.
    int storedId = 0;
    QString notFound;
    Values dispatches;                ///< of an invoice, the dispatches that the e-document names
    QString pdfFile;                  ///< the e-document's PDF, which the screen names
    std::function<void(int)> onSaved; ///< told the document's key at each save on the screen
    /// Makes the draft of a new document once the screen has started it, so that the warnings of making it join the
    /// screen's own; what it raises ends the request.
    std::function<ReceivedDocumentDraft()> draft;
};

/// Opens the screen of the kind on the document on record, or on a new one filled from the draft, and waits until the
/// user has closed it. Answers the key of the document on record; of a new one, its key once the user saved it and
/// confirmed the screen, -1 otherwise (and where the document on record was not found).
int openReceivedDocument(Component* owner, const ReceivedDocumentRequest& request);

} // namespace kavrel
