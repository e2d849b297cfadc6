#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "finance/books/book_statements.h"
#include "finance/books/final_trial_balance.h"
#include "finance/books/financial_statements.h"
#include "finance/books/income_table.h"
#include "finance/books/journal_numbering.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"
#include "reports/library/report_ports.h"
#include "reports/library/result_screen.h"
#include <QFile>

namespace kavrel {
namespace {

constexpr int ELedgerFormCode = 950;
const QStringList accountCodes{"GROUPCODE", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"};

enum Tab { TrialBalanceTab, SubsidiaryTab, GeneralLedgerTab, JournalTab, BalanceSheetTab, IncomeStatementTab };
enum JournalPage { NumberingPage, PrintingPage };
enum NumberingKind { NumbersVouchers, NumbersJournal };
enum class Output { Preview, Screen, Design };
enum CurrencyBasis { AccountCurrencies, RatesOfDay, FixedRate };
constexpr int FinalTrialBalanceType = 5;

struct TrialBalanceType {
    const char *caption, *templateName;
    TrialBalanceOptions::Split split;
    bool choosesCurrency = false;
    bool withQuantities =
        false; ///< only where the accounts are of one kind of goods: lamps and kilograms do not add up
};
constexpr TrialBalanceType trialBalanceTypes[] = {
    {"Yerel Para", "Mizan", TrialBalanceOptions::None},
    {"Dövizli", "mizanD", TrialBalanceOptions::ByCurrency, true},
    {"Yerel Para + Dövizli", "mizanYD", TrialBalanceOptions::ByCurrency, true},
    {"Miktarlı", "mizanM", TrialBalanceOptions::None, false, true},
    {"Özet Mizan", "mizanO", TrialBalanceOptions::ByMonth},
    {"Kesin Mizan", "mizanKesin", TrialBalanceOptions::ByCurrency},
};

/// A book that is ready to be shown or printed.
struct Book {
    QString caption, templateName;
    BookStatement statement;
    std::vector<Column> columns; ///< on the screen
    std::vector<std::pair<QString, Value>> values = {};
    bool numbered = false; ///< a legal book, whose print says when vouchers have no journal number yet
    std::vector<std::pair<QString, QString>> queries = {}; ///< statements for the template's queries of these names
};

Column amount(const char* field, const char* caption) { return Column{field, caption}.format("#,##0.00").width(15); }

ChoiceItems numbered(const QStringList& captions) {
    ChoiceItems items;
    for (const QString& caption : captions)
        items.push_back({static_cast<int>(items.size()), caption});
    return items;
}

/// The trial balance and the legal books.
class TfrmMuhRapor final : public TfrmupDBForm {
    // clang-format off
    TupMemoryData& tmpSorgu = add<TupMemoryData>("tmpSorgu").with({
        {"STARTDATE", ftDate}, {"ENDDATE", ftDate}, {"SIRA", ftInteger},
        {"ACCIDSTART", ftInteger}, {"ACCNOSTART", ftWideString, 50}, {"ACCNAMESTART", ftWideString, 100},
        {"ACCIDEND", ftInteger}, {"ACCNOEND", ftWideString, 50}, {"ACCNAMEEND", ftWideString, 100}});
    TupMemoryData& tmpMizan = add<TupMemoryData>("tmpMizan").with({
        {"BASLIK", ftWideString, 200}, {"PSUPZEROACC", ftString, 1}, {"BAKHESGIZLE", ftString, 1},
        {"HESAPUZUNLUGU", ftInteger}, {"KAPANISFISI", ftBoolean}, {"ACILISFISI", ftBoolean},
        {"GROUPCODE", ftWideString, 20}, {"SPECCODE1", ftWideString, 20}, {"SPECCODE2", ftWideString, 20},
        {"SPECCODE3", ftWideString, 20}, {"SPECCODE4", ftWideString, 20}, {"CURRCODE", ftWideString, 5},
        {"CURREXC", ftFloat}, {"MIZANTIPI", ftInteger}, {"DVZMIZANTIPI", ftInteger}});
    TupMemoryData& tmpHesaplar = add<TupMemoryData>("tmpHesaplar").with({
        {"SEC", ftBoolean}, {"ACCID", ftInteger}, {"ACCNO", ftWideString, 50}, {"ACCNAME", ftWideString, 100}});
    /// The approved journal's state, as the period's row keeps it.
    TupMemoryData& tmpCompany = add<TupMemoryData>("tmpCompany").with({
        {"LASTAPPROVERECEIPTID", ftInteger}, {"LASTAPPROVEACCDATE", ftDateTime}, {"LASTAPPROVEACCTOTAL", ftFloat},
        {"RECEIPTNO", ftWideString, 30}, {"TRANSDATE", ftDateTime}, {"TRANSTYPE", ftInteger},
        {"TRANSTYPENAME", ftWideString, 50}, {"ACCBOOKNO", ftInteger}, {"EDEFTERSIRKETI", ftBoolean}});
    // clang-format on
    TupPageControl& pcYevmiye = add<TupPageControl>("pcYevmiye");
    TupTextEdit& edNo = add<TupTextEdit>("edNo");
    TupDateEdit& edtSonYevmiyeTarih = add<TupDateEdit>("edtSonYevmiyeTarih");
    TupDBRadioGroup &rgSiralamaTip = add<TupDBRadioGroup>("rgSiralamaTip"),
                    &rgNumaraTipi = add<TupDBRadioGroup>("rgNumaraTipi");
    TupDBMemo& memDipNot = add<TupDBMemo>("memDipNot");
    TupImageComboBox& cbDonem = add<TupImageComboBox>("cbDonem");
    TupPageControl& pcGelirTablosu = add<TupPageControl>("pcGelirTablosu");
    // clang-format off
    TupMemoryData& tmpGelirTablosu = add<TupMemoryData>("tmpGelirTablosu").with({
        {"PERIOD", ftInteger}, {"ACCID", ftInteger}, {"ACCNO", ftWideString, 50}, {"ACCNAME", ftWideString, 100},
        {"RATE", ftFloat}, {"DEBIT", ftFloat}, {"CREDIT", ftFloat}, {"KACCID", ftInteger},
        {"KACCNO", ftWideString, 50}, {"KACCNAME", ftWideString, 100}, {"KDEBIT", ftFloat}, {"KCREDIT", ftFloat}});
    TupMemoryData& tmpGelirTablosuOnceki = add<TupMemoryData>("tmpGelirTablosuOnceki").with({
        {"PERIOD", ftInteger}, {"ACCID", ftInteger}, {"ACCNO", ftWideString, 50}, {"ACCNAME", ftWideString, 100},
        {"DEBIT", ftFloat}, {"CREDIT", ftFloat}});
    // clang-format on
    ELedgerEntry eLedger;
    int firstAllowedNumber = 1;
    TupPageControl &pcMain = add<TupPageControl>("pcMain"), &pcMuavin = add<TupPageControl>("pcMuavin");
    TupDBCheckBox& cbNoktaVuruslu = add<TupDBCheckBox>("cbNoktaVuruslu");
    TupTextEdit& edtYevmiyeNo = add<TupTextEdit>("edtYevmiyeNo");
    TupDBCheckBox& cbOnayliYazdir = add<TupDBCheckBox>("cbOnayliYazdir");

    void define() override {
        Caption = "Defterler && Raporlar";
        MasterTblName = "ACC";
        WindowSize = {1000, 620};
        const auto runs = [this](Output output) { return [this, output] { btnYazdirClick(output); }; };
        layout({
            Toolbar{Button{"btnYazdir", "Yazdır", runs(Output::Preview)}.icon("print"),
                    Button{"BTNListe", "Ekrana Göster", runs(Output::Screen)}
                        .icon("table")
                        .hint("Ekrana Göster")
                        .tag(RightOpenVoucher),
                    Button{"BTNDesign", "Tasarla", runs(Output::Design)}
                        .icon("palette")
                        .hint("Tasarım modunda aç")
                        .disabled(!reportDesigner),
                    Button{"btnEDefter", "e-Defter", [] { ExecuteForm(nullptr, "frmEDefterTakip", ELedgerFormCode); }}
                        .icon("ledger")
                        .hint("eDefter Yönetimini Aç...")
                        .disabled(!isFormRegistered("TfrmEDefterTakip")),
                    Stretch{}, Button{"BTNOK", "Kapat", [this] { Close(); }}.icon("close").cancels()},
            Columns{Fields{DateEdit{"STARTDATE", "Başlangıç Tarihi"}, DateEdit{"ENDDATE", "Bitiş Tarihi"},
                           Check{cbNoktaVuruslu, "Nokta Vuruşlu Yaz"}},
                    Fields{Inline{Lookup{"ACCNOSTART", "İlk Hesap"}.width(14), Lookup{"ACCNAMESTART"}},
                           Inline{Lookup{"ACCNOEND", "Son Hesap"}.width(14), Lookup{"ACCNAMEEND"}}}
                        .named("pnlHesapAraligi")
                        .weight(2)}
                .on(tmpSorgu),
            Pages{trialBalancePage(), subsidiaryPage(),
                  Page{"Defteri Kebir", Choice{"SIRA", "Sıralama",
                                               numbered({"Tarih, Açıklama, Hesap Kodu", "Tarih, Hesap Kodu, Açıklama"})}
                                            .named("KebirSirala")
                                            .width(40)}
                      .on(tmpSorgu),
                  journalPage(), balanceSheetPage(), incomeStatementPage()}
                .as(pcMain),
        });
        wire();
    }

    Item trialBalancePage() {
        QStringList types;
        for (const TrialBalanceType& type : trialBalanceTypes)
            types += type.caption;
        Fields codes;
        for (const QString& code : accountCodes) {
            const QString list =
                QString("SELECT CODE, CODE AS DESCRIPTION FROM GLBSPECDEF WHERE %1 AND ROOT = 'VE_ACC' "
                        "AND ROOTFIELD = '%2' ORDER BY CODE")
                    .arg(CompanyCond(), code);
            codes.add(Choice{code, code == "GROUPCODE" ? "Grup Kodu" : "Özel " + code.right(1),
                             readComboValues(nullptr, list)});
        }
        return Page{
            "Genel Mizan", Edit{"BASLIK", "Mizan Başlığı"},
            Columns{Group{"Mizan Tipi", Radio{"MIZANTIPI", "", numbered(types), 1}.named("rgMizanTipi").noLabel()},
                    Group{"Seçenekler", Check{"PSUPZEROACC", "Çalışmayan Hesaplar Gözükmesin"}.values("E", "H"),
                          Check{"BAKHESGIZLE", "Bakiyesiz Hesaplar Gözükmesin"}.values("E", "H"),
                          Check{"KAPANISFISI", "Kapanış fişi hariç"}, Check{"ACILISFISI", "Açılış fişi hariç"},
                          Number{"HESAPUZUNLUGU", "Hesap Uzunluğu"}.width(6)},
                    Group{"Hesap Kodları", codes}},
            Inline{
                Button{"btnKesinMizanXML", "Kesin Mizan XML Kaydet", [this] { btnKesinMizanXMLClick(); }}.icon("save"),
                Stretch{}},
            Group{"Dövizli Mizan Tipi",
                  Columns{Radio{"DVZMIZANTIPI", "",
                                numbered({"Hesap Dövizleri Üzerinden", "Seçili Döviz Hareket Tarihi Kurları Üzerinden",
                                          "Seçili Döviz Belli Kur Üzerinden"}),
                                1}
                              .named("rgDvzMizanTip")
                              .noLabel(),
                          Fields{Choice{"CURRCODE", "Mizan Dövizi"},
                                 Number{"CURREXC", "Döviz Kuru"}.format("#,##0.0000")}}}}
            .on(tmpMizan);
    }

    Item subsidiaryPage() {
        return Page{"Muavin Defter",
                    Pages{Page{"Hesap Aralıklı", Label{"Yukarıdaki hesap aralığı yazılır. İlk ve son hesap aynıysa alt "
                                                       "hesapları da yazılır."}
                                                     .style(TextStyle::Muted)},
                          Page{"Seçili Hesaplar",
                               Grid{tmpHesaplar,
                                    {Column{"SEC", "Seç"}.editable(), Column{"ACCNO", "Hesap Kodu"}.width(20),
                                     Column{"ACCNAME", "Hesap Adı"}.width(50)}}
                                   .named("grdHesaplar")
                                   .readOnly()
                                   .filterRow()}}
                        .as(pcMuavin)};
    }

    Item journalPage() { return Page{"Yevmiye Defteri", Pages{numberingPage(), printingPage()}.as(pcYevmiye)}; }

    Item balanceSheetPage() {
        return Page{
            "  Bilanço", Memo{memDipNot, "Dip Not"}.height(10),
            Inline{Button{"btnDipNotKaydet", "Dip Not Kaydet", [this] { saveFootnote(); }}.icon("save"), Stretch{}}};
    }

    Item incomeStatementPage() {
        const auto amount = [](const char* field, const char* caption) {
            return Column{field, caption}.format("#,##0.00").width(11);
        };
        return Page{
            "  Gelir Tablosu",
            Inline{Choice{cbDonem, "Dönem", {{1, "1 - Dönem"}, {2, "2 - Dönem"}, {3, "3 - Dönem"}, {4, "4 - Dönem"}}}
                       .value(1)
                       .width(14),
                   Button{"btnTekrarHesapla", "Tabloyu Tekrar Hesapla", [this] { recompute(); }}.icon("refresh"),
                   Button{"btnGelirTablosuKaydet", "Kaydet", [this] { saveTable(); }}.icon("save").tag(RightSave),
                   Stretch{}},
            Pages{Page{"Cari Dönem",
                       Grid{tmpGelirTablosu,
                            {Column{"ACCNO", "Hesap No"}.lookup().width(14),
                             Column{"ACCNAME", "Hesap Adı"}.lookup().width(20),
                             Column{"RATE", "Oran"}.format("0.##").width(7), amount("DEBIT", "Borç"),
                             amount("CREDIT", "Alacak"), Column{"KACCNO", "Karşı Hesap No"}.lookup().width(14),
                             Column{"KACCNAME", "Karşı Hesap Adı"}.lookup().width(17), amount("KDEBIT", "Karşı Borç"),
                             amount("KCREDIT", "Karşı Alacak")}}
                           .named("grdGelirTablosu")},
                  Page{"Önceki Dönem", Grid{tmpGelirTablosuOnceki,
                                            {Column{"ACCNO", "Hesap No"}.lookup().width(14),
                                             Column{"ACCNAME", "Hesap Adı"}.lookup().width(30), amount("DEBIT", "Borç"),
                                             amount("CREDIT", "Alacak")}}
                                           .named("grdGelirTablosuOnceki")}}
                .as(pcGelirTablosu)};
    }

    Item numberingPage() {
        return Page{
            "Fiş Numaralandır",
            Columns{Fields{Number{edNo, "Başlangıç No"}.format("0").width(12),
                           DateEdit{edtSonYevmiyeTarih, "Son Yevmiye Tarih"}.readOnly()},
                    Group{"Sıralama Tipi",
                          Radio{rgSiralamaTip, "", numbered({"Fiş Numaralandır", "Yevmiye Numaralandır"}), 1}
                              .value(NumbersVouchers)
                              .noLabel()},
                    Group{"Seçim", Radio{rgNumaraTipi, "",
                                         numbered({"Günlük Fiş Numaralama", "Günlük Fiş Numaralama (Fiş Tipine Göre)",
                                                   "Aylık Fiş Numaralama", "Yıllık Fiş Numaralama"}),
                                         1}
                                       .value(-1)
                                       .noLabel()}},
            Inline{Button{"btnNumarala", "Numarala", [this] { btnNumaralaClick(); }}.icon("ledger"), Stretch{}}};
    }

    Item printingPage() {
        const ChoiceItems orders = numbered({"Yevmiye No (Yevmiye No,Fiş Ref, Fiş Tipi,Hesap No,Fiş Detay Sıra)",
                                             "Düzenli (Yevmiye No,Kaynak,KaynakID,Alacak-Borc)",
                                             "Fiş Giriş Sıralı (Fiş Tarih - Ref - Detay Sıra)",
                                             "Fiş No Sıralı (Fiş No -Tarih - Ref, Detay Sıra)"});
        return Page{"Defter Basımı",
                    Columns{Fields{Choice{"SIRA", "Sıralama", orders}.named("DBSIRALA").width(66).on(tmpSorgu),
                                   Number{edtYevmiyeNo, "Başlangıç Yevmiye No"}.format("0").width(12),
                                   Check{cbOnayliYazdir, "Onaylı Yazdır"}}
                                .named("pnlYazdirmaSecenekleri")
                                .weight(2),
                            Group{"Onaylı Yevmiye",
                                  Fields{Lookup{"RECEIPTNO", "Onaylı Fiş No"}.width(14),
                                         DateEdit{"TRANSDATE", "Onaylı Fiş Tarihi"}.readOnly(),
                                         Edit{"TRANSTYPENAME", "Onaylı Fiş Tipi"}.readOnly(),
                                         Number{"ACCBOOKNO", "Onaylı Yevmiye No"}.readOnly(),
                                         DateEdit{"LASTAPPROVEACCDATE", "Son Onaylı Yevmiye Tarihi"},
                                         Number{"LASTAPPROVEACCTOTAL", "Son Onaylı Yevmiye Toplamı"}.format("#,##0.00")}
                                      .named("pnlOnayli")
                                      .on(tmpCompany),
                                  Inline{Button{"BTNDuzelt", "Düzelt", [this] { editApproved(true); }}
                                             .icon("edit")
                                             .hint("Kayıt Değişikliği")
                                             .tag(RightEdit),
                                         Button{"BTNKaydet", "Kaydet", [this] { editApproved(false); }}
                                             .icon("save")
                                             .hint("Kaydet")
                                             .tag(RightSave),
                                         Stretch{}}}}};
    }

    void wire() {
        pcMain.OnChange += [this] {
            MizanAyarlari();
            if (pcMain.ActivePageIndex() == JournalTab)
                enterJournal();
            if (pcMain.ActivePageIndex() == IncomeStatementTab)
                applyQuarter();
            enableWhatApplies();
        };
        pcYevmiye.OnChange += [this] {
            if (pcYevmiye.ActivePageIndex() == PrintingPage)
                continueAfterApproved();
            enableWhatApplies();
        };
        tmpSorgu["STARTDATE"].OnChange += [this](Field& start) {
            if (!CanChange || pcMain.ActivePageIndex() != JournalTab || start.IsNull())
                return;
            const QDate from = start.AsDate();
            if (from.month() == 1)
                startNumberingAt(1, 1);
            if (const QDate to = tmpSorgu["ENDDATE"].AsDate(); to.isValid() && from > to)
                tmpSorgu["ENDDATE"] = QDate(from.year(), from.month(), from.daysInMonth());
        };
        pcGelirTablosu.OnChange += [this] { enableWhatApplies(); };
        declareLookup(tmpGelirTablosu, "ACCID", {"ACCNO", "ACCNAME"});
        declareLookup(tmpGelirTablosu, "KACCID", {{"KACCNO", "ACCNO"}, {"KACCNAME", "ACCNAME"}}, "ACCID");
        declareLookup(tmpGelirTablosuOnceki, "ACCID", {"ACCNO", "ACCNAME"});
        tmpGelirTablosu.OnNewRecord += [this](DataSet& row) {
            row["RATE"] = 100;
            row["PERIOD"] = chosenQuarter();
        };
        tmpGelirTablosuOnceki.OnNewRecord += [](DataSet& row) { row["PERIOD"] = PreviousPeriodRows; };
        rgSiralamaTip.Properties.OnEditValueChanged += [this](Editor&) { enableWhatApplies(); };
        declareLookup(tmpCompany, "LASTAPPROVERECEIPTID", {"RECEIPTNO", "TRANSDATE", "TRANSTYPE", "ACCBOOKNO"});
        tmpCompany["TRANSTYPE"].OnChange += [this](Field& type) {
            tmpCompany["TRANSTYPENAME"] =
                type.IsNull() ? Value() : db().scalar("SELECT dbo.GETTYPEVALUE(:T)", type.value());
        };
        pcMuavin.OnChange += [this] {
            loadSelectableAccounts();
            enableWhatApplies();
        };
        tmpSorgu["ACCIDSTART"].OnChange += [this](Field& first) {
            if (pcMain.ActivePageIndex() == SubsidiaryTab && CanChange)
                tmpSorgu["ACCIDEND"] = first;
        };
        for (const char* choice : {"MIZANTIPI", "DVZMIZANTIPI"})
            tmpMizan[choice].OnChange += [this] { enableWhatApplies(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
        MizanAyarlari();
        loadApproved();
        editApproved(false);
        loadIncomeTable(tmpGelirTablosu, tmpGelirTablosuOnceki);
        if (QFile::exists(footnoteFile()))
            memDipNot.setEditValue(QString::fromUtf8(readFile(footnoteFile())));
        // Printing is what the tab is mostly opened for.
        pcYevmiye.setActivePageIndex(PrintingPage);
    }

    void MizanAyarlari() {
        const Override resetting(CanChange, false);
        for (DataSet* filter : {&tmpSorgu, &tmpMizan}) {
            filter->CloseOpen();
            filter->Edit();
        }
        const auto outermostAccount = [](const char* direction) {
            return db().scalar("SELECT TOP 1 ACCID FROM ACC WHERE" + CompanyPeriodCond() + " ORDER BY ACCNO " +
                               direction);
        };
        tmpSorgu["STARTDATE"] = session().glbPeriodStart;
        tmpSorgu["ENDDATE"] = session().glbPeriodFinish;
        tmpSorgu["ACCIDSTART"] = outermostAccount("ASC");
        tmpSorgu["ACCIDEND"] = outermostAccount("DESC");
        tmpSorgu["SIRA"] = 0;
        tmpMizan["PSUPZEROACC"] = "E";
        tmpMizan["BAKHESGIZLE"] = "H";
        tmpMizan["MIZANTIPI"] = tmpMizan["DVZMIZANTIPI"] = 0;
    }

    const TrialBalanceType& chosenType() { return trialBalanceTypes[tmpMizan["MIZANTIPI"].AsInteger()]; }
    bool picksAccounts() { return pcMain.ActivePageIndex() == SubsidiaryTab && pcMuavin.ActivePageIndex() == 1; }

    void enableWhatApplies() {
        const bool inCurrency = chosenType().choosesCurrency;
        const int basis = tmpMizan["DVZMIZANTIPI"].AsInteger();
        get<Control>("rgDvzMizanTip").Enabled = inCurrency;
        get<Control>("btnKesinMizanXML").Enabled = &chosenType() == &trialBalanceTypes[FinalTrialBalanceType];
        get<Control>("edtCURRCODE").Enabled = inCurrency && basis != AccountCurrencies;
        get<Control>("edtCURREXC").Enabled = inCurrency && basis == FixedRate;
        get<Control>("pnlHesapAraligi").Enabled = pcMain.ActivePageIndex() < JournalTab && !picksAccounts();
        get<Control>("btnTekrarHesapla").Visible = pcGelirTablosu.ActivePageIndex() == 0;
        get<Control>("rgNumaraTipi").Enabled = rgSiralamaTip.EditValue().toInt() == NumbersVouchers;
        const bool numbering = pcMain.ActivePageIndex() == JournalTab && pcYevmiye.ActivePageIndex() == NumberingPage;
        for (const char* button : {"btnYazdir", "BTNListe", "BTNDesign"})
            get<Control>(button).Enabled = !numbering && (button != QString("BTNDesign") || reportDesigner);
    }

    // Numbering and the approved journal

    void startNumberingAt(int number, int least) {
        edNo.setEditValue(number);
        firstAllowedNumber = least;
    }

    /// Numbering goes on after the last e-ledger that was sent.
    void enterJournal() {
        eLedger = lastELedgerEntry();
        startNumberingAt(eLedger.lastNumber + 1, eLedger.lastNumber + 1);
        const Override quiet(CanChange, false);
        if (eLedger.found && eLedger.periodEnd.isValid()) {
            tmpSorgu["STARTDATE"] = eLedger.periodEnd.addDays(1);
            tmpSorgu["ENDDATE"] = session().glbPeriodFinish;
            edtSonYevmiyeTarih.setEditValue(eLedger.periodEnd);
        }
        if (tmpSorgu["STARTDATE"].AsDate().month() == 1)
            startNumberingAt(1, 1);
        const bool editing = tmpCompany.State() != dsBrowse;
        tmpCompany.Edit();
        tmpCompany["EDEFTERSIRKETI"] =
            db().scalar("SELECT ISNULL(EDEFTERSIRKETI, 0) FROM COMPANY WHERE COMPANYID = :ID", session().CompanyId)
                .toBool();
        if (!editing)
            tmpCompany.Post();
    }

    /// The journal is printed on from the day after the last voucher printed as approved.
    void continueAfterApproved() {
        if (const QDate approved = tmpCompany["LASTAPPROVEACCDATE"].AsDate(); approved.isValid())
            tmpSorgu["STARTDATE"] = approved.addDays(1);
    }

    void btnNumaralaClick() {
        commit();
        requireRight(Tag, RightEdit);
        const NumberingRequest request{
            tmpSorgu["STARTDATE"].AsDate(), tmpSorgu["ENDDATE"].AsDate(),
            rgSiralamaTip.EditValue().toInt() == NumbersJournal ? NumberingTarget::JournalNumbers
                                                                : NumberingTarget::VoucherNumbers,
            static_cast<NumberRestart>(rgNumaraTipi.EditValue().toInt()), edNo.EditValue().toInt()};
        if (!request.from.isValid() || !request.to.isValid())
            MessageAbort("Başlangıç ve Bitiş Tarihleri belirtilmelidir.");
        if (request.first < std::max(1, firstAllowedNumber) && !tmpCompany["EDEFTERSIRKETI"].AsBoolean())
            MessageAbort(QString("Başlangıç No en az %1 olmalıdır.").arg(std::max(1, firstAllowedNumber)));
        showUnpostedDocuments(request);
        if (tmpCompany["EDEFTERSIRKETI"].AsBoolean())
            if (const QString refusal = eLedgerRefusal(request, eLedger); !refusal.isEmpty())
                MessageAbort(refusal);
        if (const QString obstacles = numberingObstacles(request.from, request.to); !obstacles.isEmpty())
            MessageAbort(obstacles);
        if (!MsgSor("Numaralandırma İşlemini Yapmak İstediğinize Eminmisiniz?"))
            return;
        if (const int kind = rgSiralamaTip.EditValue().toInt(); kind != NumbersVouchers && kind != NumbersJournal)
            MessageAbort("Numarlandırma Fiş veya Yevmiye Numarası olarak Seçilmelidir!");
        try {
            const BusyCursor busy;
            numberVouchers(request);
        } catch (const Error& error) {
            MessageAbort("Numaralandırma esnasında Hata :" + error.message());
        }
        MsgUyar("Numarlandırma Tamamlandı!", mtInformation);
    }

    /// Documents of the range that have no voucher yet: the user sees them, and numbering goes on.
    void showUnpostedDocuments(const NumberingRequest& request) {
        BookStatement unposted;
        unposted.text = "EXEC DBO.PROC_MUHHESAP_KONTROL " + unposted.parameter(session().CompanyId) + ", 0, " +
                        unposted.parameter(request.from) + ", " +
                        unposted.parameter(QDateTime(request.to.addDays(1), {}).addSecs(-1));
        TupQuery found;
        unposted.openIn(found);
        if (!found.IsEmpty())
            EkranGoster("Muhasebeleşmemiş Kayıtlar", unposted.withValues(), Tag * 100 + 7, {});
    }

    void loadApproved() {
        const TupQuery period("SELECT LASTAPPROVERECEIPTID, LASTAPPROVEACCDATE, LASTAPPROVEACCTOTAL FROM COMPANY "
                              "WHERE COMPANYID = :ID",
                              session().CPeriodId);
        const Override quiet(CanChange, false);
        tmpCompany.CloseOpen();
        tmpCompany.Append();
        for (const char* column : {"LASTAPPROVERECEIPTID", "LASTAPPROVEACCDATE", "LASTAPPROVEACCTOTAL"})
            tmpCompany[column] = period[column].value();
        const TupQuery voucher("SELECT RECEIPTNO, TRANSDATE, TRANSTYPE, ACCBOOKNO FROM VE_ACCRECEIPT WHERE" +
                                   CompanyPeriodCond() + " AND RECEIPTID = :ID",
                               period["LASTAPPROVERECEIPTID"].AsInteger());
        for (const char* column : {"RECEIPTNO", "TRANSDATE", "TRANSTYPE", "ACCBOOKNO"})
            tmpCompany[column] = voucher.IsEmpty() ? Value() : voucher[column].value();
        tmpCompany["TRANSTYPENAME"] =
            voucher.IsEmpty() ? Value() : db().scalar("SELECT dbo.GETTYPEVALUE(:T)", voucher["TRANSTYPE"].value());
        tmpCompany.Post();
    }

    /// The user may correct what was printed as approved; the period's row keeps it.
    void editApproved(bool editing) {
        if (!editing && tmpCompany.State() != dsBrowse) {
            requireRight(Tag, RightSave);
            storeApproved();
        }
        if (editing) {
            requireRight(Tag, RightEdit);
            tmpCompany.Edit();
        }
        get<Control>("pnlOnayli").Enabled = editing;
        get<Control>("pnlYazdirmaSecenekleri").Enabled = !editing;
        get<Control>("BTNDuzelt").Enabled = !editing;
        get<Control>("BTNKaydet").Enabled = editing;
    }

    void storeApproved() {
        if (tmpCompany.State() != dsBrowse)
            tmpCompany.Post();
        db().execute("UPDATE COMPANY SET LASTAPPROVERECEIPTID = :VOUCHER, LASTAPPROVEACCDATE = :DAY, "
                     "LASTAPPROVEACCTOTAL = :TOTAL WHERE COMPANYID = :ID",
                     tmpCompany["LASTAPPROVERECEIPTID"].value(), tmpCompany["LASTAPPROVEACCDATE"].value(),
                     tmpCompany["LASTAPPROVEACCTOTAL"].value(), session().CPeriodId);
        loadApproved();
    }

    /// After an approved journal, the period remembers its last voucher and its total, so that the next one goes on.
    void approvePrinted(const TupQuery& printed, double carried) {
        int lastVoucher = 0;
        double total = carried > 0 ? carried : 0;
        for (DataRow line : printed.rows()) {
            if (line["ACCNO"].AsString() != line["ALTHESAP"].AsString())
                continue;
            total += line["DEBIT"].AsFloat();
            lastVoucher = line["RECEIPTID"].AsInteger();
        }
        if (lastVoucher <= 0 || !MsgSor("Yevmiye Rakamlarını Onaylıyormusunuz?"))
            return;
        const QDateTime day =
            db().scalar("SELECT TRANSDATE FROM ACCRECEIPT WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        lastVoucher)
                .toDateTime();
        tmpCompany.Edit();
        tmpCompany["LASTAPPROVERECEIPTID"] = lastVoucher;
        tmpCompany["LASTAPPROVEACCDATE"] = day;
        tmpCompany["LASTAPPROVEACCTOTAL"] = MyRound(total, RoundToKurus);
        storeApproved();
    }

    /// In the order of their numbers, an account's first sub-account follows it at once.
    void loadSelectableAccounts() {
        if (!tmpHesaplar.IsEmpty())
            return;
        TupQuery leaves(R"(
            SELECT CAST(0 AS BIT) AS SEC, ACCID, ACCNO, ACCNAME
            FROM (SELECT ACCID, ACCNO, ACCNAME, LEAD(ACCNO) OVER (ORDER BY ACCNO) AS NEXTNO FROM ACC WHERE)" +
                        CompanyPeriodCond() + R"() A
            WHERE LEN(ACCNO) > 3 AND ISNULL(LEFT(NEXTNO, LEN(ACCNO)), '') <> ACCNO ORDER BY ACCNO)");
        tmpHesaplar.LoadFromDataSet(leaves);
    }

    // The books

    BookRange range() {
        return {tmpSorgu["STARTDATE"].AsDate(), tmpSorgu["ENDDATE"].AsDate(), tmpSorgu["ACCNOSTART"].AsString(),
                tmpSorgu["ACCNOEND"].AsString()};
    }

    Book MizanYazdir() {
        const TrialBalanceType& type = chosenType();
        const int basis =
            type.split == TrialBalanceOptions::ByCurrency ? tmpMizan["DVZMIZANTIPI"].AsInteger() : AccountCurrencies;
        if (basis != AccountCurrencies && tmpMizan["CURRCODE"].AsString().isEmpty())
            MessageAbort("Döviz Seçiniz");
        if (basis == FixedRate && tmpMizan["CURREXC"].AsFloat() == 0)
            MessageAbort("Döviz Kuru Giriniz");

        TrialBalanceOptions options{.split = type.split,
                                    .hidesIdle = tmpMizan["PSUPZEROACC"].AsString() == "E",
                                    .hidesSettled = tmpMizan["BAKHESGIZLE"].AsString() == "E",
                                    .withoutOpening = tmpMizan["ACILISFISI"].AsBoolean(),
                                    .withoutClosing = tmpMizan["KAPANISFISI"].AsBoolean(),
                                    .numberLength = tmpMizan["HESAPUZUNLUGU"].AsInteger()};
        for (const QString& code : accountCodes)
            options.codes[code] = tmpMizan[code].AsString();

        // A parent repeats the amounts of its sub-accounts, so the totals take the accounts that have none, unless
        // the rows are of one level; the printed trial balance counts the same.
        const auto totalled = [oneLevel = options.numberLength > 0](const char* field, const char* caption) {
            return Column{field, caption, Footer::Sum}.format("#,##0.00").width(15).with([=](GridColumn& column) {
                column.SummaryCountedBy = oneLevel ? QString() : "ALTHESAPMI";
            });
        };
        Book book{
            "Mizan",
            type.templateName,
            trialBalance(range(), options),
            {Column{"HESAPNO", "Hesap Kodu"}.width(14), Column{"HESAPADI", "Hesap Adı"}.width(36),
             totalled("BORC", "Borç"), totalled("ALACAK", "Alacak"), totalled("BORCBAKIYE", "Borç Bakiye"),
             totalled("ALACAKBAKIYE", "Alacak Bakiye")},
            {{"edHesapUzunluk", options.numberLength}, {"EdtBakiyesizHesGizle", tmpMizan["BAKHESGIZLE"].value()}}};
        if (type.split == TrialBalanceOptions::ByMonth)
            book.columns.insert(book.columns.begin() + 2, {"AY", "Ay"});
        else if (type.split == TrialBalanceOptions::ByCurrency)
            book.columns.insert(
                book.columns.end(),
                {{"CURRCODE", "Döviz"}, amount("DOVIZBORC", "Döviz Borç"), amount("DOVIZALACAK", "Döviz Alacak")});
        else if (type.withQuantities)
            book.columns.insert(book.columns.end(),
                                {amount("GIRISMIKTAR", "Giren Miktar"), amount("CIKISMIKTAR", "Çıkan Miktar")});
        if (const QString title = tmpMizan["BASLIK"].AsString(); !title.isEmpty())
            book.values.emplace_back("CRaporBaslik", title);
        book.queries.emplace_back("ADOQuery1", accountTotalsOfTemplate(range()));
        return book;
    }

    static std::vector<Column> lineColumns(const std::vector<Column>& more) {
        std::vector<Column> columns{Column{"ACCNO", "Hesap Kodu"}.width(14),
                                    Column{"ACCNAME", "Hesap Adı"}.width(24),
                                    Column{"TRANSDATE", "Tarih"},
                                    Column{"RECEIPTNO", "Fiş No"}.width(10),
                                    Column{"DESCRIPTION", "Açıklama"}.width(30),
                                    amount("DEBIT", "Borç"),
                                    amount("CREDIT", "Alacak")};
        columns.insert(columns.end(), more.begin(), more.end());
        return columns;
    }

    Book MuavinYazdir() {
        QList<int> ticked;
        for (int row = 0; picksAccounts() && row < tmpHesaplar.rowCount(); ++row)
            if (tmpHesaplar.valueAt(row, tmpHesaplar["SEC"]).toBool())
                ticked += tmpHesaplar.valueAt(row, tmpHesaplar["ACCID"]).toInt();
        if (picksAccounts() ? ticked.isEmpty() : range().firstAccount.isEmpty())
            MessageAbort(picksAccounts() ? "Lütfen Hesap Seçiniz!" : "Hesap Yazınız");
        return {"Muavin", "MhMuavinK", subsidiaryLedger(range(), ticked),
                lineColumns({amount("BORCDEVIR", "Borç Devir"), amount("ALACAKDEVIR", "Alacak Devir")})};
    }

    Book KebirYazdir() {
        return {"Kebir",
                "MhDefKebir",
                generalLedger(range(), tmpSorgu["SIRA"].AsInteger() == 1),
                lineColumns({{"MAINCODE1", "Kebir Kodu"}, {"ACCBOOKNO", "Yev. No"}}),
                {},
                true};
    }

    /// Unless the user says where, the journal goes on after what has been printed as approved.
    Book YevmiyeYazdir() {
        const TupQuery approved(R"(
            SELECT P.LASTAPPROVEACCTOTAL, R.ACCBOOKNO FROM COMPANY P LEFT JOIN ACCRECEIPT R
                ON R.COMPANYID = P.PARENTID AND R.CPERIODID = P.COMPANYID AND R.RECEIPTID = P.LASTAPPROVERECEIPTID
            WHERE P.COMPANYID = :ID)",
                                session().CPeriodId);
        const int lastNumber = approved["ACCBOOKNO"].AsInteger();
        const double carried = approved["LASTAPPROVEACCTOTAL"].AsFloat();
        const Value typed = edtYevmiyeNo.EditValue();
        const int first = !typed.toString().isEmpty() ? typed.toInt() : lastNumber > 0 ? lastNumber + 1 : 0;
        return {
            "Yevmiye",
            "YevmiyeDefteri",
            journal(range(), first, static_cast<JournalOrder>(tmpSorgu["SIRA"].AsInteger())),
            lineColumns({{"ACCBOOKNO", "Yev. No"}, {"TRANSTYPENAME", "Fiş Tipi"}}),
            {{"edtYevmiyeDevirTutar", carried != 0 ? carried : -1}, {"PARAMMUHFISBASLIK_YEVMIYENO_START", lastNumber}},
            true};
    }

    Book BilancoYazdir() {
        return {"Bilanço",
                "Bilanco",
                balanceSheet(tmpSorgu["ENDDATE"].AsDate()),
                {Column{"SINIFADI", "Sınıf"}.width(24), Column{"GRUPADI", "Grup"}.width(30),
                 Column{"HESAPNO", "Hesap"}.width(8), Column{"HESAPADI", "Hesap Adı"}.width(36),
                 amount("CARI", "Cari Dönem"), amount("ONCEKI", "Önceki Dönem")},
                {{"memDipNot", memDipNot.EditValue()}}};
    }

    Book GelirTablosu() {
        return {"Gelir Tablosu",
                "GelirTablosu",
                incomeStatement(range()),
                {Column{"KOD", "Hesap"}.width(8), Column{"HESAPADI", "Hesap Adı"}.width(36), amount("BORC", "Borç"),
                 amount("ALACAK", "Alacak"), amount("ONCEKIBORC", "Önceki Borç"),
                 amount("ONCEKIALACAK", "Önceki Alacak")}};
    }

    /// The final trial balance goes to the revenue administration only when no main account has a balance on the side
    /// that its nature forbids.
    void btnKesinMizanXMLClick() {
        commit();
        QString folder = GetSysParam("EBEYANDIZIN").trimmed();
        if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        stampUniformChart();
        const QString code = finalTrialBalanceCode();
        const QDate from = tmpSorgu["STARTDATE"].AsDate(), to = tmpSorgu["ENDDATE"].AsDate();
        if (!from.isValid() || !to.isValid())
            MessageAbort("Başlangıç ve Bitiş Tarihleri belirtilmelidir.");
        const std::vector<FinalTrialBalanceRow> rows = finalTrialBalance(from, to);
        QStringList problems;
        for (const FinalTrialBalanceRow& row : rows)
            if (!row.problem.isEmpty())
                problems += row.problem;
        if (!problems.isEmpty())
            MessageAbort("Borç Alacak bakiyelerinde sorunlu hesaplar var Kesin Mizan Hazırlanmadı.: \r" +
                         problems.join(u'\r'));
        const QString file = folder + code + ".XML";
        writeFile(nativePath(file), toCodePage(finalTrialBalanceFile(rows, code, from.year()).join("\r\n") + "\r\n"));
        MsgUyar(file + " kaydedildi.", mtInformation);
    }

    // The balance sheet's footnote and the income table

    static QString footnoteFile() { return dataFolder() + "/BilancoNot.txt"; }

    void saveFootnote() {
        commit();
        writeFile(footnoteFile(), memDipNot.EditValue().toString().toUtf8());
    }

    int chosenQuarter() { return std::clamp(cbDonem.EditValue().toInt(), 1, 4); }

    /// The quarter runs from the first of January of this calendar year to the end of its last month.
    void applyQuarter() {
        const int quarter = chosenQuarter(), year = QDate::currentDate().year();
        const Override quiet(CanChange, false);
        tmpSorgu["STARTDATE"] = QDate(year, 1, 1);
        const QDate lastMonth(year, quarter * 3, 1);
        tmpSorgu["ENDDATE"] = QDate(year, quarter * 3, lastMonth.daysInMonth());
        tmpGelirTablosu.setFilter(QString("PERIOD = %1").arg(quarter));
    }

    void saveTable() {
        commit();
        requireRight(Tag, RightSave);
        tmpGelirTablosu.CheckBrowseMode();
        tmpGelirTablosuOnceki.CheckBrowseMode();
        saveIncomeTable(tmpGelirTablosu, tmpGelirTablosuOnceki);
        loadIncomeTable(tmpGelirTablosu, tmpGelirTablosuOnceki);
        tmpGelirTablosu.setFilter(QString("PERIOD = %1").arg(chosenQuarter()));
    }

    void recompute() {
        commit();
        tmpGelirTablosu.CheckBrowseMode();
        recomputeIncomeTable(tmpGelirTablosu, tmpSorgu["STARTDATE"].AsDate(), tmpSorgu["ENDDATE"].AsDate());
    }

    /// The journal printed for the books holds only numbered vouchers: until they are numbered, it is refused.
    bool approving() { return pcMain.ActivePageIndex() == JournalTab && cbOnayliYazdir.EditValue().toBool(); }

    void refuseUnnumberedApprovedJournal() {
        if (!approving())
            return;
        if (const int unnumbered = unnumberedVouchers(range()); unnumbered > 0)
            MessageAbort(QString("Tarih aralığında yevmiye numarası verilmemiş %1 fiş var. Onaylı yevmiye defteri, "
                                 "fişler Yevmiye Numaralandır ile numaralandıktan sonra basılır.")
                             .arg(unnumbered));
    }

    // Output

    bool FisBakiyeKontrol() {
        const QString findings = faultyVouchers(range());
        return findings.isEmpty() || MsgSor("Düzeltilmesi Gereken Fişler var.\r\r" + findings + "Devam Edilsin mi?");
    }

    void btnYazdirClick(Output output) {
        commit();
        if (output == Output::Screen)
            requireRight(Tag, RightOpenVoucher);
        if (tmpSorgu["STARTDATE"].AsFloat() == 0)
            MessageAbort("Başlangıç Tarihi Belirtmediniz!");
        if (!FisBakiyeKontrol())
            return;
        refuseUnnumberedApprovedJournal();
        using Self = TfrmMuhRapor;
        static constexpr std::array books{&Self::MizanYazdir,   &Self::MuavinYazdir,  &Self::KebirYazdir,
                                          &Self::YevmiyeYazdir, &Self::BilancoYazdir, &Self::GelirTablosu};
        const int tab = pcMain.ActivePageIndex();
        const Book book = (this->*books.at(tab))();
        if (output == Output::Screen)
            EkranGoster(book.caption, book.statement.withValues(), Tag * 100 + tab + 1, book.columns);
        else
            print(book, output == Output::Design);
    }

    void print(const Book& book, bool design) {
        const QString fileName = book.templateName + (cbNoktaVuruslu.EditValue().toBool() ? "T" : "") + ".fr3";
        auto report = std::make_unique<Report>();
        LoadReportByName(*report, fileName);
        RaporaTarihAta(*report);
        for (const auto& [name, value] : book.values)
            report->setValue(name, value);
        for (const auto& [name, statement] : book.queries)
            report->setQueryText(name, statement);
        if (book.numbered)
            report->setValue("edtNumarasizFis", unnumberedVouchers(range()));
        {
            const BusyCursor busy;
            runViewStatement(*report);
            auto& rows = report->add<TupQuery>("qryRapor");
            book.statement.openIn(rows);
            report->bind("QRapor", rows);
        }
        if (design)
            reportDesigner->design(*report, session().ReportPath + fileName);
        else if (approving()) {
            previewReport(*report);
            approvePrinted(report->get<TupQuery>("qryRapor"), report->value("edtYevmiyeDevirTutar").toDouble());
        } else
            ShowReportWithCaption(std::move(report));
    }

    void RaporaTarihAta(Report& report) {
        const std::pair<QStringList, Value> values[] = {
            {{"edStartDate", "edtBaslangicTarih"}, tmpSorgu["STARTDATE"].value()},
            {{"edEndDate", "edtBitisTarih"}, tmpSorgu["ENDDATE"].value()},
            {{"EDSIRKETID"}, session().CompanyId},
            {{"EDDONEMID"}, session().CPeriodId}};
        for (const auto& [names, value] : values)
            for (const QString& name : names)
                report.setValue(name, value);
    }
};

const RegisterForm<TfrmMuhRapor> booksForm{"TfrmMuhRapor"};

} // namespace
} // namespace kavrel
