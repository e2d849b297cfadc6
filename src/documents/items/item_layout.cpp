// The look of a document with priced lines: the header above, the lines, and payment, discounts and totals below, in
// the order in which they are typed.

#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/translation.h"
#include "core/numbers/currency.h"
#include "core/session/session.h"
#include "documents/items/carriage.h"
#include "documents/items/delivery_pages.h"
#include "documents/items/invoice_codes.h"
#include "documents/items/invoice_link_costs.h"
#include "documents/items/item_document.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "forms/library/card_facts.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using namespace kind;

EditItem result(const QString& field, const QString& caption) { return Number{field, caption}.readOnly().noTabStop(); }

/// The name of the stock's first or second further unit.
Column furtherUnit(const QString& name, const QString& caption, int position) {
    return Column::unbound(name, caption).readOnly().hidden().with([position](GridColumn& column) {
        column.compute = [&column, position, names = QHash<int, QString>()](int record) mutable {
            const int stock = column.view().value(record, "STOCKID").toInt();
            if (!names.contains(stock))
                names[stock] = GetStokUnitName(stock, position);
            return Value(names[stock]);
        };
    });
}

/// Those that the user may ask for.
std::vector<Column> furtherLineColumns() {
    std::vector<Column> columns{
        {"BARCODE", "Barkod"},
        Column{"GRADENAME", "Nitelik"}.lookup(),
        {"QUANTITY2", "Miktar 2", Footer::Sum},
        {"QUANTITY3", "Miktar 3", Footer::Sum},
        {"FQUANTITY", "Fiili Miktar"},
        {"FQUANTITY2", "Fiili Miktar 2"},
        {"FQUANTITY3", "Fiili Miktar 3"},
        Column{"QTYSELECT", "Fiyat Birimi"}.choice({{"", "1. Birim"}, {"2", "2. Birim"}, {"3", "3. Birim"}}),
        {"NOTCONVERTUNIT", "Brm.Çevrim Yapma"},
        {"VARUNITVALUE", "Değişken Birim"},
        Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(),
        {"VATINOUT", "KDV Dahil"},
        {"VATTOTAL", "KDV Tutarı", Footer::Sum},
        Column{"TAXPRIVATE", "ÖTV %"}.format("#,##0.00###"),
        {"TAXPRIVATETOTAL", "ÖTV Tutarı", Footer::Sum},
        Column{"DISCOUNTTOTAL", "İndirim Tutarı", Footer::Sum}.readOnly(),
        Column{"NETPRICE", "Net Fiyat"}.readOnly(),
        Column{"NETTOTAL", "Net Tutar", Footer::Sum}.readOnly(),
        {"TAKEUPMULTITEM", "Tevkifat Pay"},
        {"TAKEUPDIVITEM", "Tevkifat Payda"},
        Column{"TAKEUPTAXSUMITEM", "Tevkifat Toplamı", Footer::Sum}.readOnly(),
        {"DUEDATE", "Vade Tarihi"},
        {"DESCRIPTION2", "Açıklama 2"},
        {"PARTYNO", "Parti No"},
        Column{"PRICEACT", "Sözleşme Fiyatı"}.readOnly(),
        Column{"EMPLOYEENAME", "Personel"}.lookup(),
        Column{"BUDGETNO", "Bütçe No"}.lookup(),
        Column{"BUDGETNAME", "Bütçe Adı"}.lookup(),
        Column{"STOREHOUSEID", "Raf"}.choice(),
        Column{"VEHICLENO", "Araç"}.lookup(),
        {"VEHICLECOUNTSTART", "Başlangıç Sayacı"},
        {"VEHICLECOUNTEND", "Bitiş Sayacı"},
        {"GRAMS", "Gramaj"},
        {"WIDTH", "En"},
        {"BABSCHECK", "BA/BS"},
    };
    for (int number = 2; number <= 6; ++number)
        columns.emplace_back(QString("DISCOUNT%1").arg(number), QString("İnd.% %1").arg(number));
    for (int number = 1; number <= 6; ++number)
        columns.emplace_back(QString("REZERVE%1").arg(number), QString("Rezerve %1").arg(number));
    for (Column& column : columns)
        column.hidden();
    return columns;
}

} // namespace

