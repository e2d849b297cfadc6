#pragma once

#include "documents/saving/document_save.h"

#include <QString>

/// The one withdraw of a stored document with lines, beside its save: a delete, a cancel, or the undo of what a day's
/// integration or a ticket made. It runs one sequence, top to bottom, in one transaction with the books held:
///
///  1. the stored header is read, in the log-on's company and period, and its date checked against the period and
///     its closing;
///  2. the refusals: where shortages block, a delete that would take a stock balance below zero; a document that
///     others have taken over (an invoiced dispatch, an invoice that a return took lines of), and one whose accounting
///     voucher stands, unless the caller asked that the voucher go with it: then its rows go, where the voucher's date
///     still allows a change;
///  3. what the document moved is taken back by the posting engine, with the closings of its movements; its links'
///     sources get back what it had taken of them, its lots, serial numbers, plan, crates, reservations, shelf
///     entries, costs and the rows of other documents that it was the target of go;
///  4. a delete notes the lines and the header in the change log as deleted (for a screen's document), and deletes
///     the note, the lines and the header with the record log's "Sil"; a cancel keeps them, with STATUS cancelled and
///     the reason after DESCRIPTION2.
///
/// A refusal raises `SaveRefused` with its text and nothing is changed. Inside a transaction that the caller holds,
/// the withdraw takes part in it. It asks the user nothing: the questions are the caller's, before the call.
namespace kavrel {

struct WithdrawRequest {
    int kind = 0; ///< ROOT of the stored document
    int id = 0;   ///< its key (RECEIPTID)
    /// The master table of a document of no kind (`DocumentDraft::table`); empty for the kind's own.
    QString table;
    /// Cancelled rather than deleted: its header and lines stay, and move nothing any more.
    bool cancels = false;
    QString reason; ///< of a cancel, added to DESCRIPTION2
    /// The screen that the document is withdrawn from: its change log and its record log. 0 writes no change log.
    int formCode = 0;
    /// The procedure that the company wrote to run before a delete, with the header's values: the screen's, named
    /// after its master table (`<TABLE>PROCDEL`); empty for that of the view of the document's table, as a save by
    /// code runs the view's `VE_<TABLE>PROC`.
    QString deleteProcedure;
    /// The document's accounting voucher goes with it, as its screen's delete does once the user may delete vouchers:
    /// refused only where the voucher's date allows no change. Without it a document with a voucher is refused.
    bool deletesVoucher = false;
    /// Of a document whose header may have gone elsewhere: when it has, what the document left behind goes (its lines,
    /// movements, links and what its links took of their sources), rather than being refused as not found.
    bool leftoversOfGoneHeader = false;
};

void withdrawDocument(const WithdrawRequest& request);

} // namespace kavrel
