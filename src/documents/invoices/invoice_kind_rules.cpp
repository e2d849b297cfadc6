// What an invoice's save does beside its tables, whoever saves it: the purchase's costs, the fixed-asset cards, the
// prices of the dispatches that a sale invoices, and the bonus points.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/session/system_parameters.h"
#include "documents/bonus/bonus_points.h"
#include "documents/invoices/fixed_asset_cards.h"
#include "documents/invoices/invoice_ports.h"
#include "documents/invoices/invoice_rules.h"
#include "documents/invoices/purchase_costs.h"
#include "documents/invoices/returned_lots.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/items/item_document.h"
#include "documents/links/source_links.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/price_checks.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/typed_text.h"

#include <set>

namespace kavrel {
namespace {

using kind::PurchaseInvoice;
using kind::PurchaseReturn;
using kind::PurchaseReturnDispatch;
using kind::SalesInvoice;
using kind::SalesReturn;
using kind::SalesReturnDispatch;

/// A register's, a restaurant's or a weighbridge's sale never spent or earned points.
bool earnsPoints(DraftOrigin origin) {
    return origin != DraftOrigin::Register && origin != DraftOrigin::RegisterInvoices &&
           origin != DraftOrigin::Restaurant && origin != DraftOrigin::Weighbridge;
}

/// Whether the stored document moved the points of an account; one that never did leaves the account's balance alone.
bool spentOrEarnedPoints(const StoredDocument& stored) {
    return isBonusOn() &&
           TableHasRecord("BONUSTRANS", CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID", {stored.kind, stored.id});
}

/// The dispatch lines that the stored sale invoices get their own prices back: the posting prices again those that it
/// still invoices.
void restoreInvoicedDispatchPrices(int kind, int id) {
    const TupQuery links("SELECT RECEIPTID, ITEMNO FROM DELIVERYTRANS WHERE" + CompanyPeriodCond() +
                             " AND ROOT = :ROOT AND ROOTID = :ID",
                         kind, id);
    for (int row = 0; row < links.rowCount(); ++row)
        restoreDispatchPrice(links.valueAt(row, links["RECEIPTID"]).toInt(),
                             links.valueAt(row, links["ITEMNO"]).toInt());
}

/// A price-difference invoice that goes, or is cancelled, no longer corrects the purchase lines that it was spread
/// over: they cost what their own prices and what else is spread over them say.
void takeBackSpreadDifferences(int id) {
    const TupQuery spread("SELECT RECEIPTID, ITEMNO FROM SPRICEDIFF WHERE MRECEIPTID = :ID", id);
    if (spread.IsEmpty())
        return;
    db().execute("DELETE FROM SPRICEDIFF WHERE MRECEIPTID = :ID", id);
    if (!invoicePriceDifferences)
        return;
    for (int row = 0; row < spread.rowCount(); ++row)
        invoicePriceDifferences->FiyatDuzenle(spread.valueAt(row, spread["RECEIPTID"]).toInt(),
                                              spread.valueAt(row, spread["ITEMNO"]).toInt());
}

/// A sale that goes takes what the restaurant's till collected of it along: the rows kept under the sale itself. The
/// till keeps an open order's part payments under the order's number, which another counter gives out, so that an
/// order of the same number as the sale keeps what was paid on it.
void deleteTillCollections(int id) {
    for (const QString table : {"RESTTAHSIL", "RESTTAHSILPARA", "RESTTAHSILURUN"})
        db().execute("DELETE FROM " + table + " WHERE " + CompanyCond() + " AND TRANSTYPE = :KIND AND RECEIPTID = :ID",
                     int(SalesInvoice), id);
}

/// The picker keeps to what is left of a line, but another workstation may have taken some of that back since.
bool returnsMoreThanSold(int id) {
    return isSwitchOn("YESNO_SATISFATIADEKONT") &&
           TableHasRecord("INVOICEITEM I", AliasCompanyPeriodCond("I") + R"( AND EXISTS (
                SELECT 1 FROM INVOICETRANS L
                WHERE L.COMPANYID = I.COMPANYID AND L.CPERIODID = I.CPERIODID AND L.RECEIPTID = I.RECEIPTID
                  AND L.ITEMNO = I.ITEMNO AND L.ROOT = :ROOT AND L.ROOTID = :ID)
              AND )" + exceedsBeyondNoise("I.DQUANTITY", "I.QUANTITY"),
                          {SalesReturn, id});
}

const KindRulesRegistration invoices{{
    .kinds = {SalesInvoice, PurchaseInvoice},
    .complete =
        [](const DocumentInSave& document) {
            if (document.draft.kind == PurchaseInvoice)
                shareExpensesAmongLines(document.lines, document.storedLines);
        },
    // What the stored invoice gave its dispatches' movements and its assets' cards goes: a change writes them anew. One
    // that goes or is cancelled also takes back the price differences spread from it, and a sale what the till
    // collected of it.
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.kind == SalesInvoice && stored.holdsRowsOf("DELIVERYTRANS"))
                restoreInvoicedDispatchPrices(stored.kind, stored.id);
            DemirbasSil(stored.kind, stored.lines);
            if (stored.why == Withdrawal::Change)
                return;
            takeBackSpreadDifferences(stored.id);
            if (stored.why == Withdrawal::Delete && stored.kind == SalesInvoice)
                deleteTillCollections(stored.id);
        },
    .afterPosting =
        [](const WrittenDocument& written, const DocumentInSave& document) {
            if (written.kind != PurchaseInvoice)
                return;
            // The posting made the movements anew: what other documents carried onto their cost comes back.
            if (document.draft.id > 0)
                UpdateStockTrans(written.id);
            GiderMaliyetDagit(written.id, written.lines);
        },
}};

