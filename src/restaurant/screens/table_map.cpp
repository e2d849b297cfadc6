// The restaurant's main window: the table map, and the order page on which a table's order is taken.
#include "restaurant/screens/order_window.h"

#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "documents/barcodes/code_lookup.h"
#include "documents/saving/document_marks.h"
#include "documents/saving/document_withdraw.h"
#include "forms/locks/record_locks.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/controls/panels.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "platform/ui/timer.h"
#include "restaurant/delivery/delivery_addresses.h"
#include "restaurant/delivery/delivery_orders.h"
#include "restaurant/orders/line_commands.h"
#include "restaurant/orders/line_options.h"
#include "restaurant/orders/order_lookups.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/orders/order_transfer.h"
#include "restaurant/orders/scale_files.h"
#include "restaurant/screens/address_picker.h"
#include "restaurant/screens/box_dragging.h"
#include "restaurant/screens/call_panel.h"
#include "restaurant/screens/day_end.h"
#include "restaurant/screens/delivery_page.h"
#include "restaurant/screens/invoice_lists.h"
#include "restaurant/screens/option_chooser.h"
#include "restaurant/screens/order_choice.h"
#include "restaurant/screens/quantity_pad.h"
#include "restaurant/screens/station.h"
#include "restaurant/screens/table_transfer.h"
#include "restaurant/screens/touch_dialogs.h"
#include "restaurant/screens/touch_look.h"
#include "restaurant/screens/value_dialog.h"
#include "restaurant/tables/box_places.h"
#include "restaurant/tables/table_states.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

const QColor Occupied{255, 0, 0}, Reserved{255, 255, 0}, BillPrinted{0, 255, 0}, PartPaid{192, 220, 192};

const QString TableLockRoot = "103";

const QString NoTablesText = "Masa tanımlı değil. Masalar Tavelo'da Restaurant Takip > Masa Tanımları'nda \"Yeni\" ile "
                             "oluşturulur; gruplara ayrılan masalar burada gruplarıyla gösterilir.";
const QString NoProductsText =
    "Siparişe açık ürün yok. Tavelo'da Restaurant Takip > Stok Tanımları'nda ürünün \"Özel Kod 4\" "
    "alanına ADİSYON yazılır ve bir \"Grup Kodu\" seçilir; fiyatı stok kartının "
    "fiyatlarından gelir.";
const QString NoPriceTypeText =
    "Fiyat tipi seçilmediği için ürünün fiyatı yok; sipariş fiyatsız alınmaz. Fiyat tipi Tavelo'da Satış "
    "Yönetimi > Ayarlar, \"Satış Fatura\" sayfasındaki \"Fiyat Tipi\" ile seçilir.";

/// The report section of the restaurant's own reports.
constexpr int RestaurantReports = 4160;

/// The table page of the restaurant's main window.
class TfrmRestSiparis final : public Form {
    Timer& tmrMasaDurum = add<Timer>("tmrMasaDurum");
    TupFlatButton& btnMasaGruplari = add<TupFlatButton>("btnMasaGruplari");
    TupFlatButton& btnRezerve = add<TupFlatButton>("btnRezerve");
    TupLabel& pnlMasalar = add<TupLabel>("pnlMasalar");
    TupLabel& pnlMasaInfoCaption = add<TupLabel>("pnlMasaInfoCaption");
    TupLabel& pnlMasaInfo = add<TupLabel>("pnlMasaInfo");
    TupPanel& pnlSatisBilgi = add<TupPanel>("pnlSatisBilgi"); ///< the sales of the tables, for users with the right
    TupLabel& panTarih = add<TupLabel>("panTarih");
    TupLabel& imgPhone = add<TupLabel>("imgPhone"); ///< a telephone while the caller-identification device listens
    TupPanel& pnlMasaGrup = add<TupPanel>("pnlMasaGrup");
    TupTextEdit& teAdisyon = add<TupTextEdit>("teAdisyon"); ///< a bill's number, to take its payment
    TupLabel& lblMasaYok = add<TupLabel>("lblMasaYok");     ///< how tables are made, while the company has none
    TupPanel& pnlDigerMasalar = add<TupPanel>("pnlDigerMasalar");
    TupCheckBox& cbDoluMasalar = add<TupCheckBox>("cbDoluMasalar");
    TupCheckBox& cbBosMasa = add<TupCheckBox>("cbBosMasa");
    TupCheckBox& cbRezerveMasalar = add<TupCheckBox>("cbRezerveMasalar");
    TupPageControl& pgMain = add<TupPageControl>("pgMain");
    TabSheet& tabMasalar = add<TabSheet>("tabMasalar");
    TabSheet& tabStoklar = add<TabSheet>("tabStoklar");
    TabSheet& tabPaket = add<TabSheet>("tabPaket");
    DeliveryPage delivery{*this, [this](int receiptId) { openDeliveryOrder(receiptId); }};
    bool deliveryMode = false; ///< the order page serves a delivery order, and leads back to the delivery page
    std::unique_ptr<CallerIdListener> callerId;
    IncomingCalls incomingCalls{*this,
                                {.orderFor = [this](int actId, int addressId) { orderForCaller(actId, addressId); },
                                 .orderForUnknown =
                                     [this] {
                                         if (!hasDeliveryGroup())
                                             return;
                                         showDelivery();
                                         delivery.startDeliveryOrder(GetPersonelPage(station, false, WaiterType));
                                     }}};
    TupFlatButton& btnKaydet = add<TupFlatButton>("btnKaydet");
    TupFlatButton& btnYarim = add<TupFlatButton>("btnYarim");
    Timer& tmrStokDurum = add<Timer>("tmrStokDurum");
    TupLabel& lblFisToplam = add<TupLabel>("lblFisToplam");
    TupLabel& lblFisIndirim = add<TupLabel>("lblFisIndirim");
    TupLabel& lblKalanTutar = add<TupLabel>("lblKalanTutar");
    TupLabel& lblMasa = add<TupLabel>("lblMasa");
    QString tableTitle; ///< the account of the order, as its number "/" its name
    TupLabel& lblAddress = add<TupLabel>("lblAddress");
    TupFlatButton& btnAdres = add<TupFlatButton>("btnAdres");
    TupTextEdit& edtBarkod = add<TupTextEdit>("edtBarkod"); ///< a product's code, or a scale's sale file, scanned
    TupLabel& lblUrunGrup = add<TupLabel>("lblUrunGrup");
    TupPanel& pnlStokGrup = add<TupPanel>("pnlStokGrup");
    TupPanel& pnlDigerStoklar = add<TupPanel>("pnlDigerStoklar");
    TupPanel& pnlStokAltGrup = add<TupPanel>("pnlStokAltGrup"); ///< the subgroups of the group touched
    TupLabel& lblUrunYok = add<TupLabel>("lblUrunYok"); ///< how products come onto the order page, while none do
    TupMemoryData& tmpOrdersItem = add<TupMemoryData>("tmpOrdersItem")
                                       .with({{"LINE", ftInteger, 0, "Satır"},
                                              {"STOCKNAME", ftWideString, 60, "Ürün"},
                                              {"QUANTITY", ftFloat, 0, "Mik."},
                                              {"PRICE", ftFloat, 0, "Fiyat"},
                                              {"TOTAL", ftFloat, 0, "Tutar"},
                                              {"ILAVE", ftFloat, 0, "Ek"},
                                              {"EMPLOYEENAME", ftWideString, 100, "Garson"}});
    std::map<int, QString> waiterNames; ///< of the employees who added lines, read once
    RestaurantOrder order;
    int AktifPersonel = 0;
    RestaurantStation station;
    QString IslemCari; ///< the account number of the table whose order or payment was opened last
    PopupMenu& pmKaydet = add<PopupMenu>("pmKaydet");
    PopupMenu& pmAdisyon = add<PopupMenu>("pmAdisyon");
    PopupMenu& pmKapat = add<PopupMenu>("pmKapat");
    PopupMenu& pmIslemler = add<PopupMenu>("pmIslemler");
    BoxDragging dragging;
    BoxPlaces boxPlaces; ///< where boxes were dragged by hand, by the box's name
    QString AktifStokGrupKodu;
    int lastTouchedStock = 0; ///< the product touched last, whose code names the options offered
    QString savedState;       ///< the order as it was loaded or saved, to tell typed lines that are not saved yet

