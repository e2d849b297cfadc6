#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/lookups/value_lists.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/source_records.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "edocuments/eledger/ledger_sending.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid_view.h"

#include <QCoreApplication>
#include <QDir>

namespace kavrel {
namespace {

/// The colour of a fault's code, in the rows and in the list of faults.
QColor faultColour(int code) {
    switch (code) {
    case 1:
        return {0xEE, 0x37, 0x33};
    case 2:
        return {0xAC, 0xE9, 0x17};
    case 3:
        return {0x48, 0xA4, 0xFF};
    case 4:
        return {0xDC, 0xB8, 0x6B};
    case 5:
        return {0x00, 0xFF, 0x00};
    default:
        return {};
    }
}

constexpr int VoucherKind = 901;
const QColor EvenRow{0xEA, 0xE9, 0xCE}, OddRow{0xE3, 0xEE, 0xE9};

/// The e-ledger desk: a month of the journal listed as ledger rows and checked, built and sent as the month's ledger;
/// the ledgers made, as registered and as the integrator received them; and the integrator's hot folder.
class TfrmEDefterTakip final : public TfrmupDBForm {
    MenuItem* miYevAcPopup = nullptr;
    TupMemoryData& tmpParams = add<TupMemoryData>("tmpParams")
                                   .with({{"cxMaliYil", ftInteger},
                                          {"cxComboAy", ftInteger},
                                          {"cxGunStart", ftInteger},
                                          {"cxGunEnd", ftInteger},
                                          {"cxcomboEDefterProvider", ftInteger},
                                          {"cxFisCalYear", ftInteger}});
    TupMemoryData& dxDefter = add<TupMemoryData>("dxDefter")
                                  .with({{"entryNumberCounter", ftInteger},
                                         {"entryComment", ftWideString, 64},
                                         {"enteredBy", ftWideString, 32},
                                         {"enteredDate", ftWideString, 10},
                                         {"entryNumber", ftWideString, 30},
                                         {"ROOT_ID", ftInteger},
                                         {"totalDebit", ftFloat},
                                         {"totalCredit", ftFloat},
                                         {"lineNumber", ftLargeint},
                                         {"lineNumberCounter", ftInteger},
                                         {"accountMainID", ftWideString, 50},
                                         {"accountMainDescription", ftWideString, 100},
                                         {"accountSubID", ftWideString, 50},
                                         {"accountSubDescription", ftWideString, 100},
                                         {"amount", ftFloat},
                                         {"debitCreditCode", ftWideString, 1},
                                         {"postingDate", ftWideString, 10},
                                         {"tag", ftWideString, 20},
                                         {"documentType", ftWideString, 20},
                                         {"documentNumber", ftWideString, 31},
                                         {"documentTypeDescription", ftWideString, 127},
                                         {"documentReference", ftWideString, 30},
                                         {"documentDate", ftWideString, 30},
                                         {"paymentMethod", ftWideString, 24},
                                         {"detailComment", ftWideString, 64},
                                         {"debit", ftFloat},
                                         {"credit", ftFloat},
                                         {"farkliADET", ftInteger},
                                         {"period", ftWideString, 10},
                                         {"creator", ftWideString, 32},
                                         {"periodCoveredStart", ftWideString, 10},
                                         {"periodCoveredEnd", ftWideString, 10},
                                         {"partNum", ftInteger}});
    TupMemoryData& dxHatalar = add<TupMemoryData>("dxHatalar")
                                   .with({{"ErrYevmiye", ftInteger},
                                          {"ErrCode", ftInteger},
                                          {"HataAciklama", ftWideString, 48},
                                          {"ErrLine", ftInteger},
                                          {"Refference", ftInteger}});
    TupMemoryData& dxFisDBList = add<TupMemoryData>("dxFisDBList")
                                     .with({{"No", ftInteger},
                                            {"UNIID", ftWideString, 16},
                                            {"PERIODSTART", ftWideString, 10},
                                            {"PERIODEND", ftWideString, 10},
                                            {"DEFTER", ftWideString, 72},
                                            {"USERNAME", ftWideString, 32},
                                            {"INSERTDATE", ftWideString, 48},
                                            {"FIRSTYEVMIYE", ftInteger},
                                            {"LASTYEVMIYE", ftInteger}});
    TupMemoryData& dxFiscalList = add<TupMemoryData>("dxFiscalList").with(receivedFields());
    TupMemoryData& dxHotFolder = add<TupMemoryData>("dxHotFolder").with(receivedFields());
    TupLabel& hataliLabel = add<TupLabel>("hataliLabel");
    std::vector<int> rowFaults; ///< of the rows listed, by their position

