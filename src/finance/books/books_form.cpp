#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "finance/books/book_statements.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "reports/library/preview.h"
#include "reports/library/report_library.h"
#include "reports/library/report_ports.h"
#include "reports/library/result_screen.h"

namespace kavrel {
namespace {

constexpr int ELedgerFormCode = 950;
const QStringList accountCodes{"GROUPCODE", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"};

enum Tab { TrialBalanceTab, SubsidiaryTab, GeneralLedgerTab, JournalTab };
enum class Output { Preview, Screen, Design };
enum CurrencyBasis { AccountCurrencies, RatesOfDay, FixedRate };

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
    // clang-format on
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
                  journalPage()}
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

    Item journalPage() {
        const ChoiceItems orders = numbered({"Yevmiye No (Yevmiye No,Fiş Ref, Fiş Tipi,Hesap No,Fiş Detay Sıra)",
                                             "Düzenli (Yevmiye No,Kaynak,KaynakID,Alacak-Borc)",
                                             "Fiş Giriş Sıralı (Fiş Tarih - Ref - Detay Sıra)",
                                             "Fiş No Sıralı (Fiş No -Tarih - Ref, Detay Sıra)"});
        return Page{
            "Yevmiye Defteri",
            Pages{Page{"Defter Basımı", Choice{"SIRA", "Sıralama", orders}.named("DBSIRALA").width(66).on(tmpSorgu),
                       Number{edtYevmiyeNo, "Başlangıç Yevmiye No"}.format("0").width(12),
                       Check{cbOnayliYazdir, "Onaylı Yazdır"}}}
                .named("pcYevmiye")};
    }

    void wire() {
        pcMain.OnChange += [this] { MizanAyarlari(); };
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
        get<Control>("edtCURRCODE").Enabled = inCurrency && basis != AccountCurrencies;
        get<Control>("edtCURREXC").Enabled = inCurrency && basis == FixedRate;
        get<Control>("pnlHesapAraligi").Enabled = pcMain.ActivePageIndex() != JournalTab && !picksAccounts();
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

        Book book{
            "Mizan",
            type.templateName,
            trialBalance(range(), options),
            {Column{"HESAPNO", "Hesap Kodu"}.width(14), Column{"HESAPADI", "Hesap Adı"}.width(36),
             amount("BORC", "Borç"), amount("ALACAK", "Alacak"), amount("BORCBAKIYE", "Borç Bakiye"),
             amount("ALACAKBAKIYE", "Alacak Bakiye")},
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

    /// The journal printed for the books holds only numbered vouchers: until they are numbered, it is refused.
    void refuseUnnumberedApprovedJournal() {
        if (pcMain.ActivePageIndex() != JournalTab || !cbOnayliYazdir.EditValue().toBool())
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
        static constexpr std::array books{&Self::MizanYazdir, &Self::MuavinYazdir, &Self::KebirYazdir,
                                          &Self::YevmiyeYazdir};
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
        else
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
