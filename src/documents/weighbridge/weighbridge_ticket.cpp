// The weighbridge ticket register: a vehicle is weighed in and out, and its goods become a dispatch or an invoice.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/devices/scale_reader.h"
#include "core/documents/receipt_types.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_ports.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "documents/pickers/order_picker.h"
#include "documents/weighbridge/ticket_documents.h"
#include "documents/weighbridge/ticket_drivers.h"
#include "documents/weighbridge/ticket_queries.h"
#include "documents/weighbridge/weighbridge_ports.h"
#include "documents/weighbridge/weighbridge_rules.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "platform/data/formats.h"
#include "platform/sql/connection.h"
#include "platform/ui/grid/grid_view.h"

#include <QPrinterInfo>

namespace kavrel {
namespace {

using namespace weighbridge;

/// Which template and counter a document print button uses.
struct DocumentPrint {
    const char* file;
    const char* counter;
};
constexpr DocumentPrint firstTemplate{"YZIRSALIYE01.fr3", "PRINTCOUNTIRS1"};
constexpr DocumentPrint secondTemplate{"YZIRSALIYE02.fr3", "PRINTCOUNTIRS2"};

const QString helpText = R"(Tuşlar
[F8]  İlk tartımı alır ve fişi kaydeder; Tanımlar sayfasında aracın darasını alır.
[F9]  Son tartımı alır, fişi kaydeder ve yazdırır.
[F7]  Fişi kaydeder ve irsaliyesini oluşturur.
[F10] Plakası girilen, içerideki aracın fişini açar.
[F11] İrsaliyeyi 1. şablonla, [F12] 2. şablonla yazdırır; e-belge şirketinde gönderir.)";

class TfrmKantarTakip final : public TfrmUpKartForm {
    TupLabel& lblKantar = add<TupLabel>("lblKantar");
    TupLabel& lblKantarDurum = add<TupLabel>("lblKantarDurum");
    TupTextEdit& edtPlaka = add<TupTextEdit>("edtPlaka");
    TupQuery& qryCarsScales = ownQuery("qryCarsScales");
    TicketQueries queries{*this};
    TupMemoryData& tmpCariDurum = add<TupMemoryData>("tmpCariDurum")
                                      .with({{"CLCDEBIT", ftFloat},
                                             {"CREDIT", ftFloat},
                                             {"CLCREMTOTAL", ftFloat},
                                             {"CLCREMTYPENAME", ftWideString, 1},
                                             {"DEBITRISK", ftFloat},
                                             {"CLCDELIVERYTOTAL", ftFloat},
                                             {"CLCNETREMTOTAL", ftFloat},
                                             {"CLCNETREMTYPENAME", ftWideString, 1}});
    TicketDrivers drivers{*this, qryMaster};
    /// The fields as they were when editing began, for the change log; only of a ticket weighed twice.
    std::vector<std::pair<QString, QString>> PKantarAfterEditValues;
    TupImageComboBox& cbKantarPrint = add<TupImageComboBox>("cbKantarPrint");
    TupImageComboBox& cbIrs1Print = add<TupImageComboBox>("cbIrs1Print");
    TupImageComboBox& cbIrs2Print = add<TupImageComboBox>("cbIrs2Print");
    ScaleReader scale;
    const bool hasScale = TeraziVar();
    const DocumentOptions options = DocumentOptions::read();
    const bool orderRequired = !isSwitchOn("YESNO_KANTARSIPARISSIZISLEM");
    double KantardanGelenKg = 0, EskiNetMiktar = 0;
    /// The ticket's document as rebuilt inside the ticket's save, for what follows its commit.
    std::optional<SavedDocument> rebuiltDocument;
    bool PTutarHesaplaniyor = false;
    bool changing = false; ///< the change guard: what a field brings is being filled in
    bool showingPlate = false;
    const int UnitIdKg = static_cast<int>(GetSysParamInt("UNITID_KG_330"));
    const int UnitIdM3 = static_cast<int>(GetSysParamInt("UNITID_M3_330"));
    /// The settings file lets a site take no tare from a vehicle's earlier weighing.
    const bool NotUseDara = IniReadString("KantarTakip", "NotUseDara") == "E";