    static std::vector<FieldDef> receivedFields() {
        return {{"No", ftInteger},
                {"ID", ftWideString, 16},
                {"StartDate", ftWideString, 10},
                {"EndDate", ftWideString, 10},
                {"Description", ftWideString, 72},
                {"InputFile", ftWideString, 48}};
    }

    static std::vector<Column> receivedColumns() {
        return {{"No", "No"},
                {"ID", "ID"},
                {"StartDate", "Tarih Başlangıç"},
                {"EndDate", "Tarih Son"},
                Column{"Description", "Açıklama"}.width(24),
                Column{"InputFile", "Dosya Adı"}.width(30)};
    }

    void define() override {
        Caption = "e-Defter Takip";
        WindowSize = {1180, 660};
        ChoiceItems months, integrators{{0, ""}};
        for (int month = 1; month <= 12; ++month)
            months.push_back({month, QLocale(QLocale::Turkish).standaloneMonthName(month)});
        for (const ChoiceItem& item : readComboValues(
                 nullptr, "SELECT E.UNIID, E.INTEGRATORCODE + ' - ' + ISNULL(E.CORPORATECODE, '') + ' - ' + "
                          "C.COMPANYNO FROM EDEFTERINTEGRATOR E JOIN COMPANY C ON C.COMPANYID = "
                          "E.COMPANYID WHERE E.COMPANYID = " +
                              QString::number(session().CompanyId) + " ORDER BY E.UNIID"))
            integrators.push_back(item);
        layout({
            Choice{"cxcomboEDefterProvider", "Defter Entegratörü", integrators}
                .width(40)
                .onChange([this] { updateActions(); })
                .on(tmpParams),
            Pages{
                Page{
                    "eDefter Oluştur", Label{"Dönem veya Tarih aralığında XML biçiminde eDefter verisi oluşturma"},
                    Toolbar{
                        Fields{Number{"cxMaliYil", "Mali Yıl-Dönem"}.width(6).readOnly(),
                               Choice{"cxComboAy", "Dönem Ay", months}.width(12).onChange([this] { monthChanged(); })},
                        Fields{Number{"cxGunStart", "Başlangıç"}.width(4).onChange([this] { keepDay("cxGunStart"); }),
                               Number{"cxGunEnd", "Sonu"}.width(4).onChange([this] { keepDay("cxGunEnd"); })},
                        Button{"cxButtonDefterListele", "Listele ...", [this] { listRows(); }}.icon("table"),
                        Button{"actDefterOlustur", "...Defteri Oluştur", [this] { build(); }}.icon("ledger"),
                        Button{"actHataDenetle", "Hataları denetle", [this] { checkRows(); }}.icon("check"), Stretch{}}
                        .on(tmpParams),
                    SplitRows{Grid{dxDefter,
                                   {{"entryNumberCounter", "Yevmiye Sıra No"},
                                    Column{"entryComment", "Yevmiye Açıklama"}.width(22),
                                    {"enteredBy", "Yevmiyeyi Oluşturan"},
                                    {"enteredDate", "Giriş Tarihi"},
                                    {"entryNumber", "Yevmiye No"},
                                    Column{"totalDebit", "Toplam Borç"}.format("#,##0.00"),
                                    Column{"totalCredit", "Toplam Alacak"}.format("#,##0.00"),
                                    {"lineNumber", "Satır Numarası"},
                                    {"lineNumberCounter", "Satır Sayacı"},
                                    {"accountMainID", "Ana Hesap"},
                                    Column{"accountMainDescription", "Ana Hesap Adı"}.width(18),
                                    {"accountSubID", "Alt Hesap"},
                                    Column{"accountSubDescription", "Alt Hesap Adı"}.width(20),
                                    Column{"amount", "Tutar"}.format("#,##0.00"),
                                    {"debitCreditCode", "Borç / Alacak"},
                                    {"postingDate", "Gönderme Tarihi"},
                                    {"documentType", "Belge Türü"},
                                    {"documentNumber", "Belge Numarası"},
                                    Column{"documentTypeDescription", "Belge Açıklaması"}.width(18),
                                    {"documentReference", "Belge Referansı"},
                                    {"documentDate", "Belge Tarihi"},
                                    {"paymentMethod", "Ödeme Şekli"},
                                    Column{"detailComment", "Ayrıntı Açıklaması"}.width(22),
                                    Column{"debit", "Borç"}.format("#,##0.00"),
                                    Column{"credit", "Alacak"}.format("#,##0.00"),
                                    {"ROOT_ID", "ROOT_ID"},
                                    {"tag", "tag"},
                                    Column{"period", "Dönem"}.hidden(),
                                    Column{"creator", "Oluşturan"}.hidden(),
                                    Column{"periodCoveredStart", "Dönem Başlangıç"}.hidden(),
                                    Column{"periodCoveredEnd", "Dönem Sonu"}.hidden(),
                                    Column{"partNum", "Parça"}.hidden(),
                                    Column{"farkliADET", "Kaynak Adedi"}.hidden()}}
                                  .readOnly()
                                  .named("GrideDefter")
                                  .onDrawCell([this](GridCell& cell) { paintRow(cell); }),
                              Columns{Label{hataliLabel}.wrap().width(40),
                                      Grid{dxHatalar,
                                           {{"ErrYevmiye", "Yevmiye No"}, Column{"HataAciklama", "Açıklama"}.width(36)}}
                                          .readOnly()
                                          .height(6)
                                          .named("hataliListView")
                                          .onDrawCell([](GridCell& cell) {
                                              cell.background = faultColour(cell["ErrCode"].toInt());
                                              if (!cell.background.isValid())
                                                  cell.background = Qt::white;
                                              cell.color = Qt::black;
                                          })
                                          .onDblClick([this] { jumpToFault(); })}}}
                    .named("tabeDefter"),
                Page{"  Defter Takibi  ",
                     Toolbar{Fields{Number{"cxFisCalYear", "Listelenecek eDefter Mali Yıl "}.width(6)}.on(tmpParams),
                             Button{"cxListFiscalYear", "Listele ...", [this] { listLedgers(); }}.icon("table"),
                             Button{"miYevAc", "Yevmiye Kayıtlarını Aç", [this] { reopen(); }}.icon("undo"), Stretch{}},
                     Pages{Page{"Kayıtlı Defterler", Grid{dxFisDBList,
                                                          {{"No", "No"},
                                                           {"UNIID", "ID"},
                                                           {"PERIODSTART", "Tarih Başlangıç"},
                                                           {"PERIODEND", "Tarih Son"},
                                                           Column{"DEFTER", "Defter Adı"}.width(18),
                                                           {"USERNAME", "Ekleyen Kullanıcı"},
                                                           {"INSERTDATE", "Ekleme Tarihi"},
                                                           {"FIRSTYEVMIYE", "Yevmiye Başlangıç No"},
                                                           {"LASTYEVMIYE", "Yevmiye Bitiş No"}}}
                                                         .readOnly()
                                                         .named("gridFisDBList")}
                               .named("cxTabDBList"),
                           Page{"Entegratör den...",
                                Grid{dxFiscalList, receivedColumns()}.readOnly().named("gridFiscalList")}
                               .named("cxTabByService")}
                         .named("PageYevmiye")}
                    .named("tabYevmiye"),
                Page{"  Oluşmuş Defter Listesi",
                     Toolbar{Button{"cxGuncelle", "Güncelle ...", [this] { readHotFolderList(); }}.icon("refresh"),
                             Stretch{}},
                     Grid{dxHotFolder, receivedColumns()}.readOnly().named("gridHotFolder")}
                    .named("tabHotFolder")}
                .named("pcMain"),
            Buttons{Stretch{}, Button{"BTNOK", "Kapat", [this] { Close(); }}.icon("close").cancels()},
        });
        hataliLabel.Caption = "Defter kaydı hatasız görünüyor.";
        dxHatalar.AfterScroll += [this] { describeFault(); };
        MainPopupMenu.item("miDetayGoster", "Kaynak Görüntüle", [this] { openSource(); }).icon("open");
        MainPopupMenu.separator();
        miYevAcPopup = &MainPopupMenu.item("miYevAcPopup", "Yevmiye Kayıtlarını Aç", [this] { reopen(); }).icon("undo");
    }