    QString AktifActGrupKodu = "%";
    int AktifActId = 0;
    int Minsipsuresi = 0;
    int PanelWidth = 70, PanelHeight = 90;
    bool mayReserve = false; ///< the user's right to reserve a table and to cancel a reservation
    TableMap map;

    void define() override {
        Caption = "Sipariş Al";
        pnlDigerMasalar.Arrange = Arrangement::Free;
        pnlDigerMasalar.Weight = 4;
        pnlMasaGrup.Arrange = Arrangement::Inline;
        pnlStokGrup.Arrange = Arrangement::Inline;
        pnlStokAltGrup.Arrange = Arrangement::Inline;
        pnlStokAltGrup.Visible = false;
        pnlDigerStoklar.Arrange = Arrangement::Free;
        pnlDigerStoklar.Weight = 1;
        layout({
            Pages{
                Page{"MASALAR",
                     Inline{Button{btnMasaGruplari, "Tüm Masalar", [this] { chooseGroup("%"); }},
                            Label{pnlMasalar, "MASALAR"}, Stretch{},
                            Check{cbDoluMasalar, "Dolu Masalar"}.value(true).onChange([this] { tmrMasaDurumTimer(); }),
                            Check{cbBosMasa, "Boş Masalar"}.value(true).onChange([this] { tmrMasaDurumTimer(); }),
                            Check{cbRezerveMasalar, "Rezerve Masalar"}.value(true).onChange(
                                [this] { tmrMasaDurumTimer(); }),
                            Label{imgPhone, "☎"}, Label{panTarih},
                            Button{"btnIslemler", "İşlemler", [] {}}.dropDown(pmIslemler),
                            Button{"btnCikis", "Çıkış", [] {}}.dropDown(pmKapat)},
                     Inline{Item{pnlMasaGrup}, Stretch{}, Edit{teAdisyon, "Adisyon"}.width(8),
                            Button{"btnAdisyonGetir", "Adisyon Getir", [this] { teAdisyonEnter(); }}},
                     Label{lblMasaYok, NoTablesText}.wrap().weight(0),
                     Columns{Item{pnlDigerMasalar},
                             Columns{Label{pnlMasaInfoCaption}, Label{pnlMasaInfo}}.as(pnlSatisBilgi)}
                         .weight(1)}
                    .as(tabMasalar),
                Page{"STOK LİSTESİ",
                     Inline{Button{"btnMasalar", "MASALAR", [this] { leaveOrder(); }}, Label{lblMasa},
                            Label{lblAddress}, Label{lblUrunGrup, "ÜRÜN GRUPLARI"}, Stretch{},
                            Edit{edtBarkod, "Barkod"}.width(14),
                            Button{btnKaydet, "KAYDET", [this] { btnKaydetClick(); }}.menu(pmKaydet),
                            Button{"btnAdisyon", "Hesap Yaz", [this] { btnAdisyonClick(); }}.menu(pmAdisyon),
                            Button{"btnTahsilat", "TAHSİL ET", [this] { btnTahsilatClick(); }}},
                     Inline{Button{btnRezerve, "Rezerve Et", [this] { btnRezerveClick(); }},
                            Button{"btnUrunSil", "Ürün Sil", [this] { btnUrunSilClick(); }},
                            Button{"btnMiktarYaz", "Miktar Yaz", [this] { btnMiktarYazClick(); }},
                            Button{"btnIkram", "İkram", [this] { btnIkramClick(); }},
                            Button{"btnOzellik", "Özellikler", [this] { btnOzellikClick(); }},
                            Button{"btnSatirNot", "Satır Notu", [this] { btnSatirNotClick(); }},
                            Button{btnYarim, "Az Porsiyon", [this] { btnYarimClick(); }},
                            Button{btnAdres, "Teslimat\nAdresi", [this] { AdresEkle(); }}, Stretch{}},
                     Inline{Button{"btnAciklama", "Fiş Notu", [this] { btnAciklamaClick(); }},
                            Button{"btnKisiSayisi", "Kişi\nSayısı", [this] { btnKisiSayisiClick(); }},
                            Button{"btnIndirim", "İndirim", [this] { btnIndirimClick(true); }},
                            Button{"btnArttir", "Arttırım", [this] { btnIndirimClick(false); }},
                            Button{"btnMasaAktar", "Masa Aktar", [this] { btnMasaAktarClick(); }},
                            Button{"btnSiparisIptal", "Sipariş İptal", [this] { btnSiparisIptalClick(); }},
                            Button{"btnTahsilatIptal", "Tahsilat\nİptal", [this] { btnTahsilatIptalClick(); }},
                            Stretch{}},
                     Item{pnlStokGrup}, Item{pnlStokAltGrup}, Label{lblUrunYok, NoProductsText}.wrap().weight(0),
                     Columns{Item{pnlDigerStoklar},
                             Grid{tmpOrdersItem,
                                  {Column{"STOCKNAME", "Ürün"}.width(24), Column{"QUANTITY", "Mik."}.format("0.##"),
                                   Column{"PRICE", "Fiyat"}.format("#,##0.00"),
                                   Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00"),
                                   Column{"ILAVE", "Ek"}.format("0.##"), Column{"EMPLOYEENAME", "Garson"}.width(12)}}
                                 .named("grdSiparis")
                                 .readOnly()
                                 .fitColumns()
                                 .weight(1)},
                     Inline{Stretch{}, Label{lblFisToplam}, Label{lblFisIndirim}, Label{lblKalanTutar}}}
                    .as(tabStoklar),
                Page{"PAKET",
                     Inline{Button{"btnPaketMasalar", "MASALAR", [this] { leaveDelivery(); }},
                            Label{"PAKET SİPARİŞLERİ"}.named("lblPaket").bold(), Stretch{},
                            Button{"btnGunSonu", "Gün Sonu", [this] { btnGunSonuClick(); }}},
                     delivery.layout()}
                    .as(tabPaket)}
                .as(pgMain),
        });
        pgMain.setHideTabs(true);
        tmpOrdersItem.Open();
        for (TupLabel* title : {&lblMasa, &lblUrunGrup}) {
            title->FontSize = 12;
            title->Bold = true;
        }
        pnlMasalar.FontSize = 12;
        pnlMasalar.Bold = true;
        for (TupLabel* sum : {&lblFisToplam, &lblFisIndirim, &lblKalanTutar}) {
            sum->FontSize = 14;
            sum->Bold = true;
        }
        for (Control* control : tabStoklar.descendants())
            if (auto* button = dynamic_cast<TupFlatButton*>(control))
                button->Height = 3;
        btnMasaGruplari.Height = 3;
        for (const char* name : {"btnPaketMasalar", "btnGunSonu", "btnIslemler", "btnCikis", "btnAdisyonGetir"})
            get<TupFlatButton>(name).Height = 3;
        btnAdres.Visible = false;
        lblAddress.OnDblClick += [this](Control&) { lblAddressDblClick(); };
        teAdisyon.OnKeyDown += [this](Control&, KeyEvent& key) {
            if (!key.is("Enter"))
                return;
            key.swallow();
            teAdisyonEnter();
        };
        edtBarkod.OnKeyDown += [this](Control&, KeyEvent& key) {
            if (!key.is("Enter"))
                return;
            key.swallow();
            edtBarkodKeyDown();
        };
        tmrMasaDurum.OnTimer += [this](Timer&) { tmrMasaDurumTimer(); };
        tmrStokDurum.OnTimer += [this](Timer&) { tmrStokDurumTimer(); };
        giveKeyboards(*this);
        pmKaydet.item("miYeniAdisyon", "Yeni Adisyon Raporu Tasarla", [this] { designTicket(NewTicketTemplate); });
        pmKaydet.item("miIlaveAdisyon", "İlave Adisyon Raporu Tasarla",
                      [this] { designTicket(ChangedTicketTemplate); });
        pmAdisyon.item("miAdisyonTasarla", "Raporu Tasarla", [this] { designTicket(BillTemplate); });
        pmIslemler.item("miSon50Adisyon", "Son 50 Adisyon", [] { btnBugunAdisyonlariClick(); });
        pmIslemler.item("miSonAramaKayitlari", "Son Arama Kayıtları", [] { showCallLog(); });
        pmIslemler.item("miRaporlar", "Raporlar", [this] { miRaporlarClick(); }).tag(RestaurantReports);
        pmKapat.item("miEkraniKucult", "Ekranı Küçült", [this] {
            if (QWidget* window = widget() ? widget()->window() : nullptr)
                window->showMinimized();
        });
        pmKapat.item("miMasaKutularnSrala", "Masa Kutularını Manuel Sırala").AutoCheck = true;
        pmKapat.item("VarsaylanMasaveStokSralamasnaDn1", "Varsayılan Masa ve Stok Sıralamasına Dön",
                     [this] { VarsaylanMasaveStokSralamasnaDn1Click(); });
        pmKapat.item("miKapat", "Kapat", [this] { Close(); });
        dragging.switchedOn = [this] { return get<MenuItem>("miMasaKutularnSrala").Checked(); };
        dragging.started = [this] { tmrMasaDurum.stop(); };
        dragging.dropped = [this](Control& box, QPoint place) {
            try {
                place = storeBoxPlace(box.Name, place);
                boxPlaces[box.Name] = place;
                box.Bounds = QRect(place, box.Bounds().size());
            } catch (const Error& error) {
                MsgUyar(error.message(), mtError);
            }
            if (pgMain.ActivePage() == &tabMasalar)
                tmrMasaDurum.start(5000);
        };
    }

