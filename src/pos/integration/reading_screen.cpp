// Where the store registers' sales enter the books: read a range of days, integrate them, take them back, and give
// each day its voucher.
#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/files/register_files.h"
#include "pos/integration/day_status.h"
#include "pos/integration/day_windows.h"
#include "pos/integration/register_day.h"
#include "pos/inter/inter_files.h"
#include "pos/registers/register_types.h"
#include "pos/sales/sales_completion.h"
#include "pos/sales/sales_files.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/voucher_locks.h"

#include <QElapsedTimer>

namespace kavrel::pos {
namespace {

constexpr int RegisterDayKind = 7040;
constexpr int RightBuildVoucher = 100009, RightDeleteVoucher = 100010, RightOpenVoucher = 100011;

const std::vector<FieldDef> summaryFields{{"YAZARKASASATISOZETID", ftInteger, 0, "Kaynak Ref."},
                                          {"SUBEID", ftInteger, 0, "Şube"},
                                          {"TARIH", ftDateTime, 0, "Tarih"},
                                          {"YAZARKASANO", ftWideString, 10, "Kasa No"},
                                          {"TOPLAM", ftFloat, 0, "Toplam"},
                                          {"NAKIT", ftFloat, 0, "Nakit"},
                                          {"KREDI", ftFloat, 0, "Kredi Kartı"},
                                          {"IADE", ftFloat, 0, "İade"},
                                          {"IPTAL", ftFloat, 0, "İptal"},
                                          {"ISKONTO", ftFloat, 0, "İskonto"},
                                          {"TICKET", ftFloat, 0, "Yemek Çeki"},
                                          {"ENTEGRE", ftBoolean, 0, "Entegre Edilmiş"},
                                          {"ACCCHECK", ftBoolean, 0, "Muh. Kayıt"},
                                          {"ACCRECEIPTID", ftInteger, 0, "Muh. Fiş Ref."},
                                          {"DOCUMENTNO", ftWideString, 50, "Z No"}};

const std::vector<FieldDef> registerFields{{"SUBEID", ftInteger, 0, "Şube"},
                                           {"YAZARKASANO", ftWideString, 10, "Kasa No"},
                                           {"YAZARKASATIPI", ftWideString, 20, "Tipi"},
                                           {"SEC", ftBoolean, 0, "Seç"},
                                           {"DOSYAYOLU", ftWideString, 200, "Dosya Yolu"},
                                           {"PUANYOLU", ftWideString, 200, "Puan Yolu"},
                                           {"KASASICILNO", ftWideString, 20, "Sicil No"},
                                           {"BAGLI", ftInteger, 0, " "}};

QString seconds(const QElapsedTimer& clock) { return QString::number(clock.elapsed() / 1000.0, 'f', 1); }

/// The registers of the company, the days read from them, and what becomes of each day.
class TfrmYazarKasaVeriAlma final : public TfrmupDBForm, public ReadingScreen {
    TupMemoryData& tmpYazarKasa = add<TupMemoryData>("tmpYazarKasa").with(registerFields);
    TupMemoryData& tmpTarih =
        add<TupMemoryData>("tmpTarih")
            .with({{"STARTDATE", ftDateTime, 0, "Başlangıç Tarihi"}, {"ENDDATE", ftDateTime, 0, "Bitiş Tarihi"}});
    TupMemoryData& tmpSatisOzet = add<TupMemoryData>("tmpSatisOzet").with(summaryFields);
    TupMemoryData& tmpPuan = add<TupMemoryData>("tmpPuan").with({{"ACTNO", ftWideString, 50, "Müşteri No"},
                                                                 {"TOPLAM", ftFloat, 0, "Toplam"},
                                                                 {"ACTPOINT", ftInteger, 0, "Puan"}});
    TupCheckBox& cbHareketDosyasi = add<TupCheckBox>("cbHareketDosyasi");
    TupCheckBox& cbTumunuSec = add<TupCheckBox>("cbTumunuSec");
    TupCheckBox& cbOnayEkrani = add<TupCheckBox>("cbOnayEkrani");
    TupCheckBox& cbGeriAlHepsi = add<TupCheckBox>("cbGeriAlHepsi");
    TupLabel& lblSure = add<TupLabel>("lblSure");
    TupMemo& memLog = add<TupMemo>("memLog");
    PopupMenu& pmKasalar = add<PopupMenu>("pmKasalar");
    PopupMenu& pmSonuclar = add<PopupMenu>("pmSonuclar");
    Timer& tmrBaglanti = add<Timer>("tmrBaglanti");
    DayStatusPages statusPages{*this, *this};