    /// Only an administrator opens the days of a ledger again, from the list of the ledgers made.
    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        miYevAcPopup->Enabled = currentView() == &get<TupAdvGrid>("gridFisDBList").view() && session().AdminMode;
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        QDir().mkpath(LedgerFolder());
        const QDate today = QDate::currentDate();
        const QDate firstPeriod = QDate::fromString(
            GetDataAsString("SELECT TOP 1 CONVERT(VARCHAR(10), STARTDATE, 126) FROM COMPANY WHERE PARENTID = :CI",
                            {session().CompanyId}),
            "yyyy-MM-dd");
        const int year = firstPeriod.isValid() ? firstPeriod.year() : today.year();
        tmpParams.Append();
        tmpParams["cxMaliYil"] = year;
        tmpParams["cxFisCalYear"] = year;
        tmpParams["cxComboAy"] = today.month();
        tmpParams["cxGunStart"] = 1;
        tmpParams["cxGunEnd"] = QDate(year, today.month(), 1).daysInMonth();
        const int chosen = SqlSelectInt("SELECT TOP 1 UNIID FROM EDEFTERINTEGRATOR WHERE COMPANYID = :CI AND "
                                        "DEFAULTENT = 1 ORDER BY UNIID",
                                        {session().CompanyId});
        tmpParams["cxcomboEDefterProvider"] = std::max(chosen, 0);
        TablesAutoEdit(true);
        updateActions();
    }