    void define() override {
        Caption = "Kantar Takip";
        qryCarsScales.SQL = "SELECT * FROM VE_CARSSCALES WHERE" + CompanyCond() + " ORDER BY NUMBERPLATE";
        master({.table = "VE_STOCKSCALES", .key = "STOCKSCALESID", .order = "STOCKSCALESID DESC"});
        TfrmUpKartForm::define();
        for (const auto& [name, type] : {std::pair{"CALCKG", ftFloat},
                                         {"CALCRESULT", ftFloat},
                                         {"BRUTTOTAL", ftFloat},
                                         {"SIPMIKTAR", ftFloat},
                                         {"TESMIKTAR", ftFloat},
                                         {"DELIVERYTYPE", ftInteger}})
            qryMaster.calculated(name, type);

        list({{"STOCKSCALESID", "Tartım Sıra No"},
              {"RECEIPTNO", "Fiş No"},
              {"INDATETIME", "Giriş Tarih/Saat"},
              {"OUTDATETIME", "Çıkış Tarih/Saat"},
              {"ACTNAME", "Cari Adı"},
              {"STOCKNAME", "Stok Adı"},
              {"STARTWEIGHT", "İlk Tartım"},
              {"STOPWEIGHT", "Son Tartım"},
              {"NET", "Net", Footer::Sum},
              {"DELIVERYNO", "İrsaliye No"}});
        const bool admin = session().AdminMode;
        const auto weight = [&](const char* field, const char* caption) {
            return Number{field, caption}.format("###,###");
        };
        group("Tartım", Edit{"STOCKSCALESID", "Tartım Sıra No"}.readOnly(),
              DateEdit{"INDATETIME", "Giriş Tarih/Saat"}.kind(EditKind::DateTime).readOnly(!admin),
              DateEdit{"OUTDATETIME", "Çıkış Tarih/Saat"}.kind(EditKind::DateTime).readOnly(!admin),
              Choice{"RECEIPTTYPE", "Evrak Türü"}, Edit{"RECEIPTNO", "Fiş No"},
              Choice{"STATUS", "Durum", {{Open, "Açık"}, {Closed, "Kapalı"}}}.readOnly(),
              Choice{"EMPLOYEEID", "Tartım Yapan"}, Check{"TRANSGC", "Stok Giriş mi?"});
        group("Ağırlık",
              Label{lblKantar, "0.00"}.style(TextStyle::Title).align(Qt::AlignRight | Qt::AlignVCenter).hidden(),
              Label{lblKantarDurum}.style(TextStyle::Warning).wrap(),
              Inline{weight("STARTWEIGHT", "İlk Tartım").readOnly(!admin),
                     Button{"btnIlkTartim", "Kg Al [F8]", [this] { btnIlkTartimClick(); }}.icon("import")},
              Inline{weight("STOPWEIGHT", "Son Tartım").readOnly(!admin),
                     Button{"btnSonTartim", "Kg Al [F9]", [this] { btnSonTartimClick(); }}.icon("import")},
              weight("NET", "Net").readOnly(), Number{"METRE3", "Metre Küp"}, weight("CALCKG", "Hesaplanan").readOnly(),
              weight("CALCRESULT", "Fark").readOnly(), weight("STOPWEIGHT2", "Brüt 2"));
        group("Sipariş Bilgileri", Lookup{"ACTNO", "Müşteri"}, Lookup{"ACTNAME", "Cari Adı"},
              Edit{edtPlaka, "Plaka No"}.kind(EditKind::Combo).items(plates()).upperCase().onChange([this] {
                  plateTyped();
              }),
              Edit{"DRIVER", "Sürücü"}.onButton([this] { drivers.choose(plate()); }),
              Edit{"DRIVERTCNO", "Sürücü TC No"}, Lookup{"STOCKNO", "Stok No"}, Lookup{"STOCKNAME", "Stok Adı"},
              Inline{Number{"RECEIPTID", "Sipariş Ref."},
                     Button{"peSorgu", "Sipariş Seçim", [this] { peSorguPropertiesChange(); }}.icon("search")},
              Number{"ITEMNO", "Sıra No"}, Number{"SIPMIKTAR", "Sipariş Mikt."}.readOnly(),
              Number{"TESMIKTAR", "Teslim Mikt."}.readOnly());
        group("Tutar", Number{"PRICE", "Fiyat [Ton Fiyat]"}, Number{"CURRPRICE", "Döviz Fiy."},
              Number{"SHIPPING", "Nakliye"}, Number{"DISCOUNTTOTAL", "İskonto Tutar"}, Number{"VAT", "Kdv"},
              Number{"BRUTTOTAL", "Brüt Total"}.readOnly(), Number{"TOTAL", "Tutar"}.readOnly());
        page("Tartım Detayları", Columns{Fields{Edit{"ADDRESS", "Adres"}, Edit{"TOWN", "İlçe"}, Edit{"REGION", "Bölge"},
                                                Edit{"ADDRESS2", "Adres 2"}},
                                         Fields{Edit{"PROJECTNO", "Proje"}, Edit{"DELIVERYNO", "İrsaliye No"},
                                                Edit{"DESCRIPTION", "Açıklama"}, Edit{"GROUPCODE", "Grup Kodu"}},
                                         Fields{Choice{"SPECCODE1", "Özel Kod 1", weighbridgeCodes("SPECCODE1")},
                                                Choice{"SPECCODE2", "Özel Kod 2", weighbridgeCodes("SPECCODE2")},
                                                Choice{"SPECCODE3", "Özel Kod 3", weighbridgeCodes("SPECCODE3")},
                                                Choice{"SPECCODE4", "Özel Kod 4", weighbridgeCodes("SPECCODE4")}}});
        toolbar(Inline{Button{"btnIrsYaz", "K.İrs.  [F7]", [this] { btnIrsYazClick(secondTemplate); }}.hint("Yazdır"),
                       Button{"btnIrs1Yaz", "İrs.1 [F11]", [this] { btnIrsYazClick(firstTemplate); }}.hint("Yazdır"),
                       Button{"btnIrs2Yaz", "İrs.2 [F12]", [this] { btnIrsYazClick(secondTemplate); }}.hint("Yazdır")});
        page(" Tanımlar", Label{"* Üzerinde bulunduğunuz aracın darasını almak için [F8] tuşuna basınız."},
             Label{"* Araç Aramak İçin [F10] tuşuna basınız."},
             Grid{qryCarsScales,
                  {{"NUMBERPLATE", "Plaka"},
                   {"TARE", "Dara"},
                   {"DRIVER", "Sürücü"},
                   {"DESC1", "Açıklama"},
                   Column{"ACTNO", "Cari No"}.readOnly(),
                   Column{"ACTNAME", "Cari Adı"}.readOnly(),
                   {"SPECCODE1", "Özel Kod 1"},
                   {"SPECCODE2", "Özel Kod 2"},
                   Column{"SPECCODE3", "Özel Kod 3"}.hidden(),
                   Column{"SPECCODE4", "Özel Kod 4"}.hidden(),
                   Column{"SPECCODE5", "Özel Kod 5"}.hidden(),
                   Column{"GROSSTONNAGE", "Brüt Tonaj"}.hidden(),
                   {"KM", "Km"},
                   Column{"CARSSCALESID", "Araç Ref."}.readOnly().hidden()}}
                 .newItemRow("Satır Eklemek İçin Buraya Tıklayınız. Veya Insert Tuşuna Basınız")
                 // A vehicle stays: its tickets name it.
                 .withView([](GridView& view) { view.Deleting = false; })
                 .named("grdCarsScales"),
             Group{"Yazıcı Tanımları", Columns{Choice{cbKantarPrint, "Kantar"}, Choice{cbIrs1Print, "İrsaliye 1"},
                                               Choice{cbIrs2Print, "İrsaliye 2"}}});
        if (isSwitchOn("YESNO_KANTARCARIBAKIYEGOSTER"))
            page("Cari Durum",
                 Columns{Group{"Cari Bakiye",
                               Fields{Number{"CLCDEBIT", "Borç"}.readOnly(), Number{"CREDIT", "Alacak"}.readOnly(),
                                      Inline{Number{"CLCREMTOTAL", "Bakiye"}.readOnly(),
                                             Edit{"CLCREMTYPENAME"}.noLabel().readOnly().width(3)},
                                      Number{"DEBITRISK", "Borç Riski"}.readOnly()}},
                         Group{"Genel Toplam", Fields{Number{"CLCDELIVERYTOTAL", "İrsaliye Toplam"}.readOnly(),
                                                      Inline{Number{"CLCNETREMTOTAL", "Genel Bakiye"}.readOnly(),
                                                             Edit{"CLCNETREMTYPENAME"}.noLabel().readOnly().width(3)}}}}
                     .on(tmpCariDurum));
        page("Sorgu && İnceleme", queries.layout()).OnShow += [this](TabSheet&) { queries.TabSheet1Show(); };
        page("Yardım", Label{helpText}.wrap());
        wire();
    }

    void wire() {
        for (const char* weight : {"STARTWEIGHT", "STOPWEIGHT"})
            qryMaster[weight].OnChange += [this] { qryMasterSTARTWEIGHTChange(); };
        for (const char* amount : {"PRICE", "SHIPPING", "NET", "DISCOUNTTOTAL", "VAT"})
            qryMaster[amount].OnChange += [this] { qryMasterPRICEChange(); };
        qryMaster["RECEIPTTYPE"].OnChange += [this] {
            if (options.vatFromType)
                qryMaster["VAT"] = GetKdvOran();
        };
        qryMaster["CARSSCALESID"].OnChange += [this] {
            qryMasterCARSSCALESIDChange();
            showPlate();
        };
        qryMaster["DRIVER"].OnChange += [this] { qryMasterDRIVERChange(); };
        for (const char* line : {"RECEIPTID", "ITEMNO"})
            qryMaster[line].OnChange += [this] { qryMasterRECEIPTIDChange(); };
        qryMaster["ADDRESS"].OnChange += [this] { qryMasterADDRESSChange(); };
        qryMaster["STOCKID"].OnChange += [this] { qryMasterSTOCKIDChange(); };
        qryCarsScales.AfterPost += [this] { qryCarsScalesAfterPost(); };
        qryMaster["ACTID"].OnChange += [this] { qryCariDurumCalcFields(); };
        qryMaster.AfterScroll += [this] {
            qryCariDurumCalcFields();
            showPlate();
        };
        qryMaster.AfterCancel += [this] { showPlate(); };
        pmIslemler.item("miTopluIrsaliye", "Toplu İrsaliyeleştir", [this] { miTopluIrsaliyeClick(); }).Hint =
            "İrsaliyeleşmemiş Kayıtları İrsalliyesini Keser";
        qryCarsScales.BeforePost += [this] { qryCarsScalesBeforePost(); };
        scale.onWeight = [this](double weight) {
            const int decimals = scale.decimals();
            lblKantar.Caption = formatNumber(weight, weightPattern(decimals));
            lblKantarDurum.Caption = "";
        };
        scale.onFailure = [this](const QString& why) {
            lblKantar.Caption = "";
            lblKantarDurum.Caption = why;
        };
    }