    void define() override {
        Caption = "Yazar Kasa - Veri Al İşlemleri";
        Tag = RegisterDayKind;
        pmKasalar.item("miSatisIste", "Kasadan Satışları İste", [this] { askRegistersForSales(); });
        pmKasalar.item("miZRaporlari", "Z Raporları Bazında Satış Toplamları", [this] { showRegisterSales(); });
        pmSonuclar.item("miDetay", "Detaylı Satışları Göster", [this] { showDaySales(); });
        pmSonuclar.item("miFisler", "Entegrasyonda Oluşan Fişler", [this] { showDayDocuments(); });
        pmSonuclar.item("miGeriAlToplu", "Entegrasyon Geri Al [Toplu]", [this] { undo(true); });
        layout({
            Toolbar{Button{"btnVeriAl", "Kasadan Veri Al", [this] { readRegisters(); }}.icon("import").shortcut("F2"),
                    Button{"btnEntegrasyon", "&Entegrasyon", [this] { integrate(); }}.icon("save").hint(
                        "Seçilen Günlerin d o r v'e entegrasyonunu yapar"),
                    Button{"btnGeriAl", "Entegrasyon &Geri Al", [this] { undo(cbGeriAlHepsi.Checked()); }}.icon("undo"),
                    Button{"btnMuhFisOlustur", "", [this] { buildVoucher(); }}
                        .icon("ledger")
                        .hint("Muhasebe Fişi Oluştur")
                        .tag(RightBuildVoucher),
                    Button{"btnMuhFisSil", "", [this] { deleteVoucher(); }}
                        .icon("delete")
                        .hint("Muhasebe Fişi Sil")
                        .tag(RightDeleteVoucher),
                    Button{"btnMuhFis", "", [this] { openVoucher(); }}
                        .icon("document")
                        .hint("Muhasebe Fişi")
                        .tag(RightOpenVoucher),
                    Stretch{}, Label{lblSure, "Süre:"},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Columns{
                Rows{
                    Fields{DateEdit{"STARTDATE", "Başlangıç Tarihi"}, DateEdit{"ENDDATE", "Bitiş Tarihi"}}.on(tmpTarih),
                    Check{cbHareketDosyasi, "Hareket Dosyalarından Oku"},
                    Check{cbTumunuSec, "Tümünü Seç"}.onChange([this] { tickAll(); }),
                    Grid{tmpYazarKasa,
                         {Column{"SEC"}.editable().width(4),
                          Column{"BAGLI"}.choice({{3, "", "error"}, {2, ""}, {0, ""}}).width(3),
                          Column{"SUBEID"}.width(6), Column{"YAZARKASANO"}.width(8),
                          Column{"YAZARKASATIPI"}.choice(posTypeItems()).width(12)}}
                        .readOnly()
                        .named("grdYazarKasa")
                        .menu(pmKasalar),
                    Check{cbOnayEkrani, "Entegrasyon Onay Ekranı Gelsin"}, Check{cbGeriAlHepsi, "Ent. Geri Al - Hepsi"}}
                    .weight(1),
                Pages{Page{"Sonuçlar",
                           Grid{tmpSatisOzet,
                                {Column{"YAZARKASASATISOZETID"}.width(8), Column{"SUBEID"}.width(6),
                                 Column{"TARIH"}.width(11), Column{"YAZARKASANO"}.width(8),
                                 Column{"TOPLAM", "Toplam", Footer::Sum}, Column{"NAKIT", "Nakit", Footer::Sum},
                                 Column{"KREDI", "Kredi Kartı", Footer::Sum}, Column{"IADE", "İade", Footer::Sum},
                                 Column{"IPTAL", "İptal", Footer::Sum}, Column{"ISKONTO", "İskonto", Footer::Sum},
                                 Column{"TICKET", "Yemek Çeki", Footer::Sum}, Column{"ENTEGRE"}, Column{"ACCCHECK"}}}
                               .readOnly()
                               .named("grdSonuclar")
                               .menu(pmSonuclar)},
                      statusPages.statusPage(), statusPages.analysisPage(), Page{"Aktarım", Memo{memLog, ""}.noLabel()},
                      Page{"Puanlar", Grid{tmpPuan}.readOnly().named("grdPuan")}}
                    .named("pcSonuclar")
                    .weight(3)},
        });
        tmrBaglanti.OnTimer += [this] { refreshConnections(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
        tmpTarih.Append();
        tmpTarih["STARTDATE"] = QDateTime(ServerDate(), QTime(0, 0));
        tmpTarih["ENDDATE"] = QDateTime(ServerDate(), QTime(0, 0));
        tmpTarih.Post();
        cbHareketDosyasi.setChecked(true);
        cbOnayEkrani.setChecked(true);
        loadRegisters();
        statusPages.create();
        tmrBaglanti.start(10000);
    }

    // The registers

    void loadRegisters() {
        QString text = "SELECT SUBEID, YAZARKASANO, YAZARKASATIPI, DOSYAYOLU, PUANYOLU, KASASICILNO FROM YAZARKASA "
                       "WHERE COMPANYID = :CI";
        Values keys{session().CompanyId};
        // A log-on bound to a branch sees its registers only.
        if (session().SUBEID != 0) {
            text += " AND SUBEID = :SUBEID";
            keys.push_back(session().SUBEID);
        }
        tmpYazarKasa.EmptyTable();
        const sql::Outcome registers = db().run(text + " ORDER BY SUBEID, YAZARKASANO", keys);
        for (const Values& row : registers.results.front().rows) {
            tmpYazarKasa.Append();
            int column = 0;
            for (const char* name : {"SUBEID", "YAZARKASANO", "YAZARKASATIPI", "DOSYAYOLU", "PUANYOLU", "KASASICILNO"})
                tmpYazarKasa[name] = row[column++];
            tmpYazarKasa["SEC"] = false;
            tmpYazarKasa["BAGLI"] = 0;
            tmpYazarKasa.Post();
        }
        tmpYazarKasa.First();
    }

    struct Ticked {
        int branchId;
        QString number, type, pointsFolder;
    };

    std::vector<Ticked> tickedRegisters() {
        tmpYazarKasa.CheckBrowseMode();
        std::vector<Ticked> ticked;
        for (DataRow row : tmpYazarKasa.rows())
            if (row["SEC"].AsBoolean())
                ticked.push_back({row["SUBEID"].AsInteger(), row["YAZARKASANO"].AsString().trimmed(),
                                  row["YAZARKASATIPI"].AsString().trimmed(), row["PUANYOLU"].AsString().trimmed()});
        return ticked;
    }

    void tickAll() {
        tmpYazarKasa.forEach([this] {
            tmpYazarKasa.Edit();
            tmpYazarKasa["SEC"] = cbTumunuSec.Checked();
            tmpYazarKasa.Post();
        });
        tmpYazarKasa.First();
    }

    QDate startDate() { return tmpTarih["STARTDATE"].AsDate(); }
    QDate endDate() { return tmpTarih["ENDDATE"].AsDate(); }

    void log(const QString& text) { memLog.setEditValue(memLog.Text() + (memLog.Text().isEmpty() ? "" : "\n") + text); }

    // Reading

    void readRegisters() {
        tmpTarih.CheckBrowseMode();
        QElapsedTimer clock;
        clock.start();
        memLog.setEditValue(QString());
        const bool fromFiles = cbHareketDosyasi.Checked();
        cbHareketDosyasi.Visible = false;
        tmpSatisOzet.EmptyTable();
        const int lastBefore = GetMaxId("YAZARKASASATIS", "YAZARKASASATISID");
        setSalesCounter(lastBefore);
        const auto restore = qScopeGuard([this] { cbHareketDosyasi.Visible = true; });
        try {
            inTransaction([&] {
                for (QDate day = startDate(); day.isValid() && day <= endDate(); day = day.addDays(1)) {
                    QElapsedTimer dayClock;
                    dayClock.start();
                    log(day.toString("dd.MM.yyyy"));
                    readDay(day, fromFiles);
                    const QString took = day.toString("dd.MM.yyyy") + " Süresi: " + seconds(dayClock) + " sn.";
                    lblSure.Caption = took;
                    log(took);
                }
            });
        } catch (const Abort&) {
        } catch (const std::exception& error) {
            ShowOneError(" Hata Oluştu. Tekrar deneyiniz.\nHata : " + QString::fromUtf8(error.what()));
        }
        if (fromFiles)
            completeStagedSales(startDate(), endDate(), lastBefore, [this](const QString& text) { log(text); });
        lblSure.Caption = "Aktarım Süresi: " + seconds(clock) + " sn.";
        log("Aktarım Tamamlandı.");
        tmpSatisOzet.First();
    }

    void readDay(QDate day, bool fromFiles) {
        const std::vector<Ticked> registers = tickedRegisters();
        bool anyInter = false;
        int step = 0;
        ProgressShow(day.toString("dd.MM.yyyy"), static_cast<int>(registers.size()));
        const auto close = qScopeGuard([] { ProgressClose(); });
        for (const Ticked& kasa : registers) {
            ProgressStep(day.toString("dd.MM.yyyy") + " " + kasa.number, ++step);
            anyInter = anyInter || kasa.type == "INTER";
            if (!fromFiles)
                continue;
            log(kasa.number + " nolu yazarkasa satışları aktarılıyor...");
            if (dayIsInTheBooks(kasa.number, day))
                continue;
            if (kasa.type == "INTER" && hasDocuments(kasa.number, day)) {
                MsgUyar("Yazar Kasa Satış Özet Tablosunda Kayıt Var!");
                continue;
            }
            if (QStringList{"INTER", "ENPOS", "NCR-TERA", "IBM", "TOLVANE", "TOSHIBA"}.contains(kasa.type))
                SatislariOku(kasa.number, day);
        }
        LoadSatisOzet(day);
        if (anyInter && !registers.empty()) {
            tmpPuan.EmptyTable();
            for (const PointsLine& points :
                 readPointsFile(tmpYazarKasa.valueAt(tmpYazarKasa.rowCount() - 1, tmpYazarKasa["PUANYOLU"])
                                    .toString()
                                    .trimmed())) {
                tmpPuan.Append();
                tmpPuan["ACTNO"] = points.customer;
                tmpPuan["TOPLAM"] = points.total;
                tmpPuan["ACTPOINT"] = points.points;
                tmpPuan.Post();
            }
        }
    }

    static bool dayIsInTheBooks(const QString& registerNo, QDate day) {
        return db().scalar("SELECT COUNT(*) FROM YAZARKASASATISOZET WHERE COMPANYID = :CI AND YAZARKASANO = :NO AND "
                           "TARIH = :DAY AND (ISNULL(ENTEGRE, 0) = 1 OR ISNULL(STARTENT, 0) = 1)",
                           session().CompanyId, registerNo, QDateTime(day, QTime(0, 0)))
                   .toInt() > 0;
    }

    static bool hasDocuments(const QString& registerNo, QDate day) {
        return db().scalar("SELECT COUNT(*) FROM YAZARKASASATISOZETITEM I JOIN YAZARKASASATISOZET O ON O.COMPANYID = "
                           "I.COMPANYID AND O.YAZARKASASATISOZETID = I.YAZARKASASATISOZETID WHERE O.COMPANYID = :CI "
                           "AND O.YAZARKASANO = :NO AND O.TARIH = :DAY",
                           session().CompanyId, registerNo, QDateTime(day, QTime(0, 0)))
                   .toInt() > 0;
    }

    void LoadSatisOzet(QDate day) {
        const std::vector<Ticked> registers = tickedRegisters();
        ProgressShow("Hareket Dosyasından Satışlar Alınıyor", static_cast<int>(registers.size()));
        const auto close = qScopeGuard([] { ProgressClose(); });
        for (int step = 0; const Ticked& kasa : registers) {
            ProgressStep("Hareket Dosyasından Satışlar Alınıyor", ++step);
            LoadSatisOzetSatir(kasa.number, day);
            if (day.addDays(-1) >= startDate())
                LoadSatisOzetSatir(kasa.number, day.addDays(-1));
        }
    }

    /// The grid row of a register day, from its summary.
    void LoadSatisOzetSatir(const QString& registerNo, QDate day) {
        TupQuery summary(
            "SELECT * FROM YAZARKASASATISOZET WHERE COMPANYID = :CI AND YAZARKASANO = :NO AND TARIH = :DAY",
            session().CompanyId, registerNo, QDateTime(day, QTime(0, 0)));
        summary.Open();
        if (summary.IsEmpty())
            return;
        if (!tmpSatisOzet.Locate("SUBEID;TARIH;YAZARKASANO",
                                 {summary["SUBEID"].value(), summary["TARIH"].value(), summary["YAZARKASANO"].value()}))
            tmpSatisOzet.Append();
        else
            tmpSatisOzet.Edit();
        for (const FieldDef& field : summaryFields)
            tmpSatisOzet[field.name] = summary[field.name].value();
        tmpSatisOzet.Post();
    }

    void reloadCurrentSummary() {
        if (!tmpSatisOzet.IsEmpty())
            LoadSatisOzetSatir(tmpSatisOzet["YAZARKASANO"].AsString().trimmed(), tmpSatisOzet["TARIH"].AsDate());
    }

    void askRegistersForSales() {
        tmpTarih.CheckBrowseMode();
        if (!MsgSor("'" + startDate().toString("dd.MM.yyyy") + "' ile '" + endDate().toString("dd.MM.yyyy") +
                    "' arasındaki Satışları Seçili Kasalardan istenecek. Eminmisiniz? "))
            return;
        for (const Ticked& kasa : tickedRegisters())
            interFiles().MesajDosyasiOlustur(kasa.number,
                                             "198" + startDate().toString("ddMMyyyy") + endDate().toString("ddMMyyyy"));
    }

    void refreshConnections() {
        tmrBaglanti.stop();
        const auto restart = qScopeGuard([this] { tmrBaglanti.start(10000); });
        const int row = tmpYazarKasa.currentRow();
        tmpYazarKasa.CheckBrowseMode();
        tmpYazarKasa.forEach([this] {
            int state = 0;
            if (tmpYazarKasa["YAZARKASATIPI"].AsString().trimmed() == "ENPOS") {
                state = 3;
                try {
                    if (enposExchange().Baglan(tmpYazarKasa["YAZARKASANO"].AsString().trimmed()))
                        state = enposExchange().registerState(tmpYazarKasa["KASASICILNO"].AsString()) == 1 ? 2 : 3;
                } catch (const std::exception&) {
                    // A server that cannot be reached shows the register off line.
                }
            }
            tmpYazarKasa.Edit();
            tmpYazarKasa["BAGLI"] = state;
            tmpYazarKasa.Post();
        });
        if (row >= 0)
            tmpYazarKasa.moveTo(row);
    }

    // Integration

    void integrate() {
        tmpSatisOzet.CheckBrowseMode();
        QString problems;
        QDate checked;
        for (int row = 0; row < tmpSatisOzet.rowCount(); ++row) {
            tmpSatisOzet.moveTo(row);
            reloadCurrentSummary();
            const QDate day = tmpSatisOzet["TARIH"].AsDate();
            if (day != checked) {
                problems += unknownCardKeys(day);
                if (!problems.isEmpty())
                    MsgUyar(problems + "\r" + NoBankOfBranch);
                problems += unknownStocks(day);
                checked = day;
            }
        }
        if (!problems.isEmpty()) {
            MsgUyar(problems);
            return;
        }
        if (tmpSatisOzet.IsEmpty())
            return;
        for (DataRow row : tmpSatisOzet.rows())
            markIntegrationStarted(row["YAZARKASASATISOZETID"].AsInteger());
        QElapsedTimer clock;
        clock.start();
        const Owned<> window = makeFormWithCode("TfrmYazarKasaVeriAlmaSonuc", 900073, this);
        auto& documents = dynamic_cast<RegisterDayWindow&>(*window);
        ProgressShow("Entegrasyon Yapılıyor : " + tmpSatisOzet.valueAt(0, tmpSatisOzet["YAZARKASANO"]).toString(),
                     tmpSatisOzet.rowCount());
        for (int row = 0; row < tmpSatisOzet.rowCount(); ++row) {
            tmpSatisOzet.moveTo(row);
            if (!tmpSatisOzet["ENTEGRE"].AsBoolean()) {
                documents.VeriHazirla(registerDayOf(tmpSatisOzet["YAZARKASASATISOZETID"].AsInteger()));
                if (cbOnayEkrani.Checked())
                    window->ShowModal();
                else
                    documents.integrateUnseen();
            }
            ProgressStep(tmpSatisOzet["TARIH"].AsDate().toString("dd.MM.yyyy") + " : " +
                             tmpSatisOzet["YAZARKASANO"].AsString(),
                         row + 1);
        }
        ProgressClose();
        lblSure.Caption = "Ent. Sure " + seconds(clock) + " sn.";
        reloadAllSummaries();
    }

    void reloadAllSummaries() {
        for (int row = 0; row < tmpSatisOzet.rowCount(); ++row) {
            tmpSatisOzet.moveTo(row);
            reloadCurrentSummary();
        }
        if (!tmpSatisOzet.IsEmpty())
            tmpSatisOzet.First();
    }

    // Undo

    void undo(bool all) {
        tmpSatisOzet.CheckBrowseMode();
        if (tmpSatisOzet.IsEmpty())
            return;
        std::vector<int> days;
        if (all)
            for (DataRow row : tmpSatisOzet.rows())
                days.push_back(row["YAZARKASASATISOZETID"].AsInteger());
        else
            days.push_back(tmpSatisOzet["YAZARKASASATISOZETID"].AsInteger());
        for (const int id : days)
            if (const QString refusal = undoRefusal(id); !refusal.isEmpty()) {
                MsgUyar(refusal);
                return;
            }
        if (!MsgSor("Eminmisiniz"))
            return;
        QElapsedTimer clock;
        clock.start();
        try {
            inTransaction([&] {
                if (all)
                    ProgressShow("Entegrasyon Geri Alınıyor : ", static_cast<int>(days.size()));
                const auto close = qScopeGuard([all] {
                    if (all)
                        ProgressClose();
                });
                for (int done = 0; const int id : days) {
                    EntegreyiGeriAl(id);
                    if (all)
                        ProgressStep("Entegrasyon Geri Alınıyor : " + registerDayOf(id).registerNo, ++done);
                }
            });
        } catch (const Abort&) {
            return;
        } catch (const std::exception& error) {
            ShowOneError(" Hata Oluştu. Tekrar deneyiniz.\nHata : " + QString::fromUtf8(error.what()));
            return;
        }
        const int row = tmpSatisOzet.currentRow();
        reloadAllSummaries();
        tmpSatisOzet.moveTo(row);
        lblSure.Caption = "Ent.Geri Sure " + seconds(clock) + " sn.";
        MsgUyar("İşlem Başarı İle Tamamlandı");
    }

    // The day's voucher

    TupQuery qryGun{"SELECT * FROM YAZARKASASATISOZET WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID"};
    TupQuery qryBaglar{"SELECT * FROM YAZARKASASATISOZETITEM WHERE COMPANYID = :CI AND YAZARKASASATISOZETID = :ID"};

    TRootRecord dayRecord() {
        const RegisterDay day = registerDayOf(tmpSatisOzet["YAZARKASASATISOZETID"].AsInteger());
        qryGun.open(session().CompanyId, day.id);
        qryBaglar.open(session().CompanyId, day.id);
        return {.Root = RegisterDayKind,
                .RootId = day.id,
                .RootNo = day.registerNo + "-" + QString::number(day.id),
                .TransDate = QDateTime(day.day, QTime(0, 0)),
                .TransType = RegisterDayKind,
                .TableMaster = &qryGun,
                .TableDetail = &qryBaglar,
                .SystemCurrCode = session().SystemDoviz};
    }

    bool mayUse(int right) { return YetkiKontrol(*this, get<TupFlatButton>(buttonOf(right)), true); }

    static QString buttonOf(int right) {
        return right == RightBuildVoucher    ? "btnMuhFisOlustur"
               : right == RightDeleteVoucher ? "btnMuhFisSil"
                                             : "btnMuhFis";
    }

    void buildVoucher() {
        tmpSatisOzet.CheckBrowseMode();
        if (tmpSatisOzet.IsEmpty() || !mayUse(RightBuildVoucher))
            return;
        reloadCurrentSummary();
        if (tmpSatisOzet["ACCCHECK"].AsBoolean()) {
            MsgUyar("Muhasebe Kaydı Var.");
            return;
        }
        if (!tmpSatisOzet["ENTEGRE"].AsBoolean()) {
            MsgUyar("Muhasebeleştirmeden Önce Entegrasyon Yapınız.");
            return;
        }
        try {
            TRootRecord root = dayRecord();
            if (session().iseDocCompany) {
                const std::optional<QString> zNo =
                    ShowInputBox("Z No Giriniz", "Z No ", qryGun["DOCUMENTNO"].AsString());
                if (!zNo || zNo->trimmed().isEmpty()) {
                    MsgUyar("Z No Girişi Zorunludur");
                    return;
                }
                db().execute("UPDATE YAZARKASASATISOZET SET DOCUMENTNO = :NO WHERE COMPANYID = :CI AND "
                             "YAZARKASASATISOZETID = :ID",
                             zNo->trimmed(), session().CompanyId, root.RootId);
                root = dayRecord();
            }
            FisParaMuhasebe(root, false);
        } catch (const Abort&) {
        } catch (const std::exception& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + QString::fromUtf8(error.what()));
        }
        reloadCurrentSummary();
    }

    void deleteVoucher() {
        tmpSatisOzet.CheckBrowseMode();
        if (tmpSatisOzet.IsEmpty() || !mayUse(RightDeleteVoucher))
            return;
        TRootRecord root = dayRecord();
        if (!MuhFisindeIslemYap(root.TransDate, false, RegisterDayKind, root.RootId))
            return;
        inTransaction([&] { MuhasebeGeriYeni(root); });
        reloadCurrentSummary();
    }

    void openVoucher() {
        tmpSatisOzet.CheckBrowseMode();
        if (tmpSatisOzet.IsEmpty() || !mayUse(RightOpenVoucher))
            return;
        reloadCurrentSummary();
        if (!tmpSatisOzet["ACCCHECK"].AsBoolean()) {
            MsgUyar("Muhasebe Fişi Yok.");
            return;
        }
        MuhasebeFisiGetir(dayRecord());
    }

    // What lies behind a row

    void showDaySales() {
        if (tmpSatisOzet.IsEmpty())
            return;
        const QDate day = tmpSatisOzet["TARIH"].AsDate();
        showSalesOf(900072, tmpSatisOzet["SUBEID"].AsInteger(), tmpSatisOzet["YAZARKASANO"].AsString().trimmed(), day,
                    day);
    }

    void showRegisterSales() {
        if (tmpYazarKasa.IsEmpty())
            return;
        tmpTarih.CheckBrowseMode();
        showSalesOf(900075, tmpYazarKasa["SUBEID"].AsInteger(), tmpYazarKasa["YAZARKASANO"].AsString().trimmed(),
                    startDate(), endDate());
    }

    void showDayDocuments() {
        if (!tmpSatisOzet.IsEmpty())
            showIntegrationLinks(this, tmpSatisOzet["YAZARKASASATISOZETID"].AsInteger());
    }

    void showSalesOf(int formCode, int branchId, const QString& registerNo, QDate from, QDate to) {
        pos::showRegisterSales(this, formCode, branchId, registerNo, from, to);
    }

    // What the analyses ask of the screen

    QStringList tickedNumbers() override {
        QStringList numbers;
        for (const Ticked& kasa : tickedRegisters())
            numbers << kasa.number;
        return numbers;
    }
    void readOneDay(QDate day) override {
        tmpTarih.Edit();
        tmpTarih["STARTDATE"] = QDateTime(day, QTime(0, 0));
        tmpTarih["ENDDATE"] = QDateTime(day, QTime(0, 0));
        tmpTarih.Post();
        cbHareketDosyasi.setChecked(true);
        readRegisters();
    }
    QDate rangeStart() override {
        tmpTarih.CheckBrowseMode();
        return startDate();
    }
    QDate rangeEnd() override { return endDate(); }
    const DataSet& registers() override { return tmpYazarKasa; }
};

const RegisterForm<TfrmYazarKasaVeriAlma> readingScreen{"TfrmYazarKasaVeriAlma"};

} // namespace
} // namespace kavrel::pos