    /// The reports of the restaurant: the window already open comes to the front, or else it opens on its section.
    void miRaporlarClick() {
        for (Form* form : allForms())
            if (form->Tag == RestaurantReports && form->Showing() && dynamic_cast<ReportScreen*>(form)) {
                form->showAsChild();
                return;
            }
        ExecuteForm(&get<MenuItem>("miRaporlar"), "frmReportClassFast_" + QString::number(RestaurantReports),
                    RestaurantReports);
    }

    /// The boxes return to the order of their pages once they are built again; the places of all are forgotten.
    void VarsaylanMasaveStokSralamasnaDn1Click() {
        if (!OnayMesajGoster("Varsayılan Sıralamaya Dönülecek! Eminmisiniz?"))
            return;
        forgetBoxPlaces();
        boxPlaces.clear();
        OnayMesajGoster("İşlem Başarı İle Tamamlandı", false);
    }

    /// The window closes only when the user says so: it is the whole program.
    void FormCloseQuery(bool& canClose) override {
        canClose = (pgMain.ActivePage() != &tabStoklar || mayLeaveOrder()) && OnayMesajGoster("Emin misiniz ?");
    }

    /// What the order holds that a save writes: its lines and the header's own values.
    QString orderState() const {
        QStringList parts{QString::number(order.header.siparisId), QString::number(order.header.discount1),
                          QString::number(order.header.discountTotal1), order.header.description2,
                          order.header.transCode};
        for (const OrderLine& line : order.lines())
            parts << QString("%1/%2/%3/%4/%5/%6")
                         .arg(line.stockId)
                         .arg(line.quantity)
                         .arg(line.price)
                         .arg(line.ikram)
                         .arg(line.description2, line.description);
        return parts.join('|');
    }

    void rememberSaved() { savedState = orderState(); }

    /// Lines typed and not saved are saved, or given up, only when the user says so; "HAYIR" twice stays on the order.
    bool mayLeaveOrder() {
        if (deliveryMode || orderState() == savedState)
            return true;
        if (OnayMesajGoster("Masaya eklenenler kaydedilmedi. Kaydedilsin mi?")) {
            try {
                saveAndPrintTickets(station, order, AktifPersonel);
            } catch (const Error& error) {
                MsgUyar(error.message(), mtError);
                return false;
            }
            rememberSaved();
            return true;
        }
        return OnayMesajGoster("Kaydedilmeyenler silinecek. Emin misiniz?", true, true);
    }

    void leaveOrder() {
        if (mayLeaveOrder())
            showTables();
    }

    /// A box goes where it was dragged, when it was, else to its place in the order of the page.
    void place(Control& box, BoxPlace ordered) {
        const auto stored = boxPlaces.find(box.Name);
        const QPoint at = stored != boxPlaces.end() ? stored->second : QPoint(ordered.left, ordered.top);
        box.Bounds = QRect(at, QSize(PanelWidth, PanelHeight));
        dragging.watch(box);
    }

    /// The templates are designed with the data of the order on the screen, which is saved first when it is new.
    void designTicket(const char* templateName) {
        if (order.lines().empty())
            return;
        try {
            if (order.header.siparisId == 0)
                saveOrder(order, AktifPersonel);
            designTemplate(templateName, order.header.siparisId);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
        }
    }

    void FormShow() override {
        Minsipsuresi = readWaitMinutes();
        PanelWidth = std::max(boxSide("KutuGenislik", 70, "RESTSIPALIMKUTUGENISLIK"), 40);
        PanelHeight = std::max(boxSide("KutuYukseklik", 90, "RESTSIPALIMKUTUYUKSEKLIK"), 40);
        station.read();
        boxPlaces = readBoxPlaces();
        delivery.usePrintServer = station.usePrintServer;
        delivery.chooseWaiter = [this] { return GetPersonelPage(station, false, WaiterType); };
        SetMasaPage();
        SetStokPage();
        makeCommandsTouchable();
        imgPhone.FontSize = 20;
        imgPhone.Visible = false;
        startCallerId();
        applyRights();
        tmrMasaDurumTimer();
        tmrMasaDurum.start(5000);
    }

    /// The commands are as tall as a product's box, so that a finger hits them as surely.
    void makeCommandsTouchable() {
        for (Control* control : descendants())
            if (auto* button = dynamic_cast<TupFlatButton*>(control);
                button && !button->Name.startsWith("XpnlACT") && !button->Name.startsWith("XpnlSTOCK")) {
                // Heights are in lines of the button's font, each with its spacing, besides the frame.
                const int line = button->widget()->fontMetrics().height() + 5;
                button->Height = std::max(button->Height(), (PanelHeight - 10 + line - 1) / line);
            }
    }

    /// The commands that change what a table owes need the user's rights of the restaurant.
    void applyRights() {
        constexpr int Restaurant = 103;
        const std::pair<const char*, int> guarded[] = {
            {"btnSiparisIptal", 1000016}, {"btnIkram", 1000018},  {"btnMasaAktar", 1000020}, {"btnMiktarYaz", 1000022},
            {"btnIndirim", 1000023},      {"btnArttir", 1000024}, {"btnTahsilat", 1000015},  {"btnAdisyon", 1000021}};
        for (const auto& [name, code] : guarded)
            get<Control>(name).Enabled = GetYetki(Restaurant, code);
        mayReserve = GetYetki(Restaurant, 1000014);
        pnlSatisBilgi.Visible = GetYetki(Restaurant, 1000019);
    }

    void FormClose(TCloseAction&) override {
        tmrMasaDurum.stop();
        tmrStokDurum.stop();
        if (db().isOpen())
            releaseTable();
    }

    static int readWaitMinutes() { return int(GetSysParamInt("MINSIPSURESI")); }

    /// A box's side as the workstation sets it; left at its default, the company's sales settings give it.
    static int boxSide(const QString& key, int standard, const QString& parameter) {
        const int own = ReadSystemIni("Restaurant", key, QString::number(standard)).toInt();
        if (own != standard)
            return own;
        const int company = int(GetSysParamInt(parameter));
        return company > 0 ? company : standard;
    }