/// The width of the number of the document that a fixed asset's card stores of its purchase (PURNO) or its sale
/// (SALNO); 0 when the card does not say.
int assetDocumentNoWidth(const QString& column) {
    if (const auto info = db().tableInfo("FIXTURE"))
        for (const sql::Column& known : info->columns)
            if (known.name.compare(column, Qt::CaseInsensitive) == 0)
                return known.size;
    return 0;
}

/// The invoice's document number goes onto the cards of its fixed assets, whose column is narrower than the invoice's:
/// one that does not fit is refused, as a text past its own column is, rather than cut on the card or left to fail
/// halfway through the save.
void checkAssetDocumentNo(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    const QString number = draft.header["DOCUMENTNO"].toString();
    if (number.isEmpty() ||
        std::ranges::none_of(draft.lines, [](const Record& line) { return line["FIXTUREID"].toInt() > 0; }))
        return;
    const bool sale = kind::among(draft.kind, {SalesInvoice, SalesReturn});
    const int width = assetDocumentNoWidth(sale ? "SALNO" : "PURNO");
    if (width > 0 && characterCount(number) > width)
        findings.push_back({.text = QString("Demirbaş kartının %1 alanına yazılacak Evrak No en çok %2 karakter "
                                            "olabilir.")
                                        .arg(sale ? "Satış Belge No" : "Alış Belge No")
                                        .arg(width)});
}

const KindRulesRegistration invoicesAndReturns{{
    .kinds = {SalesInvoice, PurchaseInvoice, SalesReturn, PurchaseReturn, SalesReturnDispatch, PurchaseReturnDispatch},
    .check =
        [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
            if (kind::isInvoice(draft.kind))
                checkAssetDocumentNo(draft, findings);
        },
    // The points that the stored document spent and earned go back to the account; a change spends and earns anew.
    .withdraw =
        [](const StoredDocument& stored) {
            if (spentOrEarnedPoints(stored))
                DeleteDocBonusTrans(stored.header["ACTID"].toInt(), stored.kind, stored.id);
        },
    .afterPosting =
        [](const WrittenDocument& written, const DocumentInSave& document) {
            if (earnsPoints(document.draft.origin))
                documentRules->writeBonusPoints(written);
            if (kind::isInvoice(written.kind))
                DemirbasKaydet(written.kind, written.header, written.lines);
        },
}};

/// The full exemptions of the VAT law, 301 to 350; 351 is the code of what is not exempted.
bool isFullExemption(const QString& code) {
    bool number = false;
    const int value = code.trimmed().toInt(&number);
    return number && value >= 301 && value <= 350;
}

// A sale under a full exemption charges no VAT: what it charged would be reported exempted and still be owed.
const KindRulesRegistration fullExemptions{{
    .kinds = {SalesInvoice},
    .complete =
        [](const DocumentInSave& document) {
            const DataSet& header = document.header;
            if (!header.has("EXCLUDEREASON") || !header.has("VATSUM"))
                return;
            const QString code = header["EXCLUDEREASON"].AsString().trimmed();
            if (isFullExemption(code) && header["VATSUM"].AsFloat() != 0)
                throw SaveRefused(code + " tam istisnadır: istisnalı faturada KDV hesaplanamaz.\r\nSatırların KDV "
                                         "oranını 0 yapınız ya da istisna nedenini değiştiriniz.");
        },
}};

