#pragma once

#include "documents/saving/document_draft.h"

#include <QStringList>

namespace kavrel {

class Component;

/// What another screen may ask of the documents' screens: a new document, filled from a draft, for the user to see,
/// finish and save on the screen of its kind.
struct DocumentRequest {
    /// Its kind, header, lines and note. The header's columns go into the new document over its defaults, as typed,
    /// then the lines, as they stand unless `typedLineColumns` says otherwise, in their order, and the header's totals
    /// follow from them. A column that the
    /// screen lacks or keeps read-only is left out, and so are the keys, which the document gets when it is saved.
    DocumentDraft draft;
    /// The screen's menu entry, as "frmFaturalar"; the kind is its parameter.
    QString screen;
    /// The lines' columns from which the screen works out the others, as when the user types them (a line's amounts
    /// from its currency and total, say). With any, each line is entered as the user enters one, each such column
    /// followed by what the screen works out of it, and numbered by the screen.
    QStringList typedLineColumns = {};
    bool linesWithoutStock = false; ///< lines that name no stock, as those of a price difference
    bool listsNothing = false;      ///< the screen's list starts empty, for a document that has nothing to do with it
    /// Once it is filled, the screen asks whether the lines' prices follow a change of the header's terms, as of a
    /// document converted from another; filling it asks nothing.
    bool asksAboutPriceChanges = false;
};

/// Opens the screen on a new document filled from the request, and waits until the user has closed it. Raises `Abort`
/// without the right to run the screen.
void startDocument(Component& owner, const DocumentRequest& request);

} // namespace kavrel
