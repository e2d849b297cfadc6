// The SHARP, HUGIN and Olivetti registers that a workstation serves itself: their products go out as files, their
// sales come back as files and become retail invoices.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"
#include "pos/files/product_rows.h"
#include "pos/files/register_files.h"
#include "pos/library/pos_library.h"
#include "pos/makes/attached_sales.h"
#include "pos/makes/hugin_register.h"
#include "pos/makes/make_files.h"
#include "pos/makes/register_invoices.h"

#include <QElapsedTimer>
#include <QFile>

namespace kavrel::pos {
namespace {

const std::vector<FieldDef> saleFields{{"STOCKID", ftInteger},
                                       {"UNITID", ftInteger},
                                       {"EANKODU", ftWideString, 20, "EAN"},
                                       {"KDV", ftInteger, 0, "Kdv"},
                                       {"BARKODTYPE", ftInteger, 0, "Barkod Tipi"},
                                       {"ACIKLAMA", ftWideString, 100, "Açıklama"},
                                       {"DEPARTMAN", ftWideString, 10, "Departman"},
                                       {"FIYAT", ftFloat, 0, "Fiyat"},
                                       {"MIKTAR", ftFloat, 0, "Miktar"},
                                       {"TUTAR", ftFloat, 0, "Tutar"}};

const std::vector<FieldDef> filterFields{{"EMPLOYEEID", ftInteger, 0, "Personel"},
                                         {"STOCKPRICETYPEID", ftInteger, 0, "Fiyat Tipi"},
                                         {"COMPORT", ftInteger, 0, "Port"},
                                         {"KASAID", ftInteger, 0, "İşlem Yapılacak Kasa"},
                                         {"BARKOD", ftWideString, 50, "Barkod"},
                                         {"BASTARIH", ftDateTime, 0, "Başlangıç Tarihi"},
                                         {"BASSAAT", ftWideString, 8, "Saat"},
                                         {"BITTARIH", ftDateTime, 0, "Bitiş Tarihi"},
                                         {"BITSAAT", ftWideString, 8, "Saat"},
                                         {"ISLEMTARIHI", ftDateTime, 0, "İşlem Tarihi"},
                                         {"DOSYADANOKU", ftBoolean, 0, "Dosyadan Oku"}};

const ChoiceItems comPorts{{1, "COM1"}, {2, "COM2"}, {3, "COM3"}, {4, "COM4"}};

void fill(TupMemoryData& list, const std::vector<RegisterSale>& sales) {
    list.EmptyTable();
    for (const RegisterSale& sale : sales) {
        list.Append();
        list["STOCKID"] = sale.stockId;
        list["UNITID"] = sale.unitId;
        list["EANKODU"] = sale.barcode;
        list["KDV"] = sale.vat;
        list["BARKODTYPE"] = sale.barcodeType;
        list["ACIKLAMA"] = sale.name;
        list["DEPARTMAN"] = sale.department;
        list["FIYAT"] = sale.price;
        list["MIKTAR"] = sale.quantity;
        list["TUTAR"] = sale.amount;
        list.Post();
    }
    list.First();
}

std::vector<RegisterSale> salesOf(DataSet& list) {
    std::vector<RegisterSale> sales;
    list.forEach([&] {
        sales.push_back({.stockId = list["STOCKID"].AsInteger(),
                         .unitId = list["UNITID"].AsInteger(),
                         .barcode = list["EANKODU"].AsString(),
                         .vat = list["KDV"].AsInteger(),
                         .barcodeType = list["BARKODTYPE"].AsInteger(),
                         .name = list["ACIKLAMA"].AsString(),
                         .department = list["DEPARTMAN"].AsString(),
                         .price = list["FIYAT"].AsFloat(),
                         .quantity = list["MIKTAR"].AsFloat(),
                         .amount = list["TUTAR"].AsFloat()});
    });
    return sales;
}

void showFailure(const std::exception& error) {
    ShowOneError(QString("Hata Oluştu. Tekrar deneyiniz.") + "\r" + "Hata : " + QString::fromUtf8(error.what()));
}

/// Lets the register's communicator finish with the port before it is started again.
void pauseForRegister() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000)
        ProcessMessages();
}

/// What the three screens share: the settings row, the product list with its filter, and the sales that become
/// retail invoices.
class AttachedRegisterForm : public TfrmupDBForm {
protected:
    TupQuery& qryAyar = ownQuery("qryAyar");
    TupQuery& qryUrunler = ownQuery("qryUrunler");
    TupMemoryData& tmpFiltre = add<TupMemoryData>("tmpFiltre").with(filterFields);
    TupDataSource& dsFiltre = add<TupDataSource>("dsFiltre");
    TupPageControl& pcMain = add<TupPageControl>("pcMain");

