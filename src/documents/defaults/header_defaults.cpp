// Whoever writes a new document, its header takes what its screen gives a new document as the account, the document
// type and the date are named: the writer's own values stand, and only what it leaves out is given.

#include "documents/defaults/new_documents.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

/// A document of the item documents' screens, whose header takes what its account and type give.
bool isItemDocument(int kind) {
    static const QStringList headers{"INVOICE",       "DELIVERY",    "ORDERS",    "STOCKRECEIPT",
                                     "SALESOFFER",    "PURCHOFFER",  "MUSTAHSIL", "EXPREVRECEIPT",
                                     "STOCKTRANSREC", "STOCKVIRMAN", "STOCKREQ",  "REQUEST"};
    return headers.contains(DocumentTables::of(kind).header, Qt::CaseInsensitive);
}

void giveNewHeaderItsDefaults(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    // The screen gives its own documents these as they are typed; a document sent from another company arrives with
    // its columns as they were there; a restaurant's order notes its courier's steps in its dates. A slip or a voucher
    // is saved as its draft says.
    if (draft.origin == DraftOrigin::Screen || draft.origin == DraftOrigin::Restaurant || draft.id > 0 ||
        !draft.table.isEmpty() || !isItemDocument(draft.kind))
        return;
    Record completed = draft.header;
    // A register's, a weighbridge's or a text file's document names its own type or none, and gives itself what it
    // takes of it; one of none is numbered by the kind's own series. It is completed as a document of no type.
    const bool typeOfItsOwn = !asItsScreen(draft.origin);
    if (typeOfItsOwn)
        completed.set("RECEIPTTYPE", 0);
    completeNewHeader(draft.kind, completed);
    DataSet& header = document.header;
    for (const auto& [column, value] : completed.columns()) {
        // The rate is the save's currency step's, which reads the kind of rate that the screen reads.
        if (value.isNull() || column == "CURRDATE" || column == "CURREXC" ||
            (typeOfItsOwn && column == "RECEIPTTYPE") || !std::as_const(draft.header)[column].isNull())
            continue;
        if (Field* field = header.FindField(column))
            *field = value;
    }
}

const KindRulesRegistration headerDefaults{{.completeNewHeader = giveNewHeaderItsDefaults}};

} // namespace
} // namespace kavrel
