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
    /// Its kind, header, lines and note. The header's columns go into the new document over its defaults, as typed,
    /// then the lines in their order, and the header's totals follow from them. A column that the screen lacks or keeps
    /// read-only is left out, and so are the keys, which the document gets when it is saved.
    DocumentDraft draft;
    /// The screen's menu entry, as "frmFaturalar"; the kind is its parameter.
    QString screen;
    /// The lines are taken as they stand, numbered in their order, unless they are entered: each column then takes
    /// what follows from it in the line (a stock its card's name and code, say), and the screen numbers the line.
    bool entersLines = false;
    /// Of lines that are entered, the columns from which the screen then works out the others, as when the user types
    /// them (a line's amounts from its currency and total, say).
    QStringList typedLineColumns = {};
    bool linesWithoutStock = false; ///< lines that name no stock, as those of a price difference
    bool listsNothing = false;      ///< the screen's list starts empty, for a document that has nothing to do with it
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