// An invoice takes no lines of a dispatch that another invoice closed since it was picked, whoever saves it.
const KindRulesRegistration dispatchesStillOpen{{
    .kinds = {SalesInvoice, PurchaseInvoice, SalesReturn, PurchaseReturn},
    .check =
        [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
            std::set<int> dispatches;
            for (const TableRows& links : draft.links)
                if (links.table.compare("DELIVERYTRANS", Qt::CaseInsensitive) == 0)
                    for (const Record& link : links.rows)
                        dispatches.insert(link["RECEIPTID"].toInt());
            for (const int dispatch : dispatches)
                if (const QString refusal = dispatchTakenRefusal(dispatch, draft.id); !refusal.isEmpty())
                    return findings.push_back({.text = refusal});
        },
}};

// A purchase whose cost another document corrected keeps the lines and movements that the correction went into: a
// change, whoever makes it, is refused; a delete takes the correction with it, as on the screen.
const KindRulesRegistration correctedPurchases{{
    .kinds = {PurchaseInvoice},
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.why == Withdrawal::Change && costCorrectedByAnother(stored.kind, stored.id))
                throw SaveRefused(costCorrectedRefusal);
        },
}};

/// Of a draft, whether the invoice screen or code saving as it would writes it: not a retail slip's, an instalment
/// sale's or another screen's that serves the invoice under a form code of its own.
bool ofTheInvoiceScreen(const DocumentDraft& draft) { return draft.formCode == 0 || draft.formCode == draft.kind; }

// An invoice's further card payments follow the card payment of its header, whoever saves it: the invoice screen or
// code. The retail slip and the instalment sale, whose screens serve the sales invoice under form codes of their own,
// store their cards as rows that stand alone.
const KindRulesRegistration cardPaymentsOfTheHeader{{
    .kinds = {SalesInvoice, PurchaseInvoice},
    .check =
        [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
            if (!ofTheInvoiceScreen(draft))
                return;
            const bool hasCardRows = std::ranges::any_of(draft.rows, [](const TableRows& rows) {
                return rows.table.compare("INVOICEPAYMENTBANK", Qt::CaseInsensitive) == 0 && !rows.rows.empty();
            });
            const Record& header = draft.header;
            if (const QString refusal =
                    cardPaymentsRefusal(draft.kind, header["SALESTYPE"].toInt(), header["BANKID"].toInt(), hasCardRows);
                !refusal.isEmpty())
                findings.push_back({.text = refusal});
        },
}};

// A line in lira has one price: the invoice is not saved with a line whose price and currency price differ, whoever
// saves it. Its screen lists such lines in their window before it calls the save; code is refused with the same list,
// as the lines stand once their money is completed.
const KindRulesRegistration oneLiraPrice{{
    .kinds = {SalesInvoice, PurchaseInvoice},
    .complete =
        [](const DocumentInSave& document) {
            if (!ofTheInvoiceScreen(document.draft))
                return;
            if (const QStringList unequal = unequalLiraPrices(document.lines, true); !unequal.isEmpty())
                throw SaveRefused(unequal.join(u'\n'));
        },
}};

// The screens that make a sale of their own change it, and delete an instalment sale: the retail slip a retail sale
// and a restaurant's bill (it lists both), the register day its sales, the restaurant its bills, the instalment sale
// its own.
constexpr int RetailSlipForm = 105, SpecialRetailSlipForm = 125, InstalmentSaleForm = 112;

bool isItsPlace(int salesType, int formCode, std::optional<DraftOrigin> origin) {
    const bool retailSlip = formCode == RetailSlipForm || formCode == SpecialRetailSlipForm;
    switch (salesType) {
    case RetailSale:
        return retailSlip || origin == DraftOrigin::Register || origin == DraftOrigin::RegisterInvoices ||
               origin == DraftOrigin::BonusCounter;
    case InstalmentSale:
        return formCode == InstalmentSaleForm;
    case RestaurantBill:
        return retailSlip || origin == DraftOrigin::Restaurant;
    default:
        return true;
    }
}

