// What the save of an item document does beside its tables, whoever saves it: the prices that it passes on, and what
// it carries onto the cost of earlier purchases.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/messages/catalogue.h"
#include "core/numbers/numbers.h"
#include "core/session/system_parameters.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/items/item_document.h"
#include "documents/links/lines_of_no_source.h"
#include "documents/prices/contract_prices.h"
#include "documents/prices/price_list_update.h"
#include "documents/risk/credit_risk.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "posting/engine/posting_rules.h"

namespace kavrel {
namespace {

/// A purchase's prices go to the stocks' purchase price list and the supplier's contracts, a sale's to the customer's
/// contracts, where the company has them follow.
void passPricesOn(const WrittenDocument& written, const DocumentInSave& document) {
    DataSet &header = written.header, &lines = written.lines;
    const int account = header.has("ACTID") ? header["ACTID"].AsInteger() : 0;
    const QDateTime date = header["TRANSDATE"].AsDateTime();
    if (hasTrait(written.kind, KindTrait::PassesPurchasePricesOn)) {
        if (!isSwitchOn("YESNO_PRICEUPDATE_201") && lines.has("NETPRICE"))
            document.notices << passPricesToPriceList(
                written.kind, header, lines, static_cast<int>(GetSysParamInt("STOCKPRICETYPE_201")), "NETPRICE");
        if (account > 0 && isSwitchOn("YESNO_CARISOZ_201"))
            UpdateContractPrices(account, lines, isSwitchOn("YESNO_CARISOZUPDATE"), date);
    } else if (hasTrait(written.kind, KindTrait::PassesSalesPricesOn) && isSwitchOn("YESNO_CARISOZ_101")) {
        UpdateContractPrices(account, lines, isSwitchOn("YESNO_CARISOZUPDATE_101"), date);
    }
}

/// An amount that the document carries onto lines of earlier purchase invoices (its rows of INVOICETRANS) is part of
/// what their goods cost. A change has taken the stored rows' costs back first.
void chargeLinkedInvoices(const WrittenDocument& written, const DocumentInSave& document) {
    TupQuery* links = written.linksOf("INVOICETRANS");
    const int formCode = document.draft.formCode > 0 ? document.draft.formCode : written.kind;
    if (links && !links->IsEmpty() && hasRule(formCode, FormRule::ChargesLinkedInvoices))
        UpdateInvoiceLinkCosts(written.header, *links);
}

/// A draft that code saves as the item documents' screen would save it: an import, an integration or a conversion,
/// of a document of the tables of that screen.
bool savedAsItsScreen(const DocumentDraft& draft) {
    if (!asItsScreen(draft.origin))
        return false;
    static const QStringList itemTables{"INVOICE", "DELIVERY", "ORDERS", "STOCKRECEIPT"};
    return draft.table.isEmpty() && itemTables.contains(DocumentTables::of(draft.kind).header);
}

/// A sale invoice to an account outside the e-invoice system goes out as an e-archive invoice where the company sends
/// them, and such an invoice cannot be sent with a line of a stock that has no unit.
bool goesOutAsEArchive(const DocumentDraft& draft) {
    const int account = draft.header["ACTID"].toInt();
    if (draft.kind != kind::SalesInvoice || account <= 0 || !IsEDocCompany() || eArchiveRegistrations() < 1)
        return false;
    return SqlSelectInt("SELECT COUNT(*) FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID AND EFATURA = 1",
                        {account}) == 0;
}

/// A fixed asset is depreciated by itself: a line of one takes one piece, and no other line of the document takes it.
void refuseFixedAssetsTakenTwice(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    std::set<int> taken;
    for (const Record& line : draft.lines) {
        const int asset = line["FIXTUREID"].toInt();
        if (asset <= 0 || (line.has("ACTIONCODE") && !line["ACTIONCODE"].toString().isEmpty() &&
                           line["ACTIONCODE"].toString() != "FIXTURE"))
            continue;
        if (line["QUANTITY"].toDouble() > 1)
            return findings.push_back({.text = "Demirbaş amortisman hesabı yapılabilmesi için \r"
                                               "Miktarı 1 adetten fazla olanları yeni satır olarak eklemelisiniz!"});
        if (!taken.insert(asset).second) {
            const sql::Result card =
                db().select("SELECT FIXTURENAME FROM FIXTURE WHERE" + CompanyCond() + " AND FIXTUREID = :ID", asset);
            const QString name = card.rows.empty() ? QString() : card.rows[0][0].toString();
            return findings.push_back({.text = "'" + name + "' Eklenmiş."});
        }
    }
}

/// What the screen refuses of such a draft before it saves: a header without its card (the customer or supplier),
/// where the kind needs one, a line of a card with no quantity, a fixed asset taken twice or by more than one piece,
/// and of an e-archive sale a stock line without unit.
void refuseWhatTheScreenRefuses(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!savedAsItsScreen(draft))
        return;
    if (const auto rules = postingRulesOf(draft.kind);
        rules && !QString(rules->BaslikCard).isEmpty() && !hasTrait(draft.kind, KindTrait::HeaderCardOptional)) {
        const QString card = QString(rules->BaslikCard) + "ID";
        const QString noun = hasTrait(draft.kind, KindTrait::AccountIsCustomer)   ? "Müşteri"
                             : hasTrait(draft.kind, KindTrait::AccountIsSupplier) ? "Satıcı"
                                                                                  : "Cari";
        if (draft.header[card].toInt() == 0)
            findings.push_back({.text = noun + " Ref. - [" + card + "]  " + messageText("MsgBosGecilemez")});
    }
    const auto namesACard = [](const Record& line) {
        return std::ranges::any_of(QStringList{"STOCKID", "EXPREVID", "FIXTUREID"},
                                   [&](const QString& card) { return line[card].toInt() > 0; });
    };
    if (std::ranges::any_of(draft.lines,
                            [&](const Record& line) { return namesACard(line) && line["QUANTITY"].toDouble() == 0; }))
        findings.push_back({.text = "Satır Miktar 0 Olamaz"});
    const auto unitless = [](const Record& line) {
        return line["STOCKID"].toInt() >= 1 && line["UNITID"].toInt() <= 0;
    };
    if (std::ranges::any_of(draft.lines, unitless) && goesOutAsEArchive(draft))
        findings.push_back(
            {.text = "Stoğun Ana Birimi tanımlanmamış.\r\neArşiv Fatura gönderiminde tanımlamalak zorunludur."});
    refuseFixedAssetsTakenTwice(draft, findings);
}

const QString TransferLinks = "STOCKTRANSRECTRANS";

/// Whether the draft takes lines of stock transfer slips.
bool takesTransferredLines(const DocumentDraft& draft) {
    return std::ranges::any_of(draft.links, [](const TableRows& links) {
        return links.table.compare(TransferLinks, Qt::CaseInsensitive) == 0 && !links.rows.empty();
    });
}

/// A document that takes lines of stock transfer slips takes no other new line: the screen drops one typed beside
/// them. Of a draft that code saves as the screen would, a line new to the document that no transfer's link takes is
/// refused in the same words.
void refuseLinesBesideTransfers(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!savedAsItsScreen(draft) || !takesTransferredLines(draft))
        return;
    if (hasNewLineOfNoSource(
            draft, [](const Record&) { return true; }, {}, TransferLinks))
        findings.push_back({.text = "Stok Transfer Fişinden Seçim Yapılmış, İlave Stok Seçemezsiniz"});
}