    int param(const char* name) { return tmpParams[name].AsInteger(); }

    int daysOfMonth() { return QDate(param("cxMaliYil"), std::clamp(param("cxComboAy"), 1, 12), 1).daysInMonth(); }

    QDate day(const char* name) {
        const QDate first(param("cxMaliYil"), std::clamp(param("cxComboAy"), 1, 12), 1);
        return first.addDays(std::clamp(param(name), 1, first.daysInMonth()) - 1);
    }

    /// The last day follows the month, and neither day passes it.
    void monthChanged() {
        tmpParams["cxGunEnd"] = daysOfMonth();
        keepDay("cxGunStart");
    }

    void keepDay(const char* name) {
        const int value = param(name), bounded = std::clamp(value, 1, daysOfMonth());
        if (value != bounded)
            tmpParams[name] = bounded;
    }

    teDefterProvider integrator() {
        commit();
        return readLedgerIntegrator(param("cxcomboEDefterProvider"));
    }

    void updateActions() {
        const bool rows = !dxDefter.IsEmpty();
        get<Control>("actHataDenetle").Enabled = rows;
        get<Control>("actDefterOlustur").Enabled = rows && param("cxcomboEDefterProvider") > 0;
    }

    void listRows() {
        commit();
        const std::vector<LedgerRow> rows = readLedgerRows(day("cxGunStart"), day("cxGunEnd"));
        const QDate first = day("cxGunStart"), monthStart(first.year(), first.month(), 1);
        const QString creator =
            GetDataAsString("SELECT USERNAME FROM AUTUSERS WHERE USERCODE = :UC", {session().UserCode}).left(32);
        dxDefter.EmptyTable();
        rowFaults.clear();
        try {
            copyRows(rows, creator, monthStart);
        } catch (const std::exception& error) {
            // The rows copied so far stay, to show where the copy stopped; the listing ends there.
            WriteLog(QString("DefterListele : ") + error.what());
            MsgUyar(QString("Veri aktarımı hatalı !\n") + error.what() + '\n');
            return;
        }
        dxDefter.First();
        if (rows.empty())
            MsgUyar("Listelenecek Yevmiye kaydı bulunamadı !");
        showFaults(checkLedgerRows(rows));
        updateActions();
    }

    void copyRows(const std::vector<LedgerRow>& rows, const QString& creator, const QDate& monthStart) {
        for (const LedgerRow& row : rows) {
            dxDefter.append({{"entryNumberCounter", row.entryNumberCounter},
                             {"entryComment", row.entryComment},
                             {"enteredBy", row.enteredBy},
                             {"enteredDate", row.enteredDate},
                             {"entryNumber", row.entryNumber},
                             {"ROOT_ID", row.rootId},
                             {"totalDebit", row.totalDebit},
                             {"totalCredit", row.totalCredit},
                             {"lineNumber", row.lineNumber},
                             {"lineNumberCounter", row.lineNumberCounter},
                             {"accountMainID", row.accountMainID},
                             {"accountMainDescription", row.accountMainDescription},
                             {"accountSubID", row.accountSubID},
                             {"accountSubDescription", row.accountSubDescription},
                             {"amount", row.amount},
                             {"debitCreditCode", row.debitCreditCode},
                             {"postingDate", row.postingDate},
                             {"tag", row.tag},
                             {"documentType", row.documentType},
                             {"documentNumber", row.documentNumber},
                             {"documentTypeDescription", row.documentTypeDescription},
                             {"documentReference", row.documentReference},
                             {"documentDate", row.documentDate},
                             {"paymentMethod", row.paymentMethod},
                             {"detailComment", row.detailComment},
                             {"debit", row.debit},
                             {"credit", row.credit},
                             {"farkliADET", row.farkliADET},
                             {"period", monthStart.toString("yyyy-MM")},
                             {"creator", creator},
                             {"periodCoveredStart", monthStart.toString("yyyy-MM-dd")},
                             {"periodCoveredEnd", monthStart.addMonths(1).addDays(-1).toString("yyyy-MM-dd")},
                             {"partNum", 1}});
            rowFaults.push_back(ledgerRowFault(row));
        }
    }