    /// Calls come from the caller-identification device on the local socket that the settings name; without one the
    /// program runs without caller ids.
    void startCallerId() {
        const QString socket = ReadSystemIni("Restaurant", "CallerIdSocket", "").trimmed();
        if (socket.isEmpty() || callerId)
            return;
        callerId = std::make_unique<CallerIdListener>([this](const CallerEvent& event) { CID_olay(event); });
        if (!callerId->Start(socket))
            callerId.reset();
        imgPhone.Visible = callerId != nullptr;
    }

    /// An incoming call is logged and shown on the call panel with the caller's account.
    void CID_olay(const CallerEvent& event) {
        if (const auto caller = takeCall(event))
            incomingCalls.add(*caller);
    }

    /// A delivery order for a known caller, taken at once on the order page.
    void orderForCaller(int actId, int addressId) {
        if (!hasDeliveryGroup())
            return;
        showDelivery();
        const int receiptId = createDeliveryOrder(actId, addressId, GetPersonelPage(station, false, WaiterType));
        if (receiptId == 0)
            return void(MsgUyar(noEmployeeText()));
        openDeliveryOrder(receiptId);
    }

    /// Delivery orders are taken in the table group of the delivery customers, which the map must offer.
    bool hasDeliveryGroup() {
        for (Control* control : pnlMasaGrup.controls())
            if (control->Caption() == DeliveryGroup)
                return true;
        MsgUyar("PAKET grup kodunda cari tanımlanmamış");
        return false;
    }

