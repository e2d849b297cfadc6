// What the save of a production package does beside its header and lines, whoever saves it: the packages that its
// lines repack are closed while it holds them, its stock movements follow its lines, and its shelf rows go with a
// change or a delete.
#include "production/packages/package_saving.h"
#include "core/data/conditions.h"
#include "core/documents/root_record.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "production/packages/package_stock.h"

#include <set>

namespace kavrel::production {
namespace {

/// The packages that the lines repack.
std::set<int> sourcePackagesOf(const DataSet& lines) {
    std::set<int> sources;
    for (int row = 0; row < lines.rowCount(); ++row)
        if (const int source = lines.valueAt(row, lines["PPACKAGEIDSOURCE"]).toInt(); source > 0)
            sources.insert(source);
    return sources;
}

const KindRulesRegistration packages{{
    .kinds = {PackageKind},
    .checksNoStock = true,
    // Its number is the one that its writer gave it.
    .keepsGivenNumber = [](const DocumentDraft&) { return true; },
    // A package that a delivery carries, or that another package repacks, stays as it is.
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.header["STATUS"].toInt() == PackageClosed)
                throw SaveRefused(QString("Bu Paket Sevk Edilmiş. ") +
                                  (stored.why == Withdrawal::Change ? "Değiştiremezsiniz" : "Silemezsiniz"));
            removeFromShelves(stored.id);
            for (const int source : sourcePackagesOf(stored.lines))
                setPackageStatus(source, PackageOpen);
            if (stored.why == Withdrawal::Change)
                return;
            removePackageMovements(stored.id);
            // The order lines that it was made for go with it.
            db().execute("DELETE FROM PPACKAGEORDERS WHERE" + CompanyPeriodCond() + " AND PPACKAGEID = :ID", stored.id);
        },
    .afterLines =
        [](const WrittenDocument& written, const DocumentInSave&) {
            for (const int source : sourcePackagesOf(written.lines))
                setPackageStatus(source, PackageClosed);
        },
    // Its packing material, and with the transfer switch each line from the exit into the entry warehouse, replace
    // what it moved before.
    .posts = [](const TRootRecord& package,
                const DocumentInSave&) { writePackageMovements(package.RootId, isSwitchOn("YESNO_PPACKAGESTTRANS")); },
}};

} // namespace

void draftAsPackage(DocumentDraft& draft) {
    draft.kind = PackageKind;
    draft.table = "PPACKAGE";
}

} // namespace kavrel::production
