// What an item document's lines must hold of the orders that they ship, whoever saves it.

#include "documents/items/order_link_checks.h"

#include "core/data/conditions.h"
#include "core/documents/record_status.h"
#include "core/numbers/numbers.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/dataset.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"

#include <algorithm>
#include <optional>

namespace kavrel {
namespace {

bool isSwitchOnFor(const char* stem, int kind) { return isSwitchOn(stem + QString::number(kind)); }

bool closesOrdersWhole(int kind) {
    return hasTrait(kind, KindTrait::TakesWholeOrderQuantity) && isSwitchOn("YESNO_SIPARISSECIMMIKTAR_102");
}

const std::vector<Record>& linksOf(const std::vector<TableRows>& links, const char* table) {
    static const std::vector<Record> none;
    const auto found = std::ranges::find_if(
        links, [table](const TableRows& rows) { return rows.table.compare(table, Qt::CaseInsensitive) == 0; });
    return found == links.end() ? none : found->rows;
}

QString stockNameOf(const Record& line) {
    if (const QString name = line["STOCKNAME"].toString(); !name.isEmpty())
        return name;
    return TupQuery("SELECT STOCKNAME FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID",
                    line["STOCKID"].toInt())["STOCKNAME"]
        .AsString();
}

} // namespace

bool checksOrderLinks(int kind) {
    return isSwitchOnFor("YESNO_URETIMSEVKSIPESLE_", kind) || closesOrdersWhole(kind) ||
           isSwitchOnFor("YESNO_NOORDERSRECORD_", kind);
}

QString orderLinkRefusal(int kind, const std::vector<Record>& lines, const std::vector<TableRows>& links) {
    if (lines.empty())
        return {};
    const std::vector<Record>& orders = linksOf(links, "ORDERSTRANS");
    if (!linksOf(links, "PDELIVERYTRANS").empty() && orders.empty() && isSwitchOnFor("YESNO_URETIMSEVKSIPESLE_", kind))
        return "Sevk İşlemlerinden Seçim Yaptınız.Sipariş Eşleştirmeden İşlem Yapamazsınız.";

    const bool wholeQuantity = closesOrdersWhole(kind);
    // Lines taken from a stock transfer ship what the transfer carried, of no order.
    const bool everyLine = linksOf(links, "STOCKTRANSRECTRANS").empty() && isSwitchOnFor("YESNO_NOORDERSRECORD_", kind);
    if (!wholeQuantity && !everyLine)
        return {};
    // Each line's quantity is held to its order links first, then each line to having one.
    const auto closedOf = [&orders](int itemNo) -> std::optional<double> {
        std::optional<double> closed;
        for (const Record& link : orders)
            if (link["ROOTRECEIPTITEMNO"].toInt() == itemNo)
                closed = closed.value_or(0) + link["QUANTITY"].toDouble();
        return closed;
    };
    const auto itemNoOf = [&lines](std::size_t place) {
        const int itemNo = lines[place]["ITEMNO"].toInt();
        return itemNo > 0 ? itemNo : int(place) + 1;
    };
    for (std::size_t place = 0; wholeQuantity && place < lines.size(); ++place) {
        const Record& line = lines[place];
        const double closed = closedOf(itemNoOf(place)).value_or(0), shipped = line["QUANTITY"].toDouble();
        if (closed > 0 && !SameFloat(closed, shipped)) {
            return QString("Sevk Miktar İle Kapatılan Sipariş Miktarları Farklı\rStok Adı : %1\rSevk Miktar %2:"
                           "\rKapatılan Miktar : %3")
                .arg(stockNameOf(line), formatNumber(shipped, "###,##0.#######"), formatNumber(closed, "#,##"));
        }
    }
    for (std::size_t place = 0; everyLine && place < lines.size(); ++place)
        if (!closedOf(itemNoOf(place)))
            return "Sipariş Seçimi Yapılmayan Kayıt Var. İşlem Yapamazsınız";
    return {};
}

namespace {

/// Of every item document, as its screen refuses it.
void refuseLinesWithoutTheirOrders(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    static const QStringList itemTables{"INVOICE", "DELIVERY", "ORDERS", "STOCKRECEIPT"};
    if (!draft.table.isEmpty() || !itemTables.contains(DocumentTables::of(draft.kind).header) ||
        !checksOrderLinks(draft.kind))
        return;
    if (const QString refusal = orderLinkRefusal(draft.kind, draft.lines, draft.links); !refusal.isEmpty())
        findings.push_back({.text = refusal});
}

/// A cancelled document of a kind that gives its order lines back (a purchase dispatch) is saved without its order
/// links, and its orders are open again for what it took.
void releaseOrdersOfCancelled(const DocumentInSave& document) {
    const Field* status = document.header.FindField("STATUS");
    if (!document.links || !status || status->AsInteger() != StatusCancelled ||
        !hasTrait(document.draft.kind, KindTrait::CancelReleasesOrders))
        return;
    for (TableRows& links : *document.links)
        if (links.table.compare("ORDERSTRANS", Qt::CaseInsensitive) == 0)
            links.rows.clear();
}

const KindRulesRegistration linesOfTheirOrders{
    {.check = refuseLinesWithoutTheirOrders, .complete = releaseOrdersOfCancelled}};

} // namespace
} // namespace kavrel