    /// The make's name in the progress texts.
    virtual QString makeName() const = 0;
    /// The end of the product list's condition.
    virtual QString listOrder() const = 0;

    void FormCreate() override {
        dsFiltre.setDataSet(&tmpFiltre);
        TfrmupDBForm::FormCreate();
        // The filter is typed into at any time; the settings only after "Düzelt".
        dsFiltre.AutoEdit = true;
        const QDate today = ServerDate();
        tmpFiltre.Append();
        tmpFiltre["BASTARIH"] = QDateTime(today, QTime(0, 0));
        tmpFiltre["BITTARIH"] = QDateTime(today, QTime(0, 0));
        tmpFiltre["ISLEMTARIHI"] = QDateTime(today, QTime(0, 0));
        tmpFiltre["BASSAAT"] = "00:00:00";
        tmpFiltre["BITSAAT"] = "23:59:59";
        tmpFiltre["STOCKPRICETYPEID"] = GetDefaultFiyatTipi();
        tmpFiltre["DOSYADANOKU"] = false;
        tmpFiltre.Post();
        openSettings();
        pcMain.setHideTabs(true);
    }

    virtual void openSettings() = 0;

    QDate workDate() { return tmpFiltre["ISLEMTARIHI"].AsDateTime().date(); }
    bool fromFile() { return tmpFiltre["DOSYADANOKU"].AsBoolean(); }
    QString folder() { return storedFolder(qryAyar["POSGENELYOL"].AsString().trimmed()); }

    QString listCondition() {
        tmpFiltre.CheckBrowseMode();
        QString text;
        if (const QString barcode = tmpFiltre["BARKOD"].AsString().trimmed(); !barcode.isEmpty())
            text += " AND B.BARCODE = " + SqlQuote(barcode);
        const auto moment = [&](const char* date, const char* time) {
            return SqlQuote(tmpFiltre[date].AsDateTime().date().toString("yyyy-MM-dd") + " " +
                            tmpFiltre[time].AsString().trimmed());
        };
        if (!tmpFiltre["BASTARIH"].IsNull())
            text += " AND A.EDITDATE > CONVERT(DATETIME," + moment("BASTARIH", "BASSAAT") + ", 21)";
        if (!tmpFiltre["BITTARIH"].IsNull())
            text += " AND A.EDITDATE < CONVERT(DATETIME," + moment("BITTARIH", "BITSAAT") + ", 21)";
        return text + listOrder();
    }

    void btnUrunleriGetirClick() {
        GetUrunList(qryUrunler, listCondition(), KindNormal, 0, tmpFiltre["STOCKPRICETYPEID"].AsInteger());
    }

    bool hasProducts() { return qryUrunler.Active() && !qryUrunler.IsEmpty(); }

