#pragma once

#include "forms/slips/slip_form.h"

namespace kavrel {

struct DocumentDraft;

/// The header of the card's record in the draft, as the screen holds it, with the view that the screen reads it from
/// and the captions under which the change log names its columns; of a change (the draft's `id`), the time of the
/// stored record's last change as it was read. For a document of the card base without lines.
void draftHeaderOf(TfrmUpKartForm& card, DocumentDraft& document);

/// The header and the lines of the slip's record in the draft, as the screen holds them, with the views that the screen
/// reads them from and the captions under which the change log names the header's columns; of a change (the draft's
/// `id`), the time of the stored record's last change as it was read.
void draftRecordOf(TfrmupFisForm& slip, DocumentDraft& document);

/// A slip of the card base, outside the document stack, whose record is saved as a document: its header and lines are
/// a draft given to the save of documents (`saveDocument`) inside the card base's `storeThrough`, and what its kind
/// does beside its tables (its number, its movements, what it refuses) is the kind's rules, which a draft that code
/// writes gets alike. The screen asks its questions before (`prepareSave`), with nothing locked, and shows what the
/// save tells once the record is stored.
class DraftedSlip : public TfrmupFisForm {
protected:
    /// The kind that the record is saved as (ROOT).
    virtual int draftKind() const = 0;
    /// The record as it is being edited: its header, its lines, the key it is stored under, and the screen's form code
    /// and views, under which the change log notes it.
    virtual DocumentDraft draft();
    void store() override;
};

} // namespace kavrel
