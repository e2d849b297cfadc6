// "Sipariş Seç" and "Teklif Seç": a document takes over open lines of its account's orders or offers, each tied to
// its source line by a link row, and the source's delivered quantity follows from those rows when it is saved.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/items/order_lines.h"
#include "documents/pickers/delivery_take_over.h"
#include "documents/pickers/order_match.h"
#include "documents/pickers/order_picker.h"
#include "documents/pickers/price_difference_lines.h"
#include "documents/pickers/request_picker.h"
#include "documents/pickers/taken_lines.h"
#include "documents/requests/request_status.h"
#include "documents/transfers/transfer_lines.h"
#include "forms/cards/user_fields.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using namespace kind;

/// Sales documents and stock exits take sales orders; purchases and stock entries purchase orders.
bool takesFromSales(int root) { return root < 200 || root == StockExit; }

/// The switch of that name followed by "103" or "203", by the side of the document.
bool switchOfSide(const QString& name, int root) { return isSwitchOn(name + (takesFromSales(root) ? "103" : "203")); }

/// Exchange rates come from the linked documents.
bool ratesFromSource() {
    return isSwitchOn("YESNO_KURLARBAGLIEVRAKLARDAN") || isSwitchOn("YESNO_KURLARBAGLIEVRAK_103");
}

class OrderTakeOver {
public:
    explicit OrderTakeOver(TfrmFISPARAMIKTARCLASS& document) : document(document), root(document.Root.Root) {}

