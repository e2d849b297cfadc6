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
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "documents/weighbridge/ticket_documents.h"
#include "documents/weighbridge/ticket_queries.h"
#include "documents/weighbridge/weighbridge_ports.h"
#include "documents/weighbridge/weighbridge_rules.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "platform/data/formats.h"

#include <QPrinterInfo>

namespace kavrel {
namespace {

using namespace weighbridge;

/// Which template and counter a document print button uses.
struct DocumentPrint {
    const char* file;
    const char* printerKey;
    const char* counter;
};
constexpr DocumentPrint firstTemplate{"YZIRSALIYE01.fr3", "Irs1Print", "PRINTCOUNTIRS1"};
constexpr DocumentPrint secondTemplate{"YZIRSALIYE02.fr3", "Irs2Print", "PRINTCOUNTIRS2"};

const QString helpText = R"(Tuşlar
[F8]  İlk tartımı alır ve fişi kaydeder; Tanımlar sayfasında aracın darasını alır.
[F9]  Son tartımı alır, fişi kaydeder ve yazdırır.
[F7]  Fişi kaydeder ve irsaliyesini oluşturur.
[F10] Plakası girilen, içerideki aracın fişini açar.
[F11] İrsaliyeyi 1. şablonla, [F12] 2. şablonla yazdırır; e-belge şirketinde gönderir.)";

class TfrmKantarTakip final : public TfrmUpKartForm {
    TupLabel& lblKantar = add<TupLabel>("lblKantar");
    TupLabel& lblKantarDurum = add<TupLabel>("lblKantarDurum");
    TupQuery& qryCarsScales = ownQuery("qryCarsScales");
    TicketQueries queries{*this};
    TupImageComboBox& cbKantarPrint = add<TupImageComboBox>("cbKantarPrint");
    TupImageComboBox& cbIrs1Print = add<TupImageComboBox>("cbIrs1Print");
    TupImageComboBox& cbIrs2Print = add<TupImageComboBox>("cbIrs2Print");
    ScaleReader scale;
    const bool hasScale = TeraziVar();
    const DocumentOptions options = DocumentOptions::read();
    const bool orderRequired = !isSwitchOn("YESNO_KANTARSIPARISSIZISLEM");
    double KantardanGelenKg = 0, EskiNetMiktar = 0;
    bool PTutarHesaplaniyor = false;

