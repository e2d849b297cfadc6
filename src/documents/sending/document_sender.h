#pragma once

#include "documents/saving/document_save.h"
#include "platform/data/memory_data.h"

#include <QString>
#include <optional>

/// Sending a saved document to another company of the same database, into one of its periods.
namespace kavrel {

struct SendRequest {
    int HedefCompanyId = 0, HedefPeriodId = 0;
    int VTag = 0;       ///< the kind of the document to make there
    int KaynakRoot = 0; ///< the kind of the document sent
    /// The tables of its header and lines, for the copy as for the document, and the header's key, which also ties
    /// the lines to it.
    QString VMasterTblName, VDetailTblName, VMasterAutoIncName;
    int VMasterAutoIncValue = 0;
    /// The target's account that the user chose for the copy, with its number and name; 0 keeps the document's own
    /// account, found there by its number.
    int TargetACTID = 0;
    QString TargetACTNO = {}, TargetACTNAME = {};
};

/// Whether documents of the kind can be made by sending.
bool isSendable(int kind);

/// Saves a copy of the document into the target company and period, as a document of the kind typed there: its cards
/// matched there by their numbers and made from the company's own where the target lacks them, with its addresses,
/// note and special codes, posted there as that company posts its documents. Company-bound columns that have no
/// counterpart there (the voucher, the document type and the sent flag) are cleared. Answers the stored copy, whose
/// `afterDocumentCommit` is the caller's once its transaction has committed, or nothing when the document went there
/// before (the user is told, once the caller's `WarningsHeld` shows it) or the kind cannot be made. Runs in the
/// caller's transaction and raises on a database error or a refusal of the save.
std::optional<SavedDocument> SendEvrak(const SendRequest& request);

/// The state of one sending run: the documents chosen, one row each, with the kind and account that each is to
/// arrive as in the target company.
class TfrmSendModulLib {
public:
    TfrmSendModulLib();

    TupMemoryData tmpData;
    int TargetCompanyId = 0;

    /// Lets the user choose the kind and account of each row; false when the dialog was closed without "Seç".
    bool EvrakSec();
    /// Fills the number and name of the target account that a row names.
    void tmpDataACTIDChange();
};

/// The one library of the program.
TfrmSendModulLib& sendModulLib();

} // namespace kavrel
