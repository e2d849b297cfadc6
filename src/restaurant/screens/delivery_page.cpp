// The delivery page of the restaurant's main window.
#include "restaurant/screens/delivery_page.h"

#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/printing/named_reports.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/timer.h"
#include "restaurant/delivery/delivery_orders.h"
#include "restaurant/printing/restaurant_printing.h"
#include "restaurant/screens/call_panel.h"
#include "restaurant/screens/customer_search.h"
#include "restaurant/screens/option_chooser.h"
#include "restaurant/screens/slip_courier.h"
#include "restaurant/screens/station.h"
#include "restaurant/screens/touch_dialogs.h"
#include "restaurant/tables/table_states.h"

namespace kavrel::restaurant {
namespace {

constexpr int ToDispatchTab = 0, OnTheWayTab = 1, DeliveredTab = 2;

std::vector<FieldDef> listFields() {
    return {{"RECEIPTID", ftInteger, 0, "ID"},
            {"ACTNAME", ftWideString, 100, "Müşteri"},
            {"INSERTDATE", ftDateTime, 0, "Paket Tarih"},
            {"DUEDATE", ftDateTime, 0, "Sevk Tarihi"},
            {"DELIVERYDATE", ftDateTime, 0, "Teslim Tarihi"},
            {"GECENSURE", ftWideString, 50, "Geçen Süre"},
            {"PERSONEL", ftWideString, 60, "Personel"},
            {"TOTAL", ftFloat, 0, "Toplam"},
            {"ADRES", ftWideString, 333, "Adres"},
            {"SECIM", ftBoolean, 0, "Seç"},
            {"YAZDIRILDI", ftWideString, 5, "Yazdırıldı"}};
}

DeliveryStage stageOf(int tab) {
    return tab == ToDispatchTab ? DeliveryStage::ToDispatch
           : tab == OnTheWayTab ? DeliveryStage::OnTheWay
                                : DeliveryStage::Delivered;
}

} // namespace

DeliveryPage::DeliveryPage(Form& window, std::function<void(int)> openOrder)
    : window(window), openOrder(std::move(openOrder)), cxPagePaket(window.add<TupPageControl>("cxPagePaket")),
      qryPaketler(window.add<TupMemoryData>("qryPaketler").with(listFields())),
      qryPaketSevk(window.add<TupMemoryData>("qryPaketSevk").with(listFields())),
      qryPaketTeslim(window.add<TupMemoryData>("qryPaketTeslim").with(listFields())),
      tmpPaketSatir(window.add<TupMemoryData>("tmpPaketSatir")
                        .with({{"STOCKNAME", ftWideString, 60, "Ürün"},
                               {"QUANTITY", ftFloat, 0, "Miktar"},
                               {"TOTAL", ftFloat, 0, "Tutar"}})),
      edtPaketBarkod(window.add<TupTextEdit>("edtPaketBarkod")), btnPaket(window.add<TupFlatButton>("btnPaket")),
      btnPaketSil(window.add<TupFlatButton>("btnPaketSil")), btnTumunuSec(window.add<TupFlatButton>("btnTumunuSec")),
      btnTemizle(window.add<TupFlatButton>("btnTemizle")), btnSevkFisiYaz(window.add<TupFlatButton>("btnSevkFisiYaz")),
      pmSevkFisi(window.add<PopupMenu>("pmSevkFisi")), tmrPaketRefresh(window.add<Timer>("tmrPaketRefresh")) {
    tmrPaketRefresh.OnTimer += [this](Timer&) { refresh(); };
    // The slip's design opens on the orders of no courier, so that the designer sees its columns.
    pmSevkFisi.item("miTasarla", "Raporu Tasarla", [] {
        namedReports->RunReportByName(
            {.fileName = DeliverySlipTemplate, .sql = deliverySlipStatement({}), .design = true});
    });
    for (TupMemoryData* list : {&qryPaketler, &qryPaketSevk, &qryPaketTeslim}) {
        list->Open();
        list->AfterScroll += [this](DataSet&) { showLines(); };
    }
    tmpPaketSatir.Open();
}

Item DeliveryPage::layout() {
    const auto selection = [this](TupMemoryData& list) {
        return Column{"SECIM", "Seç"}.editable().onChange([this, &list] {
            if (!refreshing)
                selectOrder(list["RECEIPTID"].AsInteger(), list["SECIM"].AsBoolean());
        });
    };
    const Column total = Column{"TOTAL", "Toplam"}.format("#,##0.00");
    return Rows{
        Inline{Button{"btnPaketEkle", "Yeni\nPaket",
                      [this] { startDeliveryOrder(chooseWaiter ? chooseWaiter() : session().EmployeeId); }},
               Button{btnPaket, "Sevk Et", [this] { btnPaketClick(); }},
               Button{btnTumunuSec, "Tümünü\nSeç", [this] { selectAll(true); }},
               Button{btnTemizle, "Tüm Seçim\nİptal", [this] { selectAll(false); }},
               Button{btnPaketSil, "Sipariş Sil", [this] { btnPaketSilClick(); }},
               Button{btnSevkFisiYaz, "Sevk Fişi\nYazdır", [this] { btnSevkFisiYazClick(0); }}.menu(pmSevkFisi),
               Edit{edtPaketBarkod, "Barkod"}.width(14), Stretch{},
               Button{"btnAramaKayitlari", "Son Arama\nKayıtları", [] { showCallLog(); }}},
        Columns{Pages{Page{"  Siparişler  ",
                           Grid{qryPaketler,
                                {Column{"ACTNAME", "Müşteri"}.width(18), "RECEIPTID", "INSERTDATE", "GECENSURE", total,
                                 Column{"ADRES", "Adres"}.width(24), selection(qryPaketler)}}
                               .named("grdPaketler")
                               .readOnly()
                               .fitColumns()},
                      Page{"  Sevk Edilen Siparişler  ",
                           Grid{qryPaketSevk,
                                {Column{"ACTNAME", "Müşteri"}.width(18), "RECEIPTID", "DUEDATE",
                                 Column{"GECENSURE", "Süre"}, "PERSONEL", total, selection(qryPaketSevk),
                                 Column{"ADRES", "Adres"}.width(24), "YAZDIRILDI"}}
                               .named("grdPaketSevk")
                               .readOnly()
                               .fitColumns()},
                      Page{"  Teslim Edilen Siparişler  ",
                           Grid{qryPaketTeslim,
                                {Column{"ACTNAME", "Müşteri"}.width(18), "RECEIPTID", "DELIVERYDATE", "PERSONEL",
                                 Column{"GECENSURE", "Teslim Süresi"}, total, Column{"ADRES", "Adres"}.width(24)}}
                               .named("grdPaketTeslim")
                               .readOnly()
                               .fitColumns()}}
                    .as(cxPagePaket)
                    .weight(3),
                Grid{tmpPaketSatir,
                     {Column{"STOCKNAME", "Ürün"}.width(18), Column{"QUANTITY", "Miktar"}.format("0.##"),
                      Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00")}}
                    .named("grdPaketSatir")
                    .readOnly()
                    .fitColumns()
                    .weight(1)},
    }
        .with([this](Container&) {
            cxPagePaket.OnChange += [this](TupPageControl&) { tabChanged(); };
            cxPagePaket.OnPageChanging += [this](TabSheet&, bool&) {
                // Leaving the orders on the way drops their ticks, so that the next slip starts afresh.
                if (cxPagePaket.ActivePageIndex() == OnTheWayTab && !qryPaketSevk.IsEmpty())
                    for (const int id : selectedOrders())
                        selectOrder(id, false);
            };
            edtPaketBarkod.Properties.OnKeyDown += [this](Editor&, KeyEvent& key) {
                if (!key.is("Enter"))
                    return;
                key.swallow();
                edtPaketBarkodKeyPress();
            };
            for (const char* name : {"btnPaketEkle", "btnPaket", "btnTumunuSec", "btnTemizle", "btnPaketSil",
                                     "btnSevkFisiYaz", "btnAramaKayitlari"})
                window.get<TupFlatButton>(name).Height = 3;
            edtPaketBarkod.FontSize = 16;
        });
}

void DeliveryPage::shown() {
    tabChanged();
    tmrPaketRefresh.start(5000);
}

void DeliveryPage::hidden() { tmrPaketRefresh.stop(); }

TupMemoryData& DeliveryPage::listOf(int tab) const {
    return tab == ToDispatchTab ? qryPaketler : tab == OnTheWayTab ? qryPaketSevk : qryPaketTeslim;
}

/// Reads the active list again, keeping the row it was on.
void DeliveryPage::refresh() {
    const int tab = std::max(cxPagePaket.ActivePageIndex(), 0);
    TupMemoryData& list = listOf(tab);
    const int current = list.IsEmpty() ? 0 : list["RECEIPTID"].AsInteger();
    const QDateTime now = ServerNow();
    std::map<int, QString> names;
    for (const auto& row :
         db().select("SELECT EMPLOYEEID, EMPLOYEENAME FROM EMPLOYEE WHERE COMPANYID = :CI", session().CompanyId).rows)
        names[row[0].toInt()] = row[1].toString();
    refreshing = true;
    {
        const Quiet quiet{list};
        list.EmptyTable();
        for (const DeliveryOrder& order : deliveryOrders(stageOf(tab))) {
            list.Append();
            list["RECEIPTID"] = order.receiptId;
            list["ACTNAME"] = order.customer;
            list["INSERTDATE"] = order.created;
            list["DUEDATE"] = order.dispatched;
            list["DELIVERYDATE"] = order.delivered;
            list["GECENSURE"] = tab == ToDispatchTab ? elapsedText(order.created, now)
                                : tab == OnTheWayTab ? elapsedText(order.dispatched, now)
                                                     : elapsedText(order.created, order.delivered);
            list["PERSONEL"] = names[order.courierId];
            list["TOTAL"] = order.total;
            list["ADRES"] = order.address;
            list["SECIM"] = order.selected;
            list["YAZDIRILDI"] = order.printed ? "Evet" : "Hayır";
            list.Post();
        }
    }
    if (current == 0 || !list.Locate("RECEIPTID", current))
        list.First();
    refreshing = false;
    showLines();
}

/// The lines of the focused order, beside the list.
void DeliveryPage::showLines() {
    if (refreshing)
        return;
    TupMemoryData& list = listOf(std::max(cxPagePaket.ActivePageIndex(), 0));
    const Quiet quiet{tmpPaketSatir};
    tmpPaketSatir.EmptyTable();
    if (list.IsEmpty())
        return;
    const auto& s = session();
    for (const auto& row : db().select(R"(SELECT ISNULL(NULLIF(I.DESCRIPTION, ''), S.STOCKNAME), I.QUANTITY, I.TOTAL
            FROM ORDERSITEM I LEFT JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
            WHERE I.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.RECEIPTID = :ID ORDER BY I.ITEMNO)",
                                       s.CompanyId, s.CPeriodId, list["RECEIPTID"].AsInteger())
                               .rows) {
        tmpPaketSatir.Append();
        tmpPaketSatir["STOCKNAME"] = row[0].toString();
        tmpPaketSatir["QUANTITY"] = row[1].toDouble();
        tmpPaketSatir["TOTAL"] = row[2].toDouble();
        tmpPaketSatir.Post();
    }
}

/// The buttons follow the stage of the list shown.
void DeliveryPage::tabChanged() {
    const int tab = std::max(cxPagePaket.ActivePageIndex(), 0);
    btnPaketSil.Enabled = tab == ToDispatchTab;
    btnPaket.Caption = tab == ToDispatchTab ? "Sevk Et" : tab == OnTheWayTab ? "Teslim Edildi" : "Teslim Edilmedi";
    btnTumunuSec.Enabled = btnTemizle.Enabled = tab != DeliveredTab;
    btnSevkFisiYaz.Enabled = tab == OnTheWayTab;
    refresh();
}

std::vector<int> DeliveryPage::selectedOrders() const {
    std::vector<int> ids;
    TupMemoryData& list = listOf(std::max(cxPagePaket.ActivePageIndex(), 0));
    for (int n = 0; n < list.RecordCount(); ++n)
        if (list.valueAt(n, list["SECIM"]).toBool())
            ids.push_back(list.valueAt(n, list["RECEIPTID"]).toInt());
    return ids;
}

int DeliveryPage::startDeliveryOrder(int waiter) {
    const auto customer = findCustomer();
    if (!customer)
        return 0;
    if (*customer <= 0)
        return void(MsgUyar("Cari bilgisi Bulunamadı")), 0;
    if (waiter <= 0)
        return void(MsgUyar(noEmployeeText())), 0;
    const int receiptId = createDeliveryOrder(*customer, 0, waiter);
    if (receiptId > 0) {
        tmrPaketRefresh.stop();
        openOrder(receiptId);
    }
    return receiptId;
}

/// Sends the ticked orders out with a courier, marks the ticked ones on the way delivered, or puts the focused
/// delivered one on the way again.
void DeliveryPage::btnPaketClick() {
    const int tab = std::max(cxPagePaket.ActivePageIndex(), 0);
    if (tab == ToDispatchTab) {
        if (qryPaketler.IsEmpty())
            return;
        const int courier = choosePersonel(CourierType, false);
        if (courier <= 0)
            return;
        dispatchOrders(selectedOrders(), courier);
        cxPagePaket.setActivePageIndex(OnTheWayTab);
        // The orders sent out stay ticked, so that the courier's slip holds them.
        btnSevkFisiYazClick(courier);
    } else if (tab == OnTheWayTab) {
        deliverOrders(selectedOrders());
    } else if (!qryPaketTeslim.IsEmpty()) {
        undoDelivery(qryPaketTeslim["RECEIPTID"].AsInteger());
    }
    refresh();
}

void DeliveryPage::btnSevkFisiYazClick(int courier) {
    if (courier != 0)
        return SevFisiPersonelSecButtonClick(courier);
    chooseSlipCourier(couriersOnTheWay(), [this](int chosen) { SevFisiPersonelSecButtonClick(chosen); });
}

void DeliveryPage::SevFisiPersonelSecButtonClick(int courier) {
    const SlipOrders orders = slipOrders(courier);
    if (orders.fresh.empty() && orders.printedBefore.empty())
        return void(MsgUyar("Yazdılacak herhangi bir siparis kayıdı bulunamadı.", mtInformation));
    std::vector<int> printed = orders.fresh;
    if (!orders.printedBefore.empty() &&
        AskYesNo(
            "Siparişler içinde daha önceden yazdırılmış olanlar mevcut.Bu siparişleri de yazdırmak istiyor musunuz ?",
            false))
        printed.insert(printed.end(), orders.printedBefore.begin(), orders.printedBefore.end());
    if (printed.empty())
        return;
    // A failed print marks nothing: the orders stay ticked and unprinted.
    printDeliverySlip(deliverySlipStatement(printed), courier, usePrintServer);
    markSlipPrinted(printed);
    refresh();
}

void DeliveryPage::btnPaketSilClick() {
    if (qryPaketler.IsEmpty() || !MsgSor("Sipariş Tamamen Silinecek, eminmisiniz?"))
        return;
    try {
        deleteDeliveryOrder(qryPaketler["RECEIPTID"].AsInteger());
    } catch (const Error& error) {
        MsgUyar(error.message());
    }
    refresh();
}

void DeliveryPage::selectAll(bool selected) {
    TupMemoryData& list = listOf(std::max(cxPagePaket.ActivePageIndex(), 0));
    for (int n = 0; n < list.RecordCount(); ++n)
        selectOrder(list.valueAt(n, list["RECEIPTID"]).toInt(), selected);
    refresh();
}

/// A scanned order number ticks that order in the list shown; on the delivered list nothing is ticked.
void DeliveryPage::edtPaketBarkodKeyPress() {
    const int tab = std::max(cxPagePaket.ActivePageIndex(), 0);
    const int receiptId = edtPaketBarkod.Text().trimmed().toInt();
    edtPaketBarkod.setText({});
    if (tab == DeliveredTab || receiptId <= 0)
        return;
    TupMemoryData& list = listOf(tab);
    if (list.Locate("RECEIPTID", receiptId)) {
        selectOrder(receiptId, true);
        refresh();
    }
}

void DeliveryPage::DiscardEmptyPackageOrder(int receiptId, bool hasLines) {
    if (receiptId <= 0 || hasLines)
        return;
    const auto& s = session();
    const auto rows = db().select(R"(SELECT ISNULL(TOTAL, 0) FROM ORDERS
            WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID AND TRANSCODE = 'PAKET')",
                                  s.CompanyId, s.CPeriodId, receiptId)
                          .rows;
    if (!rows.empty() && rows[0][0].toDouble() <= 0)
        deleteDeliveryOrder(receiptId);
}

} // namespace kavrel::restaurant
