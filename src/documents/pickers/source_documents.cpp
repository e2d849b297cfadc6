// A new document, open on its screen, is filled from earlier documents: one invoice of dispatches or orders, or one
// dispatch of orders. Each line is linked to the line that it came from.

#include "documents/pickers/source_documents.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/numbers/numbers.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/pickers/line_card.h"

namespace kavrel {
namespace {

using namespace kind;

bool isOrder(int code) { return among(code, {SalesOrder, PurchaseOrder}); }

/// What belongs to the source line alone.
const QStringList ownFields{"COMPANYID", "CPERIODID",    "RECEIPTID",  "ITEMNO",     "DQUANTITY", "DQUANTITYTRANS",
                            "STATUS",    "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE",  "GLBALERTID"};

class Filling {
public:
    Filling(TfrmFISPARAMIKTARCLASS& invoice, int sourceCode, bool merges)
        : invoice(invoice), sourceCode(sourceCode), headers(isOrder(sourceCode) ? "ORDERS" : "DELIVERY"),
          merges(merges) {}

    void add(int sourceId) {
        TupQuery source("SELECT * FROM " + headers + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        sourceId);
        if (source.IsEmpty())
            return;
        DataSet& header = invoice.qryMaster;
        if (header["ACTID"].AsInteger() == 0)
            header["ACTID"] = source["ACTID"];
        // A source of another account is left out.
        if (header["ACTID"].AsInteger() != source["ACTID"].AsInteger())
            return;
        addTerms(source);
        addLines(sourceId);
        last_ = sourceId;
        ++taken_;
        taken << sourceId;
    }

    /// The invoice takes the note, the descriptions and the receiver of the last document taken.
    void finish() {
        invoice.BaslikHesapla();
        if (last_ == 0)
            return;
        TupQuery source("SELECT * FROM " + headers + " WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID", last_);
        DataSet& header = invoice.qryMaster;
        for (const char* name : {"DESCRIPTION1", "DESCRIPTION2"})
            if (header.has(name) && source.has(name))
                header[name] = source[name];
        if (among(sourceCode, {SalesDispatch, SalesOrder}))
            CopyFieldsContaining(source, header, "RECEIVER_");
        if (source["NOTEID"].AsInteger() > 0) {
            invoice.tmpNotes.Edit();
            invoice.tmpNotes["NOTES"] =
                db().scalar("SELECT NOTES FROM NOTES WHERE " + CompanyCond() + " AND NOTESID = :ID", source["NOTEID"]);
            invoice.tmpNotes.Post();
        }
    }

private:
    /// Fixed discounts add up over the documents; a rate holds only while all documents have the same.
    void addTerms(const DataSet& source) {
        DataSet& header = invoice.qryMaster;
        const Override notYet(invoice.OnBaslikHesapla, true);
        for (const char* name : {"DISCOUNTTOTAL1", "DISCOUNTTOTAL2"})
            header[name] = (taken_ == 0 ? 0 : header[name].AsFloat()) + source[name].AsFloat();
        for (const char* name : {"DISCOUNT1", "DISCOUNT2"})
            if (taken_ == 0 || !SameFloat(header[name].AsFloat(), source[name].AsFloat()))
                header[name] = taken_ == 0 ? source[name].AsFloat() : 0.0;
        if (taken_ == 0)
            header["DESCRIPTION"] = source["DESCRIPTION"];
    }

    void addLines(int sourceId) {
        DataSet& lines = invoice.tmpDetail;
        // Of an order only what is still open is billed.
        const QString open = isOrder(sourceCode) ? " AND ISNULL(STATUS, 2) = 2 AND ISNULL(QUANTITY, 0) > "
                                                   "ISNULL(DQUANTITY, 0)"
                                                 : "";
        const Override quiet(invoice.OnLoadTmp, true);
        invoice.DontAskAgain = {};
        for (DataSet& source : TupQuery("SELECT * FROM VE_" + headers + "ITEM WHERE " + CompanyPeriodCond() +
                                            " AND RECEIPTID = :ID" + open + " ORDER BY ITEMNO",
                                        sourceId)) {
            const double quantity =
                source["QUANTITY"].AsFloat() - (isOrder(sourceCode) ? source["DQUANTITY"].AsFloat() : 0);
            if (merges && findEqualLine(source)) {
                lines.Edit();
                lines["QUANTITY"] = lines["QUANTITY"].AsFloat() + quantity;
                const Override taking(invoice.OnLoadTmp, false);
                const Override picking(invoice.OnIslemSecim, true);
                invoice.DetayTutarIslemleri(lines["QUANTITY"]);
            } else {
                const int itemNo = lines.RecordCount() + 1;
                lines.Append();
                const Override copying(lines.Tag, TagFilledByCode);
                lines.copyRecordFrom(source, ownFields);
                lines["ACTIONCODE"] = "STOCK";
                takeOverLineCard(lines, source);
                lines["ITEMNO"] = invoice.DetailItemNo = std::max(itemNo, invoice.DetailItemNo + 1);
                lines["QUANTITY"] = quantity;
                const Override taking(invoice.OnLoadTmp, false);
                const Override picking(invoice.OnIslemSecim, true);
                invoice.DetayTutarIslemleri(lines["QUANTITY"]);
                if (lines["PRICE"].AsFloat() == 0 && lines["STOCKID"].AsInteger() > 0 && lines["TOTAL"].AsFloat() == 0)
                    invoice.DetayTutarIslemleri(lines["STOCKNO"]);
            }
            lines.Post();
            link(source, quantity);
        }
    }

    /// A line of the same stock and the same terms; lines of other prices or discounts stay apart.
    bool findEqualLine(const DataSet& source) {
        const DataSet& lines = invoice.tmpDetail;
        for (int row = 0; row < lines.rowCount(); ++row) {
            const auto same = [&](const char* name) {
                if (!lines.has(name) || !source.has(name))
                    return true;
                const Value& value = lines.valueAt(row, lines[name]);
                return lines[name].isNumber() ? SameFloat(value.toDouble(), source[name].AsFloat())
                                              : value.toString() == source[name].AsString();
            };
            if (std::ranges::all_of(std::array{"STOCKID", "GRADEID", "PROJECTID", "CURRCODE", "PRICE", "CURRPRICE",
                                               "DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5",
                                               "DISCOUNT6"},
                                    same)) {
                invoice.tmpDetail.moveTo(row);
                return true;
            }
        }
        return false;
    }

    void link(const DataSet& source, double quantity) {
        DataSet& links = isOrder(sourceCode) ? static_cast<DataSet&>(invoice.tmpOrdersTrans)
                                             : static_cast<DataSet&>(invoice.tmpDeliveryTrans);
        links.Append();
        links["RECEIPTID"] = source["RECEIPTID"];
        links["ITEMNO"] = source["ITEMNO"];
        links["QUANTITY"] = quantity;
        links["ROOT"] = invoice.Root.Root;
        links["ROOTID"] = 0;
        links["ROOTRECEIPTITEMNO"] = invoice.tmpDetail["ITEMNO"];
        links.Post();
    }

    TfrmFISPARAMIKTARCLASS& invoice;
    const int sourceCode;
    const QString headers;
    const bool merges;
    int last_ = 0, taken_ = 0;

public:
    QList<int> taken;
};

} // namespace

QList<int> fillFromSources(TfrmFISPARAMIKTARCLASS& document, int sourceCode, const QList<int>& ids, bool mergesLines) {
    Filling filling(document, sourceCode, mergesLines);
    for (const int id : ids)
        filling.add(id);
    filling.finish();
    return filling.taken;
}

} // namespace kavrel
