#pragma once
// What differs between the kinds of e-document: their names, where they are stored, and their working folders.

#include "core/edocuments/document_kinds.h"

#include <QString>
#include <set>

namespace kavrel {

using TDocumentsType = std::set<TDocumentType>;

struct EDocumentKind {
    QString displayName; ///< "e-Fatura"
    QString word;        ///< "eFatura"; in the names of providers
    QString fileTag;     ///< "eFatura_"
    QString table, view;
    QString uuidColumn, stateColumn, stateTextColumn;
    QString envelopeColumn; ///< empty for producer receipts
};

const EDocumentKind& kindOf(TDocumentType kind);

/// The state of a document that was prepared to be sent later.
inline const QString OfflineState = "OFFL";

/// Folders below the server program folder, without a final separator; see `eDocumentPath`.
struct EDocumentFolders {
    QString XMLTempFolder, DataOutFolder, DataOutOffLineFolder, DataInFolder, SorgulaFolder;
    QString XmlInFolder, XmlOutFolder, XmlOutOffLineFolder, UygulamaYanitiFolder;
};

EDocumentFolders foldersOf(TDocumentType kind);

/// Those of the kind last given to `SetEDocumentFolders`; at first those of e-invoices.
EDocumentFolders& eDocumentFolders();
/// Makes the kind's folders the current ones, and creates them.
void SetEDocumentFolders(TDocumentType kind);
void CreateEDocumentFolders();

/// Where a file of one of these folders lies; without a name, the folder with a final "/".
/// The name may come from outside: it cannot lead out of the folder.
QString eDocumentPath(const QString& folder, const QString& fileName = {});

} // namespace kavrel