    void define() override {
        Caption = "Kantar Takip";
        qryCarsScales.SQL = "SELECT * FROM VE_CARSSCALES WHERE" + CompanyCond() + " ORDER BY NUMBERPLATE";
        master({.table = "VE_STOCKSCALES", .key = "STOCKSCALESID", .order = "STOCKSCALESID DESC"});
        TfrmUpKartForm::define();
        for (const auto& [name, type] : {std::pair{"CALCKG", ftFloat}, {"CALCRESULT", ftFloat}, {"BRUTTOTAL", ftFloat}})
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
              Check{"TRANSGC", "Stok Giriş mi?"});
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
              Choice{"CARSSCALESID", "Plaka No"}, Edit{"DRIVER", "Sürücü"}, Edit{"DRIVERTCNO", "Sürücü TC No"},
              Lookup{"STOCKNO", "Stok No"}, Lookup{"STOCKNAME", "Stok Adı"}, Number{"RECEIPTID", "Sipariş Ref."},
              Number{"ITEMNO", "Sıra No"});
        group("Tutar", Number{"PRICE", "Fiyat [Ton Fiyat]"}, Number{"SHIPPING", "Nakliye"},
              Number{"DISCOUNTTOTAL", "İskonto Tutar"}, Number{"VAT", "Kdv"},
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
                   {"GROSSTONNAGE", "Brüt Tonaj"},
                   {"KM", "Km"}}}
                 .named("grdCarsScales"),
             Group{"Yazıcı Tanımları", Columns{Choice{cbKantarPrint, "Kantar"}, Choice{cbIrs1Print, "İrsaliye 1"},
                                               Choice{cbIrs2Print, "İrsaliye 2"}}});
        page("Sorgu && İnceleme", queries.layout());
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
                qryMaster["VAT"] = typeVat();
        };
        qryMaster["CARSSCALESID"].OnChange += [this] { qryMasterCARSSCALESIDChange(); };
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

    void FormShow() override {
        TfrmUpKartForm::FormShow();
        lblKantar.Visible = hasScale;
        if (hasScale && !scale.open())
            Caption = Caption() + " " + scale.openError();
        fillPrinters();
        qryCarsScales.Open();
    }

    void FormClose(TCloseAction& action) override {
        scale.close();
        IniWriteString("KANTAR", "KantarPrint", cbKantarPrint.Text());
        IniWriteString("KANTAR", "Irs1Print", cbIrs1Print.Text());
        IniWriteString("KANTAR", "Irs2Print", cbIrs2Print.Text());
        TfrmUpKartForm::FormClose(action);
    }

    void fillPrinters() {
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
        const int kg = static_cast<int>(GetSysParamInt("UNITID_KG_330")),
                  m3 = static_cast<int>(GetSysParamInt("UNITID_M3_330"));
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

    double typeVat() const {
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
    }

    /// A vehicle chosen for a new ticket brings the account, stock and address of its last one.
    void qryMasterCARSSCALESIDChange() {
        const int vehicle = qryMaster["CARSSCALESID"].AsInteger();
        if (vehicle == 0 || !(qryMaster.State() == dsInsert))
            return;
        if (TableHasRecord("STOCKSCALES", CompanyCond() + " AND CARSSCALESID = :ID AND STATUS = 2", {vehicle})) {
            MsgUyar("Bu Plaka İçeride Kayıtlı");
            qryMaster["CARSSCALESID"] = 0;
            return;
        }
        const TupQuery last(R"(
            SELECT TOP 1 * FROM STOCKSCALES WHERE COMPANYID = :CI AND CPERIODID = :PI AND CARSSCALESID = :ID
            AND OUTDATETIME IS NOT NULL ORDER BY STOCKSCALESID DESC)",
                            session().CompanyId, session().CPeriodId, vehicle);
        const TupQuery car("SELECT ACTID FROM CARSSCALES WHERE COMPANYID = :CI AND CARSSCALESID = :ID",
                           session().CompanyId, vehicle);
        qryMaster["ACTID"] = car["ACTID"].AsInteger();
        if (last.IsEmpty())
            return;
        for (const char* column : {"ACTID", "STOCKID", "RECEIPTID", "ITEMNO"})
            if (last[column].AsInteger() != 0)
                qryMaster[column] = last[column].value();
        if (!last["ADDRESS"].AsString().isEmpty())
            for (const char* column : {"ADDRESS", "ADDRESS2", "TOWN", "REGION"})
                qryMaster[column] = last[column].value();
        for (const char* column : {"SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4", "GROUPCODE", "PROJECTNO"})
            if (!last[column].AsString().isEmpty())
                qryMaster[column] = last[column].value();
    }

    // The record

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        EskiNetMiktar = 0;
        KantardanGelenKg = 0;
        qryMaster["INDATETIME"] = ServerNow();
        qryMaster["FIRSTSCALEWHERE"] = "E";
        qryMaster["LASTSCALEWHERE"] = "E";
        qryMaster["STATUS"] = Open;
        qryMaster["EMPLOYEEID"] = session().EmployeeId;
    }

    void qryMasterBeforeEdit() override {
        TfrmUpKartForm::qryMasterBeforeEdit();
        EskiNetMiktar = qryMaster["NET"].AsFloat();
    }

    void BTNDuzeltClick() override {
        if (!qryMaster.IsEmpty() && qryMaster["STATUS"].AsInteger() == Closed && !session().AdminMode &&
            isSwitchOn("YESNO_PASIFKAYITLARIDEGISTIRME"))
            MessageAbort("Fiş Kapatılmış.Admin dışındaki kullanıcılar değişiklik yapamaz...");
        TfrmUpKartForm::BTNDuzeltClick();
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
    }

    void prepareSave() override {
        CheckPKNTRECEIPTTYPEREQ();
        if (qryMaster["ACTID"].AsInteger() >= 1 && qryMaster["ADDRESS"].AsString().trimmed().isEmpty())
            MessageAbort("Adres Alanı Boş Geçilemez...");
        refuseAboveGrossTonnage();
        refuseBeforeLaterEntries();
        if (qryMaster["NET"].AsFloat() < 0)
            qryMaster["NET"] = qryMaster["STARTWEIGHT"].AsFloat() - qryMaster["STOPWEIGHT"].AsFloat();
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
                           {qryMaster["STOCKSCALESID"].value(), dayEnd}))
            MessageAbort("Bu Giriş Tarih - Saatten sonra giriş yapılmış. Ancak Admin kullanıcısı giriş yapabilir.");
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
        const int ticket = masterKey().AsInteger();
        rememberAddress();
        linkTicketToOrder(ticket);
        if (qryMaster["DRECEIPTID"].AsInteger() > 0) {
            if (buildTicketDocument(ticket, plate(), false, options).kept)
                notify("İrsaliye e-belge olarak gönderilmiş; fişteki değişiklik irsaliyeye yansıtılmadı.");
        } else {
            moveStockOfTicket(ticket);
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
        db().execute(R"(
            INSERT INTO STOCKSCALESTMP (COMPANYID, CPERIODID, STOCKSCALESID, RECEIPTNO, RECEIPTTYPE, CARSSCALESID,
                TRANSDATE, ACTID, STOCKID, EMPLOYEEID, INDATETIME, OUTDATETIME, ADDRESS, RECEIPTID, ITEMNO, DELIVERYNO,
                METRE3, STARTWEIGHT, STOPWEIGHT, NET, DRIVER, STATUS, DRECEIPTID, DITEMNO, TRANSGC, USERID, DELETEDATE)
            SELECT COMPANYID, CPERIODID, STOCKSCALESID, RECEIPTNO, RECEIPTTYPE, CARSSCALESID, TRANSDATE, ACTID, STOCKID,
                EMPLOYEEID, INDATETIME, OUTDATETIME, ADDRESS, RECEIPTID, ITEMNO, DELIVERYNO, METRE3, STARTWEIGHT,
                STOPWEIGHT, NET, DRIVER, STATUS, DRECEIPTID, DITEMNO, TRANSGC, :USER, GETDATE()
            FROM STOCKSCALES WHERE COMPANYID = :CI AND CPERIODID = :PI AND STOCKSCALESID = :ID)",
                     session().UserId, session().CompanyId, session().CPeriodId, ticket);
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
        case Qt::Key_F7:
            if (!editing())
                return TfrmUpKartForm::FormKeyDown(key);
            saveAndBuild();
            break;
        case Qt::Key_F11:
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
        const BuiltDocument built = buildTicketDocument(masterKey().AsInteger(), plate(), forPrint, options);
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
            if (built.id > 0 && !options.invoicing)
                weighbridgeDispatches->sendDispatch(built.id, *this);
            return;
        }
        const DocumentKinds kinds = documentKinds(qryMaster["TRANSGC"].AsBoolean(), options.invoicing);
        TupQuery document("SELECT * FROM " + kinds.table +
                              " WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                              "RECEIPTID = :ID",
                          session().CompanyId, session().CPeriodId, built.id);
        recordPrinter->printTemplate({.formCode = kinds.document,
                                      .MasterTblName = options.invoicing ? "FATURABASLIK" : "SEVKIYATBASLIK",
                                      .DetailTblName = options.invoicing ? "FATURADETAY" : "SEVKIYATDETAY",
                                      .MasterAutoIncName = "RECEIPTID",
                                      .MasterDataSet = &document,
                                      .EkranTipi = "F",
                                      .printerName = IniReadString("KANTAR", print.printerKey)},
                                     print.file);
        countPrint(print.counter);
    }
};

const RegisterForm<TfrmKantarTakip> registration{"TfrmKantarTakip"};

} // namespace
} // namespace kavrel