    /// "Kavrel'a Gönder" and "DORV'e Gönder": the lists' rows as retail cash invoices of the settings' account.
    void sendToBooks(const std::vector<DataSet*>& lists, RegisterInvoicing how) {
        ShowBusyStatus("Satışlar Sisteme Entegre Ediliyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        qryAyar.CheckBrowseMode();
        how.actId = qryAyar["ACTID"].AsInteger();
        how.cashId = qryAyar["CASHID"].AsInteger();
        how.depotId = qryAyar["DEPOTID"].AsInteger();
        std::vector<std::vector<RegisterSale>> sales;
        for (DataSet* list : lists)
            sales.push_back(salesOf(*list));
        std::vector<const std::vector<RegisterSale>*> parts;
        for (const auto& list : sales)
            parts.push_back(&list);
        try {
            createRegisterInvoices(parts, how);
        } catch (const std::exception& error) {
            showFailure(error);
        }
    }

    Item productGrid() {
        return Grid{qryUrunler,
                    {Column{"BARCODE", "EAN"}.width(14), Column{"STOCKNAME", "Stok Adı"}.width(30),
                     Column{"POSDEPARTMAN", "Departman"}.width(8), Column{"POSPLU", "Plu No"}.width(8),
                     Column{"PRICE", "Fiyat"}.format("#,##0.00").width(10),
                     Column{"BARCODETYPE", "Barkod Tipi"}.width(8), Column{"STOCKID", "Stok Ref."}.width(8),
                     Column{"STOCKNO", "Stok Kodu"}.width(14)}}
            .readOnly()
            .named("grdUrunler");
    }

    /// The SHARP screen also chooses there the port of the EAN sales.
    Item productFilter(bool withPort = false) {
        Fields first{Edit{"BARKOD", "Barkod"}.width(16).with([this](CustomEdit& edit) {
                         edit.Properties.OnKeyDown += [this](Editor&, KeyEvent& key) {
                             if (key.Key == Qt::Key_Return || key.Key == Qt::Key_Enter)
                                 btnUrunleriGetirClick();
                         };
                     }),
                     Choice{"STOCKPRICETYPEID", "Fiyat Tipi", priceTypes()}.width(20)};
        if (withPort)
            first.add(Choice{"COMPORT", "Port", comPorts}.width(10));
        return Columns{
            first,
            Fields{Inline{DateEdit{"BASTARIH", "Başlangıç Tarihi"}, Edit{"BASSAAT"}.noLabel().width(8)},
                   Inline{DateEdit{"BITTARIH", "Bitiş Tarihi"}, Edit{"BITSAAT"}.noLabel().width(8)}},
            Rows{Button{"btnUrunleriGetir", "Ürünleri Getir", [this] { btnUrunleriGetirClick(); }}.icon("refresh")}}
            .on(dsFiltre);
    }

    static ChoiceItems priceTypes() {
        ChoiceItems items;
        for (const Values& row :
             db().select("SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM STOCKPRICETYPE WHERE COMPANYID = :CI "
                         "ORDER BY STOCKPRICETYPEID",
                         session().CompanyId)
                 .rows)
            items.push_back({row[0].toInt(), row[1].toString()});
        return items;
    }

    static ChoiceItems depots() {
        ChoiceItems items;
        for (const Values& row :
             db().select("SELECT DEPOTID, DEPOTNAME FROM DEPOT WHERE COMPANYID = :CI ORDER BY DEPOTNO",
                         session().CompanyId)
                 .rows)
            items.push_back({row[0].toInt(), row[1].toString()});
        return items;
    }

    static ChoiceItems employees() {
        ChoiceItems items;
        for (const Values& row : db().select("SELECT EMPLOYEEID, EMPLOYEENAME FROM EMPLOYEE WHERE COMPANYID = :CI "
                                             "ORDER BY EMPLOYEENAME",
                                             session().CompanyId)
                                     .rows)
            items.push_back({row[0].toInt(), row[1].toString()});
        return items;
    }

    Item saleGrid(DataSet& list, const QString& name, const QString& barcodeCaption = "EAN") {
        return Grid{list,
                    {Column{"EANKODU", barcodeCaption}.width(14), Column{"ACIKLAMA"}.width(24),
                     Column{"DEPARTMAN"}.width(8), Column{"KDV"}.width(5), Column{"BARKODTYPE"}.width(8),
                     Column{"FIYAT"}.format("#,##0.00").width(10), Column{"MIKTAR"}.format("#,##0.###").width(9),
                     Column{"TUTAR", {}, Footer::Sum}.format("#,##0.00").width(10)}}
            .readOnly()
            .named(name);
    }

    /// The menu page has no way back to itself.
    void showPage(int index) {
        pcMain.setActivePageIndex(index);
        get<Control>("btnAnaMenu").Visible = index != 0;
    }
};

/// SHARP and HUGIN: a menu page, the settings with their registers, cashiers and department rates, and the choice
/// of the register to work with.
class SharpFrame : public AttachedRegisterForm {
protected:
    TupQuery& qryKasa = ownQuery("qryKasa");
    TupQuery& qryKasiyer = ownQuery("qryKasiyer");
    TupQuery& qryKdv = ownQuery("qryKdv");
    TupDataSource& dsAyar = add<TupDataSource>("dsAyar");
    TupImageComboBox& cmbKasa = add<TupImageComboBox>("cmbKasa");

    void openSettings() override {
        dsAyar.setDataSet(&qryAyar);
        QString text = "SELECT * FROM VE_POSSHPAYAR WHERE COMPANYID = :CI";
        // Each user may keep settings of their own, beside those that all share.
        if (GetSysParam("YESNO_POSAYARKULLANICIBAZINDA") == ParamYes)
            text += " AND (ISNULL(USERID, 0) = 0 OR USERID = " + QString::number(session().UserId) + ")";
        qryAyar.SQL = text + " ORDER BY USERID DESC";
        qryAyar.UpdateTable = "POSSHPAYAR";
        qryAyar.ParamByName("CI") = session().CompanyId;
        qryAyar.Open();
        qryKasa.SQL = "SELECT * FROM POSSHPKASA ORDER BY KASAID";
        qryKasa.Open();
        qryKasiyer.SQL = "SELECT * FROM POSSHPKASIYER ORDER BY KASIYERKODU";
        qryKasiyer.Open();
        qryKdv.SQL = "SELECT * FROM POSSHPKDV ORDER BY DEPARTMANNO";
        qryKdv.Open();
        fillRegisterChoice();
        setEditing(false);
    }

