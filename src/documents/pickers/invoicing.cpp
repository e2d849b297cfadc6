// "Faturalaştır" makes one invoice of dispatches or orders, each line linked to the line that it came from; "Evrağı
// Dönüştür" opens a new document of another kind filled from the one shown.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/links/document_conversion.h"
#include "documents/pickers/line_card.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using namespace kind;

/// The invoice that documents of a form code become.
int invoiceKindOf(int code) {
    switch (code) {
    case SalesDispatch:
    case SalesOrder:
    case ServiceDeskCode:
        return SalesInvoice;
    case SalesReturnDispatch:
        return SalesReturn;
    case PurchaseDispatch:
    case PurchaseOrder:
        return PurchaseInvoice;
    case PurchaseReturnDispatch:
        return PurchaseReturn;
    default:
        throw Error(QString("%1 kodlu evrak faturalaştırılamaz.").arg(code));
    }
}

bool isOrder(int code) { return among(code, {SalesOrder, PurchaseOrder}); }

/// What belongs to the source line alone.
const QStringList ownFields{"COMPANYID", "CPERIODID",    "RECEIPTID",  "ITEMNO",     "DQUANTITY", "DQUANTITYTRANS",
                            "STATUS",    "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE",  "GLBALERTID"};

class Invoicing {
public:
    Invoicing(TfrmFISPARAMIKTARCLASS& invoice, int sourceCode)
        : invoice(invoice), sourceCode(sourceCode), headers(isOrder(sourceCode) ? "ORDERS" : "DELIVERY") {}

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
            if (invoice.DefMergeSameStockDel && findEqualLine(source)) {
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
    int last_ = 0, taken_ = 0;
};

class Conversion final : public DocumentConversion {
    void invoice(const DocumentsToInvoice& documents) override {
        const int target = invoiceKindOf(documents.kind);
        if (!GetYetki(target, RightRun))
            MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        const Owned<> made = Dispatch("frmFaturalar_" + QString::number(target), target).make(&documents.owner);
        auto& form = roleOf<TfrmFISPARAMIKTARCLASS>(*made);
        clickButton(form, "BTNYeni");
        Invoicing invoicing(form, documents.kind);
        for (const int id : documents.ids)
            invoicing.add(id);
        invoicing.finish();
        form.ShowModal();
    }

    void PopupEvrakIslemleriDoldur(TfrmFISPARAMIKTARCLASS& document) override {
        auto& menu = document.get<MenuItem>("miEvrakDonustur");
        for (DataSet& kind : TupQuery("SELECT ROOT, DESCRIPTION FROM TRANSROOT WHERE ROOT IN (101, 102, 103, 104, 111, "
                                      "201, 202, 203, 204, 213, 302, 303) AND ROOT <> :CODE ORDER BY ROOT",
                                      document.Tag)) {
            const QString name = "miEvrakDonustor_" + kind["ROOT"].AsString();
            if (menu.find(name))
                continue;
            menu.item(name, kind["DESCRIPTION"].AsString(), [&document, root = kind["ROOT"].AsInteger()] {
                document.DetayKayitAc();
                ConvertDocument(document, document.qryMaster, document.qryDetail, document.tmpNotes["NOTES"].AsString(),
                                root);
            });
        }
    }
};

[[maybe_unused]] const auto& connected = documentConversion.connect<Conversion>();

} // namespace
} // namespace kavrel