void TfrmFISPARAMIKTARCLASS::defineHeaderEdits() {
    // Three rows a group leave the most room for the lines.
    const auto putBeside = [this](Slot place, const Item& neighbour) {
        Control& edit = slot(place);
        auto& row = static_cast<Container&>(insertBefore(edit, Inline{}));
        row.append({edit, neighbour});
    };
    auto& status = slot<CustomEdit>(Slot::Status);
    status.Width = 6;
    status.upEditLabel.Visible = false;
    putBeside(Slot::TransDate, status);

    slot(Slot::Rate).Caption = "Kur";
    putBeside(Slot::CurrencyCode, slot(Slot::Rate));
    // The other party's number follows the other party.
    group(cardGroup(), slot(Slot::DocumentNumber));
    // A producer receipt's header has no price type.
    if (qryMaster.has("STOCKPRICETYPEID"))
        group(currencyGroup, Choice{"STOCKPRICETYPEID", "Fiyat Tipi"}.named("EDTSTOCKPRICETYPEID"));
    group(otherGroup).prepend(Choice{"DEPOTID", "Depo"}.named("EDTDEPOTID"));
    // A document type shows as "204-Satınalma İade Fat.-(204)", longer than any other value of the header, and the
    // warehouse beside its two buttons; the currency, its date and its rate need the least room.
    for (Control* other : slot<Container>(Slot::HeaderGroups).controls()) {
        other->Weight = other->Name == "gbCari"               ? 11
                        : other == &slot(Slot::CurrencyGroup) ? 6
                        : other->Caption() == documentGroup   ? 13
                                                              : 10;
    }

    if (trMasterCaption == "Müşteri" || trMasterCaption == "Satıcı") {
        slot(Slot::Employee).Caption =
            TranslateText(trMasterCaption == "Müşteri" ? "Satıcı Kodu" : "Alıcı Kodu", ClassName());
    }
    // The status of an invoice or a stock receipt follows from what happens to it.
    status.Enabled = kindHas(KindTrait::StatusSetByUser);
    qryMaster["STATUS"].LookupKeyFields.clear();
    FillSpecTypeCombo(dbgSorgulaTv.column("STATUS").Properties, {OpenOrClosedGroup, CancelledGroup});

    list({Column{"GROUPCODE"}.hidden(), Column{headerCardName().FieldName()}.width(26),
          Column{"DUEDATE", "Vade Tarihi"}.hidden(), Column{"CURRTOTAL", "Döviz Toplam", Footer::Sum}.hidden()});
    if (screenHas(FormRule::ListsEDispatchGuid))
        list({Column{"EDESGUID", "E-İrsaliye GUID"}.hidden()});
}

void TfrmFISPARAMIKTARCLASS::defineItemLines() {
    tmpDetail.calculated("UPDATEPURCHASEPRICE", ftFloat);
    lines({Column{"ITEMNO", "No"}.hidden(false).width(5), Column{lineCardNo().FieldName()}.width(12),
           Column{lineCardName().FieldName()}.width(22)});
    linesIfPresent({Column{"QUANTITY", "Miktar", Footer::Sum}.width(8), Column{"UNITID", "Birim"}.choice().width(6),
                    Column{"PRICE", "Fiyat"}.width(10), Column{"DISCOUNT1", "İnd.%"}.format("#.##").width(5),
                    Column{"VAT", "KDV%"}.format("0.##").width(5)},
                   "TOTAL");
    lines({Column{"CURRPRICE", "Döviz Fiyat"}.width(10).hidden()}, "CURRDATE");
    lines({Column{"DEPOTID", "Depo"}.choice().width(11)}, "DESCRIPTION");
    lines({Column{"TOTAL"}.width(12), Column{"CURRCODE"}.width(5), Column{"CURREXC"}.hidden(),
           Column{"CURRTOTAL"}.hidden(), Column{"DESCRIPTION"}.width(20)});
    linesIfPresent(furtherLineColumns());
    if (tmpDetail.has("STOCKID"))
        lines({furtherUnit("UNIT2NAME", "Birim 2", 1), furtherUnit("UNIT3NAME", "Birim 3", 2)});

    tmpDetail["TOTAL"].Required = false;
    // Enter stops only at what is usually typed; the arrow keys reach the rest.
    for (const char* name : {"ITEMNO", "ACTIONCODE", "UNITID", "VAT", "TOTAL", "CURRCODE", "DEPOTID", "DESCRIPTION"}) {
        if (GridColumn* column = DBGDetailBand.findColumn(name))
            column->Focusing = false;
    }
    tmpDetail["CURRCODE"].OnChange += [this](Field& currency) {
        if (!currency.AsString().isEmpty() && !isLocalCurrency(currency.AsString()))
            DBGDetailBand.column("CURRPRICE").Visible = true;
    };
}

