#include "admin/balances/balance_repair.h"
#include "admin/carry_over/asking_listener.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using namespace carry_over;

/// The ledgers of the carry-over, in the order in which they run.
enum Item {
    Accounts,
    Stock,
    Banks,
    Cash,
    CustomerCheques,
    CompanyCheques,
    CustomerNotes,
    CompanyNotes,
    SalesOrders,
    PurchaseOrders,
    SalesOffers,
    PurchaseOffers,
};
const QStringList itemTexts{"Cari Devirleri",    "Stok Devirleri",        "Banka Devirleri",   "Kasa Devirleri",
                            "Müşteri Çekleri",   "Firma Çekleri",         "Müşteri Senetleri", "Firma Senetleri",
                            "Satış Siparişleri", "Satınalma Siparişleri", "Satış Teklifleri",  "Satınalma Teklifleri"};

bool isPaper(int item) { return item >= CustomerCheques && item <= CompanyNotes; }

const ChoiceItems chequePositions{{1500, "Portföy"}, {1502, "Ciro"},        {1503, "Tahsilde"}, {1504, "Teminatta"},
                                  {1505, "Kayıp"},   {1506, "Karşılıksız"}, {1507, "İcra"},     {1508, "İade"}};
const ChoiceItems notePositions{{3300, "Portföy"},   {3302, "Ciro"},  {3303, "Tahsilde"},
                                {3304, "Teminatta"}, {3305, "Kayıp"}, {3306, "Protesto"},
                                {3307, "İcra"},      {3308, "İade"},  {3309, "Ödenmedi"}};
const std::pair<const char*, const char*> fifoBoxes[] = {{"cbSatisIade", "Satış İade"}, {"cbDevir", "Devir"},
                                                         {"cbUretim", "Üretim"},        {"cbSatinalma", "Satınalma"},
                                                         {"cbGiris", "Stok Giriş"},     {"cbSayim", "Sayım"}};
const std::map<QString, std::vector<int>> fifoTypesOf{{"cbSatisIade", {3523}}, {"cbDevir", {3544}},
                                                      {"cbUretim", {3546}},    {"cbSatinalma", {3500}},
                                                      {"cbGiris", {3549}},     {"cbSayim", {3547, 3548}}};

/// Carries the balances and open items of one period into another, at the end of a year.
class TfrmFinansDevir final : public TfrmUpForm, public AskingListener {
    ListBox& rgSecim = add<ListBox>("rgSecim");
    ListBox& lbKaynakSirket = add<ListBox>("lbKaynakSirket");
    ListBox& lbHedefSirket = add<ListBox>("lbHedefSirket");
    TupDateEdit& edtTarih = add<TupDateEdit>("edtTarih");
    TupPageControl& pcTip = add<TupPageControl>("pcTip");
    ListBox& rgMCPozisyon = add<ListBox>("rgMCPozisyon");
    ListBox& rgMSPozisyon = add<ListBox>("rgMSPozisyon");
    TupDateEdit& edtMCCiroTarih = add<TupDateEdit>("edtMCCiroTarih");
    TupDateEdit& edtMSCiroTarih = add<TupDateEdit>("edtMSCiroTarih");
    TupTextEdit& edtMusteriCekNo = add<TupTextEdit>("edtMusteriCekNo");
    TupTextEdit& edtFirmaCekNo = add<TupTextEdit>("edtFirmaCekNo");
    TupTextEdit& edtMusteriSenetNo = add<TupTextEdit>("edtMusteriSenetNo");
    TupTextEdit& edtFirmaSenetNo = add<TupTextEdit>("edtFirmaSenetNo");
    TupCheckBox& cbDepoKriteriYok = add<TupCheckBox>("cbDepoKriteriYok");
    TupCheckBox& cbLotNitelikKriteriYok = add<TupCheckBox>("cbLotNitelikKriteriYok");
    TupDBRadioGroup& rgStDevirTip = add<TupDBRadioGroup>("rgStDevirTip");
    TupDBRadioGroup& rdgStokEksiBakiye = add<TupDBRadioGroup>("rdgStokEksiBakiye");
    TupLabel& lblIslem = add<TupLabel>("lblIslem");
    ProgressBar& pbar = add<ProgressBar>("pbar");
    TupFlatButton& btnAktar = add<TupFlatButton>("btnAktar");
    std::unique_ptr<Run> run;
    bool running = false;

