// How an order's goods are to be packed: package types with a number of packages each, and the order's stocks that
// one package of each holds. The packing materials of all the packages can be asked for by a purchase request.

#include "documents/orders/order_packaging.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/orders/order_form.h"
#include "documents/slips/document_requests.h"
#include "forms/cards/card_form.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/screen.h"

#include <cmath>

namespace kavrel {
namespace {

constexpr int PurchaseRequestKind = 322;

/// The stock ids of the order's lines, for the lookups of the package contents.
QString lineStocks(const DataSet& lines) {
    QStringList ids;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const int stock = lines.valueAt(row, lines["STOCKID"]).toInt();
        if (stock > 0 && !ids.contains(QString::number(stock)))
            ids << QString::number(stock);
    }
    return ids.isEmpty() ? "1 = 0" : "STOCKID IN (" + ids.join(',') + ")";
}

} // namespace

OrderPackaging::OrderPackaging(TfrmOrders& order)
    : order(order), types(order.tmpOrdPackTip), contents(order.tmpOrdPackItems),
      typeMaterials(order.add<TupQuery>("qryPckTypeI")) {}

void OrderPackaging::define() {
    typeMaterials.sql("SELECT * FROM VE_STOCKPACKAGESTOCK WHERE COMPANYID = :COMPANYID AND "
                      "STOCKPACKAGEID = :STOCKPACKAGEID");
    TabSheet& page = order.page(
        "Paket Tipleri",
        Split{
            Rows{Grid{types,
                      {Column{"ITEMNO", "Sıra No"}.readOnly().width(6),
                       Column{"STOCKPACKAGEID", "Paket Tipi"}.choice().width(22),
                       Column{"QUANTITY", "Miktar", Footer::Sum}.format("0").width(8),
                       Column{"CUBICMETER", "Birim M3"}.format("#,##0.00####").readOnly().width(9),
                       Column{"TOTALCUBICMETER", "Toplam M3", Footer::Sum}.format("#,##0.00####").readOnly().width(11),
                       Column{"DESCRIPTION", "Açıklama"}.width(20)}}
                     .named("dbgOrdPack"),
                 Rows{Button{"btnPaketTalep", "Paketler için Satınalma Talebi Oluştur",
                             [this] { requestPackingMaterials(); }}
                          .icon("cart")}
                     .named("panelPaketTalep")
                     .hidden()},
            SplitRows{
                Grid{contents,
                     {Column{"ITEMNO"}.hidden(), Column{"STOCKPACKAGEID"}.hidden(),
                      Column{"STOCKNO", "Stok No"}.lookup().width(14),
                      Column{"STOCKNAME", "Stok Adı"}.lookup().width(20),
                      Column{"QUANTITY", "Miktar"}.format("0").width(8),
                      Column{"SIPMIKTAR", "Sip.Miktar"}.readOnly().width(9),
                      Column{"KALANMIKTAR", "Kal.Miktar"}.readOnly().width(9),
                      Column{"DESCRIPTION", "Açıklama"}.width(20), Column{"DESCRIPTION2", "Açıklama2"}.hidden(),
                      Column{"DESCRIPTION3", "Açıklama3"}.hidden()}}
                    .named("dbgOrdPackItems"),
                Grid{typeMaterials,
                     {Column{"STOCKNO", "Stok No"}.width(14),
                      Column{"STOCKNAME", "Stok Adı"}.width(26),
                      Column{"GRADENAME", "Nitelik"}.hidden(),
                      {"QUANTITY", "Miktar"},
                      Column{"PACKAGESTOCK", "Paket Stok"}.choice({{true, "Paket İçi Stok"}, {false, "Sarf Malzeme"}}),
                      Column{"DEPOTNAME", "Depo"},
                      Column{"PRICE", "Fiyat"}.hidden(),
                      Column{"TOTAL", "Tutar", Footer::Sum}}}
                    .readOnly()
                    .named("dbgPckTypeI")}});
    page.Name = "tsPaketTip";
    for (auto [name, caption] : {std::pair{"ITEMNO", "Sıra No"},
                                 {"STOCKPACKAGEID", "Paket Tipi"},
                                 {"QUANTITY", "Miktar"},
                                 {"DESCRIPTION", "Açıklama"},
                                 {"CUBICMETER", "Birim M3"},
                                 {"TOTALCUBICMETER", "Toplam M3"}})
        types[name].DisplayLabel = caption;
    for (auto [name, caption] : {std::pair{"STOCKID", "Stok Ref."},
                                 {"STOCKNO", "Stok No"},
                                 {"STOCKNAME", "Stok Adı"},
                                 {"QUANTITY", "Miktar"},
                                 {"SIPMIKTAR", "Sip.Miktar"},
                                 {"KALANMIKTAR", "Kal.Miktar"}})
        contents[name].DisplayLabel = caption;
    order.pmIslemler.item("miPaketKopyala", "Paket Tanım Kopyala", [this] { copyPackageType(); });

    types.AfterInsert += [this] { typeRowInserted(); };
    types.BeforeCancel += [this] {
        if (!order.OnLoadTmp && types.State() == dsInsert && pckDetailSirano > 0)
            --pckDetailSirano;
    };
    types.BeforePost += [this] { typeRowBeforePost(); };
    types.AfterPost += [this] { typeRowAfterPost(); };
    types.AfterScroll += [this] { typeRowScrolled(); };
    types.AfterOpen += [this] { typeRowScrolled(); };
    types.BeforeDelete += [this] { typeRowBeforeDelete(); };
    types.AfterDelete += [this] { typeRowScrolled(); };
    types["STOCKPACKAGEID"].OnChange += [this] { typeChanged(); };
    types["QUANTITY"].OnChange += [this] { packageCountChanged(); };
    contents.AfterInsert += [this] { contentRowStarted(); };
    contents.AfterEdit += [this] { contentRowStarted(); };
    contents.BeforePost += [this] { contentRowBeforePost(); };
    contents["STOCKID"].OnChange += [this] { contentStockChanged(); };
    contents["QUANTITY"].OnChange += [this] { contentQuantityChanged(); };
    auto& typeGrid = order.get<TupAdvGrid>("dbgOrdPack");
    auto& contentGrid = order.get<TupAdvGrid>("dbgOrdPackItems");
    // The contents name the order's own stocks, typed by their number or name rather than picked from all cards.
    contentGrid.OnEnter += [this, &contentGrid] {
        types.CheckBrowseMode();
        for (const char* name : {"STOCKNO", "STOCKNAME"})
            contentGrid.view().column(name).Properties.PickerButton = false;
    };
    contentGrid.OnExit += [this] { contents.CheckBrowseMode(); };
    typeGrid.OnExit += [this] { types.CheckBrowseMode(); };
}