/// The transfer whose lines a document takes moved the goods to the account's warehouse already: whoever saves the
/// document, its save moves nothing.
std::optional<PostingMode> transferredLinesMoveNothing(const DocumentDraft& draft) {
    return takesTransferredLines(draft) ? std::optional(PostingMode::None) : std::nullopt;
}

/// A document type may take its lines, or its stock lines, only as they are chosen from other documents through the
/// line menu ("İşlemler"): the screen drops a line typed by hand there. Of such a draft, a line new to the document
/// that no link takes from a source is refused in the same words; the lines that a change keeps stay as they were.
void refuseLinesOfNoSource(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (!savedAsItsScreen(draft))
        return;
    const LinesFromSources type = linesFromSourcesOf(draft);
    if (!type.everyLine && !type.stockLines)
        return;
    const auto ofStock = [](const Record& line) {
        return line["STOCKID"].toInt() > 0 || !line["STOCKNO"].toString().isEmpty();
    };
    if (hasNewLineOfNoSource(draft, [&](const Record& line) { return type.everyLine || ofStock(line); }))
        findings.push_back({.text = LineOfNoSource});
}

/// A new line of the screen takes the header's warehouse, budget and due date; a line of such a draft that names none
/// takes them too, and moves its goods in the header's warehouse (which a new header that names none has taken of its
/// document type, else of its kind, as the lines were completed).
void giveLinesTheHeadersDefaults(const DocumentInSave& document) {
    if (!savedAsItsScreen(document.draft))
        return;
    DataSet &header = document.header, &lines = document.lines;
    const auto fromHeader = [&](const char* column, auto lacks) {
        if (!header.has(column) || !lines.has(column) || lacks(header[column]))
            return;
        lines.forEach([&] {
            if (lacks(lines[column])) {
                lines.Edit();
                lines[column] = header[column].value();
                lines.Post();
            }
        });
    };
    const auto noCard = [](const Field& field) { return field.AsInteger() == 0; };
    fromHeader("DEPOTID", noCard);
    fromHeader("BUDGETID", noCard);
    fromHeader("DUEDATE", [](const Field& field) { return field.IsNull(); });
}