    void define() override {
        Caption = "Zododo Devir İşlemleri ";
        Icon = "calendar";
        WindowSize = {1000, 640};
        StayOnTop = true;
        rgSecim.CheckBoxes = true;
        for (const QString& text : itemTexts)
            rgSecim.Add(text);
        rgMCPozisyon.CheckBoxes = rgMSPozisyon.CheckBoxes = true;
        for (const ChoiceItem& position : chequePositions)
            rgMCPozisyon.Add(position.description, position.value);
        for (const ChoiceItem& position : notePositions)
            rgMSPozisyon.Add(position.description, position.value);
        layout({
            Columns{
                Rows{Group{"Devirlerin Alınacağı Dönem", lbKaynakSirket},
                     Group{"Devirlerin Aktarılacağı Dönem", lbHedefSirket},
                     Fields{DateEdit{edtTarih, "Bu tarihe kadar ki bakiyeleri al"}}},
                Rows{Group{"Aktarılacaklar", rgSecim},
                     Inline{Button{"btnTumunuSec", "Tümünü Seç", [this] { tickAll(true); }},
                            Button{"btnTumunuKaldir", "Tümünü Kaldır", [this] { tickAll(false); }}, Stretch{}}},
                pcTip,
            },
            Label{lblIslem}.hidden(),
            pbar,
            Buttons{Button{btnAktar, "Aktar", [this] { btnAktarClick(); }}.primary().icon("transfer"),
                    Button{"btnKapat", "Kapat", [this] { Close(); }}.hint("Kapat").cancels()},
        });
        pbar.Visible = false;
        defineOptionPages();
        rgSecim.OnClick += [this] { showOptionsOf(rgSecim.ItemIndex()); };
        rgMCPozisyon.OnClick += [this] { showEndorsementDate(rgMCPozisyon, "edtMCCiroTarih"); };
        rgMSPozisyon.OnClick += [this] { showEndorsementDate(rgMSPozisyon, "edtMSCiroTarih"); };
    }

    void defineOptionPages() {
        pcTip.addPage("tsMusteriCek", "Müşteri Çekleri")
            .append({Group{"Pozisyonlar", rgMCPozisyon},
                     Fields{DateEdit{edtMCCiroTarih, "Ciro Vade Başlangıç Tarihi"}.hidden(),
                            Edit{edtMusteriCekNo, "Müşteri Çek No"}}});
        pcTip.addPage("tsMusteriSenet", "Müşteri Senetleri")
            .append({Group{"Pozisyonlar", rgMSPozisyon},
                     Fields{DateEdit{edtMSCiroTarih, "Ciro Vade Başlangıç Tarihi"}.hidden(),
                            Edit{edtMusteriSenetNo, "Müşteri Senet No"}}});
        TabSheet& stock = pcTip.addPage("tsStok", "Stok");
        stock.append(
            {Check{cbDepoKriteriYok, "Bakiyeleri Deposuz Hesapla ve Stok Kart Depoya Kaydet"},
             Check{cbLotNitelikKriteriYok, "Nitelik ve Stok Lotlarını Aktarma"}.value(true),
             Radio{rgStDevirTip, " Stok Devir Tip ", {{0, "Ağılıklı Ortalama"}, {1, "Fifo"}, {2, "Ortalama"}}}
                 .value(0)
                 .onChange([this] { get<Container>("gbFifo").Visible = rgStDevirTip.EditValue().toInt() == 1; }),
             Radio{rdgStokEksiBakiye,
                   " Stok Eksi Bakiye ",
                   {{0, "Giriş Olarak Devret"}, {1, "Çıkış Olarak Devret"}, {2, "Devretme"}}}
                 .value(2),
             Group{" Fifo Bilgileri ", fifoBox(0), fifoBox(1), fifoBox(2), fifoBox(3), fifoBox(4), fifoBox(5)}
                 .named("gbFifo")
                 .hidden()});
        pcTip.addPage("tsFirmaCek", "Firma Çekleri").append(Fields{Edit{edtFirmaCekNo, "Firma Çek No"}});
        pcTip.addPage("tsFirmaSenet", "Firma Senetleri").append(Fields{Edit{edtFirmaSenetNo, "Firma Senet No"}});
        for (int page = 0; page < pcTip.PageCount(); ++page)
            pcTip.page(page).TabVisible = false;
        pcTip.Visible = false;
    }