void OrderPackaging::restartNumbering(bool anew) {
    pckDetailSirano = 0;
    if (anew)
        return;
    for (int row = 0; row < types.rowCount(); ++row)
        pckDetailSirano = std::max(pckDetailSirano, types.valueAt(row, types["ITEMNO"]).toInt());
}

// The package-type rows

void OrderPackaging::typeRowInserted() {
    if (order.OnLoadTmp || following_)
        return;
    if (types["ITEMNO"].AsInteger() == 0)
        types["ITEMNO"] = ++pckDetailSirano;
    if (types["QUANTITY"].IsNull())
        types["QUANTITY"] = 1;
}

/// Changing the package type of a row carries its contents along.
void OrderPackaging::typeRowBeforePost() {
    if (order.OnLoadTmp || following_)
        return;
    if (types["STOCKPACKAGEID"].AsInteger() <= 0)
        MessageAbort("Paket Tipi Seçiniz.");
    if (types.State() != dsEdit)
        return;
    const int package = types["STOCKPACKAGEID"].AsInteger();
    if (package == shownPackage_ || types["ITEMNO"].AsInteger() != shownItemNo_)
        return;
    const Override quiet(following_, true);
    contents.CheckBrowseMode();
    for (DataSet& row : contents) {
        if (row["ITEMNO"].AsInteger() != shownItemNo_ || row["STOCKPACKAGEID"].AsInteger() != shownPackage_)
            continue;
        row.Edit();
        row["STOCKPACKAGEID"] = package;
        row.Post();
    }
}