    void fillRegisterChoice() {
        ChoiceItems items;
        qryKasa.forEach([&] {
            items.push_back({qryKasa["KASAID"].AsInteger(),
                             qryKasa["KASAKODU"].AsString() + " - " + qryKasa["KASAADI"].AsString()});
        });
        cmbKasa.Properties.setItems(items);
    }

    void setEditing(bool editing) {
        for (TupDataSource* source : all<TupDataSource>())
            if (source != &dsFiltre)
                source->AutoEdit = editing;
        for (TupAdvGrid* grid : GridList())
            if (grid->Name == "grdKasa" || grid->Name == "grdKasiyer" || grid->Name == "grdKdv")
                grid->Enabled = true;
        get<Control>("btnDuzelt").Enabled = !editing;
        get<Control>("btnKaydet").Enabled = editing;
        editing_ = editing;
    }

    void btnDuzeltClick() {
        if (qryAyar.IsEmpty()) {
            qryAyar.Append();
            qryAyar["COMPANYID"] = session().CompanyId;
            qryAyar.Post();
        }
        setEditing(true);
    }

    /// Saves every table of the screen in one transaction.
    void btnKaydetClick() {
        transact(Name, [this] {
            for (TupQuery* table : {&qryAyar, &qryKasa, &qryKasiyer, &qryKdv})
                table->CheckBrowseMode();
            qryAyar.Edit();
            qryAyar["USERID"] = session().UserId;
            qryAyar.Post();
        });
        setEditing(false);
        fillRegisterChoice();
    }

    void btnDepartmanSilClick() {
        if (!qryKdv.IsEmpty())
            qryKdv.Delete();
    }

    Item settingsPage() {
        return Page{
            "Ayarlar",
            Toolbar{Button{"btnDuzelt", "Düzelt", [this] { btnDuzeltClick(); }}.icon("edit"),
                    Button{"btnKaydet", "Kaydet", [this] { btnKaydetClick(); }}.icon("save"), Stretch{}},
            Columns{Fields{Edit{"POSGENELYOL", "Sharp Program Yolu"}.width(40).onButton(
                               [this] { FindPath(qryAyar["POSGENELYOL"]); }),
                           Number{"DORVFATSATIR", "Fatura Satır Sayısı"}.width(6),
                           Choice{"COMPORT", "Kasanın Bağlantı Portu (COM)", comPorts}.width(10),
                           Inline{Lookup{"ACTNO", "Cari"}.width(14), Edit{"ACTNAME"}.noLabel().readOnly().width(26)},
                           Inline{Lookup{"CASHNO", "Kasa"}.width(14), Edit{"CASHNAME"}.noLabel().readOnly().width(26)},
                           Choice{"DEPOTID", "Depo", depots()}.width(26)}
                        .on(dsAyar)},
            Columns{
                Group{"Kasalar", Grid{qryKasa,
                                      {Column{"KASAID", "Kasa No"}.width(9), Column{"KASAKODU", "Kasa Kodu"}.width(10),
                                       Column{"KASAADI", "Adı"}.width(20)}}
                                     .named("grdKasa")},
                Group{"Kasiyerler",
                      Grid{qryKasiyer,
                           {Column{"KASIYERKODU", "Kasiyer Kodu"}.width(13), Column{"KASIYERADI", "Adı"}.width(20)}}
                          .named("grdKasiyer")},
                Group{"Departman Kdv Oranları",
                      Grid{qryKdv, {Column{"DEPARTMANNO", "Departman No"}.width(14), Column{"KDV", "Kdv"}.width(6)}}
                          .named("grdKdv"),
                      Button{"btnDepartmanSil", "Departmanı Sil", [this] { btnDepartmanSilClick(); }}.icon("delete")}}};
    }