    EditItem fifoBox(int index) {
        const auto& [name, caption] = fifoBoxes[index];
        return Check{add<TupCheckBox>(name), caption}.value(true);
    }

    void FormCreate() override {
        TfrmUpForm::FormCreate();
        for (Component* component : Components())
            TranslateComponent(*component);
        edtMCCiroTarih.setEditValue(QDate::currentDate());
        edtMSCiroTarih.setEditValue(QDate::currentDate());
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        for (ListBox* list : {&lbKaynakSirket, &lbHedefSirket}) {
            list->Clear();
            for (DataSet& period : TupQuery("SELECT P.COMPANYID, P.COMPANYNO, C.COMPANYNO AS OWNER FROM COMPANY P "
                                            "LEFT JOIN COMPANY C ON C.COMPANYID = P.PARENTID WHERE P.COMPANYTYPE = 2 "
                                            "ORDER BY P.COMPANYID DESC"))
                list->Add(period["OWNER"].AsString().trimmed() + " / " + period["COMPANYNO"].AsString().trimmed(),
                          period["COMPANYID"]);
        }
    }

    void FormCloseQuery(bool& canClose) override { canClose = !running; }

    // The options

    void showOptionsOf(int item) {
        static const std::map<int, QString> pageOf{{Stock, "tsStok"},
                                                   {CustomerCheques, "tsMusteriCek"},
                                                   {CompanyCheques, "tsFirmaCek"},
                                                   {CustomerNotes, "tsMusteriSenet"},
                                                   {CompanyNotes, "tsFirmaSenet"}};
        const auto page = pageOf.find(item);
        for (int index = 0; index < pcTip.PageCount(); ++index)
            pcTip.page(index).TabVisible = page != pageOf.end() && pcTip.page(index).Name == page->second;
        pcTip.Visible = page != pageOf.end();
        if (page != pageOf.end())
            pcTip.setActivePage(get<TabSheet>(page->second));
    }

    void showEndorsementDate(const ListBox& positions, const QString& edit) {
        get<Control>(edit).Visible = positions.ItemIndex() == 1;
    }

    void tickAll(bool ticked) {
        for (int item = 0; item < rgSecim.Count(); ++item)
            rgSecim.setChecked(item, ticked);
    }

    // The run

    bool CheckSelection() {
        QStringList faults;
        if (edtTarih.EditValue().isNull() || !edtTarih.EditValue().toDate().isValid())
            faults << "Tarih girilmemiş";
        const bool chosen = lbKaynakSirket.ItemIndex() >= 0 && lbHedefSirket.ItemIndex() >= 0;
        if (lbHedefSirket.ItemIndex() >= 0 &&
            db().scalar("SELECT STARTDATE FROM COMPANY WHERE COMPANYID = :ID", chosenPeriod(lbHedefSirket)).isNull())
            faults << "Şirketin Dönem Başlangıç Tarihini Giriniz";
        if (!chosen)
            faults << "Eksik Seçim. Kontrol Ediniz";
        for (const QString& fault : faults)
            MsgUyar(fault);
        return !faults.isEmpty();
    }

    static int chosenPeriod(const ListBox& list) { return list.Items()[size_t(list.ItemIndex())].value.toInt(); }