void OrderPackaging::typeRowAfterPost() {
    if (order.OnLoadTmp || following_)
        return;
    pckDetailSirano = std::max(pckDetailSirano, types["ITEMNO"].AsInteger());
    showContentsOfCurrentType();
}

void OrderPackaging::typeRowBeforeDelete() {
    if (order.OnLoadTmp || following_)
        return;
    const Override quiet(following_, true);
    contents.CheckBrowseMode();
    const Value item = types["ITEMNO"].value(), package = types["STOCKPACKAGEID"].value();
    for (int row = contents.rowCount() - 1; row >= 0; --row) {
        if (contents.valueAt(row, contents["ITEMNO"]) == item &&
            contents.valueAt(row, contents["STOCKPACKAGEID"]) == package) {
            contents.moveTo(row);
            contents.Delete();
        }
    }
}

void OrderPackaging::typeRowScrolled() {
    if (following_)
        return;
    order.get<Control>("panelPaketTalep").Visible = !types.IsEmpty();
    showContentsOfCurrentType();
}

void OrderPackaging::showContentsOfCurrentType() {
    const bool none = types.IsEmpty() || types.State() == dsInsert;
    shownItemNo_ = none ? -1 : types["ITEMNO"].AsInteger();
    shownPackage_ = none ? -1 : types["STOCKPACKAGEID"].AsInteger();
    GridView& view = order.get<TupAdvGrid>("dbgOrdPackItems").view();
    view.setFilter({{.column = &view.column("ITEMNO"), .values = {shownItemNo_}},
                    {.column = &view.column("STOCKPACKAGEID"), .values = {shownPackage_}}});
    typeMaterials.Close();
    typeMaterials.ParamByName("COMPANYID") = session().CompanyId;
    typeMaterials.ParamByName("STOCKPACKAGEID") = std::max(shownPackage_, 0);
    typeMaterials.Open();
}

void OrderPackaging::typeChanged() {
    if (order.OnLoadTmp || following_ || !types.editing())
        return;
    const Value volume =
        db().scalar("SELECT CUBICMETER FROM STOCKPACKAGE WHERE " + CompanyCond() + " AND STOCKPACKAGEID = :ID",
                    types["STOCKPACKAGEID"].AsInteger());
    if (!volume.isNull()) {
        types["CUBICMETER"] = volume;
        packageCountChanged();
    }
}

void OrderPackaging::packageCountChanged() {
    if (order.OnLoadTmp || !types.editing())
        return;
    types["TOTALCUBICMETER"] = types["CUBICMETER"].AsFloat() * types["QUANTITY"].AsFloat();
}

// The contents of a package type

void OrderPackaging::contentRowStarted() {
    if (order.OnLoadTmp || following_)
        return;
    // A new row belongs to the package type in sight at once, so that the contents shown keep it.
    if (contents.State() == dsInsert && !types.IsEmpty()) {
        contents["STOCKPACKAGEID"] = types["STOCKPACKAGEID"].value();
        contents["ITEMNO"] = types["ITEMNO"].value();
        contents.markUnchanged();
    }
    const QString stocks = lineStocks(order.tmpDetail);
    contents["STOCKNO"].Origin = stocks;
    contents["STOCKNAME"].Origin = stocks;
}