/// An account's credit limit and risks, where they refuse, refuse such a draft as its screen does, once its totals are
/// worked out: by what it adds to the account, a change by what it adds to what was stored there.
void refuseWhatTheAccountCannotCarry(const DocumentInSave& document) {
    const DocumentDraft& draft = document.draft;
    const DataSet& header = document.header;
    if (!savedAsItsScreen(draft) || !header.has("ACTID") || !header.has("PAYMENTTYPE") || !isRiskChecked())
        return;
    const auto givesCredit = [&](int paymentType) {
        return paymentType == PaymentOnAccount || hasTrait(draft.kind, KindTrait::CountsAsCredit);
    };
    const int account = header["ACTID"].AsInteger();
    if (account <= 0 || !givesCredit(header["PAYMENTTYPE"].AsInteger()))
        return;
    double total = header["TOTAL"].AsFloat(), currencyTotal = header["CURRTOTAL"].AsFloat();
    if (draft.id > 0) {
        const TupQuery stored("SELECT ACTID, PAYMENTTYPE, TOTAL, CURRTOTAL FROM " +
                                  DocumentTables::of(draft.kind).header + " WHERE" + CompanyPeriodCond() +
                                  " AND RECEIPTID = :ID",
                              draft.id);
        if (!stored.IsEmpty() && stored["ACTID"].AsInteger() == account &&
            givesCredit(stored["PAYMENTTYPE"].AsInteger())) {
            total -= stored["TOTAL"].AsFloat();
            currencyTotal -= stored["CURRTOTAL"].AsFloat();
        }
    }
    for (const SaveFinding& finding : creditRiskFindings(account, draft.kind, total, currencyTotal))
        if (finding.weight == SaveFinding::Weight::Refuses)
            throw SaveRefused(finding.text);
}

const KindRulesRegistration asOnItsScreen{{.check =
                                               [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
                                                   refuseWhatTheScreenRefuses(draft, findings);
                                                   refuseLinesBesideTransfers(draft, findings);
                                                   refuseLinesOfNoSource(draft, findings);
                                               },
                                           .complete =
                                               [](const DocumentInSave& document) {
                                                   giveLinesTheHeadersDefaults(document);
                                                   refuseWhatTheAccountCannotCarry(document);
                                               }}};
const KindRulesRegistration transferredLines{{.posting = transferredLinesMoveNothing}};
const KindRulesRegistration pricesPassedOn{{.afterPosting = passPricesOn}};
const KindRulesRegistration linkedInvoicesCharged{{.afterPosting = chargeLinkedInvoices}};

} // namespace
} // namespace kavrel