    void btnAktarClick() {
        if (running || CheckSelection())
            return;
        if (!MsgSor("Aktarımlar Yapılacak Eminmisiniz?"))
            return;
        const Periods periods =
            periodsOf(chosenPeriod(lbKaynakSirket), chosenPeriod(lbHedefSirket), edtTarih.EditValue().toDate());
        running = true;
        btnAktar.Enabled = false;
        const auto idle = qScopeGuard([this] {
            running = false;
            btnAktar.Enabled = true;
            lblIslem.Visible = pbar.Visible = false;
        });
        run = std::make_unique<Run>(periods, *this);
        lblIslem.Visible = pbar.Visible = true;
        try {
            // What the papers ask is answered before anything is held.
            for (int item = 0; item < rgSecim.Count(); ++item)
                if (rgSecim.Items()[size_t(item)].checked && isPaper(item)) {
                    const auto [kind, options] = papersOf(item);
                    run->askPapersAgain(kind, options);
                }
            Transaction transaction(db());
            for (int item = 0; item < rgSecim.Count() && !run->stopped(); ++item) {
                if (!rgSecim.Items()[size_t(item)].checked)
                    continue;
                // A ledger that ran stays greyed out until the screen opens again; "Tümünü Seç" still ticks it.
                if (!isPaper(item)) {
                    rgSecim.setChecked(item, false);
                    rgSecim.setEnabled(item, false);
                }
                lblIslem.Caption = itemTexts[item];
                ProcessMessages();
                carry(item);
            }
            if (run->stopped()) {
                // The transaction rolls back as it goes.
                MsgUyar("İşlem Başarı İle Sonlandırıldı, değişiklikler geri alındı.");
                return;
            }
            transaction.commit();
        } catch (const Error& error) {
            WriteLog("ExFD0001 : " + error.message());
            MsgUyar("Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            return;
        }
        lblIslem.Visible = pbar.Visible = false;
        MsgUyar("Bakiye Düzenleme İşlemi Çalıştırılacak...");
        MsgUyar(repairAfterRun(periods.HSirket) + "\r\r" + run->written().join('\r'));
    }

    void carry(int item) {
        switch (item) {
        case Accounts:
            return run->CariDevir();
        case Stock:
            return run->StokDevir(stockOptions());
        case Banks:
            return run->BankaDevir();
        case Cash:
            return run->KasaDevir();
        case CustomerCheques:
        case CompanyCheques:
        case CustomerNotes:
        case CompanyNotes: {
            const auto [kind, options] = papersOf(item);
            return run->CekDevir(kind, options);
        }
        case SalesOrders:
            return run->SiparisAktar(103);
        case PurchaseOrders:
            return run->SiparisAktar(203);
        case SalesOffers:
            return run->TeklifAktar(111);
        case PurchaseOffers:
            return run->TeklifAktar(213);
        }
    }

    /// The kind of paper of a paper item, and the options that its page gives.
    std::pair<PaperKind, PaperOptions> papersOf(int item) {
        switch (item) {
        case CustomerCheques:
            return {
                CustomerCheque,
                {ticked(rgMCPozisyon), edtMCCiroTarih.EditValue().toDate(), edtMusteriCekNo.EditValue().toString()}};
        case CompanyCheques:
            return {CompanyCheque, {{}, {}, edtFirmaCekNo.EditValue().toString()}};
        case CustomerNotes:
            return {
                CustomerNote,
                {ticked(rgMSPozisyon), edtMSCiroTarih.EditValue().toDate(), edtMusteriSenetNo.EditValue().toString()}};
        default:
            return {CompanyNote, {{}, {}, edtFirmaSenetNo.EditValue().toString()}};
        }
    }

    static std::set<int> ticked(const ListBox& positions) {
        std::set<int> chosen;
        for (const ListBox::Entry& entry : positions.Items())
            if (entry.checked)
                chosen.insert(entry.value.toInt());
        return chosen;
    }

    StockOptions stockOptions() {
        StockOptions options{.withoutDepots = cbDepoKriteriYok.Checked(),
                             .withoutLots = cbLotNitelikKriteriYok.Checked(),
                             .costing = Costing(rgStDevirTip.EditValue().toInt()),
                             .negative = NegativeStock(rdgStokEksiBakiye.EditValue().toInt()),
                             .fifoTypes = {}};
        for (const auto& [box, types] : fifoTypesOf)
            if (get<TupCheckBox>(box).Checked())
                options.fifoTypes.insert(types.begin(), types.end());
        return options;
    }

    // What the run tells and asks

    void begin(const QString& text, int steps) override {
        if (!text.isEmpty())
            lblIslem.Caption = text;
        pbar.Max = std::max(steps, 1);
        pbar.Position = 0;
        ProcessMessages();
    }

    void advance(const QString& card) override {
        pbar.Position = pbar.Position() + 1;
        if (!card.isEmpty() && pbar.Position() % 50 == 1) {
            lblIslem.Caption = card;
            ProcessMessages();
        }
    }
};

const RegisterForm<TfrmFinansDevir> registration{"TfrmFinansDevir"};

} // namespace
} // namespace kavrel
