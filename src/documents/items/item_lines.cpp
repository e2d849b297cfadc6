// Entering priced lines.

#include "core/costs/cost_prices.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/typed_codes.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/numbers/rounding.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "documents/links/line_links.h"
#include "documents/links/lines_of_no_source.h"
#include "documents/slips/record_fields.h"
#include "documents/totals/document_totals.h"
#include "forms/base/record_checks.h"
#include "forms/library/source_links.h"
#include "platform/data/formats.h"
#include "posting/engine/component_costs.h"
#include "stock/prices/price_list.h"

namespace kavrel {
namespace {

using namespace kind;

enum CostMethod { Fifo = 3601, Lifo, LastPurchase, WeightedAverage, MovingAverage };

// The values of a control parameter
const QString warnOnly = "920", stopIt = "921";

bool isOneOf(const QString& name, std::initializer_list<const char*> names) {
    return std::ranges::any_of(names, [&](const char* other) { return name == other; });
}

bool namesStock(const QString& name) { return isOneOf(name, {"STOCKNO", "STOCKNAME"}); }
bool isQuantity(const QString& name) { return name.startsWith("QUANTITY"); }
bool isAmount(const QString& name) { return isOneOf(name, {"PRICE", "CURRPRICE", "TOTAL", "CURRTOTAL"}); }
bool isDiscountRate(const QString& name) { return name.startsWith("DISCOUNT") && name.back().isDigit(); }

int stockOf(const DataSet& line) { return integerIn(line, "STOCKID"); }

bool isLinked(const DataSet& line, const DataSet& links) {
    return links.findRow("ROOTRECEIPTITEMNO", {line["ITEMNO"].value()}) >= 0;
}

[[noreturn]] void dropLine(DataSet& line, const QString& message) {
    line.Cancel();
    MessageAbort(message);
}

double costOf(int method, const DataSet& header, const DataSet& line) {
    const int stock = stockOf(line);
    const QDate date = header["TRANSDATE"].AsDate();
    const QDateTime entered = header["INSERTDATE"].AsDateTime();
    switch (method) {
    case Fifo:
        return GetStockFifoPriceAt(stock, date, entered);
    case Lifo:
        return GetStockLifoPriceAt(stock, date, entered);
    case LastPurchase:
        return lastPurchasePrice(stock);
    case WeightedAverage:
        return GetStockWeightedAvgPriceAt(stock, date, entered);
    default:
        return GetStockMovingAvgCost({.stockId = stock,
                                      .gradeId = line["GRADEID"].AsInteger(),
                                      .depotId = line["DEPOTID"].AsInteger(),
                                      .root = header["TRANSTYPE"].AsInteger(),
                                      .rootId = header["RECEIPTID"].AsInteger(),
                                      .rootItemNo = line["ITEMNO"].AsInteger(),
                                      .date = date});
    }
}

/// A stock may bear its special consumption tax as an amount per unit, in place of a rate.
void takeFixedConsumptionTax(DataSet& line, const DataSet& stock) {
    const double perUnit = stock["TAXPRIVATETOTAL"].AsFloat();
    if (Field* byRate = line.FindField("OTVRATE"))
        *byRate = perUnit <= 0;
    if (perUnit > 0)
        line["TAXPRIVATETOTAL"] = line["QUANTITY"].AsFloat() * perUnit;
}

void checkVehicleCounters(const DataSet& line, bool bothNeeded) {
    if (!line.has("VEHICLECOUNTSTART") || line["VEHICLEID"].AsInteger() < 1)
        return;
    const double start = line["VEHICLECOUNTSTART"].AsFloat(), end = line["VEHICLECOUNTEND"].AsFloat();
    if (end < start)
        MessageAbort("Bitiş Sayacı Başlangıç Sayacından Küçük Olamaz");
    if (bothNeeded && (start == 0 || end == 0))
        MessageAbort("Başlangıç ve Bitiş Sayacına Değer Giriniz");
}

/// A fixed asset is depreciated by itself, so it takes one line of one piece.
void checkFixedAsset(DataSet& line) {
    if (line["QUANTITY"].AsFloat() > 1) {
        line["QUANTITY"] = 1;
        screenOf<SlipScreen>(line)->TmpDetailSatirAlanDegisti(line["QUANTITY"]);
        MessageAbort("Demirbaş amortisman hesabı yapılabilmesi için \r"
                     "Miktarı 1 adetten fazla olanları yeni satır olarak eklemelisiniz!");
    }
    if (!IsUniqueGridRow("FIXTUREID", line))
        dropLine(line, "'" + line["CARDNAME"].AsString() + "' Eklenmiş.");
}

} // namespace

void TfrmFISPARAMIKTARCLASS::wireItemLines() {
    // The lines of some kinds, such as offers, lack some of these fields.
    const auto whenEntered = [this](const char* name, std::function<void(Field&)> handler) {
        if (Field* entered = tmpDetail.FindField(name)) {
            entered->OnChange += [this, handler](Field& field) {
                if (!OnLoadTmp && !InToplamlariHesapla)
                    handler(field);
            };
        }
    };
    whenEntered("QUANTITY", [this](Field&) { tmpDetailQUANTITYChange(); });
    // A rate worked out from a typed amount keeps the five decimals that it is cut at.
    tmpDetail["TAXPRIVATE"].Size = 5;
    whenEntered("TAXPRIVATETOTAL", [this](Field& tax) {
        if (tax.editedByUser() || !OnSatirAlanDegisti)
            tmpDetail["TAXPRIVATE"] = MyRound(SafeDivide(tax.AsFloat(), tmpDetail["NETTOTAL"].AsFloat()) * 100, 5);
    });
    whenEntered("BARCODE", [](Field&) { SonSatiraGit = true; });
    whenEntered("STOCKPRICETYPEID", [this](Field& type) {
        // The price lookup writes the type that it has used.
        if (InKayitYapistir || OnIslemSecim || OnSatirAlanDegisti || stockOf(tmpDetail) < 1 || type.AsInteger() < 1)
            return;
        const ListPrice price =
            listPrice(stockOf(tmpDetail), tmpDetail["GRADEID"].AsInteger(), type.AsInteger()).value_or(ListPrice());
        if (!price.CURRCODE.isEmpty() && price.CURRCODE != tmpDetail["CURRCODE"].AsString())
            tmpDetail["CURRCODE"] = price.CURRCODE;
        tmpDetail["CURRPRICE"] = price.PRICE;
        TmpDetailSatirAlanDegisti(tmpDetail["CURRPRICE"]);
    });

    // A link to an order line, or to a purchase offer's line, names the first document of the chain that the source
    // line came from: the request of an offer, the offer or request of a purchase order.
    const auto nameFirstDocument = [this](DataSet& link, const QString& table, int root) {
        if (!OnLoadTmp)
            TopRootAd(link, table, root, link["RECEIPTID"].AsInteger(), link["ITEMNO"].AsInteger());
    };
    tmpOrdersTrans.BeforePost += [nameFirstDocument](DataSet& link) {
        nameFirstDocument(link, "REQUESTTRANS", kind::PurchaseOffer);
        nameFirstDocument(link, "PURCHTRANS", kind::PurchaseOrder);
    };
    if (TeklifHareket == "PURCHTRANS")
        tmpTeklifTrans.BeforePost +=
            [nameFirstDocument](DataSet& link) { nameFirstDocument(link, "REQUESTTRANS", kind::PurchaseOffer); };
}

void TfrmFISPARAMIKTARCLASS::tmpDetailAfterInsert() {
    if (OnLoadTmp)
        return;
    if (!OnIslemSecim && qryMaster.editing()) {
        tmpDetail["VATINOUT"] = DefVATINOUT;
        for (const QString& name : lineColumnsOfHeader()) {
            if (qryMaster.has(name) && tmpDetail.has(name) && qryMaster[name].AsFloat() != 0)
                tmpDetail[name] = qryMaster[name];
        }
    }
    TfrmFISPARACLASS::tmpDetailAfterInsert();
}

// Offers keep no barcode on their lines.
void TfrmFISPARAMIKTARCLASS::tmpDetailBeforeEdit() {
    tmpBarCode = tmpDetail.has("BARCODE") ? tmpDetail["BARCODE"].AsString() : QString();
}

void TfrmFISPARAMIKTARCLASS::tmpDetailCalcFields() { *linePurchasePrice = *lineNetPrice; }

void TfrmFISPARAMIKTARCLASS::tmpDetailCARDIDChange(Field& Sender) {
    if (!InKayitYapistir && CanChange && stockOf(tmpDetail) > 0) {
        GetStockBilgi(stockOf(tmpDetail));
        const bool isExport = Exportentry && screenHas(FormRule::ExportSaleWithoutVat);
        tmpDetail["VAT"] = vatOfStock(Root.Root, qryStock, isExport);
        tmpDetail["TAXPRIVATE"] = qryStock["TAXPRIVATE"];
    }
    TfrmFISPARACLASS::tmpDetailCARDIDChange(Sender);
}

// A changed field

void TfrmFISPARAMIKTARCLASS::tmpDetailQUANTITYChange() {
    // The kind of the document says which way the goods go, so a quantity is never below zero; the user is told.
    Field& quantity = tmpDetail["QUANTITY"];
    if (quantity.AsFloat() < 0) {
        quantity = -quantity.AsFloat();
        notify("Miktar eksi olamaz; " + quantity.AsString() + " olarak alındı.");
    }
    ShowSonIslem();
}

void TfrmFISPARAMIKTARCLASS::TmpDetailSatirAlanDegisti(Field& changed) {
    if (changed.FieldKind == fkCalculated || !qryMaster.editing() || !tmpDetail.editing())
        return;
    Field& field = mixesLineCards() ? IslemTipineGoreAlanDegistir(changed) : changed;
    const QString name = field.FieldName();

    if (name == "BARCODE")
        return BarcodeDegisimi(field.AsString());
    TfrmFISPARACLASS::TmpDetailSatirAlanDegisti(field);
    if (!tmpDetail.editing() || OnIslemSecim)
        return;
    guardLinkedLine(name);
    guardPrice(name);
    {
        const Override following(OnSatirAlanDegisti, true);
        DetayTutarIslemleri(field);
    }
    if (tmpDetail.editing() && stockOf(tmpDetail) > 0 && (isQuantity(name) || namesStock(name) || isAmount(name))) {
        GetStockBilgi(stockOf(tmpDetail));
        takeFixedConsumptionTax(tmpDetail, qryStock);
        if (!OnBaslikHesapla)
            ShowSonIslem();
    }
}

/// A line that came from another document keeps its stock; its quantity goes into its link.
void TfrmFISPARAMIKTARCLASS::guardLinkedLine(const QString& fieldName) {
    const auto guard = [this](DataSet& links, const char* source) {
        CheckSourceLinkedEdit(qryMaster, tmpDetail, links, Root.Root, source);
    };
    if (namesStock(fieldName)) {
        if (isLinked(tmpDetail, tmpOrdersTrans) && (!lineTakeOver || lineTakeOver->orderLineHasStock(asRecord())))
            guard(tmpOrdersTrans, "Sipariş");
        guard(tmpTeklifTrans, "Teklif");
        guard(tmpTalepTrans, "-Talep");
        guard(tmpStockTransRecTrans, "Transfer");
    } else if (!isQuantity(fieldName)) {
        return;
    }
    if (reservations && !reservations->ToleransaBak(asRecord())) {
        tmpDetail.Cancel();
        throw Abort();
    }
    if (isQuantity(fieldName)) {
        guard(tmpStockTransRecTrans, "-Stok Transferden");
        guard(tmpOrdersTrans, "-Sipariş");
        guard(tmpTeklifTrans, "-Teklif");
        if (!MiktarElleDegismedi)
            guard(tmpTalepTrans, "-Talep");
    }
}

/// The company may protect the prices that orders and contracts have fixed.
void TfrmFISPARAMIKTARCLASS::guardPrice(const QString& fieldName) {
    if (!isAmount(fieldName) && !isDiscountRate(fieldName))
        return;
    if (isLinked(tmpDetail, tmpOrdersTrans)) {
        const QString rule =
            GetSysParam(Root.Root > 200 ? "STOKMIKTARKONTROL_PRICEEDIT203" : "STOKMIKTARKONTROL_PRICEEDIT103");
        if (rule == warnOnly)
            MsgUyar("Bu Satır Siparişten Oluşmuştur.");
        else if (rule == stopIt)
            CheckSourceLinkedEdit(qryMaster, tmpDetail, tmpOrdersTrans, Root.Root, "Sipariş");
    }
    if (isAmount(fieldName) && tmpDetail.has("PRICEACT") && tmpDetail["PRICEACT"].AsBoolean() && !OnBaslikHesapla) {
        const QString rule = GetSysParam("STOKMIKTARKONTROL_PRICEEDIT400");
        if (rule == warnOnly)
            MsgUyar("Fiyat Sözleşmelerden Geliyor.");
        else if (rule == stopIt)
            dropLine(tmpDetail, "Fiyat Sözleşmelerden Geliyor. Değiştiremezsiniz");
    }
}

void TfrmFISPARAMIKTARCLASS::DBGDetailBandEditValueChanged(GridColumn& column) {
    TfrmFISPARACLASS::DBGDetailBandEditValueChanged(column);
    if (MaliyetTipi >= Fifo && MaliyetTipi <= MovingAverage && tmpDetail.editing() && stockOf(tmpDetail) > 0 &&
        isOneOf(column.FieldName(),
                {"DEPOTID", "QUANTITY", "CARDNO", "CARDNAME", "STOCKNO", "STOCKNAME", "DESCRIPTION"}))
        priceAtCost();
}

void TfrmFISPARAMIKTARCLASS::priceAtCost() {
    const double cost = costOf(MaliyetTipi, qryMaster, tmpDetail);
    if (KarYuzde > 0)
        tmpDetail["FQUANTITY3"] = cost;
    tmpDetail["PRICE"] = cost + cost * std::max(KarYuzde, 0.0) / 100;
    TmpDetailSatirAlanDegisti(tmpDetail["PRICE"]);
}

void TfrmFISPARAMIKTARCLASS::DBGDetailEnter() {
    TfrmFISPARACLASS::DBGDetailEnter();
    const bool typedByHand = qryMaster["MANUELVAT"].AsBoolean();
    GridColumn& vat = DBGDetailBand.column("VATTOTAL");
    vat.Editing = typedByHand;
    vat.Focusing = typedByHand;
    vat.Visible = vat.Visible || typedByHand;
}

/// A scanner ends each code with Enter, and the next one must find the same cell.
void TfrmFISPARAMIKTARCLASS::FormKeyDown(KeyEvent& key) {
    GridColumn* found = DBGDetailBand.findColumn("BARCODE");
    if (!found || !key.is("Enter") || !DBGDetail.Focused() || DBGDetailBand.FocusedColumn() != found ||
        !found->EditModified())
        return TfrmFISPARACLASS::FormKeyDown(key);
    GridColumn& barcode = *found;
    key.swallow();
    DBGDetailBand.HideEdit(true);
    if (!tmpDetail.editing())
        DBGDetailBand.beginRecord(true);
    DBGDetailBand.setFocusedColumn(barcode);
}

// Posting a line

void TfrmFISPARAMIKTARCLASS::tmpDetailBeforePost() {
    if (OnLoadTmp && tmpDetail.has("ACTIONCODE") && tmpDetail["ACTIONCODE"].AsString().isEmpty())
        tmpDetail["ACTIONCODE"] = "STOCK";
    if (OnLoadTmp || InToplamlariHesapla)
        return TfrmFISPARACLASS::tmpDetailBeforePost();
    if (const QString scanned = std::exchange(tmpBarCode, {}); !scanned.isEmpty() && tmpDetail.State() == dsEdit &&
                                                               stockOf(tmpDetail) > 0 && tmpDetail.has("BARCODE") &&
                                                               tmpDetail["BARCODE"].changed())
        tmpDetail["BARCODE"] = scanned;
    checkLineHasSource();
    // Before the base's, which asks for the lots of a quantity that may yet be refused.
    if (!OnBaslikHesapla && !lineLacksCard())
        checkLineValues();
    TfrmFISPARACLASS::tmpDetailBeforePost();
}

void TfrmFISPARAMIKTARCLASS::checkLineHasSource() {
    if (OnIslemSecim || tmpDetail.State() != dsInsert)
        return;
    if (EvraktaStokTransferFisiSecildi() && !isLinked(tmpDetail, tmpStockTransRecTrans))
        dropLine(tmpDetail, "Stok Transfer Fişinden Seçim Yapılmış, İlave Stok Seçemezsiniz");
    if (!FasonSecim && (IslemsizEvrakYok || (IslemsizKayitYok && stockOf(tmpDetail) > 0)))
        dropLine(tmpDetail, LineOfNoSource);
}

void TfrmFISPARAMIKTARCLASS::checkLineValues() {
    const double quantity = tmpDetail["QUANTITY"].AsFloat();
    if (kindHas(KindTrait::ChecksMinimumOrder) && stockOf(tmpDetail) > 0) {
        GetStockBilgi(stockOf(tmpDetail));
        if (const double minimum = qryStock["MINORDERQUANTITY"].AsFloat(); quantity < minimum)
            MsgUyar("Stoğun Minimum Sipariş Miktarı Var. Min. Sipariş Miktarı :" + formatNumber(minimum, "###.##"));
    }

    const bool hasCard = lineCard().AsInteger() != 0, hasTotal = tmpDetail["TOTAL"].AsFloat() != 0;
    const bool hasDescription = !tmpDetail["DESCRIPTION"].AsString().isEmpty();
    if (!hasCard && !hasDescription && !hasTotal) {
        tmpDetail.Cancel();
        throw Abort();
    }
    // Trade documents and stock slips may carry goods free of charge; the other kinds may not.
    if (!among(Root.Root, {101, 102, 103, 104, 111, 120, 201, 202, 203, 204, 213, 220, 302, 303, 304}) &&
        (hasCard ? !hasTotal : !hasDescription)) {
        const Field& missing = tmpDetail[hasCard ? "TOTAL" : "DESCRIPTION"];
        refuseAt(missing, QString(" '%1' Alanını Boş Geçemezsiniz.").arg(missing.DisplayLabel));
    }

    checkVehicleCounters(tmpDetail, kindHas(KindTrait::NeedsVehicleCounters));
    if (quantity == 0)
        refuseAt(tmpDetail["QUANTITY"], "Satır Miktar 0 Olamaz");
    if (lineCardKind() == "FIXTURE")
        checkFixedAsset(tmpDetail);
}

// Deleting a line, and dropping a new one

void TfrmFISPARAMIKTARCLASS::tmpDetailBeforeDelete() {
    if (OnLoadTmp || OnIslemSecim)
        return;
    if (kindHas(KindTrait::ClosedMeansInvoiced) && qryMaster["STATUS"].AsInteger() == StatusClosed &&
        EvrakBagli("DELIVERYTRANS"))
        MessageAbort("Bu İrsaliye Faturalaşmış Satırı Silemezsiniz");
    TfrmFISPARACLASS::tmpDetailBeforeDelete();
}

void TfrmFISPARAMIKTARCLASS::TransTableBeforeDelete() {
    TfrmFISPARACLASS::TransTableBeforeDelete();
    const std::pair<DataSet&, QString> sources[] = {
        {tmpOrdersTrans, "Siparişlerden"},          {tmpTeklifTrans, "Tekliflerden"},
        {tmpTalepTrans, "Satınalma Taleplerinden"}, {tmpStockTransRecTrans, "Stok Transferlerinden"},
        {tmpFasonTrans, "Fason İşemirlerinden"},    {tmpPDeliveryTrans, "Üretim Sevkiyatlarından"},
        {tmpInvoiceTrans, invoiceLinksSource()},
    };
    for (const auto& [links, source] : sources)
        DeleteSourceLinksOfLine(qryMaster, tmpDetail, links, Root.Root,
                                QString("Bu Satır %1 Oluşturulmuş.").arg(source));
}

void TfrmFISPARAMIKTARCLASS::tmpDetailBeforeCancel() {
    TfrmFISPARACLASS::tmpDetailBeforeCancel();
    if (tmpDetail.State() != dsInsert || OnLoadTmp)
        return;
    for (DataSet* links :
         {&tmpStockTransRecTrans, &tmpOrdersTrans, &tmpTeklifTrans, &tmpPDeliveryTrans, &tmpInvoiceTrans})
        DeleteSourceLinksOfLine(qryMaster, tmpDetail, *links, Root.Root, {});
}

double TfrmFISPARAMIKTARCLASS::TransToplamMiktar(const DataSet& ADataSet, int AItemNo) {
    double quantity = 0;
    for (int row = 0; row < ADataSet.rowCount(); ++row) {
        if (ADataSet.valueAt(row, ADataSet["ROOTRECEIPTITEMNO"]).toInt() == AItemNo)
            quantity += ADataSet.valueAt(row, ADataSet["QUANTITY"]).toDouble();
    }
    return quantity;
}

} // namespace kavrel