    /// F12 prints the second dispatch here, so the main window's calendar lends it for as long as the register is open.
    static void toggleCalendarKey() {
        if (mainWindow)
            mainWindow->toggleShortcut("barfrmJeltSCHEDULER", "F12");
    }

    void FormCreate() override {
        toggleCalendarKey();
        TfrmUpKartForm::FormCreate();
    }

    void FormDestroy() override {
        toggleCalendarKey();
        TfrmUpKartForm::FormDestroy();
    }

    void FormShow() override {
        TfrmUpKartForm::FormShow();
        get<Control>("edtDRIVER").OnEnter += [this](Control&) { edtDRIVEREnter(); };
        get<TabSheet>("tsTabSorgula").Caption = "Tartım İşlemleri";
        get<TabSheet>("tsTabAyrinti").Caption = "Tartım Detayları";
        lblKantar.Visible = hasScale;
        if (hasScale && !scale.open())
            Caption = Caption() + " " + scale.openError();
        YazicilariDoldur();
        qryCarsScales.Open();
    }

    void FormClose(TCloseAction& action) override {
        scale.close();
        IniWriteString("KANTAR", "KantarPrint", cbKantarPrint.Text());
        IniWriteString("KANTAR", "Irs1Print", cbIrs1Print.Text());
        IniWriteString("KANTAR", "Irs2Print", cbIrs2Print.Text());
        TfrmUpKartForm::FormClose(action);
    }

    void YazicilariDoldur() {
        ChoiceItems printers;
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            printers.push_back({name, name});
        for (TupImageComboBox* box : {&cbKantarPrint, &cbIrs1Print, &cbIrs2Print})
            box->Properties.setItems(printers);
        cbKantarPrint.setEditValue(IniReadString("KANTAR", "KantarPrint"));
        cbIrs1Print.setEditValue(IniReadString("KANTAR", "Irs1Print"));
        cbIrs2Print.setEditValue(IniReadString("KANTAR", "Irs2Print"));
    }

    // Weighing

    bool editing() const { return qryMaster.editing(); }

    /// The weight that the scale shows now; none after a failure.
    std::optional<double> liveWeight() const {
        if (!hasScale)
            return 0.0;
        return scale.weight();
    }

    void CheckPKNTRECEIPTTYPEREQ() {
        if (isSwitchOn("YESNO_KNTRECEIPTTYPEREQ") && qryMaster["RECEIPTTYPE"].AsInteger() == 0)
            MessageAbort(qryMaster["RECEIPTTYPE"].DisplayLabel + " Alanı Boş Geçilemez...");
    }

    double takenWeight() {
        const std::optional<double> weight = liveWeight();
        if (!weight)
            MessageAbort(lblKantarDurum.Caption().isEmpty() ? "Teraziden ağırlık alınamadı."
                                                            : lblKantarDurum.Caption());
        return *weight;
    }

    void btnIlkTartimClick() {
        CheckPKNTRECEIPTTYPEREQ();
        if (qryMaster["STARTWEIGHT"].AsFloat() > 0)
            MessageAbort("İlk Tartım Alınmış");
        if (!editing())
            return;
        qryMaster["STARTWEIGHT"] = takenWeight();
        qryMaster["FIRSTSCALEWHERE"] = "T";
    }

    void btnSonTartimClick() {
        CheckPKNTRECEIPTTYPEREQ();
        if (!isSwitchOn("YESNO_KNTSONTARTIMUYARMA") && qryMaster["STOPWEIGHT"].AsFloat() > 0) {
            MsgUyar("Son Tartım Alınmış");
            if (!session().AdminMode)
                throw Abort();
        }
        const double weight = takenWeight();
        KantardanGelenKg = weight;
        if (!editing())
            return;
        qryMaster["STOPWEIGHT"] = weight;
        qryMaster["LASTSCALEWHERE"] = "T";
        try {
            if (const std::optional<double> volume = cubicMetres(qryMaster["NET"].AsFloat(), unitFactors()))
                qryMaster["METRE3"] = *volume;
        } catch (const Error& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        }
    }

    UnitFactors unitFactors() const {
        const int stock = qryMaster["STOCKID"].AsInteger();
        const int kg = UnitIdKg, m3 = UnitIdM3;
        const TupQuery units(R"(
            SELECT TOP 1 S.UNITID, U.UNITDIV, U.UNITMULT FROM STOCK S
            JOIN STOCKUNITS U ON U.COMPANYID = S.COMPANYID AND U.STOCKID = S.STOCKID
            WHERE S.COMPANYID = :CI AND S.STOCKID = :ID AND S.UNITID IN (:KG, :M3) AND U.UNITID IN (:KG, :M3))",
                             session().CompanyId, stock, kg, m3);
        if (units.IsEmpty())
            return {};
        return {units["UNITID"].AsInteger() == kg && kg != 0, units["UNITDIV"].AsFloat(), units["UNITMULT"].AsFloat()};
    }

    void qryMasterSTARTWEIGHTChange() {
        qryMaster["NET"] = netWeight(qryMaster["STARTWEIGHT"].AsFloat(), qryMaster["STOPWEIGHT"].AsFloat(),
                                     qryMaster["NET"].AsFloat());
    }

    void qryMasterPRICEChange() {
        if (PTutarHesaplaniyor || !editing())
            return;
        const Override<bool> guard(PTutarHesaplaniyor, true);
        qryMaster["TOTAL"] =
            ticketTotal({qryMaster["PRICE"].AsFloat(), qryMaster["NET"].AsFloat(), qryMaster["SHIPPING"].AsFloat(),
                         qryMaster["VAT"].AsFloat(), qryMaster["DISCOUNTTOTAL"].AsFloat()});
    }

    double GetKdvOran() const {
        return SqlLookupFloat("DOCUMENTTYPE", "VAT", "COMPANYID;ROOT;DOCUMENTTYPEID",
                              {session().CompanyId, TicketKind, qryMaster["RECEIPTTYPE"].AsInteger()});
    }

