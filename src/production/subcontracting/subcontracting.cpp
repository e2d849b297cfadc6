// What production asks of dispatches: goods sent to a subcontractor go by lot, and a purchase bought as the input of
// an open production tree brings the tree's by-products into stock with it.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "posting/engine/movement_rows.h"
#include "production/subcontracting/by_products.h"

namespace kavrel {
namespace {

constexpr int SalesDispatch = 102, PurchaseDispatch = 202;
constexpr int PurchaseDispatchMovement = 3500;

class ProductionSubcontracting final : public Subcontracting {
    /// A sales dispatch whose type's code begins with "02" sends to a subcontractor, and under the switch each of its
    /// lines must name a lot.
    void prepare(const ItemDocumentRecord& document) override {
        if (document.kind != SalesDispatch || !isSwitchOn("YESNO_LOTSUZFASONSEVKIRS_102"))
            return;
        const QString typeCode = db().scalar("SELECT DOCUMENTTYPE FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND "
                                             "DOCUMENTTYPEID = :ID",
                                             session().CompanyId, document.header["RECEIPTTYPE"].AsInteger())
                                     .toString();
        if (!typeCode.startsWith("02"))
            return;
        const DataSet& lots = document.lots;
        for (DataRow line : document.lines.rows())
            if (lots.findRow("ROOTRECEIPTITEMNO", {line["ITEMNO"].value()}) < 0) {
                MsgUyar(line["CARDNAME"].AsString() + " Stoğu için Lot Seçiniz.", mtWarning);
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