    Item menuPage() {
        return Page{"Ana Menü",
                    Rows{Button{"btnKasadanVeriAl", "Kasadan Veri Al", [this] { openPage(1); }}.icon("import"),
                         Button{"btnKasayaVeriGonder", "Kasaya Veri Gönder", [this] { openPage(2); }}.icon("export"),
                         Button{"btnAyarlar", "Ayarlar", [this] { openPage(3); }}.icon("settings"), Stretch{}}};
    }

    Item registerChoice() {
        return Toolbar{Button{"btnAnaMenu", " Ana Menü", [this] { openPage(0); }}.icon("home"),
                       Fields{Choice{cmbKasa, "İŞLEM YAPILACAK KASA"}.width(30)}.named("pnlKasa"), Stretch{},
                       closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))};
    }

    void openPage(int index) {
        showPage(index);
        get<Control>("pnlKasa").Visible = index != 0;
    }

    void FormShow() override {
        AttachedRegisterForm::FormShow();
        openPage(0);
    }

    int registerKey() { return cmbKasa.EditValue().toInt(); }
    bool registerChosen() {
        if (cmbKasa.EditValue().isNull() || !qryKasa.Locate("KASAID", registerKey())) {
            MsgUyar("Kasa seçimi yapınız.");
            return false;
        }
        return true;
    }
    QString registerCode() { return qryKasa["KASAKODU"].AsString(); }
    int comPort() { return qryAyar["COMPORT"].AsInteger(); }

    /// Starts the SHARP communicator in its folder and waits for it; what it did is told by its files.
    void runCommunicator(SharpAction action, int comPort) {
        const int number = action == SharpAction::ReadEan ? registerKey() : registerCode().trimmed().toInt();
        const QString program = IniReadString("Pos", "SharpCommunicator", "SharpCom.exe");
        runProgram({.program = folder() + program,
                    .arguments = sharpArguments(action, QString::number(registerKey()), number, comPort, workDate()),
                    .folder = folder()});
    }

    void sendEanTable(bool withHeader) {
        WriteSharpTable(folder(), SharpAction::SendEan, workDate(), productRowsOf(qryUrunler), withHeader);
        runCommunicator(SharpAction::SendEan, comPort());
    }

    void clearingConfirmed(const std::function<void()>& clear) {
        if (!MsgUyar("Yazarkasadaki Tüm Satışlar Silinecek. Eminmisiniz!!!", mtConfirmation, {mrOk, mrCancel}))
            return;
        clear();
    }

    bool editing_ = false;
};

/// A SHARP ER-495, through its communicator program.
class TfrmPosSharp final : public SharpFrame {
    TupMemoryData& tmpEan = add<TupMemoryData>("tmpEan").with(saleFields);
    TupMemoryData& tmpPlu = add<TupMemoryData>("tmpPlu").with(saleFields);
    bool eanRead = false, pluRead = false;

    QString makeName() const override { return "SHARP-495"; }
    QString listOrder() const override { return sharpListClosing; }

    void define() override {
        Caption = "SHARP POS";
        WindowSize = {1100, 680};
        layout({
            registerChoice(),
            Pages{menuPage(),
                  Page{"EAN & PLU Bilgilerini Kasadan Al",
                       Toolbar{
                           Button{"btnSatislariAl", "Kasadaki Satışları Al", [this] { btnSatislariAlClick(); }}.icon(
                               "import"),
                           Button{"btnSatislariSil", "Kasadaki Satışları Sil", [this] { btnSatislariSilClick(); }}.icon(
                               "delete"),
                           Button{"btnKavrelaGonder", "Kavrel'a Gönder", [this] { btnKavrelaGonderClick(); }}.icon(
                               "send"),
                           Stretch{}},
                       Columns{Fields{DateEdit{"ISLEMTARIHI", "İşlem Tarihi"}.width(12),
                                      Check{"DOSYADANOKU", "Dosyadan Oku"}},
                               Fields{Choice{"EMPLOYEEID", "Personel", employees()}.width(24)}}
                           .on(dsFiltre),
                       SplitRows{Group{"EAN Satışları", saleGrid(tmpEan, "grdEan")},
                                 Group{"PLU Satışları", saleGrid(tmpPlu, "grdPlu", "PLU")}}},
                  Page{"EAN & PLU Bilgilerini Kasaya Gönder", productFilter(true),
                       Toolbar{
                           Button{"btnEanGonder", "Kasaya EAN Bilgileri Gönder", [this] { btnEanGonderClick(); }}.icon(
                               "export"),
                           Button{"btnPluGonder", "Kasaya PLU Bilgileri Gönder", [this] { btnPluGonderClick(); }}.icon(
                               "export"),
                           Stretch{}},
                       productGrid()},
                  settingsPage()}
                .as(pcMain),
        });
    }

