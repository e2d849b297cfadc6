#pragma once

#include "documents/saving/document_draft.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace kavrel {

class Component;

/// What another screen may ask of the documents' screens: a new document, filled from a draft, for the user to see,
/// finish and save on the screen of its kind.
struct DocumentRequest {
    /// Its kind, header, lines, links and note. The header's columns go into the new document over its defaults, as
    /// typed, then the lines in their order, and the header's totals follow from them. A column that the screen lacks
    /// or keeps read-only is left out, and so are the keys, which the document gets when it is saved. The links join
    /// the screen's rows of their tables as given, each naming its line by its place among the draft's lines, from 1,
    /// in ROOTRECEIPTITEMNO, which then holds the number that the screen gave the line; a table that the screen keeps
    /// no rows of is refused.
    DocumentDraft draft;
    /// The screen's menu entry, as "frmFaturalar"; the kind is its parameter. It opens under the draft's form code,
    /// where it has one, else under the kind.
    QString screen;
    /// The lines are taken as they stand, numbered in their order, unless they are entered: each column then takes
    /// what follows from it in the line (a stock its card's name and code, say), and the screen numbers the line.
    bool entersLines = false;
    /// Of lines that are entered, the columns from which the screen then works out the others, as when the user types
    /// them (a line's amounts from its currency and total, say).
    QStringList typedLineColumns = {};
    /// Of lines that are entered, the columns after which the screen prices the line by its price routine, as code
    /// that fills a line does (a stock's price from its list after STOCKNO, its amounts after QUANTITY).
    QStringList pricedLineColumns = {};
    /// An entered line that the screen cannot take (a value that its column refuses, say) is left out, with its links,
    /// and the others stay; otherwise the error ends the request.
    bool leavesOutRefusedLines = false;
    bool linesWithoutStock = false; ///< lines that name no stock, as those of a price difference
    /// Entered lines come from a pool of offers or requests, with their stocks chosen: a matrix stock's line asks for
    /// no variants.
    bool fromPool = false;
    bool listsNothing = false; ///< the screen's list starts empty, for a document that has nothing to do with it
    /// The company's own fields of the document, by name, where it has them.
    Record userFields = {};
    /// A column and its value by which a stored document answers the request: the screen then opens on the first
    /// document that has it, as it is, and on a new one only when none has.
    std::optional<std::pair<QString, Value>> storedBy = {};
    /// Once it is filled, the screen asks whether the lines' prices follow a change of the header's terms, as of a
    /// document converted from another; filling it asks nothing.
    bool asksAboutPriceChanges = false;
};

/// Opens the screen on a new document filled from the request, and waits until the user has closed it. Answers the key
/// (RECEIPTID) of the document that the screen holds then: the one that the user saved, 0 when none. Raises `Abort`
/// without the right to run the screen.
int startDocument(Component& owner, const DocumentRequest& request);

} // namespace kavrel
