// A purchase invoice or dispatch filled from the rows of an imported stock list, for the user to check and save.

#include "documents/items/item_requests.h"
#include "stock/imports/import_documents.h"

namespace kavrel {
namespace {

class ImportedPurchase final : public ImportedPurchaseDocument {
    void show(Component* owner, int formCode, const std::vector<ImportedLine>& lines) override {
        startImportedDocument(owner, formCode, lines);
    }
};

[[maybe_unused]] const auto& connected = importedPurchaseDocument.connect<ImportedPurchase>();

} // namespace
} // namespace kavrel