    void qryMasterCalcFields(DataSet& data) override {
        TfrmUpKartForm::qryMasterCalcFields(data);
        data["BRUTTOTAL"] = grossAmount(
            {.price = data["PRICE"].AsFloat(), .net = data["NET"].AsFloat(), .shipping = data["SHIPPING"].AsFloat()});
        if (&data != &qryMaster)
            return;
        const double kg = data["METRE3"].AsFloat() > 0 ? calculatedKg(data["METRE3"].AsFloat(), unitFactors()) : 0;
        data["CALCKG"] = kg;
        data["CALCRESULT"] = data["NET"].AsFloat() - kg;
        const TupQuery order(R"(
            SELECT T.RECEIPTTYPE, I.QUANTITY, I.DQUANTITY FROM ORDERSITEM I
            JOIN ORDERS T ON T.COMPANYID = I.COMPANYID AND T.CPERIODID = I.CPERIODID AND T.RECEIPTID = I.RECEIPTID
            WHERE I.COMPANYID = :CI AND I.CPERIODID = :PI AND I.RECEIPTID = :ID AND I.ITEMNO = :ITEM)",
                             session().CompanyId, session().CPeriodId, data["RECEIPTID"].AsInteger(),
                             data["ITEMNO"].AsInteger());
        data["SIPMIKTAR"] = order["QUANTITY"].AsFloat();
        data["TESMIKTAR"] = order["DQUANTITY"].AsFloat();
        data["DELIVERYTYPE"] = order["RECEIPTTYPE"].AsInteger();
    }

    /// A vehicle chosen for a new ticket brings the account, stock and address of its last one.
    static ChoiceItems plates() {
        ChoiceItems items;
        const TupQuery vehicles("SELECT NUMBERPLATE FROM CARSSCALES WHERE COMPANYID = :CI ORDER BY NUMBERPLATE",
                                session().CompanyId);
        for (DataRow vehicle : vehicles.rows())
            items.push_back({vehicle["NUMBERPLATE"].AsString(), vehicle["NUMBERPLATE"].AsString()});
        return items;
    }

    /// The plate box shows the ticket's vehicle; only a new ticket, or an administrator, changes it.
    void showPlate() {
        const Override<bool> guard(showingPlate, true);
        edtPlaka.setEditValue(qryMaster.Active() ? plate() : QString());
        edtPlaka.Properties.ReadOnly = !(qryMaster.State() == dsInsert || session().AdminMode);
    }

    /// A plate that is not known yet becomes a vehicle, with the checks of the vehicle list.
    void plateTyped() {
        if (showingPlate || !editing())
            return;
        const QString typed = edtPlaka.Text().trimmed().toUpper();
        int vehicle = typed.isEmpty() ? 0
                                      : SqlSelectInt("SELECT TOP 1 CARSSCALESID FROM CARSSCALES WHERE COMPANYID = :CI "
                                                     "AND UPPER(NUMBERPLATE) = UPPER(:PLATE) ORDER BY CARSSCALESID",
                                                     {session().CompanyId, typed});
        if (!typed.isEmpty() && vehicle <= 0) {
            if (typed.size() > 10) {
                showPlate();
                MessageAbort("Plaka 10 Karakterden Fazla Olamaz");
            }
            qryCarsScales.Append();
            qryCarsScales["NUMBERPLATE"] = typed;
            qryCarsScales.Post();
            vehicle = qryCarsScales["CARSSCALESID"].AsInteger();
            edtPlaka.Properties.setItems(plates());
        }
        if (qryMaster["CARSSCALESID"].AsInteger() != vehicle)
            qryMaster["CARSSCALESID"] = std::max(vehicle, 0);
        showPlate();
    }

    /// What a ticket takes from its vehicle.
    void emptyVehicleFields() {
        for (const char* column :
             {"ACTID", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4", "GROUPCODE", "PROJECTNO", "REGION",
              "RECEIPTID", "ITEMNO", "ADDRESS", "ADDRESS2", "TOWN", "STOCKID"})
            qryMaster[column].Clear();
    }

    /// A vehicle brings its account and the defaults of its last ticket; its own special codes come first.
    void qryMasterCARSSCALESIDChange() {
        const int vehicle = qryMaster["CARSSCALESID"].AsInteger();
        if (vehicle == 0 || !editing())
            return;
        const bool inserting = qryMaster.State() == dsInsert;
        if (inserting &&
            TableHasRecord("STOCKSCALES", CompanyCond() + " AND CARSSCALESID = :ID AND STATUS = 2", {vehicle})) {
            MsgUyar("Bu Plaka İçeride Kayıtlı");
            qryMaster["CARSSCALESID"] = 0;
            const Override<bool> guard(changing, true);
            emptyVehicleFields();
            return;
        }
        const TupQuery car("SELECT ACTID, SPECCODE1, SPECCODE2, SPECCODE3, SPECCODE4 FROM VE_CARSSCALES WHERE "
                           "COMPANYID = :CI AND CARSSCALESID = :ID",
                           session().CompanyId, vehicle);
        const TupQuery last(R"(
            SELECT TOP 1 * FROM STOCKSCALES WHERE COMPANYID = :CI AND CPERIODID = :PI AND CARSSCALESID = :ID
            AND OUTDATETIME IS NOT NULL ORDER BY STOCKSCALESID DESC)",
                            session().CompanyId, session().CPeriodId, vehicle);
        // What the vehicle brings is no order line typed by hand: the line's own defaults stay out.
        const Override<bool> guard(changing, true);
        if (inserting)
            emptyVehicleFields();
        else
            qryMaster["STOCKID"] = 0;
        qryMaster["ACTID"] = car["ACTID"].AsInteger();
        if (NotUseDara)
            qryMaster["STARTWEIGHT"] = 0;
        if (!last.IsEmpty()) {
            if (last["ACTID"].AsInteger() != 0)
                qryMaster["ACTID"] = last["ACTID"].value();
            if (inserting && last["STOCKID"].AsInteger() != 0)
                qryMaster["STOCKID"] = last["STOCKID"].value();
            if (inserting && !last["ADDRESS"].AsString().isEmpty())
                for (const char* column : {"ADDRESS", "ADDRESS2", "TOWN", "REGION"})
                    qryMaster[column] = last[column].value();
            for (const char* column : {"SPECCODE4", "SPECCODE1", "SPECCODE2", "SPECCODE3", "GROUPCODE", "PROJECTNO"})
                if (!last[column].AsString().isEmpty())
                    qryMaster[column] = last[column].value();
            for (const char* column : {"RECEIPTID", "ITEMNO"})
                if (last[column].AsInteger() != 0)
                    qryMaster[column] = last[column].value();
        }
        for (const char* column : {"SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"})
            if (!car[column].AsString().isEmpty())
                qryMaster[column] = car[column].value();
        drivers.load(plate());
    }

    void qryMasterSTOCKIDChange() {
        if (editing())
            qryMaster["PRICE"] = qryMaster["CURRPRICE"].value();
    }

    void edtDRIVEREnter() {
        if (editing())
            drivers.load(plate());
    }

    void qryMasterDRIVERChange() {
        if (editing())
            drivers.typed(qryMaster["DRIVER"].AsString(), plate());
    }

    /// "Sipariş Seçim": one open line of the account's sales orders, which then fills the ticket as a typed one does.
    void peSorguPropertiesChange() {
        if (!editing())
            return;
        const Owned<> form = makeFormWithCode("TfrmOrderSelection", OrderPickerCode, this);
        auto& picker = roleOf<TfrmOrderSelection>(*form);
        TupQuery taken("SELECT * FROM ORDERSTRANS WHERE 1 = 0");
        TupMemoryData none;
        none.LoadFromDataSet(taken);
        picker.PRoot = TicketKind;
        picker.SelectOnlyOne = true;
        picker.tmpTrans = &none;
        picker.narrow("I.STATUS = 2");
        picker.DosyaHazirla(qryMaster["ACTID"].AsInteger(), 103, qryMaster["OUTDATETIME"].AsDateTime());
        if (picker.ShowModal() != mrOk || picker.tmpSecilen.IsEmpty())
            return;
        picker.tmpSecilen.Last();
        qryMaster["ITEMNO"] = picker.tmpSecilen["ITEMNO"].value();
        qryMaster["RECEIPTID"] = picker.tmpSecilen["RECEIPTID"].value();
    }

    /// An order line typed by its reference brings its account, stock, address and price.
    void qryMasterRECEIPTIDChange() {
        const int order = qryMaster["RECEIPTID"].AsInteger(), item = qryMaster["ITEMNO"].AsInteger();
        if (order == 0 || item == 0 || changing)
            return;
        const Override<bool> guard(changing, true);
        const TupQuery line(R"(
            SELECT I.ITEMNO, T.ACTID, I.STOCKID, I.PRICE, A.ADDRESS1, A.ADDRESS2, A.ADDRESS3, A.POSTALCODE, A.REGION,
                   A.CITY
            FROM ORDERSITEM I JOIN ORDERS T ON T.COMPANYID = I.COMPANYID AND T.CPERIODID = I.CPERIODID
                 AND T.RECEIPTID = I.RECEIPTID
            LEFT JOIN GLBADDRESS A ON A.COMPANYID = T.COMPANYID AND A.CARDID = T.ACTID
                 AND A.GLBADDRESSID = CASE WHEN ISNULL(T.DELIVERYADDRESSID, 0) > 0 THEN T.DELIVERYADDRESSID
                                           ELSE T.ADDRESSID END
            WHERE I.COMPANYID = :CI AND I.CPERIODID = :PI AND I.RECEIPTID = :ID AND I.ITEMNO = :ITEM AND I.STATUS = 2)",
                            session().CompanyId, session().CPeriodId, order, item);
        if (line.IsEmpty())
            return;
        qryMaster["ACTID"] = line["ACTID"].value();
        qryMaster["STOCKID"] = line["STOCKID"].value();
        QStringList address;
        for (const char* part : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "REGION", "CITY"})
            address << line[part].AsString().trimmed();
        qryMaster["ADDRESS"] = address.join(' ').simplified();
        if (line["PRICE"].AsFloat() > 0)
            qryMaster["PRICE"] = line["PRICE"].value();
    }

    /// An address used before brings its district and region.
    void qryMasterADDRESSChange() {
        const QString address = qryMaster["ADDRESS"].AsString().trimmed();
        if (address.isEmpty() || !editing())
            return;
        const TupQuery earlier(R"(
            SELECT TOP 1 TOWN, REGION FROM STOCKSCALES WHERE COMPANYID = :CI AND CPERIODID = :PI AND ADDRESS = :ADDRESS
            AND ISNULL(REGION, '') <> '' ORDER BY REGION)",
                               session().CompanyId, session().CPeriodId, address);
        if (earlier.IsEmpty())
            return;
        qryMaster["TOWN"] = earlier["TOWN"].value();
        if (!changing)
            qryMaster["REGION"] = earlier["REGION"].value();
    }

    /// The account's balance with its open dispatches, the ticket's own dispatch left out while it is edited.
    void qryCariDurumCalcFields() {
        if (!isSwitchOn("YESNO_KANTARCARIBAKIYEGOSTER"))
            return;
        const int account = qryMaster.Active() ? qryMaster["ACTID"].AsInteger() : 0;
        const TupQuery act("SELECT DEBIT, CREDIT, DEBITRISK FROM VE_ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                           session().CompanyId, account);
        double delivered =
            TupQuery("SELECT ISNULL(SUM(TOTAL), 0) TOTAL FROM DELIVERY WHERE COMPANYID = :CI AND ACTID = :ID AND "
                     "ACTID > 0 AND TRANSTYPE = 102 AND STATUS = 2",
                     session().CompanyId, account)["TOTAL"]
                .AsFloat();
        double debit = act["DEBIT"].AsFloat();
        if (editing() && qryMaster["DRECEIPTID"].AsInteger() > 0) {
            const TupQuery own("SELECT TOTAL, STATUS FROM DELIVERY WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                               session().CompanyId, qryMaster["DRECEIPTID"].AsInteger());
            (own["STATUS"].AsInteger() == Closed ? debit : delivered) -= own["TOTAL"].AsFloat();
        }
        const double balance = debit - act["CREDIT"].AsFloat(), overall = delivered + balance;
        const auto side = [](double amount) { return amount > 0 ? "B" : amount < 0 ? "A" : ""; };
        if (!tmpCariDurum.Active())
            tmpCariDurum.Open();
        tmpCariDurum.EmptyTable();
        tmpCariDurum.append({{"CLCDEBIT", debit},
                             {"CREDIT", act["CREDIT"].AsFloat()},
                             {"CLCREMTOTAL", std::abs(balance)},
                             {"CLCREMTYPENAME", side(balance)},
                             {"DEBITRISK", act["DEBITRISK"].AsFloat()},
                             {"CLCDELIVERYTOTAL", delivered},
                             {"CLCNETREMTOTAL", std::abs(overall)},
                             {"CLCNETREMTYPENAME", side(overall)}});
    }

    // The record

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        EskiNetMiktar = 0;
        KantardanGelenKg = 0;
        showPlate();
        qryMaster["INDATETIME"] = ServerNow();
        qryMaster["FIRSTSCALEWHERE"] = "E";
        qryMaster["LASTSCALEWHERE"] = "E";
        qryMaster["STATUS"] = Open;
        qryMaster["EMPLOYEEID"] = session().EmployeeId;
    }

    /// A new ticket is of the type of the ticket in view, unless the operator is to choose one for each.
    void BTNYeniClick() override {
        const int DefTransType = qryMaster.Active() && !qryMaster.IsEmpty() ? qryMaster["RECEIPTTYPE"].AsInteger() : 0;
        TfrmUpKartForm::BTNYeniClick();
        if (!(qryMaster.State() == dsInsert))
            return;
        numberEditable();
        if (isSwitchOn("YESNO_KNTRECEIPTTYPEREQ")) {
            focus(&get<Control>("edtRECEIPTTYPE"));
            return;
        }
        if (DefTransType > 0)
            qryMaster["RECEIPTTYPE"] = DefTransType;
        focus(&edtPlaka);
    }

    /// A ticket's number comes from its series; only the tickets weighed out from 6 to 8 June 2008 may have it typed.
    void numberEditable() {
        const QDateTime out = qryMaster["OUTDATETIME"].AsDateTime();
        get<CustomEdit>("edtRECEIPTNO").Properties.ReadOnly =
            !(qryMaster.State() == dsEdit && out >= QDateTime(QDate(2008, 6, 6), QTime(0, 0)) &&
              out <= QDateTime(QDate(2008, 6, 8), QTime(23, 59)));
    }

    void qryMasterBeforeEdit() override {
        TfrmUpKartForm::qryMasterBeforeEdit();
        EskiNetMiktar = qryMaster["NET"].AsFloat();
    }

    void qryMasterAfterEdit() override {
        TfrmUpKartForm::qryMasterAfterEdit();
        showPlate();
        KantardanGelenKg = 0;
        PKantarAfterEditValues.clear();
        if (qryMaster["STOPWEIGHT"].AsFloat() <= 0)
            return;
        static const QStringList unlogged = {"GLBALERTID",   "EDITUSERID", "EDITDATE",
                                             "INSERTUSERID", "INSERTDATE", "CHANGEUSER"};
        for (const Field* field : qryMaster.Fields())
            if (field->FieldKind == fkData && !unlogged.contains(field->FieldName()) &&
                tableHasColumn("STOCKSCALES", field->FieldName()))
                PKantarAfterEditValues.emplace_back(field->FieldName(), field->AsString());
        drivers.load(plate());
    }

    /// What an edit changed of a ticket weighed twice, field by field.
    void MasterDegisiklikleriAl() {
        for (const auto& [name, before] : PKantarAfterEditValues) {
            const QString now = qryMaster[name].AsString();
            if (now == before)
                continue;
            db().execute("INSERT INTO STOCKSCALESTMPV (COMPANYID, CPERIODID, FIELDNAME, FIELDOLDVALUE, FIELDNEWVALUE, "
                         "USERID, UPDATEDATE, MACHINENAME, WINDOWSUSER) "
                         "VALUES (:CI, :PI, :NAME, :OLD, :NEW, :USER, GETDATE(), :MACHINE, :WINDOWSUSER)",
                         session().CompanyId, session().CPeriodId, name, before.left(150), now.left(150),
                         session().UserId, QSysInfo::machineHostName().left(100), GetWindowsUserName().left(100));
        }
        PKantarAfterEditValues.clear();
    }

    void BTNDuzeltClick() override {
        if (!qryMaster.IsEmpty() && qryMaster["STATUS"].AsInteger() == Closed && !session().AdminMode &&
            isSwitchOn("YESNO_PASIFKAYITLARIDEGISTIRME"))
            MessageAbort("Fiş Kapatılmış.Admin dışındaki kullanıcılar değişiklik yapamaz...");
        TfrmUpKartForm::BTNDuzeltClick();
        numberEditable();
    }

    void qryMasterBeforePost() override {
        TfrmUpKartForm::qryMasterBeforePost();
        const double second = qryMaster["STOPWEIGHT"].AsFloat();
        if (qryMaster["OUTDATETIME"].IsNull() && second > 0)
            qryMaster["OUTDATETIME"] = ServerNow();
        if (second > 0 && qryMaster["STARTWEIGHT"].AsFloat() > 0)
            qryMaster["STATUS"] = Closed;
        if (second > 0)
            qryMaster["TRANSDATE"] = qryMaster["OUTDATETIME"].AsDateTime().date().startOfDay();
        if (qryMaster.State() != dsInsert)
            MasterDegisiklikleriAl();
    }

    void prepareSave() override {
        CheckPKNTRECEIPTTYPEREQ();
        if (qryMaster["ACTID"].AsInteger() >= 1 && qryMaster["ADDRESS"].AsString().trimmed().isEmpty())
            MessageAbort("Adres Alanı Boş Geçilemez...");
        refuseAboveGrossTonnage();
        refuseBeforeLaterEntries();
        if (qryMaster["NET"].AsFloat() < 0)
            qryMaster["NET"] = qryMaster["STARTWEIGHT"].AsFloat() - qryMaster["STOPWEIGHT"].AsFloat();
        warnAboveOrder();
        refuseAboveRisk();
        TfrmUpKartForm::prepareSave();
    }

    void refuseAboveGrossTonnage() {
        if (!isSwitchOn("YESNO_KANTARBRUTTONAJKONTROL") || qryMaster["STOPWEIGHT"].AsFloat() <= 0)
            return;
        const double tonnage = SqlLookupFloat("CARSSCALES", "GROSSTONNAGE", "COMPANYID;CARSSCALESID",
                                              {session().CompanyId, qryMaster["CARSSCALESID"].AsInteger()});
        if (tonnage > 0 && qryMaster["STOPWEIGHT"].AsFloat() > tonnage)
            MessageAbort("Aracın Brüt Tonajını Aştınız...\r Brüt Tonaj :" + formatNumber(tonnage, "###,###"));
    }

    void refuseBeforeLaterEntries() {
        if (session().AdminMode || !(qryMaster.State() == dsInsert))
            return;
        const QDateTime dayEnd(qryMaster["INDATETIME"].AsDateTime().date(), QTime(23, 59));
        if (TableHasRecord("STOCKSCALES", CompanyPeriodCond() + " AND STOCKSCALESID <> :ID AND INDATETIME > :DAYEND",
                           {masterKey().AsInteger(), dayEnd}))
            MessageAbort("Bu Giriş Tarih - Saatten sonra giriş yapılmış. Ancak Admin kullanıcısı giriş yapabilir.");
    }

    void warnAboveOrder() {
        if (qryMaster["RECEIPTID"].AsInteger() <= 0)
            return;
        const TupQuery line("SELECT QUANTITY, DQUANTITY FROM ORDERSITEM WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                            "RECEIPTID = :ID AND ITEMNO = :ITEM",
                            session().CompanyId, session().CPeriodId, qryMaster["RECEIPTID"].AsInteger(),
                            qryMaster["ITEMNO"].AsInteger());
        const double ordered = line["QUANTITY"].AsFloat();
        if (ordered > 0 && line["DQUANTITY"].AsFloat() + qryMaster["NET"].AsFloat() - EskiNetMiktar > ordered)
            MsgUyar("Firmanın Sipariş Miktarını Aşıyorsunuz");
    }

    void refuseAboveRisk() {
        if (!isSwitchOn("YESNO_KANTARCARIRISKKONTROL"))
            return;
        const TupQuery account("SELECT DEBITRISK, REMTOTAL FROM VE_ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                               session().CompanyId, qryMaster["ACTID"].AsInteger());
        const double risk = account["DEBITRISK"].AsFloat();
        if (risk > 0 && account["REMTOTAL"].AsFloat() + qryMaster["TOTAL"].AsFloat() > risk)
            MessageAbort("Cari Borç Riski Limitini Aştınız...");
    }

    void beforeWriting() override {
        if ((qryMaster.State() == dsInsert) && qryMaster["RECEIPTNO"].AsString().trimmed().isEmpty()) {
            const int type = qryMaster["RECEIPTTYPE"].AsInteger();
            QString number = type > 0 ? KartNoDuzenleTipli(type) : QString();
            if (number.isEmpty())
                number = KartNoDuzenle("RECEIPTNO_" + QString::number(TicketKind));
            qryMaster["RECEIPTNO"] = number;
        }
        const double second = qryMaster["STOPWEIGHT"].AsFloat();
        if ((KantardanGelenKg > 0 || second > 0) && std::abs(KantardanGelenKg - second) > 1e-7 * std::max(1.0, second))
            qryMaster["CHANGEUSER"] = session().UserId;
        if (qryMaster.editing() && !(qryMaster.State() == dsInsert)) {
            if (qryMaster["OLDINDATETIME"].IsNull())
                qryMaster["OLDINDATETIME"] = qryMaster["INDATETIME"].value();
            if (qryMaster["OLDOUTDATETIME"].IsNull())
                qryMaster["OLDOUTDATETIME"] = qryMaster["OUTDATETIME"].value();
        }
        TfrmUpKartForm::beforeWriting();
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        rebuiltDocument.reset();
        const int ticket = masterKey().AsInteger();
        drivers.save(plate());
        rememberAddress();
        linkTicketToOrder(ticket);
        if (qryMaster["DRECEIPTID"].AsInteger() > 0) {
            BuiltDocument rebuilt = IrsaliyeOlustur(ticket, plate(), false, options);
            if (rebuilt.kept)
                notify("İrsaliye e-belge olarak gönderilmiş; fişteki değişiklik irsaliyeye yansıtılmadı.");
            rebuiltDocument = std::move(rebuilt.toFollow);
        } else {
            StokTransSil(ticket);
            // A ticket without a stock weighs, but moves nothing.
            const bool ownMovement = qryMaster["RECEIPTID"].AsInteger() == 0 && qryMaster["ITEMNO"].AsInteger() == 0 &&
                                     qryMaster["STATUS"].AsInteger() == Closed && qryMaster["STOCKID"].AsInteger() > 0;
            if (ownMovement)
                StokTransYaz(ticket);
        }
        const double ordered = SqlLookupFloat("ORDERSITEM", "QUANTITY", "COMPANYID;CPERIODID;RECEIPTID;ITEMNO",
                                              {session().CompanyId, session().CPeriodId,
                                               qryMaster["RECEIPTID"].AsInteger(), qryMaster["ITEMNO"].AsInteger()});
        const double delivered = SqlLookupFloat("ORDERSITEM", "DQUANTITY", "COMPANYID;CPERIODID;RECEIPTID;ITEMNO",
                                                {session().CompanyId, session().CPeriodId,
                                                 qryMaster["RECEIPTID"].AsInteger(), qryMaster["ITEMNO"].AsInteger()});
        if (ordered > 0 && delivered > ordered)
            MsgUyar("Teslim Miktarı Sipariş Miktarını Aştı!");
    }

    /// A new ticket hands its account and codes to its vehicle, and its code lists to the vehicles'.
    void afterSaveCommitted() override {
        TfrmUpKartForm::afterSaveCommitted();
        if (std::optional<SavedDocument> rebuilt = std::exchange(rebuiltDocument, std::nullopt))
            afterDocumentCommit(*rebuilt);
        if (!InEditMode)
            guarded([this] { shareWithVehicle(); });
    }

    void shareWithVehicle() {
        for (const char* code : {"SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"})
            db().execute(R"(
                INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION, DESCRIPTION2,
                                        INSERTUSERID, INSERTDATE)
                SELECT S.COMPANYID, 'VE_CARSSCALES', S.ROOTFIELD, S.ITEMNO, S.CODE, S.DESCRIPTION, S.DESCRIPTION2,
                       :USER, GETDATE()
                FROM GLBSPECDEF S WHERE S.COMPANYID = :CI AND S.ROOT = 'VE_STOCKSCALES' AND S.ROOTFIELD = :FIELD
                AND NOT EXISTS (SELECT 1 FROM GLBSPECDEF D WHERE D.COMPANYID = S.COMPANYID AND D.ROOT = 'VE_CARSSCALES'
                                AND D.ROOTFIELD = S.ROOTFIELD AND D.ITEMNO = S.ITEMNO))",
                         session().UserId, session().CompanyId, QString(code));
        const int vehicle = qryMaster["CARSSCALESID"].AsInteger();
        if (vehicle > 0)
            db().execute("UPDATE CARSSCALES SET ACTID = :ACT, SPECCODE1 = :S1, SPECCODE2 = :S2, SPECCODE3 = :S3, "
                         "SPECCODE4 = :S4 WHERE COMPANYID = :CI AND CARSSCALESID = :ID",
                         qryMaster["ACTID"].AsInteger(), qryMaster["SPECCODE1"].AsString(),
                         qryMaster["SPECCODE2"].AsString(), qryMaster["SPECCODE3"].AsString(),
                         qryMaster["SPECCODE4"].AsString(), session().CompanyId, vehicle);
        qryCarsScales.Refresh();
    }

    /// "Toplu İrsaliyeleştir": the listed tickets weighed twice that have no document get one.
    void miTopluIrsaliyeClick() {
        if (editing())
            return;
        int made = 0;
        for (DataRow listed : qryMasterList.rows()) {
            const int ticket = listed["STOCKSCALESID"].AsInteger();
            const TupQuery stored("SELECT DRECEIPTID, STOPWEIGHT, CARSSCALESID FROM STOCKSCALES WHERE COMPANYID = :CI "
                                  "AND CPERIODID = :PI AND STOCKSCALESID = :ID",
                                  session().CompanyId, session().CPeriodId, ticket);
            if (stored.IsEmpty() || stored["DRECEIPTID"].AsInteger() > 0 || stored["STOPWEIGHT"].AsFloat() <= 0)
                continue;
            const QString vehiclePlate =
                GetDataAsString("SELECT NUMBERPLATE FROM CARSSCALES WHERE COMPANYID = :CI AND CARSSCALESID = :ID",
                                {session().CompanyId, stored["CARSSCALESID"].AsInteger()});
            made += IrsaliyeOlustur(ticket, vehiclePlate, false, options).id > 0;
        }
        reread();
        notify(QString("%1 fişin irsaliyesi oluşturuldu.").arg(made));
    }

    void afterSave() override {
        TfrmUpKartForm::afterSave();
        reread();
    }

    /// The ticket as it is stored, once what it wrote besides itself has changed it.
    void reread() {
        if (!editing() && qryMaster.Active() && !qryMaster.IsEmpty())
            qryMaster.Refresh();
    }

    /// An address typed on a ticket joins the company's address book.
    void rememberAddress() {
        const QString address = qryMaster["ADDRESS"].AsString().trimmed();
        if (address.isEmpty() ||
            TableHasRecord("SCALESADDRESS", CompanyCond() + " AND VISIBLE = 1 AND ADDRESS = :ADDRESS", {address}))
            return;
        db().execute("INSERT INTO SCALESADDRESS (COMPANYID, SCALESADDRESSID, ADDRESS, TOWN, VISIBLE) "
                     "VALUES (:CI, :ID, :ADDRESS, :TOWN, 1)",
                     session().CompanyId, GetMaxId("SCALESADDRESS", "SCALESADDRESSID"), address,
                     qryMaster["TOWN"].AsString());
    }

    QString plate() const {
        return GetDataAsString("SELECT NUMBERPLATE FROM CARSSCALES WHERE COMPANYID = :CI AND CARSSCALESID = :ID",
                               {session().CompanyId, qryMaster["CARSSCALESID"].AsInteger()});
    }

    void qryMasterBeforeDelete() override {
        TfrmUpKartForm::qryMasterBeforeDelete();
        const int ticket = masterKey().AsInteger();
        withdrawTicket(ticket, options);
        keepDeletedCopy(ticket);
    }

    /// A deleted ticket is kept whole in "Kantar Silinenler", with who deleted it, where and when.
    static void keepDeletedCopy(int ticket) {
        static const QStringList own = {"USERID", "WINDOWSUSER", "MACHINENAME", "DELETEDATE"};
        QStringList columns;
        for (const sql::Column& column : db().tableInfo("STOCKSCALESTMP")->columns)
            if (!column.identity && !own.contains(column.name, Qt::CaseInsensitive) &&
                tableHasColumn("STOCKSCALES", column.name))
                columns << column.name;
        const QString copied = columns.join(", ");
        db().execute("INSERT INTO STOCKSCALESTMP (" + copied +
                         ", USERID, WINDOWSUSER, MACHINENAME, DELETEDATE) SELECT " + copied +
                         ", :USER, :WINDOWSUSER, :MACHINE, GETDATE() FROM STOCKSCALES WHERE COMPANYID = :CI AND "
                         "CPERIODID = :PI AND STOCKSCALESID = :ID",
                     session().UserId, GetWindowsUserName().left(100), QSysInfo::machineHostName().left(100),
                     session().CompanyId, session().CPeriodId, ticket);
    }

    // Vehicles

    void qryCarsScalesBeforePost() {
        const QString plate = qryCarsScales["NUMBERPLATE"].AsString().trimmed();
        if ((qryCarsScales.State() == dsInsert) &&
            TableHasRecord("CARSSCALES", CompanyCond() + " AND UPPER(NUMBERPLATE) = UPPER(:PLATE)", {plate})) {
            MsgUyar("'" + plate + "' zaten tanımlı.");
            qryCarsScales.Cancel();
            throw Abort();
        }
        if (!(qryCarsScales.State() == dsInsert) && plate.isEmpty()) {
            MsgUyar("Plakayı Boşaltamazsınız");
            qryCarsScales.Cancel();
            throw Abort();
        }
        qryCarsScales["COMPANYID"] = session().CompanyId;
        if ((qryCarsScales.State() == dsInsert))
            qryCarsScales["CARSSCALESID"] = GetMaxId("CARSSCALES", "CARSSCALESID");
    }

    void qryCarsScalesAfterPost() {
        const int vehicle = qryCarsScales["CARSSCALESID"].AsInteger();
        qryCarsScales.Close();
        qryCarsScales.Open();
        qryCarsScales.Locate("CARSSCALESID", vehicle);
    }

    // Keys and printing

    void FormKeyDown(KeyEvent& key) override {
        // The vehicles' page shares the window with the ticket: F8 takes a tare while its list has the focus.
        const bool onVehicles = ActiveControl() == &get<Control>("grdCarsScales");
        switch (key.Key) {
        case Qt::Key_F8:
            onVehicles ? takeTare() : weighFirst();
            break;
        case Qt::Key_F9:
            weighSecond();
            break;
        case Qt::Key_F10:
            findVehicleOnPremises(onVehicles);
            break;
        case Qt::Key_F7:
            if (!editing())
                return TfrmUpKartForm::FormKeyDown(key);
            saveAndBuild();
            break;
        case Qt::Key_F11:
            if (editing() && ActiveControl() == &get<Control>("edtDRIVER")) {
                drivers.choose(plate());
                break;
            }
            [[fallthrough]];
        case Qt::Key_F12:
            if (editing())
                return TfrmUpKartForm::FormKeyDown(key);
            btnIrsYazClick(key.Key == Qt::Key_F11 ? firstTemplate : secondTemplate);
            break;
        default:
            return TfrmUpKartForm::FormKeyDown(key);
        }
        key.swallow();
    }

    /// F10: the plate prompt, and the vehicle's open ticket.
    void findVehicleOnPremises(bool onVehicles) {
        const Owned<> prompt = makeForm("TfrmKantarTakipPlakaSor", this);
        if (prompt->ShowModal() != mrOk)
            return;
        const int vehicle = prompt->get<DataSet>("tmpPlaka")["CARSSCALESID"].AsInteger();
        if (onVehicles) {
            qryCarsScales.Locate("CARSSCALESID", vehicle);
            return;
        }
        if (editing())
            return;
        const int ticket = SqlSelectInt("SELECT TOP 1 STOCKSCALESID FROM STOCKSCALES WHERE COMPANYID = :CI AND "
                                        "CPERIODID = :PI AND CARSSCALESID = :ID AND STATUS = 2 ORDER BY STOCKSCALESID",
                                        {session().CompanyId, session().CPeriodId, vehicle});
        if (ticket <= 0)
            return;
        showDetailPage();
        qryMasterReOpen(ticket);
        BTNDuzeltClick();
        focus(&get<Control>("edtSTOCKNAME"));
    }

    void takeTare() {
        if (qryCarsScales.IsEmpty() || !MsgSor(" Eminmisiniz?"))
            return;
        const double weight = takenWeight();
        qryCarsScales.Edit();
        qryCarsScales["TARE"] = weight;
        qryCarsScales.Post();
    }

    void weighFirst() {
        btnIlkTartimClick();
        btnKaydetClick();
        if (isSwitchOn("YESNO_RAPORYAZDIRF8"))
            printTicket();
    }

    void weighSecond() {
        btnSonTartimClick();
        if (qryMaster["STOPWEIGHT"].AsFloat() == 0)
            MessageAbort("Son Tartım Bilgisi Alınmamış");
        if (isSwitchOn("YESNO_KANTARIRSALIYEOLUSTURF9")) {
            if (orderRequired && qryMaster["RECEIPTID"].AsInteger() == 0)
                MessageAbort("Sipariş Alanını Boş Geçemezsiniz...");
            btnKaydetClick();
            buildDocument(true);
        } else {
            btnKaydetClick();
        }
        printTicket();
    }

    void saveAndBuild() {
        if (orderRequired && qryMaster["STOPWEIGHT"].AsFloat() > 0 && qryMaster["RECEIPTID"].AsInteger() == 0)
            MessageAbort("Sipariş Alanını Boş Geçemezsiniz...");
        btnKaydetClick();
        buildDocument(false);
    }

    BuiltDocument buildDocument(bool forPrint) {
        const BuiltDocument built = IrsaliyeOlustur(masterKey().AsInteger(), plate(), forPrint, options);
        reread();
        return built;
    }

    void printTicket() {
        if (editing())
            return;
        PrintRequest request = RaporEkraniHazirla();
        request.printerName = cbKantarPrint.Text();
        const int type = qryMaster["RECEIPTTYPE"].AsInteger();
        recordPrinter->printAtOnce(request, type > 0 ? GetDocumentTypeValue(type, "REPORTNAME").toString() : "", false);
        countPrint("PRINTCOUNT");
    }

    void countPrint(const char* counter) {
        db().execute(QString("UPDATE STOCKSCALES SET %1 = ISNULL(%1, 0) + 1 WHERE COMPANYID = :CI AND "
                             "STOCKSCALESID = :ID")
                         .arg(counter),
                     session().CompanyId, masterKey().AsInteger());
        reread();
    }

    /// The kind of the document that the ticket becomes.
    DocumentKinds GetRoot() const { return documentKinds(qryMaster["TRANSGC"].AsBoolean(), options.Faturalastir); }

    /// The printer that the definitions page names for the template now.
    TupImageComboBox& printerBox(const DocumentPrint& print) {
        return &print == &firstTemplate ? cbIrs1Print : cbIrs2Print;
    }

    void btnIrsYazClick(const DocumentPrint& print) {
        requireRight(Tag, RightPrint);
        if (!isDetailPageShown())
            DetayKayitAc();
        if (editing())
            btnKaydetClick();
        const BuiltDocument built = buildDocument(true);
        if (!MsgSor("İrsaliye Yazdırılsın mı?"))
            return;
        if (session().iseDocCompany) {
            if (built.id > 0 && !options.Faturalastir)
                weighbridgeDispatches->sendDispatch(built.id, *this);
            return;
        }
        const DocumentKinds kinds = GetRoot();
        TupQuery document("SELECT * FROM " + kinds.tblNameFis +
                              " WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                              "RECEIPTID = :ID",
                          session().CompanyId, session().CPeriodId, built.id);
        recordPrinter->printTemplate({.formCode = kinds.IrsaliyeTipi,
                                      .MasterTblName = options.Faturalastir ? "FATURABASLIK" : "SEVKIYATBASLIK",
                                      .DetailTblName = options.Faturalastir ? "FATURADETAY" : "SEVKIYATDETAY",
                                      .MasterAutoIncName = "RECEIPTID",
                                      .MasterDataSet = &document,
                                      .EkranTipi = "F",
                                      .printerName = printerBox(print).Text()},
                                     print.file);
        countPrint(print.counter);
    }
};

const RegisterForm<TfrmKantarTakip> registration{"TfrmKantarTakip"};

} // namespace
} // namespace kavrel
