#include "posting/vouchers/stored_documents.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "posting/engine/posting_rules.h"
#include "posting/record_values.h"
#include "posting/vouchers/document_tables.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_locks.h"

namespace kavrel {

PostableDocument::PostableDocument(int root, int rootId) {
    const DocumentTable kind = documentTableOf(root);
    const QString table = checkedName(kind.table.trimmed());
    const QString ofDocument =
        " WHERE" + CompanyPeriodCond() + " AND " + checkedName(kind.idField.trimmed()) + " = :ID";
    header.sql("SELECT * FROM VE_" + table + ofDocument).open(rootId);
    // A freelance receipt has no lines.
    lines.sql(table.startsWith("SMM") ? header.SQL : "SELECT * FROM VE_" + table + "ITEM" + ofDocument)
        .setParams({rootId});

    document = {.Root = root, .RootId = rootId, .RootNo = optionalText(header, "RECEIPTNO")};
    document.TransDate = header["TRANSDATE"].AsDateTime();
    document.TransType = root;
    document.TableMaster = &header;
    document.TableDetail = &lines;
    document.SystemCurrCode = session().SystemDoviz;
}

bool PostableDocument::makeVoucher(bool TopluIslem) {
    const int root = document.Root;
    const TupQuery type("SELECT PRICEDIFF, INVEXPORT, REVERSETRANS FROM DOCUMENTTYPE WHERE" + CompanyCond() +
                            " AND DOCUMENTTYPEID = :ID",
                        optionalId(header, "RECEIPTTYPE"));
    document.FiyatFarki = type["PRICEDIFF"].AsBoolean();
    document.YurtDisi = type["INVEXPORT"].AsBoolean();
    document.REVERSETRANS = type["REVERSETRANS"].AsBoolean() || root == LoanPaymentKind;
    lines.Open();

    if (root == kind::DebitNote)
        return CariDekontMuhasebe(document, TopluIslem);
    if (kind::among(root, {kind::GeneralSlip, kind::Production}))
        return GenelFisMuhasebe(document, TopluIslem);
    if (kind::among(root, {503, 507, 511, 515}))
        return chequeVouchers->CSGirisMuhasebe(document, TopluIslem);
    if (kind::among(root, {504, 508, 512, 516}))
        return chequeVouchers->CSHareketMuhasebe(document, TopluIslem);
    if (kind::among(root, {809, 811}))
        return freelanceVouchers->SMMMuhasebe(document, TopluIslem);
    return FisParaMuhasebe(document, TopluIslem);
}

bool PostableDocument::removeVoucher() {
    return MuhFisindeIslemYap(document.TransDate, false, document.Root, document.RootId) && MuhasebeGeriYeni(document);
}

} // namespace kavrel