    /// One box a table group: the codes that some table uses, and the delivery orders.
    void SetMasaPage() {
        const auto& s = session();
        const auto groups = db().select(R"(
            SELECT ITEMNO, CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = 'VE_ACT' AND ROOTFIELD = 'GROUPCODE'
              AND (CODE IN (SELECT GROUPCODE FROM ACT WHERE COMPANYID = :CI) OR CODE = 'PAKET')
            ORDER BY CODE)",
                                        s.CompanyId);
        for (const auto& group : groups.rows) {
            const QString name = "XpnlMG" + group[0].toString(), code = group[1].toString();
            if (find<TupFlatButton>(name))
                continue;
            auto& box = static_cast<TupFlatButton&>(
                pnlMasaGrup.append(Button{name, code, [this, code] { chooseGroup(code); }}));
            box.Height = 3;
            box.Width = 12;
        }
        pnlMasaGrup.Visible = !groups.rows.empty();
        makeCommandsTouchable();
    }

    void chooseGroup(const QString& code) {
        if (code == DeliveryGroup)
            return showDelivery();
        AktifActGrupKodu = code;
        pnlMasalar.Caption = code == "%" ? QString("MASALAR") : "MASALAR [" + code + "]";
        tmrMasaDurumTimer();
    }

    /// Re-reads the open orders and redraws every box, the totals and the clock.
    void tmrMasaDurumTimer() {
        if (pgMain.ActivePage() != &tabMasalar || dragging.inReposition() || !db().isOpen())
            return;
        tmrMasaDurum.stop();
        QDateTime now;
        try {
            now = ServerNow();
            map = readTableMap(AktifActGrupKodu, Minsipsuresi, now);
        } catch (const Error& error) {
            // The boxes keep what they showed; the next refresh, once the message is closed, tries again.
            MsgUyar(" Hata Oluştu. Tekrar deneyiniz.\r\rHata : " + error.message(), mtError);
            tmrMasaDurum.start(5000);
            return;
        }
        for (Control* control : pnlDigerMasalar.controls())
            control->Visible = false;
        std::vector<const TableState*> shown;
        for (const TableState& table : map.tables)
            if (wanted(table.kind))
                shown.push_back(&table);
        const auto places =
            boxGrid(int(shown.size()), std::max(pnlDigerMasalar.widget()->width(), 400), PanelWidth, PanelHeight);
        for (size_t n = 0; n < shown.size(); ++n)
            showBox(*shown[n], places[n], now);
        lblMasaYok.Visible = map.tables.empty() && AktifActGrupKodu == "%";
        // Groups given to tables since the map was opened come in without a restart.
        SetMasaPage();
        showTotals();
        panTarih.Caption = QLocale().toString(now, "dd MMM yyyy hh:mm");
        tmrMasaDurum.start(5000);
    }

    /// The state filter: the kinds of table whose tick is set.
    bool wanted(TableKind kind) const {
        switch (kind) {
        case TableKind::Free:
            return cbBosMasa.Checked();
        case TableKind::Occupied:
            return cbDoluMasalar.Checked();
        case TableKind::Reserved:
            return cbRezerveMasalar.Checked();
        }
        return true;
    }

    void showBox(const TableState& table, BoxPlace place, const QDateTime& now) {
        const QString name = "XpnlACT" + QString::number(table.actId);
        auto* box = find<TupFlatButton>(name);
        if (!box)
            box = &static_cast<TupFlatButton&>(pnlDigerMasalar.append(
                Button{name, table.actNo, [this, id = table.actId] { openTable(id); }}.hint(table.groupCode)));
        box->FontSize = 8;
        box->Menu = &pmIslemler;
        this->place(*box, place);
        box->Visible = true;
        QString text = table.actNo;
        QColor color, font = Qt::black;
        switch (table.kind) {
        case TableKind::Free:
            break;
        case TableKind::Reserved:
            text += "\n" + table.reservationNote;
            color = Reserved;
            break;
        case TableKind::Occupied:
            text += "\n" + occupiedLabel(table, now);
            color = table.partPaid ? PartPaid : table.billPrinted ? BillPrinted : Occupied;
            font = color == Occupied ? QColor(Qt::white) : QColor(Qt::black);
            if (table.severalOrders && color == Occupied)
                color = QColor(0, 120, 215);
            break;
        }
        if (table.waiting)
            text = "⏰ " + text;
        box->Caption = text.trimmed();
        box->Color = color;
        box->FontColor = font;
    }

    void showTotals() {
        const MapTotals& t = map.totals;
        QString captions = " Toplam \r Toplam Dolu/Boş\r";
        QString values = " : " + money(t.total) + "\r" + " : " + QString::number(t.occupied) + " / " +
                         QString::number(t.allFree) + "\r";
        if (AktifActGrupKodu != "%") {
            const QString& group = AktifActGrupKodu;
            captions += " " + group + " Toplam " + "\r" + " " + group + " Dolu/Boş" + "\r";
            values += " : " + money(t.groupTotal) + "\r" + " : " + QString::number(t.groupOccupied) + " / " +
                      QString::number(t.groupFree) + "\r";
            if (t.groupReserved >= 1) {
                captions += " " + group + " Rezervasyon";
                values += " : " + QString::number(t.groupReserved);
            } else {
                values += "\r";
            }
        }
        pnlMasaInfoCaption.Caption = captions;
        pnlMasaInfo.Caption = values;
    }

    const TableState* tableOf(int actId) const {
        for (const TableState& table : map.tables)
            if (table.actId == actId)
                return &table;
        return nullptr;
    }

    /// A touch on a table opens its order page, with its open order loaded when it has one.
    /// `bill` opens that order of the table, as its bill number names it. False when the table does not open.
    bool openTable(int actId, int bill = 0) {
        const TableState* table = tableOf(actId);
        if (!table)
            return false;
        if (tableHeldElsewhere(actId))
            return false;
        const auto open = bill > 0 ? std::vector<int>{bill} : openOrders(actId);
        if (open.empty() && table->groupCode.left(7) == "SERBEST" && !askFreeTableNote(actId))
            return releaseTable(), false;
        // A table with several open orders: the waiter takes one of them, or merges them first.
        const int receiptId = open.size() > 1 ? chooseOrder(actId) : open.empty() ? 0 : open.front();
        if (open.size() > 1 && receiptId == 0)
            return releaseTable(), false;
        AktifActId = actId;
        order.clear();
        order.header.actId = actId;
        if (receiptId > 0)
            loadOrder(order, receiptId);
        else
            order.header.discount1 = CariIndirimOrani(actId); // a new order starts with the table's discount
        rememberSaved();
        // Settings made in the back office since the log-on count from the next table on.
        LoadSysParams();
        SetStokPage();
        AktifPersonel = station.PersonelSecilsin ? 0 : session().EmployeeId;
        IslemCari = table->actNo;
        tableTitle = table->actNo + "/" + table->actName;
        lblMasa.Caption = tableTitle;
        lblAddress.Caption = QString();
        btnAdres.Visible = false;
        SetRezereButonCaption();
        pgMain.setActivePage(tabStoklar);
        showLines();
        return true;
    }

    /// The order of a bill number typed on the map is opened for its payment.
    void teAdisyonEnter() {
        const QString typed = teAdisyon.Text().trimmed();
        teAdisyon.setText({});
        if (typed.isEmpty())
            return;
        std::pair<int, int> bill;
        try {
            bill = orderOfBill(typed);
        } catch (const Error& error) {
            return void(MsgUyar(error.message()));
        }
        if (openTable(bill.first, bill.second))
            btnTahsilatClick();
    }

    /// A walk-in seat is opened with a note on the table, which the map then shows.
    static bool askFreeTableNote(int actId) {
        for (;;) {
            const auto note = ShowInputBox("Serbest Masa notu Giriniz", "Serbest Masa notu");
            if (!note)
                return false;
            if (!note->trimmed().isEmpty()) {
                db().execute("UPDATE ACT SET DESCRIPTION = :NOTE WHERE ACTID = :ID AND COMPANYID = :CI", *note, actId,
                             session().CompanyId);
                return true;
            }
            MsgUyar("Lütfen bilgi girişi yapınız!");
        }
    }

    /// Claims the table for this workstation; another that holds it already refuses it, with who that is.
    static bool tableHeldElsewhere(int actId) {
        QString program, user, station;
        if (!KayitAcikMi(TableLockRoot, QString::number(actId), true, program, user, station))
            return false;
        MsgUyar("Kaydı Düzenleyemezsiniz! \r\n" + program + " Programı," + "\r\n" + user + " Kullanıcısı," + "\r\n" +
                station + " id'li Cihaz tarafından Açılmış.");
        return true;
    }

    static void releaseTable() { KayitAcikSil(TableLockRoot); }

    void showTables() {
        releaseTable();
        savedState.clear();
        if (deliveryMode) {
            // A new delivery order left without a line is not kept.
            try {
                DeliveryPage::DiscardEmptyPackageOrder(order.header.siparisId, !order.lines().empty());
            } catch (const Error& error) {
                MsgUyar(error.message());
            }
            order.clear();
            showLines();
            return showDelivery();
        }
        order.clear();
        showLines();
        pgMain.setActivePage(tabMasalar);
        tmrMasaDurumTimer();
    }

    /// The delivery orders by stage, in place of the table map.
    void showDelivery() {
        deliveryMode = true;
        tmrMasaDurum.stop();
        pgMain.setActivePage(tabPaket);
        delivery.shown();
    }

    void leaveDelivery() {
        deliveryMode = false;
        delivery.hidden();
        AktifActGrupKodu = "%";
        showTables();
    }

    /// A delivery order is taken on the order page like a table's, for its customer.
    void openDeliveryOrder(int receiptId) {
        delivery.hidden();
        order.clear();
        if (!loadOrder(order, receiptId))
            return showDelivery();
        AktifActId = order.header.actId;
        AktifPersonel = session().EmployeeId;
        const auto account = db().select("SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                         session().CompanyId, AktifActId);
        tableTitle =
            account.rows.empty() ? QString() : account.rows[0][0].toString() + "/" + account.rows[0][1].toString();
        lblMasa.Caption = tableTitle;
        SetRezereButonCaption();
        btnRezerve.Enabled = false;
        btnAdres.Visible = true;
        lblAddress.Caption = QString();
        for (const DeliveryAddress& address : addressesOf(AktifActId))
            if (address.id == order.header.deliveryAddressId && address.id > 0)
                lblAddress.Caption = orderAddressText(address);
        pgMain.setActivePage(tabStoklar);
        showLines();
    }

    /// A double touch on the address: in a delivery order its address step, elsewhere a test call that shows the
    /// incoming-call panel without a device.
    void lblAddressDblClick() {
        if (deliveryMode)
            return AdresEkle();
        CID_olay({"1", "1", "5333xxxxxx", "", ""});
    }

    /// The delivery order being edited goes to an address of its customer, chosen or added.
    void AdresEkle() {
        order.header.deliveryAddressId = 0;
        lblAddress.Caption = QString();
        const auto chosen = chooseDeliveryAddress(AktifActId);
        if (!chosen || chosen->id <= 0)
            return;
        order.header.deliveryAddressId = chosen->id;
        lblAddress.Caption = chosen->text;
        if (order.header.siparisId > 0)
            setOrderAddress(order.header.siparisId, chosen->id);
    }

    /// The product groups that have products for the bill.
    void SetStokPage() {
        const auto groups = db().select(R"(
            SELECT ITEMNO, CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = 'VE_STOCK' AND ROOTFIELD = 'GROUPCODE'
              AND CODE IN (SELECT GROUPCODE FROM STOCK WHERE COMPANYID = :CI
                             AND (SPECCODE4 = 'ADİSYON' OR SPECCODE4 = 'ADISYON'))
            ORDER BY CODE)",
                                        session().CompanyId);
        for (const auto& group : groups.rows) {
            const QString code = group[1].toString();
            if (find<TupFlatButton>("XpnlSG" + group[0].toString()))
                continue;
            auto& box = static_cast<TupFlatButton&>(pnlStokGrup.append(
                Button{"XpnlSG" + group[0].toString(), code, [this, code] { imgStokGrupClick(code); }}));
            box.Height = 3;
            box.Width = 12;
        }
        lblUrunYok.Visible = pnlStokGrup.controls().empty();
        makeCommandsTouchable();
    }

    /// Shows the products of a group, each a box with its price.
    void imgStokGrupClick(const QString& code) {
        AktifStokGrupKodu = code;
        lblUrunGrup.Caption = "ÜRÜN GRUPLARI [" + code + "]";
        showProducts(code, std::nullopt);
        showSubgroups(code);
    }

    /// The subgroups of a group: the codes of special code 1 that its active products carry.
    void showSubgroups(const QString& group) {
        for (Control* control : pnlStokAltGrup.controls())
            control->Visible = false;
        const auto subgroups = db().select(R"(
            SELECT G.ITEMNO, S.SPECCODE1 FROM STOCK S
            JOIN GLBSPECDEF G ON G.COMPANYID = S.COMPANYID AND G.ROOT = 'VE_STOCK' AND G.ROOTFIELD = 'SPECCODE1'
                             AND G.CODE = S.SPECCODE1
            WHERE S.COMPANYID = :CI AND S.STATUS = 2 AND S.GROUPCODE = :G
            GROUP BY S.SPECCODE1, G.ITEMNO ORDER BY S.SPECCODE1)",
                                           session().CompanyId, group);
        for (const auto& row : subgroups.rows) {
            const QString name = "XpnlSGA" + row[0].toString(), code = row[1].toString();
            auto* box = find<TupFlatButton>(name);
            if (!box) {
                box = &static_cast<TupFlatButton&>(
                    pnlStokAltGrup.append(Button{name, code, [this, code] { imgStokGrupAltClick(code); }}));
                box->Width = 12;
            }
            box->Caption = code;
            box->Visible = true;
        }
        pnlStokAltGrup.Visible = !subgroups.rows.empty();
        makeCommandsTouchable();
    }

    void imgStokGrupAltClick(const QString& subgroup) {
        lblUrunGrup.Caption = "ÜRÜN ALT GRUPLARI [" + subgroup + "]";
        showProducts(AktifStokGrupKodu, subgroup);
    }

    /// A box a product of the group, or of one of its subgroups, each with its name.
    void showProducts(const QString& group, const std::optional<QString>& subgroup) {
        for (Control* control : pnlDigerStoklar.controls())
            control->Visible = false;
        const auto products =
            db().select(R"(
            SELECT S.STOCKID, S.STOCKNAME FROM STOCK S
            WHERE S.COMPANYID = :CI AND S.SPECCODE4 IN ('ADİSYON', 'ADISYON') AND S.STATUS = 2 AND S.GROUPCODE = :G
              AND (:ALL = 1 OR S.SPECCODE1 = :SUB)
            ORDER BY S.STOCKNAME)",
                        session().CompanyId, group, !subgroup.has_value(), subgroup.value_or(QString()));
        const auto places = boxGrid(int(products.rows.size()), std::max(pnlDigerStoklar.widget()->width(), 300),
                                    PanelWidth, PanelHeight);
        for (size_t n = 0; n < products.rows.size(); ++n) {
            const int stockId = products.rows[n][0].toInt();
            const QString name = "XpnlSTOCK" + QString::number(stockId);
            auto* box = find<TupFlatButton>(name);
            if (!box)
                box = &static_cast<TupFlatButton&>(pnlDigerStoklar.append(
                    Button{name, products.rows[n][1].toString(), [this, stockId] { imgStokClick(stockId); }}));
            box->FontSize = 8;
            place(*box, places[n]);
            box->Visible = true;
            // A name longer than the box goes on to further lines rather than being cut off.
            box->Caption = wrapToWidth(products.rows[n][1].toString(), box->widget()->font(), PanelWidth - 8);
        }
    }

    /// Once the bill of the table is printed, its order takes no change until it is paid, unless the company allows it.
    bool HesapYazilmisMi(const QString& message) const {
        const TableState* table = tableOf(AktifActId);
        if (!table || !table->billPrinted || GetSysParam("YESNO_HESSIPARISAL") == "20")
            return false;
        MsgUyar(message);
        return true;
    }

    /// A code typed or scanned: a scale's sale file when it begins with "SS", else a product's code, which adds the
    /// product as a touch on it would, by the quantity that the code carries.
    void edtBarkodKeyDown() {
        const QString code = edtBarkod.Text().trimmed();
        edtBarkod.setText({});
        edtBarkod.SetFocus();
        if (code.isEmpty())
            return;
        if (isScaleCode(code)) {
            if (HesapYazilmisMi(
                    "Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, masaya ürün ilavesi yapamazsınız."))
                return;
            try {
                readScaleFile(order, scaleFolder(), code);
            } catch (const Error& error) {
                return void(MsgUyar(error.message()));
            }
            return showLines(int(order.lines().size()) - 1);
        }
        const auto found = resolveCode(code);
        if (!found || found->stockId <= 0)
            return void(MsgUyar("Stok Bulunamadı"));
        const double quantity =
            found->quantity && *found->quantity > 0 ? *found->quantity / (found->divisor > 0 ? found->divisor : 1) : 1;
        imgStokClick(found->stockId, quantity);
    }

    /// The grades of a product, each with its price and the quantity that one of it is.
    static std::vector<Grade> gradesOf(int stockId) {
        std::vector<Grade> grades;
        for (const auto& row : db().select(R"(SELECT GRADEID, GRADENAME, ISNULL(PRICE, 0), ISNULL(QUANTITY, 0)
                FROM VE_STOCKGRADE WHERE COMPANYID = :CI AND STOCKID = :ID ORDER BY GRADEID)",
                                           session().CompanyId, stockId)
                                   .rows)
            grades.push_back(
                {row[0].toInt(), row[1].toString(), row[2].toDouble(), row[3].toDouble() > 0 ? row[3].toDouble() : 1});
        return grades;
    }

    /// A product with grades is taken by the grades counted in their list, each a line at the grade's price.
    void addGrades(int stockId, const Portion& product, const std::vector<Grade>& grades) {
        auto& lines = order.lines();
        int touched = -1;
        for (const Grade& grade : grades) {
            if (grade.count <= 0)
                continue;
            OrderLine* line = nullptr;
            for (OrderLine& candidate : lines)
                if (candidate.stockId == stockId && candidate.employeeId == AktifPersonel &&
                    candidate.gradeId == grade.id && !candidate.isOption()) {
                    const bool hasOptions = std::any_of(lines.begin(), lines.end(), [&](const OrderLine& other) {
                        return other.dsgnId == candidate.siraNo;
                    });
                    line = candidate.ikram || hasOptions ? nullptr : &candidate;
                }
            if (!line) {
                OrderLine added;
                added.stockId = stockId;
                added.employeeId = AktifPersonel;
                line = &order.appendLine(added);
            }
            line->stockName = product.name;
            line->groupCode = product.groupCode;
            line->unitId = product.unitId;
            line->gradeId = grade.id;
            line->description = product.name + " " + grade.name;
            if (order.header.siparisId > 0 && line->quantity > 0)
                line->ilave += 1;
            RestaurantOrder::setPrice(*line, grade.price);
            RestaurantOrder::setQuantity(*line, line->quantity + grade.count * grade.quantity);
            order.post(*line);
            touched = int(line - lines.data());
        }
        if (touched >= 0) {
            const OrderLine& line = lines[size_t(touched)];
            station.display.SendGosterge(line.description, line.price);
        }
        showLines(touched);
    }

    /// A touch on a product adds one unit: to the waiter's line of it, unless that is a treat or has options.
    void imgStokClick(int stockId, double units = 1) {
        lastTouchedStock = stockId;
        if (HesapYazilmisMi("Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, masaya ürün ilavesi yapamazsınız."))
            return;
        if (AktifPersonel < 1)
            AktifPersonel = GetPersonelPage(station, false, WaiterType);
        if (AktifPersonel < 1)
            return void(MsgUyar(noEmployeeText()));
        auto& lines = order.lines();
        OrderLine* line = nullptr;
        for (OrderLine& candidate : lines)
            if (candidate.stockId == stockId && candidate.employeeId == AktifPersonel && !candidate.isOption()) {
                const bool hasOptions = std::any_of(lines.begin(), lines.end(), [&](const OrderLine& other) {
                    return other.dsgnId == candidate.siraNo;
                });
                line = candidate.ikram || hasOptions ? nullptr : &candidate;
            }
        Portion product = productPortion(stockId, AktifActId).value_or(Portion{});
        if (const auto grades = gradesOf(stockId); !grades.empty() && units == 1) {
            if (const auto counted = chooseGrades(grades))
                addGrades(stockId, product, *counted);
            return;
        }
        // Without a price type the product has no price to be sold at; one chosen in the back office since the table
        // was opened counts at once.
        if (product.price == 0 && GetSysParam("STOCKPRICETYPE_101").trimmed().isEmpty()) {
            LoadSysParams();
            if (GetSysParam("STOCKPRICETYPE_101").trimmed().isEmpty())
                return void(MsgUyar(NoPriceTypeText));
            product = productPortion(stockId, AktifActId).value_or(Portion{});
        }
        if (!line) {
            OrderLine added;
            added.stockId = stockId;
            added.employeeId = AktifPersonel;
            line = &order.appendLine(added);
        }
        line->stockName = product.name;
        line->groupCode = product.groupCode;
        line->unitId = product.unitId;
        if (order.header.siparisId > 0 && line->quantity > 0)
            line->ilave += 1;
        RestaurantOrder::setPrice(*line, product.price);
        RestaurantOrder::setQuantity(*line, line->quantity + units);
        order.post(*line);
        station.display.SendGosterge(product.name, product.price);
        showLines(int(line - lines.data()));
    }

    QString waiterName(int employeeId) {
        if (employeeId <= 0)
            return {};
        auto found = waiterNames.find(employeeId);
        if (found == waiterNames.end())
            found = waiterNames
                        .emplace(employeeId, db().scalar("SELECT EMPLOYEENAME FROM EMPLOYEE WHERE COMPANYID = :CI AND "
                                                         "EMPLOYEEID = :ID",
                                                         session().CompanyId, employeeId)
                                                 .toString())
                        .first;
        return found->second;
    }

    /// The lines as the order shows them, keeping the touched one current.
    void showLines(int current = -1) {
        const Quiet quiet{tmpOrdersItem};
        tmpOrdersItem.EmptyTable();
        int currentRow = 0;
        for (const OrderLine* line : order.displayOrder()) {
            const int index = int(line - order.lines().data());
            tmpOrdersItem.Append();
            tmpOrdersItem["LINE"] = index;
            tmpOrdersItem["STOCKNAME"] = (line->description.isEmpty() ? line->stockName : line->description) +
                                         (line->ikram ? " (İkram)" : "") +
                                         (line->description2.isEmpty() ? "" : " [" + line->description2 + "]");
            tmpOrdersItem["QUANTITY"] = line->quantity;
            tmpOrdersItem["PRICE"] = line->price;
            tmpOrdersItem["TOTAL"] = line->total;
            tmpOrdersItem["ILAVE"] = line->ilave;
            tmpOrdersItem["EMPLOYEENAME"] =
                line->employeeName.isEmpty() ? waiterName(line->employeeId) : line->employeeName;
            tmpOrdersItem.Post();
            if (index == current)
                currentRow = tmpOrdersItem.RecNo();
        }
        if (currentRow > 0)
            tmpOrdersItem.Locate("LINE", current);
        else
            tmpOrdersItem.First();
        const int index = currentLine();
        btnYarim.Enabled = index >= 0 && halfPortionOf(order.lines()[size_t(index)].stockId).has_value();
        tmrStokDurumTimer();
    }

    /// The order's total, discount and what is left to pay, kept up to date with the payments of other stations.
    void tmrStokDurumTimer() {
        tmrStokDurum.stop();
        if (QWidget* window = widget() ? widget()->window() : nullptr; window && window->pos() != QPoint(0, 0))
            window->move(0, 0);
        try {
            showSums();
        } catch (...) {
            tmrStokDurum.start(1000);
            throw;
        }
        tmrStokDurum.start(1000);
    }

    void showSums() {
        if (pgMain.ActivePage() != &tabStoklar && pgMain.ActivePage() != &tabPaket) {
            for (TupLabel* sum : {&lblFisToplam, &lblFisIndirim, &lblKalanTutar})
                sum->Caption = QString();
            return;
        }
        const OrderSums sums = orderSums(order, paidSoFar(order.header.siparisId));
        lblFisToplam.Caption = "TOPLAM " + money(sums.total);
        lblFisIndirim.Caption = "İNDİRİM " + money(sums.discount);
        lblKalanTutar.Caption = "Kalan Tutar " + money(sums.remaining);
    }

    int currentLine() { return tmpOrdersItem.IsEmpty() ? -1 : tmpOrdersItem["LINE"].AsInteger(); }

    /// One unit less of the current line; at none the line goes with its options.
    void btnUrunSilClick() {
        const int index = currentLine();
        if (index < 0 ||
            HesapYazilmisMi("Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, ürün silme işlemini yapamazsınız."))
            return;
        auto& lines = order.lines();
        OrderLine& line = lines[size_t(index)];
        // Taking back what the kitchen was told of needs the right, and the removal password where there is one.
        if (line.oldQty > 0 && line.oldQty >= line.quantity && !GetYetki(103, 1000017))
            return void(MsgUyar("Yetkiniz Yok"));
        if (const QString password = GetSysParam("STOKONAYSIFRESI"); !session().AdminMode && !password.isEmpty())
            if (askPassword() != password)
                return;
        if (line.quantity == 1 && lines.size() == 1 && !OnayMesajGoster("Sipariş Tamamen Silinecek, eminmisiniz?"))
            return;
        if (line.quantity > 0)
            RestaurantOrder::setQuantity(line, std::max(line.quantity - 1, 0.0));
        if (line.quantity <= 0) {
            const int group = line.siraNo;
            const bool main = !line.isOption();
            lines.erase(lines.begin() + index);
            if (main)
                std::erase_if(lines, [group](const OrderLine& other) { return other.dsgnId == group; });
        }
        if (lines.empty()) {
            order.OkutulanBarkod.clear();
            if (order.header.siparisId > 0) {
                try {
                    removeEmptiedOrder(order.header.siparisId, order.header.actId);
                } catch (const Error& error) {
                    // The order stays as it is stored.
                    MsgUyar(error.message(), mtError);
                    loadOrder(order, order.header.siparisId);
                    rememberSaved();
                    return showLines();
                }
                return showTables();
            }
        }
        showLines(index < int(lines.size()) ? index : -1);
    }

    /// Units of the current line, as many as typed, become a treat.
    void btnIkramClick() {
        const int index = currentLine();
        if (index < 0)
            return;
        const OrderLine& line = order.lines()[size_t(index)];
        if (line.ikram || line.total <= 0)
            return;
        const auto typed = askValue({.caption = "İkram edilecek Miktar", .label = "Miktar", .proposed = 1});
        if (typed && treat(order, index, typed->value))
            showLines(index);
    }

    /// The order's note: one of the company's ready-made notes, or a text typed when none is taken.
    void btnAciklamaClick() {
        QString note = chooseText("Fiş Notu", restaurantTexts("FISACIKLAMA")).value_or(QString());
        if (note.trimmed().isEmpty())
            note = ShowInputBox("Açıklama Giriniz", "Ürün Açıklaması", order.header.description2).value_or(QString());
        if (!note.trimmed().isEmpty())
            order.header.description2 = note.trimmed();
        showLines(currentLine());
    }

    /// A discount of the order, or a surcharge line, as an amount or a rate; the table's own discount rate proposed.
    void btnIndirimClick(bool discount) {
        if (HesapYazilmisMi(QString("Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, ") +
                            (discount ? "indirim" : "arttırım") + " işlemini yapamazsınız."))
            return;
        const double rate = CariIndirimOrani(AktifActId);
        const auto typed = askValue({.caption = discount ? "İndirim" : "Arttırım",
                                     .label = discount ? "İndirim" : "Arttırım",
                                     .proposed = rate > 0 ? rate : 0,
                                     .withDescription = !discount,
                                     .withRateChoice = true,
                                     .startAsRate = rate > 0});
        if (!typed)
            return;
        if (typed->value < 0)
            return void(MsgUyar("Eksi bir değer girilemez."));
        if (discount)
            applyDiscount(order, typed->value, typed->asRate);
        else
            addSurcharge(order, typed->value, typed->asRate, typed->description);
        showLines(discount ? currentLine() : int(order.lines().size()) - 1);
    }

    /// The current line's product becomes its half portion, one unit at a time.
    void btnYarimClick() {
        const int index = currentLine();
        if (index < 0)
            return;
        const auto half = halfPortionOf(order.lines()[size_t(index)].stockId);
        if (!half)
            return;
        showLines(halfPortion(order, index, *half));
    }

    /// The quantity of the current line, typed on the pad, or its amount or price.
    void btnMiktarYazClick() {
        const int index = currentLine();
        if (index < 0 ||
            HesapYazilmisMi("Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, miktar yaz işlemini yapamazsınız."))
            return;
        OrderLine& line = order.lines()[size_t(index)];
        const auto typed = typeOnPad(line);
        if (!typed)
            return;
        typeQuantity(line, *typed);
        showLines(index);
    }

    /// Options ticked in the list become option lines of the current line's product. The options named for a code are
    /// those of the product touched last; the group is the line's.
    void btnOzellikClick() {
        int index = currentLine();
        if (index < 0)
            return;
        auto& lines = order.lines();
        if (lines[size_t(index)].isOption())
            for (size_t n = 0; n < lines.size(); ++n)
                if (!lines[n].isOption() && lines[n].siraNo == lines[size_t(index)].dsgnId)
                    index = int(n);
        const OrderLine& line = lines[size_t(index)];
        const auto stock = db().select("SELECT STOCKNO FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                                       session().CompanyId, lastTouchedStock > 0 ? lastTouchedStock : line.stockId)
                               .rows;
        const auto options = optionsFor(stock.empty() ? QString() : stock[0][0].toString(), line.groupCode);
        if (const auto chosen = chooseOptions(options); chosen && !chosen->empty()) {
            addOptions(order, index, *chosen);
            showLines(index);
        }
    }

    void btnSatirNotClick() {
        const int index = currentLine();
        if (index < 0)
            return;
        OrderLine& line = order.lines()[size_t(index)];
        if (const auto note =
                ShowInputBox("Açıklama Giriniz", "Notunuzu Yazınız [" + line.stockName + "]", line.description2))
            line.description2 = *note;
        showLines(index);
    }

    void btnKisiSayisiClick() {
        if (deliveryMode)
            return; // a delivery order's transaction code marks it as one
        const auto typed = ShowInputBox("Masa Kişi Sayısı", "Kaç Kişi",
                                        order.header.transCode.isEmpty() ? QString("1") : order.header.transCode);
        if (!typed)
            return;
        bool isNumber = false;
        const int guests = typed->trimmed().toInt(&isNumber);
        if (!isNumber || guests < 1)
            return void(MsgUyar("Kişi sayısı 1 ya da daha büyük bir sayı olmalıdır."));
        order.header.transCode = QString::number(guests);
        lblMasa.Caption = tableTitle + " (" + order.header.transCode + " Kişi)";
    }

    /// Saves the order, then moves the lines ticked in the dialog to the chosen table.
    void btnMasaAktarClick() {
        if (HesapYazilmisMi("Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, mevcut hesabı aktaramazsınız.") ||
            order.lines().empty())
            return;
        if (order.header.siparisId > 0 && paidSoFar(order.header.siparisId) > 0) {
            if (!OnayMesajGoster(
                    "Masada tahsilat olduğu için aktarma yapılamaz!\rTahsilatları iptal edip aktarmak istiyormuzunuz!"))
                return;
            try {
                cancelPayments(order.header.siparisId);
            } catch (const Error& error) {
                return void(MsgUyar(error.message(), mtError));
            }
        }
        if (!MsgSor("Kaydedilecek. Eminmisiniz?"))
            return;
        try {
            saveOrder(order, AktifPersonel);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            return;
        }
        const auto chosen = chooseTransfer(order.header.siparisId, AktifActId);
        if (!chosen)
            return void(openTable(AktifActId));
        int target = 0;
        try {
            target = transferLines(order.header.siparisId, chosen->targetActId, chosen->moves, chosen->addToOpenOrder);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            return void(openTable(AktifActId));
        }
        AktifActGrupKodu = "%";
        showTables();
        // The kitchen gets the target order whole, as the table now has it.
        if (station.AdisyonSorma || OnayMesajGoster("Adisyon Yazdırılsınmı?")) {
            try {
                AdisyonYaz(target, {}, TicketKind::New, station.usePrintServer);
            } catch (const Error& error) {
                MsgUyar(error.message());
            }
        }
    }

    /// Cancels one of the table's open orders, with the user's password when the user has one.
    void btnSiparisIptalClick() {
        const TableState* table = tableOf(AktifActId);
        if (HesapYazilmisMi("Hesap kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, sipariş iptali yapamazsınız.") ||
            !table)
            return;
        if (cancelNeedsPassword()) {
            const auto typed = askPassword();
            try {
                checkCancelPassword(typed.value_or(QString()));
            } catch (const Error& error) {
                return void(MsgUyar(error.message(), mtInformation));
            }
        }
        tmrMasaDurum.stop();
        if (cancelTableOrder(table->actNo))
            return showTables();
        tmrMasaDurum.start(5000);
    }

    /// Saves the order; a failed save stays on the order with every line, and the user can save again.
    void btnKaydetClick() {
        if (HesapYazilmisMi("Hesap zaten kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, mevcut hesabı kaydemezsiniz."))
            return;
        if (order.lines().empty() && order.header.siparisId == 0)
            return showTables();
        try {
            saveAndPrintTickets(station, order, AktifPersonel);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            return;
        }
        showTables();
    }

    /// Prints the bill, which then locks the order against more products until it is paid.
    void btnAdisyonClick() {
        if (order.lines().empty() && order.header.siparisId == 0)
            return;
        try {
            printOrderBill(station, order, AktifPersonel);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            return;
        }
        showTables();
    }

    /// Takes the money; a bill that became an invoice frees its table.
    void btnTahsilatClick() {
        bool invoiced = false;
        IslemCari = db().scalar("SELECT ACTNO FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID", session().CompanyId,
                                order.header.actId)
                        .toString();
        try {
            invoiced = payOrder(station, order, AktifPersonel);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            return;
        }
        if (invoiced)
            return showTables();
        if (order.header.siparisId > 0)
            loadOrder(order, order.header.siparisId);
        rememberSaved();
        showLines();
    }

    void btnTahsilatIptalClick() {
        if (IslemCari.trimmed().isEmpty())
            return;
        tmrMasaDurum.stop();
        openPaymentCancellation(IslemCari);
        tmrMasaDurum.start(5000);
    }

    static void btnBugunAdisyonlariClick() { openBillList(); }

    void btnGunSonuClick() {
        openDayEnd();
        delivery.shown();
    }

    void SetRezereButonCaption() {
        btnRezerve.Caption = order.header.reserve ? "Rezerve İptal" : "Rezerve Et";
        btnRezerve.Enabled = mayReserve && (order.header.reserve || order.header.siparisId == 0);
    }

    /// Reserves a free table with a note, or frees a reserved one.
    void btnRezerveClick() {
        if (order.header.reserve) {
            if (!MsgSor("Eminmisiniz?"))
                return;
            freeReservation(AktifActId);
        } else {
            if (order.header.siparisId > 0)
                return;
            const auto note = ShowInputBox("Rezervasyon Açıklaması Girişi", "Açıklama");
            if (!note || note->trimmed().isEmpty())
                return;
            order.lines().clear();
            order.header.actId = AktifActId;
            order.header.reserve = true;
            order.header.description = ReservedText;
            order.header.description1 = *note;
            saveOrder(order, AktifPersonel);
            MsgUyar("Rezervasyon Yapıldı", mtInformation);
        }
        showTables();
    }

    /// A reservation without lines goes with everything recorded against it, in one transaction.
    static void freeReservation(int actId) {
        const auto& s = session();
        Transaction work{db()};
        for (const int receiptId : openOrders(actId)) {
            const auto rows = db().select("SELECT DESCRIPTION FROM ORDERS WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                          s.CompanyId, receiptId)
                                  .rows;
            if (rows.empty() || rows.front()[0].toString() != ReservedText)
                continue;
            const bool hasLines = !db().select("SELECT 1 FROM ORDERSITEM WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                               s.CompanyId, receiptId)
                                       .rows.empty();
            if (hasLines) {
                // A reservation that took lines is an order of the table: only its note of reservation goes.
                markDocument("ORDERS", receiptId, {{"DESCRIPTION", ""}});
                continue;
            }
            for (const char* table : {"RESTTAHSIL", "RESTTAHSILPARA", "RESTTAHSILURUN"})
                db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND RECEIPTID = :ID").arg(table),
                             s.CompanyId, receiptId);
            withdrawDocument({.kind = OrderKind, .id = receiptId});
        }
        work.commit();
    }
};

const RegisterForm<TfrmRestSiparis> registration{"TfrmRestSiparis"};

} // namespace

Owned<> makeOrderWindow() {
    Owned<> window = makeForm("TfrmRestSiparis");
    window->widget()->setWindowState(Qt::WindowFullScreen);
    return window;
}
} // namespace kavrel::restaurant