const KindRulesRegistration salesOfTheirOwnPlace{{
    .kinds = {SalesInvoice},
    .withdraw =
        [](const StoredDocument& stored) {
            const int salesType = stored.header["SALESTYPE"].toInt();
            if (stored.why == Withdrawal::Change) {
                const DraftOrigin origin = stored.replacement ? stored.replacement->origin : DraftOrigin::Screen;
                if (!isItsPlace(salesType, stored.formCode, origin))
                    throw SaveRefused(madeElsewhere(salesType) + "Değiştiremezsiniz");
            } else if (stored.why == Withdrawal::Delete && salesType == InstalmentSale &&
                       !isItsPlace(salesType, stored.formCode, std::nullopt)) {
                throw SaveRefused(madeElsewhere(salesType) + "Silemezsiniz");
            }
        },
}};

/// The rows of the table among the draft's links; a new, empty table where it has none.
TableRows& linksOf(std::vector<TableRows>& links, const QString& table) {
    const auto found = std::ranges::find_if(
        links, [&](const TableRows& rows) { return rows.table.compare(table, Qt::CaseInsensitive) == 0; });
    return found != links.end() ? *found : links.emplace_back(TableRows{.table = table});
}

/// What a return dispatch takes back is owed again, where the company says so for its form: each line that returns a
/// line of a dispatch that one order line delivered links to that order line with the quantity returned, less. The
/// return's order links are made anew at each save; a line whose dispatch line delivered several order lines, or none,
/// has none.
void BagliSiparisleriDuzenle(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    if (!document.links || !returnsReopenDispatches(draft))
        return;
    const int dispatchKind = draft.kind == SalesReturnDispatch ? kind::SalesDispatch : kind::PurchaseDispatch;
    const std::vector<Record> returned = linksOf(*document.links, "DELIVERYTRANS").rows;
    std::vector<Record>& owed = linksOf(*document.links, "ORDERSTRANS").rows;
    owed.clear();
    DataSet& lines = document.lines;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const auto of = [&](const char* name) { return lines.valueAt(row, lines[name]); };
        const auto link = std::ranges::find_if(
            returned, [&](const Record& link) { return link["ROOTRECEIPTITEMNO"].toInt() == of("ITEMNO").toInt(); });
        if (link == returned.end())
            continue;
        const TupQuery ordered("SELECT * FROM ORDERSTRANS T WHERE " + AliasCompanyCond("T") +
                                   " AND T.ROOT = :ROOT AND T.ROOTID = :ID AND T.ROOTRECEIPTITEMNO = :ITEMNO",
                               dispatchKind, (*link)["RECEIPTID"], (*link)["ITEMNO"]);
        if (ordered.RecordCount() != 1)
            continue;
        Record owedAgain = Record::allOf(ordered).front();
        for (const char* own : {"TRANSITEMNO", "ROOTRECEIPTNO", "TRANSDATE", "MANUELCLOSE"})
            owedAgain.remove(own);
        owedAgain["ROOTRECEIPTITEMNO"] = of("ITEMNO");
        for (const char* quantity : {"QUANTITY", "QUANTITY2", "QUANTITY3"})
            owedAgain[quantity] = -of(quantity).toDouble();
        owed.push_back(std::move(owedAgain));
    }
}

/// There too, a line of a stock that follows lots takes back the lots of the dispatch line that it returns where its
/// own do not add up to its quantity; a line whose lots still do not is refused with the list of such lines.
const KindRulesRegistration returnDispatches{{
    .kinds = {SalesReturnDispatch, PurchaseReturnDispatch},
    .check =
        [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
            if (!returnsReopenDispatches(draft))
                return;
            if (const QString refusal = returnedLots(draft, draft.lines).refusal(); !refusal.isEmpty())
                findings.push_back({.text = refusal});
        },
    .complete =
        [](const DocumentInSave& document) {
            BagliSiparisleriDuzenle(document);
            if (!document.lots || !returnsReopenDispatches(document.draft))
                return;
            ReturnedLots returned = returnedLots(document.draft, Record::allOf(document.lines));
            if (const QString refusal = returned.refusal(); !refusal.isEmpty())
                throw SaveRefused(refusal);
            *document.lots = std::move(returned.lots);
        },
}};

// The save has counted what the return takes back of its invoices.
const KindRulesRegistration salesReturns{{
    .kinds = {SalesReturn},
    .afterLines =
        [](const WrittenDocument& written, const DocumentInSave&) {
            if (returnsMoreThanSold(written.id))
                throw SaveRefused("Satış miktarından fazlasını iade alamazsınız!");
        },
}};

} // namespace
} // namespace kavrel