void OrderPackaging::contentRowBeforePost() {
    if (order.OnLoadTmp || following_)
        return;
    if (types.IsEmpty() || types["STOCKPACKAGEID"].AsInteger() <= 0)
        MessageAbort("Önce Paket Tipi Giriniz.");
    if (contents["STOCKID"].AsInteger() <= 0)
        MessageAbort("Stok Seçiniz.");
    // A row shown for the current type belongs to it; one changed with the contents of all types in sight keeps its
    // own.
    if (contents.State() == dsInsert || contents["ITEMNO"].AsInteger() <= 0) {
        contents["STOCKPACKAGEID"] = types["STOCKPACKAGEID"].value();
        contents["ITEMNO"] = types["ITEMNO"].value();
    }
}

double OrderPackaging::packedOf(int stockId) const {
    double packed = 0;
    for (int row = 0; row < types.rowCount(); ++row) {
        const Value item = types.valueAt(row, types["ITEMNO"]), package = types.valueAt(row, types["STOCKPACKAGEID"]);
        const double packages = types.valueAt(row, types["QUANTITY"]).toDouble();
        for (int content = 0; content < contents.rowCount(); ++content) {
            if (contents.valueAt(content, contents["STOCKID"]).toInt() == stockId &&
                contents.valueAt(content, contents["ITEMNO"]) == item &&
                contents.valueAt(content, contents["STOCKPACKAGEID"]) == package)
                packed += contents.valueAt(content, contents["QUANTITY"]).toDouble() * packages;
        }
    }
    return packed;
}

/// The stock brings what its line orders, and what the package types leave of it to pack.
void OrderPackaging::contentStockChanged() {
    if (order.OnLoadTmp || following_ || !contents.editing())
        return;
    const int stock = contents["STOCKID"].AsInteger();
    const DataSet& lines = order.tmpDetail;
    const int line = lines.findRow("STOCKID", {stock});
    if (line < 0)
        return;
    const double ordered = lines.valueAt(line, lines["QUANTITY"]).toDouble();
    contents["SIPMIKTAR"] = ordered;
    // The row being typed counts among the packages with what it holds now.
    contents["KALANMIKTAR"] = ordered - packedOf(stock);
}

/// A quantity a package gives the row's type as many packages as the stock left to pack fills.
void OrderPackaging::contentQuantityChanged() {
    if (order.OnLoadTmp || following_ || !contents.editing())
        return;
    const double each = contents["QUANTITY"].AsFloat();
    if (contents["KALANMIKTAR"].AsFloat() < types["QUANTITY"].AsFloat() * each) {
        MsgUyar("Sipariş miktarınızı geçemezsiniz!");
        contents.Cancel();
        throw Abort();
    }
    if (types.editing() || each <= 0)
        return;
    const Override quiet(following_, true);
    types.Edit();
    types["QUANTITY"] = std::rint(contents["KALANMIKTAR"].AsFloat() / each);
    types.Post();
}

// The save

void OrderPackaging::checkPackedQuantities() {
    types.CheckBrowseMode();
    contents.CheckBrowseMode();
    if (types.IsEmpty())
        return;
    const DataSet& lines = order.tmpDetail;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const double ordered = lines.valueAt(row, lines["QUANTITY"]).toDouble();
        const double packed = packedOf(lines.valueAt(row, lines["STOCKID"]).toInt());
        const QString stock = lines.valueAt(row, lines["STOCKNO"]).toString();
        if (packed < ordered && !SameFloat(packed, ordered) &&
            !MsgSor("Paket Tipi eklenmiş, ancak yeterince paket yapılmamış!\r" + stock +
                    " No lu stoğun Paket girişlerini kontrol ediniz!\rİşleme devam edilsin mi?"))
            throw Abort();
        if (packed > ordered && !SameFloat(packed, ordered) &&
            !MsgSor("Sipariş miktarından fazla paketleme yapılmış!\r" + stock +
                    " No lu stoğun Paket girişlerini kontrol ediniz!\rİşleme devam edilsin mi?"))
            throw Abort();
    }
}

// Commands

bool OrderPackaging::offersCopy() const {
    return !types.IsEmpty() && types["STOCKPACKAGEID"].AsInteger() > 0 &&
           order.currentView() == &order.get<TupAdvGrid>("dbgOrdPack").view();
}

