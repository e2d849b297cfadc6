// What production asks of dispatches: goods sent to a subcontractor go by lot, and a purchase bought as the input of
// an open production tree brings the tree's by-products into stock with it.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "documents/saving/document_draft.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/engine/movement_rows.h"
#include "production/subcontracting/by_products.h"

#include <algorithm>

namespace kavrel {
namespace {

constexpr int SalesDispatch = 102, PurchaseDispatch = 202;
constexpr int PurchaseDispatchMovement = 3500;

/// A sales dispatch whose type's code begins with "02" sends to a subcontractor, and under the switch each of its
/// lines must name a lot: the refusal of the first line that names none (each lot names its line by
/// ROOTRECEIPTITEMNO, the line's ITEMNO or, where it has none, its place from 1); empty when there is none.
QString lineWithoutItsLot(int kind, int documentType, const std::vector<Record>& lines,
                          const std::vector<Record>& lots) {
    if (kind != SalesDispatch || lines.empty() || !isSwitchOn("YESNO_LOTSUZFASONSEVKIRS_102"))
        return {};
    const QString typeCode = db().scalar("SELECT DOCUMENTTYPE FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND "
                                         "DOCUMENTTYPEID = :ID",
                                         session().CompanyId, documentType)
                                 .toString();
    if (!typeCode.startsWith("02"))
        return {};
    for (std::size_t place = 0; place < lines.size(); ++place) {
        const Record& line = lines[place];
        const int itemNo = line["ITEMNO"].toInt() > 0 ? line["ITEMNO"].toInt() : int(place) + 1;
        if (std::ranges::any_of(lots,
                                [itemNo](const Record& lot) { return lot["ROOTRECEIPTITEMNO"].toInt() == itemNo; }))
            continue;
        QString name = line["CARDNAME"].toString();
        if (name.isEmpty())
            name = db().scalar("SELECT STOCKNAME FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                               session().CompanyId, line["STOCKID"].toInt())
                       .toString();
        return name + " Stoğu için Lot Seçiniz.";
    }
    return {};
}

/// Whoever saves it.
const KindRulesRegistration subcontractingDispatches{
    {.kinds = {SalesDispatch}, .check = [](const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
         if (const QString refusal =
                 lineWithoutItsLot(draft.kind, draft.header["RECEIPTTYPE"].toInt(), draft.lines, draft.lots);
             !refusal.isEmpty())
             findings.push_back({.text = refusal});
     }}};

class ProductionSubcontracting final : public Subcontracting {
    /// The kind's refusal, asked before the save's questions, as the save would refuse it after them.
    void prepare(const ItemDocumentRecord& document) override {
        if (const QString refusal = lineWithoutItsLot(document.kind, document.header["RECEIPTTYPE"].AsInteger(),
                                                      Record::allOf(document.lines), Record::allOf(document.lots));
            !refusal.isEmpty()) {
            MsgUyar(refusal, mtWarning);
            throw Abort();
        }
    }

    /// Within the save, after the dispatch's own movements.
    void consumeMaterials(int kind, int id, const DataSet& header, const DataSet& storedLines) override {
        if (kind != PurchaseDispatch)
            return;
        // The by-products of an earlier save of the same dispatch are replaced.
        db().execute("DELETE FROM STOCKTRANS WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID AND "
                     "ISNULL(ROOTRECEIPTITEMNO, 0) = 0 AND TRANSTYPE = :TYPE",
                     session().CompanyId, PurchaseDispatch, id, PurchaseDispatchMovement);
        MovementRows rows("STOCK");
        for (DataRow line : storedLines.rows()) {
            const int tree = line["PPROTREEID"].AsInteger();
            if (tree <= 0)
                continue;
            const TupQuery top(R"(
                SELECT PT.PPROTREEID, PT.QUANTITY, PT.DEPOTID FROM PPROTREEOPENTOP PT
                JOIN PPROTREEOPEN P ON PT.COMPANYID = P.COMPANYID AND PT.PPROTREEID = P.PPROTREEID
                WHERE PT.COMPANYID = :CI AND PT.STOCKID = :STOCK AND PT.PPROTREEID = :TREE AND P.PURCMATINPUT = 1
                ORDER BY PT.PPROTREEID DESC)",
                               session().CompanyId, line["STOCKID"].AsInteger(), tree);
            if (top.IsEmpty())
                continue;
            const TupQuery byProducts("SELECT * FROM VE_PPROTREEOPENOPROD WHERE COMPANYID = :CI AND PPROTREEID = :TREE",
                                      session().CompanyId, tree);
            for (DataRow product : byProducts.rows()) {
                const auto entry = production::byProductEntry(
                    line["QUANTITY"].AsFloat(), line["PRICE"].AsFloat(), line["CURRPRICE"].AsFloat(),
                    top["QUANTITY"].AsFloat(), product["QUANTITY"].AsFloat(), product["COSPERCENT"].AsFloat());
                const int depot = product["DEPOTID"].AsInteger();
                rows.append({{"ROOTRECEIPTNO", header["RECEIPTNO"].value()},
                             {"TRANSDATE", header["TRANSDATE"].value()},
                             {"STOCKID", product["STOCKID"].value()},
                             {"ROOT", PurchaseDispatch},
                             {"TRANSTYPE", PurchaseDispatchMovement},
                             {"UNITID", line["UNITID"].value()},
                             {"CURRCODE", line["CURRCODE"].value()},
                             {"CURRDATE", line["CURRDATE"].value()},
                             {"VAT", line["VAT"].value()},
                             {"VATTOTAL", line["VATTOTAL"].value()},
                             {"GLBALERTID", line["GLBALERTID"].value()},
                             {"DESCRIPTION", product["STOCKNAME"].value()},
                             {"ROOTID", id},
                             {"ACTID", header["ACTID"].value()},
                             {"DEPOTID", depot >= 1 ? depot : line["DEPOTID"].AsInteger()},
                             {"ROOTRECEIPTITEMNO", 0},
                             {"GRADEID", 0},
                             {"STOCKLOTSID", 0},
                             {"QEXIT", 0},
                             {"QENTRY", entry.quantity},
                             {"PRICE", entry.price},
                             {"CURRPRICE", entry.currencyPrice},
                             {"TOTAL", entry.total()},
                             {"CURRTOTAL", entry.currencyTotal()}});
            }
        }
        rows.write();
    }
};

[[maybe_unused]] const auto& connected = subcontracting.connect<ProductionSubcontracting>();

} // namespace
} // namespace kavrel