    void checkRows() {
        commit();
        listRows();
    }

    void paintRow(GridCell& cell) {
        if (cell.record < 0 || cell.record >= int(rowFaults.size()) || cell.selected)
            return;
        if (const int code = rowFaults[size_t(cell.record)]; code != 0) {
            cell.background = faultColour(code);
            if (code == 3)
                cell.color = Qt::black;
        } else {
            cell.background = cell.view.rowOf(cell.record) % 2 == 0 ? EvenRow : OddRow;
        }
    }

    void showFaults(const std::vector<LedgerFault>& faults) {
        dxHatalar.EmptyTable();
        for (const LedgerFault& fault : faults) {
            dxHatalar.Append();
            dxHatalar["ErrYevmiye"] = fault.entryNumber;
            dxHatalar["ErrCode"] = fault.code;
            dxHatalar["HataAciklama"] = fault.text();
            dxHatalar["ErrLine"] = fault.row;
            dxDefter.First();
            dxDefter.MoveBy(fault.row);
            dxHatalar["Refference"] = dxDefter["ROOT_ID"].AsInteger();
            dxHatalar.Post();
        }
        dxDefter.First();
        dxHatalar.First();
        get<Control>("hataliListView").Enabled = !faults.empty();
        hataliLabel.Caption = faults.empty() ? QString("Defter kaydı hatasız görünüyor.")
                                             : QString::number(faults.size()) +
                                                   " adet Hatalı Kayıt bulundu. Lütfen Hatalı yevmiyeleri düzeltiniz.";
    }

    void describeFault() {
        if (dxHatalar.IsEmpty())
            return;
        hataliLabel.Caption = "Yevmiye No   : " + dxHatalar["ErrYevmiye"].AsString() +
                              "\nAçıklama     : " + dxHatalar["HataAciklama"].AsString() + '\n';
    }

    void jumpToFault() {
        if (dxHatalar.IsEmpty())
            return;
        dxDefter.First();
        dxDefter.MoveBy(dxHatalar["ErrLine"].AsInteger());
        get<Control>("GrideDefter").SetFocus();
    }