/// The package type's card makes a copy of it; the copy chosen there becomes a new row of the order.
void OrderPackaging::copyPackageType() {
    if (!offersCopy() || !order.qryMaster.editing())
        return;
    types.CheckBrowseMode();
    const Owned<> form =
        OpenCardFormByKey(&order, "frmStockPackage", "STOCKPACKAGEID", true, types["STOCKPACKAGEID"].value());
    if (!form)
        return;
    auto& card = roleOf<TfrmUpKartForm>(*form);
    card.KayitKopyala();
    card.KayitYapistir(1, false);
    if (card.ShowModal() != mrOk)
        return;
    const int copy = card.qryMaster["STOCKPACKAGEID"].AsInteger();
    if (copy <= 0 || copy == types["STOCKPACKAGEID"].AsInteger())
        return;
    // The list of package types learns of the copy.
    GridColumn& column = order.get<TupAdvGrid>("dbgOrdPack").view().column("STOCKPACKAGEID");
    LoadComboValues(column.Properties, &types["STOCKPACKAGEID"],
                    ComboSorgusuHazirla(types["STOCKPACKAGEID"]).ordered());
    types.Append();
    types["STOCKPACKAGEID"] = copy;
    types.Post();
}

void OrderPackaging::enableRequest(bool browsing) { order.get<Control>("btnPaketTalep").Enabled = browsing; }

/// The packing materials of the stored order's packages, each once a warehouse, into a new request that the user
/// completes and saves.
void OrderPackaging::requestPackingMaterials() {
    if (order.qryMaster.editing() || order.documentId() == 0)
        return;
    if (!MsgSor("Paket detaylarına ait Satınalma Talebi oluşturulsun mu!"))
        return;
    // The request screen opens under its menu code, for the kind of purchase requests.
    const int formCode = GetFormTag("frmSatinalmaTalepleri");
    if (!GetYetki(formCode, RightRun))
        MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
    const TupQuery materials(R"(
        SELECT SP.STOCKID, SUM(SP.QUANTITY * OPT.QUANTITY) QUANTITY, SP.DEPOTID
        FROM VE_ORDERSPACKAGETYPE OPT
        INNER JOIN VE_STOCKPACKAGESTOCK SP ON OPT.COMPANYID = SP.COMPANYID AND OPT.STOCKPACKAGEID = SP.STOCKPACKAGEID
        WHERE OPT.COMPANYID = :CI AND OPT.CPERIODID = :PI AND OPT.RECEIPTID = :ID
        GROUP BY SP.STOCKID, SP.DEPOTID)",
                             session().CompanyId, session().CPeriodId, order.documentId());
    DocumentRequest request{.screen = "frmSatinalmaTalepleri", .entersLines = true, .typedLineColumns = {"QUANTITY"}};
    DocumentDraft& draft = request.draft;
    draft.kind = PurchaseRequestKind;
    draft.formCode = formCode;
    draft.header = {{"EMPLOYEEID", session().EmployeeId}, {"DEPOTIDREQ", order.qryMaster["DEPOTID"].value()}};
    for (const DataRow material : materials.rows()) {
        Record line{{"ACTIONCODE", "STOCK"},
                    {"CARDID", material["STOCKID"].value()},
                    {"STOCKID", material["STOCKID"].value()},
                    {"QUANTITY", material["QUANTITY"].value()},
                    {"REQUIREDDATE", QDateTime(ServerDate(), {})},
                    {"ROOT", order.Root.Root}};
        if (material["DEPOTID"].AsInteger() > 0)
            line["DEPOTID"] = material["DEPOTID"].value();
        line["ROOTID"] = order.documentId();
        line["ROOTRECEIPTNO"] = order.qryMaster["RECEIPTNO"].value();
        line["DESCRIPTION"] = order.qryMaster["RECEIPTNO"].value();
        draft.lines.push_back(std::move(line));
    }
    startDocument(order, request);
}

} // namespace kavrel