void TfrmFISPARAMIKTARCLASS::defineTotals() {
    if (!storesCashReceived)
        qryMaster.calculated("CASHTOTAL", ftFloat);
    if (Root.BaslikCard != "BANK")
        declareLookup(qryMaster, "BANKID", {"BANKNO", "BANKNAME"}, "BANKIDPOS");

    auto& sums = slot<Container>(Slot::DocumentTotals);
    sums.prepend(result("TAKEUPTAXSUM", "Tevkifat"));
    sums.prepend(result("VATSUM", "KDV"));
    sums.Weight = 1;
    sums.Width = 0;

    auto& band = slot<Container>(Slot::Totals);
    band.take(*band.controls().front());
    band.Arrange = Arrangement::Columns;
    band.append({
        Group{"",
              Inline{inSlot(Slot::PaymentType,
                            Choice{"PAYMENTTYPE", "Ödeme", {{PaymentOnAccount, "Açık"}, {PaymentAtOnce, "Kapalı"}}}
                                .width(9)),
                     inSlot(Slot::PaymentTerms, Choice{"GLBPAYMENTID", "Ödeme Tipi"})},
              Inline{Number{"DUEDAY", "Vade Gün"}.width(9), DateEdit{"DUEDATE", "Vade Tarihi"}.named("EDTDUEDATE")},
              Inline{inSlot(Slot::Cash, Lookup{"CASHNO", "Kasa"}), result("CASHTOTAL", "Nakit").width(12)},
              Inline{inSlot(Slot::CardAccount, Lookup{"BANKNO", "Kredi Kartı"}),
                     inSlot(Slot::CardAmount, Number{"BANKTOTAL", "Tutar"}.width(11)),
                     inSlot(Slot::CardInstalments, Number{"PARTCOUNT", "Taksit"}.width(3))}}
            .named("gbOdeme")
            .weight(12),
        Group{"",
              Inline{Number{"DISCOUNT1", "İndirim 1 %"}.format("0.##").width(4),
                     Number{"DISCOUNTTOTAL1"}.placeholder("Tutar")},
              Inline{Number{"DISCOUNT2", "İndirim 2 %"}.format("0.##").width(4),
                     Number{"DISCOUNTTOTAL2"}.placeholder("Tutar")},
              Number{"CURRDISCOUNTTOTAL1", "Döviz İndirim"}, Number{"ROTATETOTAL", "Yuvarlama"}}
            .named("gbIndirimler")
            .weight(7),
        Group{"", Columns{Fields{result("PRODUCTSUMOUTVAT", "Mal Toplamı"), result("DISCOUNTSUMOUTVAT", "İndirim"),
                                 result("TAXPRIVATESUM", "ÖTV"), result("BREAKTOTALOUTVAT", "Ara Toplam")}
                              .weight(1),
                          sums}}
            .named("gbToplamlar")
            .weight(11),
    });
    qryMaster["DISCOUNTTOTAL1"].DisplayLabel = "İnd. Tutar 1";
    qryMaster["DISCOUNTTOTAL2"].DisplayLabel = "İnd. Tutar 2";
    slot<CustomEdit>(Slot::PaymentTerms).Properties.OnInitPopup += [this] { OdemeTipiDoldur(); };
}

void TfrmFISPARAMIKTARCLASS::defineItemPages() {
    auto& details = slot<Container>(Slot::HeaderDetails);
    static_cast<Container*>(details.controls().front())
        ->append({Edit{"DESCRIPTION1", "Açıklama 1"}, Edit{"DESCRIPTION2", "Açıklama 2"}});
    // A producer receipt's header names no budget.
    if (qryMaster.has("BUDGETNO"))
        slot<Container>(Slot::Movements).append(Lookup{"BUDGETNO", "Bütçe"});
    slot<Container>(Slot::Movements)
        .append({DateEdit{"DELIVERYDATE", "Teslim Tarihi"}, DateEdit{"DUEOPSDATE", "Opsiyon Tarihi"}});
    auto& taxes = static_cast<Container&>(details.append(Group{
        "Vergi Bilgileri", Inline{Edit{"TAXNO", "Vergi No"}.width(11), Edit{"TAXOFFICE", "Dairesi"}},
        Inline{Number{"TAKEUPMULT", "Tevkifat Pay"}, Number{"TAKEUPDIV", "Payda"}}.named("pnlTevkifat"),
        Inline{Number{"STOPAJRATE", "Stopaj %"}, result("STOPAJ", "Tutar")}, DateEdit{"DUEDATEVAT", "KDV Vadesi"},
        Inline{Check{"MANUELVAT", "Manuel KDV"}.named("edtManuelKdv"),
               Check{"EXPORTENTRY", "İhraç Kayıtlı"}}}.named("gbVergi")));
    if (screenHas(FormRule::StatesWithholdingCode))
        Container::insertAfter(get<Control>("pnlTevkifat"),
                               invoiceCodeChoice("TAKEUPCODE", "Tevkifat Kodu").named("cbTevkifatKodu"));
    if (screenHas(FormRule::StatesTaxExemption)) {
        taxes.append({invoiceCodeChoice("EXCLUDEREASON", "İstisna Nedeni").named("upMuafiyetSecim"),
                      invoiceCodeChoice("OTVTURU", "ÖTV Türü").named("cbOTVTuru")});
    }

    const auto newPage = [this](const QString& name, const QString& caption) -> TabSheet& {
        TabSheet& added = pcAyrinti.addPage(name, caption);
        pcAyrinti.place(added, page(headerPage).PageIndex() + 1);
        return added;
    };
    if (screenHas(FormRule::HasCarrierTab))
        carriage_ = std::make_unique<Carriage>(*this, newPage("tsTasiyiciBilgisi", "Taşıyıcı Bilgisi"));
    delivery_ = std::make_unique<DeliveryPages>(*this, newPage("tsAdres", "Adresler"));
    // Only income and expense documents show the invoice lines that they charge.
    if (Root.DetayCard == "EXPREV")
        describeChargedLines(tmpInvoiceTrans);
}

} // namespace kavrel