    /// The accounting voucher of the row, where the user may see it.
    void openSource() {
        if (get<TupPageControl>("pcMain").ActivePageIndex() != 0 || dxDefter.IsEmpty())
            return;
        YetkiKontrol(*this, get<Component>("miDetayGoster"), true);
        const int voucher = dxDefter["ROOT_ID"].AsInteger();
        if (SqlSelectInt("SELECT COUNT(*) FROM ACCRECEIPT WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                         {session().CompanyId, voucher}) <= 0) {
            MsgUyar("Kaynak Bulunamadı", mtError);
            return;
        }
        KaynakAc(VoucherKind, "RECEIPTID", voucher);
    }

    bool listingFromService() { return get<TupPageControl>("PageYevmiye").ActivePageIndex() == 1; }

    void listLedgers() {
        commit();
        if (listingFromService()) {
            listFromIntegrator();
            return;
        }
        dxFisDBList.EmptyTable();
        int number = 0;
        try {
            for (DataSet& ledger : TupQuery("SELECT L.UNIID, L.PERIODSTART, L.PERIODEND, L.DEFTER, "
                                            "dbo.GETUSERNAME(L.USERID) AS USERNAME, L.INSERTDATE, L.FIRSTYEVMIYE, "
                                            "L.LASTYEVMIYE FROM EDEFTERLIST L WHERE L.COMPANYID = :CI "
                                            "ORDER BY L.PERIODSTART",
                                            session().CompanyId)) {
                dxFisDBList.Append();
                dxFisDBList["No"] = ++number;
                for (const char* column :
                     {"UNIID", "PERIODSTART", "PERIODEND", "DEFTER", "USERNAME", "FIRSTYEVMIYE", "LASTYEVMIYE"})
                    dxFisDBList[column] = ledger[column].value();
                dxFisDBList["INSERTDATE"] = ledger["INSERTDATE"].value().toDate().toString("dd.MM.yyyy");
                dxFisDBList.Post();
            }
        } catch (const std::exception& error) {
            WriteLog(QString("ListYevmiyeByDB :") + error.what());
        }
        dxFisDBList.First();
    }

    static void fill(TupMemoryData& list, const std::vector<ReceivedLedger>& ledgers) {
        list.EmptyTable();
        int number = 0;
        for (const ReceivedLedger& ledger : ledgers) {
            list.Append();
            list["No"] = ++number;
            list["ID"] = ledger.id;
            list["StartDate"] = ledger.startDate;
            list["EndDate"] = ledger.endDate;
            list["Description"] = ledger.description;
            list["InputFile"] = ledger.inputFile;
            list.Post();
        }
        list.First();
    }

    /// What DTP's ledger service says it received in the year; the other integrators have no such list.
    void listFromIntegrator() {
        const teDefterProvider chosen = integrator();
        if (chosen.Integrator.isEmpty() || chosen.wsURL.trimmed().isEmpty()) {
            MsgUyar("Service Tanımları eksik !");
            return;
        }
        dxFiscalList.EmptyTable();
        if (!chosen.Integrator.startsWith("DTP"))
            return;
        try {
            fill(dxFiscalList, listReceivedLedgers(chosen, param("cxFisCalYear")));
        } catch (const std::exception& error) {
            MsgUyar(error.what(), mtError);
        }
    }

    void readHotFolderList() {
        const teDefterProvider chosen = integrator();
        if (chosen.Integrator.isEmpty() || chosen.hfServer.trimmed().isEmpty()) {
            MsgUyar("Service Tanımları eksik !");
            return;
        }
        dxHotFolder.EmptyTable();
        if (!chosen.Integrator.startsWith("DTP"))
            return;
        try {
            fill(dxHotFolder, readHotFolder(chosen));
        } catch (const std::exception& error) {
            WriteLog(QString(" FTP FileList Except:") + error.what());
            MsgUyar(QString("Uzak Dosya sunucusuna Bağlantı kurulamadı !\n") + error.what(), mtError);
        }
    }

    /// Opens the vouchers of the chosen ledger's days again, and forgets the entries it had sent.
    /// Unlocks days that were sent as a ledger: an administrator's decision, from the menu or the toolbar alike.
    void reopen() {
        if (!session().AdminMode)
            MessageAbort(messageText("MsgYetkiYok"));
        const bool fromService = listingFromService();
        TupMemoryData& list = fromService ? dxFiscalList : dxFisDBList;
        if (list.IsEmpty())
            return;
        const QString start = list[fromService ? "StartDate" : "PERIODSTART"].AsString(),
                      end = list[fromService ? "EndDate" : "PERIODEND"].AsString();
        const QDate first = QDate::fromString(start, "yyyy-MM-dd"), last = QDate::fromString(end, "yyyy-MM-dd");
        if (!first.isValid() || !last.isValid() ||
            !MsgSor("İlgili yevmiye kayıtları Açılsın mı?\n\n(" + start + ") - (" + end + ") Tarih aralığı "))
            return;
        markCompanyDocuments("ACCRECEIPT", "TRANSDATE >= :FIRST AND TRANSDATE < :AFTER", {first, last.addDays(1)},
                             {{"EDEFTERLOCKED", 0}});
        db().execute("UPDATE EDEFTERLIST SET FIRSTYEVMIYE = 0, LASTYEVMIYE = 0 WHERE COMPANYID = :CI AND "
                     "PERIODSTART = :S AND PERIODEND = :E",
                     session().CompanyId, start, end);
        if (!fromService)
            listLedgers();
    }

    void build() {
        const teDefterProvider chosen = integrator();
        get<Control>("actDefterOlustur").Enabled = false;
        const bool built = buildAndSendLedger(chosen, param("cxMaliYil"), param("cxComboAy"), param("cxGunStart"),
                                              param("cxGunEnd"), [this](int written, int count) {
                                                  Caption =
                                                      QString("e-Defter Takip [950] %1/%2").arg(written).arg(count);
                                                  QCoreApplication::processEvents();
                                              });
        Caption = "e-Defter Takip";
        if (built) {
            dxDefter.EmptyTable();
            rowFaults.clear();
        }
        updateActions();
    }
};

const RegisterForm<TfrmEDefterTakip> desk{"TfrmEDefterTakip"};

} // namespace
} // namespace kavrel
