#pragma once

#include "edocuments/incoming/document_tables.h"
#include "edocuments/providers/contract.h"
#include "platform/data/port.h"

namespace kavrel {

/// The window that shows a document which was read from a file, and turns an incoming one into a purchase.
class EDocumentViewer {
public:
    struct Request {
        DocumentTables& tables;
        QString uuid;
        QString pdfFile;                   ///< may be missing
        std::optional<DeskDocuments> desk; ///< none without one
        bool outgoing = false;
        bool* mailed = nullptr; ///< told whether the document was mailed from the window
    };

    virtual ~EDocumentViewer() = default;
    /// Modal; answers how it was closed.
    virtual int show(const Request& request) = 0;
};

inline Port<EDocumentViewer> eDocumentViewer{"e-Belge görüntüleyici"};

} // namespace kavrel
