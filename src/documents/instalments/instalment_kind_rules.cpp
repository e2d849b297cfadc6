// What the save of an instalment sale does beside its tables, whoever saves it: it makes its own movements from its
// plan and papers once they are stored, and a sale that changes or goes is refused while its papers have been worked
// on; one that goes or is cancelled takes its papers out of the portfolio, and one that goes its plan with it.

#include "core/documents/document_kinds.h"
#include "core/documents/root_record.h"
#include "documents/instalments/instalment_sale.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/query.h"
#include "posting/engine/instalment_sales.h"

namespace kavrel {
namespace {

constexpr int InstalmentSaleType = 2; ///< SALESTYPE of a sales invoice that is an instalment sale

bool isInstalmentSale(int kind, const Record& header) {
    return kind == kind::InstalmentSale ||
           (header.has("SALESTYPE") && header["SALESTYPE"].toInt() == InstalmentSaleType);
}

/// A sale makes its own movements once its papers are stored (`postSavedInstalmentSale`): the save moves nothing.
std::optional<PostingMode> movesAfterItsPapers(const DocumentDraft& draft) {
    if (!isInstalmentSale(draft.kind, draft.header))
        return std::nullopt;
    return PostingMode::None;
}

void postSavedInstalmentSale(const WrittenDocument& written, const DocumentInSave&) {
    if (written.kind == kind::InstalmentSale ||
        (written.header.has("SALESTYPE") && written.header["SALESTYPE"].AsInteger() == InstalmentSaleType))
        postInstalmentSale(written.kind, written.id);
}

/// A sale whose papers have been worked on neither changes, nor goes, nor is posted again.
void refuseWhilePapersWorkedOn(const StoredDocument& stored) {
    // clang-format off
    if (salePapersWorkedOn(stored.kind, stored.id))
        throw SaveRefused("Bu Satışa Ait Çek ve Senetlerde İşlem Yapılmış.\rİşlemleri Geri Almadan Düzeltme Veya Silme Yapamazsınız.");
    // clang-format on
}

void withdrawInstalmentSale(const StoredDocument& stored) {
    if (!isInstalmentSale(stored.kind, stored.header))
        return;
    refuseWhilePapersWorkedOn(stored);
    // A change makes its papers anew once it is posted.
    if (stored.why == Withdrawal::Change)
        return;
    if (saleHasCollections(stored.kind, stored.id))
        throw SaveRefused("Faturaya Bağlı Tahsilat Kayıtları \r  Var Önce Onları İptal Ediniz.");
    removeSalePapers(stored.kind, stored.id);
    if (stored.why == Withdrawal::Delete)
        TaksitliSatisKapamaIslemleri({.Root = stored.kind, .RootId = stored.id}, "Sil");
}

/// Posted again, a sale makes its movements and its papers anew, as its save does.
bool postInstalmentSaleAgain(const StoredDocument& stored) {
    if (!isInstalmentSale(stored.kind, stored.header))
        return false;
    refuseWhilePapersWorkedOn(stored);
    postInstalmentSale(stored.kind, stored.id);
    return true;
}

const KindRulesRegistration instalmentSales{{.kinds = {kind::SalesInvoice, kind::InstalmentSale},
                                             .posting = movesAfterItsPapers,
                                             .withdraw = withdrawInstalmentSale,
                                             .postsAgain = postInstalmentSaleAgain,
                                             .afterPosting = postSavedInstalmentSale}};

} // namespace
} // namespace kavrel
