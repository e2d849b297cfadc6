#pragma once

#include <QList>

#include <vector>

namespace kavrel {

class Component;
struct ImportedLine;

/// A line that another screen asks a new stock document to have.
struct ItemLineRequest {
    int stockId = 0;
    double quantity = 0;
    double price = 0; ///< in the system currency
};

/// Opens a new document of the kind (a purchase invoice 201 or a stock entry 302, say) with these lines, priced as
/// given, for the user to complete and save.
void startItemDocument(int kind, const std::vector<ItemLineRequest>& lines);

/// Opens a new document of the kind on its screen ("frmFaturalar" for an invoice), filled from the stored documents of
/// one form code (dispatches, return dispatches or orders) in their order, each line linked to the line that it came
/// from; lines join as the screen's own choice for dispatches says. Waits until the user has closed it.
void startDocumentOfSources(Component& owner, const QString& screen, int kind, int sourceCode, const QList<int>& ids);

/// Opens a new purchase invoice (201) or purchase dispatch (202) with the lines of an imported stock list, each entered
/// as the user types it; a line that its stock refuses is left out, and the others stay. Waits until the user has
/// closed it.
void startImportedDocument(Component* owner, int formCode, const std::vector<ImportedLine>& lines);

/// Opens a new sales dispatch to the account, as its menu entry does (with the user's right to run it), which takes the
/// open lines of the account's transfers, from the warehouse that the transfers filled. Waits until the user has
/// closed it.
void startTransferDispatch(int accountId, int entryDepotId);

} // namespace kavrel