    void btnEanGonderClick() {
        if (!hasProducts() || !registerChosen())
            return;
        ShowBusyStatus("Stoklar SHARP-495 Kasaya Aktarılıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        sendEanTable(true);
    }

    void btnPluGonderClick() {
        if (!hasProducts() || !registerChosen())
            return;
        ShowBusyStatus("PluNo lar SHARP-495 Kasaya Aktarılıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        btnUrunleriGetirClick();
        WriteSharpTable(folder(), SharpAction::SendPlu, workDate(), productRowsOf(qryUrunler));
        runCommunicator(SharpAction::SendPlu, comPort());
    }

    void btnSatislariAlClick() {
        if (!registerChosen())
            return;
        ShowBusyStatus("Satışlar SHARP-495 Kasadan Alınıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        tmpFiltre.CheckBrowseMode();
        const DepartmentRates rates = DepartmentRates::stored();
        std::vector<RegisterSale> plu, ean;
        eanRead = pluRead = false;
        try {
            const auto showRead = qScopeGuard([&] {
                fill(tmpPlu, plu);
                fill(tmpEan, ean);
            });
            if (!fromFile())
                runCommunicator(SharpAction::ReadPlu, comPort());
            readSharpPluSales(folder() + sharpDataFile(SharpAction::ReadPlu, workDate()), rates, plu);
            pluRead = true;
            if (!fromFile()) {
                pauseForRegister();
                const int chosenPort = tmpFiltre["COMPORT"].AsInteger();
                runCommunicator(SharpAction::ReadEan, chosenPort > 0 ? chosenPort : comPort());
            }
            readSharpEanSales(folder() + sharpDataFile(SharpAction::ReadEan, workDate()), rates, ean);
            eanRead = true;
        } catch (const std::exception& error) {
            showFailure(error);
        }
    }

    void btnSatislariSilClick() {
        if (!registerChosen())
            return;
        clearingConfirmed([this] {
            ShowBusyStatus("Plu Satış Bilgileri SHARP-495 Kasasından Siliniyor.");
            const auto hide = qScopeGuard([] { HideBusyStatus(); });
            runCommunicator(SharpAction::ClearPlu, comPort());
            pauseForRegister();
            ShowBusyStatus("Ean Satış Bilgileri SHARP-495 Kasasından Siliniyor.");
            runCommunicator(SharpAction::ClearEan, comPort());
        });
    }

    void btnKavrelaGonderClick() {
        if (!eanRead || !pluRead)
            return;
        tmpFiltre.CheckBrowseMode();
        sendToBooks({&tmpEan, &tmpPlu}, {.employeeId = tmpFiltre["EMPLOYEEID"].AsInteger(),
                                         .linesPerInvoice = qryAyar["DORVFATSATIR"].AsInteger(),
                                         .registerCode = registerCode()});
    }
};

/// A HUGIN ALPHA 425 fiscal register, through its library.
class TfrmPosHugin425 final : public SharpFrame {
    TupMemoryData& tmpPlu = add<TupMemoryData>("tmpPlu").with(saleFields);
    bool pluRead = false;
    static constexpr int registerId = 1;

    QString makeName() const override { return "HUGIN ALPHA 425"; }
    QString listOrder() const override { return huginListClosing; }

    /// The library's files lie in the program's own folder.
    static QString programFolder() { return storedFolder(GetAppDir()); }
    static QString reportFile() { return programFolder() + "HuginAlpha.Txt"; }
    static QString programFile() { return programFolder() + "HuginAlpha.txt"; }

    void define() override {
        Caption = "HUGIN ALPHA 425";
        WindowSize = {1100, 680};
        layout({
            registerChoice(),
            Pages{
                menuPage(),
                Page{"PLU Bilgilerini Kasadan Al",
                     Toolbar{Button{"btnSatislariAl", "Kasadaki Satışları Al", [this] { btnSatislariAlClick(); }}.icon(
                                 "import"),
                             Button{"btnSatislariSil", "Kasadaki Satışları Sil", [this] { btnSatislariSilClick(); }}
                                 .icon("delete"),
                             Button{"btnKavrelaGonder", "Kavrel'a Gönder", [this] { btnKavrelaGonderClick(); }}.icon(
                                 "send"),
                             Stretch{}},
                     Columns{Fields{DateEdit{"ISLEMTARIHI", "İşlem Tarihi"}.width(12),
                                    Check{"DOSYADANOKU", "Dosyadan Oku"}},
                             Fields{Choice{"EMPLOYEEID", "Personel", employees()}.width(24)}}
                         .on(dsFiltre),
                     Group{"PLU Satışları", saleGrid(tmpPlu, "grdPlu", "Barkod")}},
                Page{"PLU Bilgilerini Kasaya Gönder", productFilter(),
                     Toolbar{Button{"btnPluGonder", "Kasaya Tüm PLU Bilgileri Gönder", [this] { btnPluGonderClick(); }}
                                 .icon("export"),
                             Button{"btnStokMiktarGonder", "Kasaya Stok Miktarlarını Gönder",
                                    [this] { btnStokMiktarGonderClick(); }}
                                 .icon("export"),
                             Stretch{}},
                     productGrid()},
                settingsPage()}
                .as(pcMain),
        });
    }

    void FormCreate() override {
        SharpFrame::FormCreate();
        huginRegister().gfiPortInit2(1, 9600, 8, 1, 1, 1, 0, 1);
    }

    void report(int result) {
        HideBusyStatus();
        SetStatusBarText(result == 1 ? "İşlem Tamamlandı." : "İşlem Tamamlanamadı.");
    }

    void btnPluGonderClick() {
        if (!hasProducts() || !registerChosen())
            return;
        ShowBusyStatus("PluNo lar HUGIN ALPHA 425 Kasaya Aktarılıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        btnUrunleriGetirClick();
        WriteHuginPluProgram(programFile(), productRowsOf(qryUrunler));
        if (!MsgSor("PLU bilgileri kasaya gönderilecek ?"))
            return;
        try {
            report(huginRegister().gfiProgramPluWrite(registerId));
        } catch (const std::exception& error) {
            showFailure(error);
        }
    }

    /// The EAN table of the SHARP communicator, without its first line, sent from the settings' folder.
    void btnStokMiktarGonderClick() {
        if (!hasProducts() || !registerChosen())
            return;
        ShowBusyStatus("Stoklar HUGIN ALPHA 425 Kasaya Aktarılıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        sendEanTable(false);
    }

    void btnSatislariAlClick() {
        if (!registerChosen())
            return;
        tmpFiltre.CheckBrowseMode();
        if (fromFile() && !QFile::exists(nativePath(reportFile())))
            return;
        ShowBusyStatus("Satışlar HUGIN ALPHA 425 Kasadan Alınıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        std::vector<RegisterSale> sales;
        try {
            if (!fromFile() && huginRegister().gfiReportPluX(registerId) != 1) {
                report(0);
                return;
            }
            const auto showRead = qScopeGuard([&] { fill(tmpPlu, sales); });
            readHuginSales(reportFile(), DepartmentRates::stored(), sales);
            pluRead = true;
        } catch (const std::exception& error) {
            showFailure(error);
        }
    }

    void btnSatislariSilClick() {
        clearingConfirmed([this] {
            if (!registerChosen())
                return;
            ShowBusyStatus("Satış Bilgileri HUGIN ALPHA 425 Kasasından Siliniyor.");
            const auto hide = qScopeGuard([] { HideBusyStatus(); });
            try {
                report(huginRegister().gfiProgramPluSalesClearOnly(registerId));
            } catch (const std::exception& error) {
                showFailure(error);
            }
        });
    }

    void btnKavrelaGonderClick() {
        if (!pluRead)
            return;
        tmpFiltre.CheckBrowseMode();
        sendToBooks({&tmpPlu}, {.employeeId = tmpFiltre["EMPLOYEEID"].AsInteger(),
                                .linesPerInvoice = qryAyar["DORVFATSATIR"].AsInteger(),
                                .registerCode = registerCode()});
    }
};

/// An Olivetti register, whose own software exchanges its files through a folder.
class TfrmPosOlivetti final : public AttachedRegisterForm {
    TupMemoryData& tmpSatis = add<TupMemoryData>("tmpSatis").with(saleFields);
    TupDataSource& dsAyar = add<TupDataSource>("dsAyar");
    TupImageComboBox& cmbKasa = add<TupImageComboBox>("cmbKasa");
    bool salesRead = false;

    QString makeName() const override { return "Olivetti"; }
    QString listOrder() const override { return sharpListClosing; }

    void define() override {
        Caption = "Olivetti";
        WindowSize = {1100, 680};
        ChoiceItems registers;
        for (int number = 1; number <= 8; ++number)
            registers.push_back({QString::number(number), QString::number(number)});
        layout({
            Toolbar{Button{"btnAnaMenu", " Ana Menü", [this] { showPage(0); }}.icon("home"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { btnKapatClick(); }}.icon("close"))},
            Pages{
                Page{"Ana Menu",
                     Rows{Button{"btnKasadanVeriAl", "Kasadan Veri Al", [this] { showPage(1); }}.icon("import"),
                          Button{"btnKasayaVeriGonder", "Kasaya Veri Gönder", [this] { showPage(2); }}.icon("export"),
                          Stretch{}}},
                Page{"Kasadan Bilgi Al",
                     Toolbar{Button{"btnSatislariAl", "Kasadaki Satışları Al", [this] { btnSatislariAlClick(); }}.icon(
                                 "import"),
                             Button{"btnDorveGonder", "DORV'e Gönder", [this] { btnDorveGonderClick(); }}.icon("send"),
                             Stretch{}},
                     Columns{Fields{DateEdit{"ISLEMTARIHI", "Tarih"}.width(12).on(dsFiltre),
                                    Choice{cmbKasa, "Kasa Seçiniz", registers}.width(10)},
                             Group{" DORV Ayarları ", Fields{Inline{Lookup{"CASHNO", "Kasa"}.width(14),
                                                                    Edit{"CASHNAME"}.noLabel().readOnly().width(26)},
                                                             Inline{Lookup{"ACTNO", "Cari"}.width(14),
                                                                    Edit{"ACTNAME"}.noLabel().readOnly().width(26)},
                                                             Choice{"DEPOTID", "Depo", depots()}.width(26)}}
                                 .on(dsAyar),
                             Fields{Edit{"POSGENELYOL", "Çalışılacak Klasör"}.width(36).onButton([this] {
                                 FindPath(qryAyar["POSGENELYOL"]);
                             })}.on(dsAyar)},
                     saleGrid(tmpSatis, "grdSatis", "Barkod")},
                Page{"Kasaya Bilgi Gönder", productFilter(),
                     Toolbar{Button{"btnBilgileriGonder", "Kasaya Bilgileri Gönder", [this] { btnGonderClick(); }}.icon(
                                 "export"),
                             Stretch{}},
                     productGrid()}}
                .as(pcMain),
        });
    }

    void FormShow() override {
        AttachedRegisterForm::FormShow();
        showPage(0);
    }

    void openSettings() override {
        dsAyar.setDataSet(&qryAyar);
        qryAyar.SQL = "SELECT TOP 1 * FROM VE_POSSHPAYAR WHERE COMPANYID = :CI";
        qryAyar.UpdateTable = "POSSHPAYAR";
        qryAyar.ParamByName("CI") = session().CompanyId;
        qryAyar.Open();
        if (qryAyar.IsEmpty()) {
            qryAyar.Append();
            qryAyar["COMPANYID"] = session().CompanyId;
        } else {
            qryAyar.Edit();
        }
        dsAyar.AutoEdit = true;
    }

    void btnKapatClick() {
        if (qryAyar.editing()) {
            qryAyar["USERID"] = session().UserId;
            qryAyar.Post();
        }
        Close();
    }

    void btnGonderClick() {
        if (!hasProducts())
            return;
        ShowBusyStatus("Stoklar Olivetti Kasaya Aktarılıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        for (const QString& name : WriteOlivettiProducts(folder(), productRowsOf(qryUrunler), ServerDate()))
            MsgUyar(name + " Adlı stok gönderilemedi.");
    }

    void btnSatislariAlClick() {
        ShowBusyStatus("Satışlar Olivetti Kasadan Alınıyor.");
        const auto hide = qScopeGuard([] { HideBusyStatus(); });
        std::vector<RegisterSale> sales;
        salesRead = false;
        try {
            const auto showRead = qScopeGuard([&] { fill(tmpSatis, sales); });
            readOlivettiSales(folder() + "data.txt", sales);
            salesRead = true;
        } catch (const std::exception& error) {
            showFailure(error);
        }
    }

    void btnDorveGonderClick() {
        if (!salesRead)
            return;
        sendToBooks({&tmpSatis}, {.registerCode = cmbKasa.EditValue().toString(), .amountsAsSold = true});
    }
};

const RegisterForm<TfrmPosSharp> sharpScreen{"TfrmPosSharp"};
const RegisterForm<TfrmPosHugin425> huginScreen{"TfrmPosHugin425"};
const RegisterForm<TfrmPosOlivetti> olivettiScreen{"TfrmPosOlivetti"};

} // namespace
} // namespace kavrel::pos