    void run() {
        const Owned<> form = makeFormWithCode("TfrmOrderSelection", OrderPickerCode, &document);
        auto& picker = roleOf<TfrmOrderSelection>(*form);
        picker.PRoot = root;
        if (switchOfSide("YESNO_APPROVE_", root))
            picker.narrow("T.APPROVE = 1");
        if (among(root, {PurchaseInvoice, PurchaseDispatch, PurchaseOrder}) && isSwitchOn("YESNO_APPSUPPLIERSTOCKCONT"))
            picker.narrow("I.STOCKID IN (SELECT STOCKID FROM ACTSTOCKCONT WHERE " + AliasCompanyCond("ACTSTOCKCONT") +
                          " AND ACTID = " + QString::number(document.accountId()) + ")");
        if (among(root, {SalesDispatch, PurchaseDispatch, StockEntry}) &&
            isSwitchOn("YESNO_ORDERSONLYCERTAIN_" + QString::number(root)))
            picker.narrow("(I.CERTAIN = 1 OR I.CERTAIN IS NULL)");
        picker.tmpTrans = &document.tmpOrdersTrans;
        picker.SipBol = switchOfSide("YESNO_SIPBOL_", root);
        picker.DosyaHazirla(document.accountId(), takesFromSales(root) ? SalesOrder : PurchaseOrder,
                            document.qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;
        take(picker);
    }

private:
    void take(TfrmOrderSelection& picker) {
        DataSet& chosen = picker.tmpSecilen;
        DataSet& header = document.qryMaster;
        if (among(document.Tag, {SalesInvoice, SalesDispatch}) && !chosen.IsEmpty()) {
            chosen.Last();
            CopyFieldsContaining(chosen, header, "RECEIVER_");
        }
        const std::optional<int> onlyOrder = onlySource(chosen);
        const double orderedGoods = onlyOrder ? takeTermsOfOrder(*onlyOrder) : 0;

        takeChosenLines(document, picker,
                        {.joinsEqualLines = document.DefMergeSameStockOrd,
                         .onlyAdds = picker.SipBol,
                         .keepsSourceRate = ratesFromSource(),
                         .asksContractPrice = true,
                         .lineMissing = "Sipariş Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız",
                         .sourceFields = "USRVE_ORDERSITEM",
                         .beforeNewLine = [&] {
                             // Setting it again would set up the header's payment edits for every line.
                             if (header["PAYMENTTYPE"].value() != chosen["PAYMENTTYPE"].value())
                                 header["PAYMENTTYPE"] = chosen["PAYMENTTYPE"];
                         }});
        finishLines(chosen);

        QList<int> orders;
        for (int row = 0; row < chosen.rowCount(); ++row)
            if (const int id = chosen.valueAt(row, chosen["RECEIPTID"]).toInt(); !orders.contains(id))
                orders << id;
        takeOrderNotes(document, orders);
        closeLines(chosen);
        if (onlyOrder)
            shareFixedDiscounts(document, orderedGoods);
        document.DBGDetail.SetFocus();
    }

    /// Every line, taken or not, follows its price and quantity once more and works out its formula fields, which a
    /// line posted while the take-over runs leaves undone.
    void closeLines(DataSet& chosen) {
        DataSet& lines = document.tmpDetail;
        const Override taking(document.OnIslemSecim, true);
        const Override notLineByLine(document.OnBaslikHesapla, true);
        bool foreign = false;
        if (!chosen.IsEmpty()) {
            chosen.Last();
            const QString currency = chosen["BCURRCODE"].AsString();
            foreign = !currency.isEmpty() && !isLocalCurrency(currency);
        }
        lines.forEach([&] {
            lines.Edit();
            if (foreign)
                document.DetayTutarIslemleri(lines["CURRPRICE"]);
            for (const char* unit : {"QUANTITY", "QUANTITY2", "QUANTITY3"})
                if (lines.has(unit) && lines[unit].AsFloat() > 0) {
                    document.DetayTutarIslemleri(lines[unit]);
                    break;
                }
            document.CalcFormulaField(document.userFields().applyLineFormulas());
            lines.Post();
        });
    }

    /// The header of the one order that all lines come from gives its terms. Answers its goods' sum.
    double takeTermsOfOrder(int orderId) {
        TupQuery order("SELECT * FROM ORDERS WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID", orderId);
        if (order.IsEmpty())
            return 0;
        DataSet& header = document.qryMaster;
        const Override taking(document.OnIslemSecim, true);
        const Override notYet(document.OnBaslikHesapla, true);
        QStringList names{"DUEDAY",    "DISCOUNTTOTAL1", "DISCOUNTTOTAL2",    "DISCOUNT1",
                          "DISCOUNT2", "ADDRESSID",      "DELIVERYADDRESSID", "ROTATETOTAL"};
        if (ratesFromSource())
            names << "CURRCODE"
                  << "CURREXC";
        if (order["CURRDISCOUNTTOTAL1"].AsFloat() > 0)
            names << "CURRDISCOUNTTOTAL1";
        for (const QString& name : names)
            if (header.has(name) && header[name].value() != order[name].value())
                header[name] = order[name];
        if (among(root, {PurchaseInvoice, PurchaseDispatch}) && isSwitchOn("YESNO_MOVEDUEDATE_203") &&
            header["TRANSDATE"].AsDateTime() < order["DUEDATE"].AsDateTime())
            header["DUEDATE"] = order["DUEDATE"];
        takePaymentPlan(orderId);
        return order["PRODUCTSUM"].AsFloat();
    }

    /// An invoice without a payment plan of its own takes the order's.
    void takePaymentPlan(int orderId) {
        DataSet* plan = document.dataOfRole(DataRole::PaymentPlan);
        if (!plan || !plan->IsEmpty() || !isInvoice(root))
            return;
        for (DataSet& row : TupQuery("SELECT * FROM DCPLANORDERS WHERE " + CompanyPeriodCond() +
                                         " AND ROOT = :ROOT AND ROOTID = :ID ORDER BY ITEMNO",
                                     takesFromSales(root) ? SalesOrder : PurchaseOrder, orderId)) {
            plan->Append();
            KarsilikliAlanYaz(row, *plan);
            plan->Post();
        }
    }

    /// What only an order line tells: lots reserved for it, and VAT that is typed by hand.
    void finishLines(const DataSet& chosen) {
        DataSet& lines = document.tmpDetail;
        DataSet& links = document.tmpOrdersTrans;
        const bool withoutVat = document.qryMaster["MANUELVAT"].AsBoolean() &&
                                isSwitchOn("YESNO_SIPKDVYOK_" + QString::number(document.Tag));
        const Override taking(document.OnIslemSecim, true);
        for (int row = 0; row < chosen.rowCount(); ++row) {
            const int order = chosen.valueAt(row, chosen["RECEIPTID"]).toInt();
            const int item = chosen.valueAt(row, chosen["ITEMNO"]).toInt();
            const int link = links.findRow("RECEIPTID;ITEMNO", {order, item});
            if (link < 0 || !lines.Locate("ITEMNO", links.valueAt(link, links["ROOTRECEIPTITEMNO"])))
                continue;
            if (withoutVat) {
                lines.Edit();
                lines["VATTOTAL"] = 0;
                lines.Post();
            }
            if (takesFromSales(root) && !isInvoice(root))
                takeReservedLots(document, order, item);
        }
    }

    TfrmFISPARAMIKTARCLASS& document;
    const int root;
};

void takeOfferLines(TfrmFISPARAMIKTARCLASS& document) {
    const int root = document.Root.Root;
    const int offerKind = takesFromSales(root) ? SalesOffer : PurchaseOffer;
    const Owned<> form = makeFormWithCode("TfrmTeklifSelect", OrderPickerCode, &document);
    auto& picker = roleOf<TfrmTeklifSelect>(*form);
    picker.PRoot = root;
    if (isSwitchOn(offerKind == SalesOffer ? "YESNO_APPROVE_111" : "YESNO_APPROVE_213"))
        picker.narrow("T.APPROVE = 1");
    picker.tmpTrans = &document.tmpTeklifTrans;
    picker.DosyaHazirla(document.accountId(), offerKind, document.qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    const DataSet& chosen = picker.tmpSecilen;
    const double offeredGoods =
        takeTermsOfSource(document, chosen, offerKind == SalesOffer ? "SALESOFFER" : "PURCHOFFER",
                          {"DELIVERYDATE", "DUEDAY", "ADDRESSID", "DELIVERYADDRESSID", "DEPOTID", "PARTYSIZE"});
    // An offer's lines stay apart where they are of other budgets or say something else.
    const auto sameBudgetAndText = [&](const DataSet& lines, int row) {
        return std::ranges::all_of(std::array{"BUDGETID", "DESCRIPTION"}, [&](const char* name) {
            if (!lines.has(name) || !chosen.has(name))
                return true;
            const Value& own = lines.valueAt(row, lines[name]);
            return lines[name].isNumber() ? own.toInt() == chosen[name].AsInteger()
                                          : (own.isNull() ? QString() : own.toString()) == chosen[name].AsString();
        });
    };
    takeChosenLines(document, picker,
                    {.joinsEqualLines = document.DefMergeSameStockOrd,
                     .keepsSourceRate = ratesFromSource(),
                     .lineMissing = "Teklif Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız",
                     .sourceFields = offerKind == SalesOffer ? "USRVE_SALESOFFERITEM" : "USRVE_PURCHOFFERITEM",
                     .alsoEqual = sameBudgetAndText});
    if (onlySource(chosen))
        shareFixedDiscounts(document, offeredGoods);
    // Every line follows its quantity and prices once more, keeping its text, and works out its formula fields.
    {
        DataSet& lines = document.tmpDetail;
        const Override taking(document.OnIslemSecim, true);
        const Override notLineByLine(document.OnBaslikHesapla, true);
        lines.forEach([&] {
            lines.Edit();
            const Value description = FieldValueOrDefault(lines, "DESCRIPTION", {});
            if (lines.has("ACTIONCODE") && lines["ACTIONCODE"].AsString().isEmpty())
                lines["ACTIONCODE"] = "STOCK";
            for (const char* name : {"QUANTITY", "CURRPRICE", "PRICE"})
                document.DetayTutarIslemleri(lines[name]);
            if (lines.has("DESCRIPTION") && lines["DESCRIPTION"].value() != description)
                lines["DESCRIPTION"] = description;
            document.CalcFormulaField(document.userFields().applyLineFormulas());
            lines.Post();
        });
    }
    document.BaslikHesapla();
    document.DBGDetail.SetFocus();
}

class TakeOver final : public LineTakeOver {
    void takeOver(TfrmFISPARAMIKTARCLASS& document, LineSource source) override {
        switch (source) {
        case LineSource::Orders:
            return OrderTakeOver(document).run();
        case LineSource::Offers:
            return takeOfferLines(document);
        case LineSource::PurchaseRequests:
            return takeRequestLines(document);
        case LineSource::Transfers:
            return takeTransferLines(document);
        case LineSource::OrderMatching:
            return matchOrderLinks(document);
        case LineSource::PriceDifferences:
            return takePriceDifferenceLines(document);
        case LineSource::ContractedStocks:
            return takeContractedStocks(document);
        case LineSource::DeliveryPlans:
            return takeDeliveryLines(document);
        default:
            raiseMissingFeature(missing(source));
        }
    }

    bool orderLineHasStock(const ItemDocumentRecord& document) override {
        const int link = document.orderLinks.findRow("ROOTRECEIPTITEMNO", {document.lines["ITEMNO"].value()});
        if (link < 0)
            return false;
        return db().scalar("SELECT STOCKID FROM ORDERSITEM WHERE " + CompanyPeriodCond() +
                               " AND RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                           document.orderLinks.valueAt(link, document.orderLinks["RECEIPTID"]),
                           document.orderLinks.valueAt(link, document.orderLinks["ITEMNO"]))
                   .toInt() > 0;
    }

    void compareRequestPrices(const ItemDocumentRecord& document) override { compareWithRequests(document, 1); }

    static const char* missing(LineSource source) {
        switch (source) {
        case LineSource::Invoices:
            return "Faturadan satır alma";
        case LineSource::SubcontractingOrders:
            return "Fason iş emirleri";
        case LineSource::MaintenanceServices:
            return "Bakım servisi";
        default:
            return "Başka evraktan satır alma";
        }
    }
};

[[maybe_unused]] const auto& connected = lineTakeOver.connect<TakeOver>();

} // namespace
} // namespace kavrel
