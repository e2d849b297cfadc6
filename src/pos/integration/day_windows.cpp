// The windows behind a register day: the documents its integration makes, its staged receipts, and its links.
#include "pos/integration/day_windows.h"

#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"
#include "pos/integration/register_day.h"

namespace kavrel::pos {
namespace {

constexpr int PaidBack[] = {104, 302, 606, 703};

bool isPaidBack(int kind) { return std::find(std::begin(PaidBack), std::end(PaidBack), kind) != std::end(PaidBack); }

/// Returns and money paid back stand out.
void markPaidBack(GridCell& cell) {
    if (isPaidBack(cell["ROOT"].toInt())) {
        cell.background = Qt::red;
        cell.color = Qt::white;
    }
}

/// What a register day will make, for the user to check before "Entegre Et".
class TfrmYazarKasaVeriAlmaSonuc final : public TfrmupDBForm, public RegisterDayWindow {
    TupQuery& qryFisler = add<TupQuery>("qryFisler");
    TupQuery& qryNakit = add<TupQuery>("qryNakit");
    TupQuery& qryKredi = add<TupQuery>("qryKredi");
    TupMemoryData& tmpBaslik = add<TupMemoryData>("tmpBaslik")
                                   .with({{"TARIH", ftDateTime, 0, "Tarih"},
                                          {"SUBEID", ftInteger, 0, "Şube"},
                                          {"YAZARKASANO", ftWideString, 10, "Kasa No"}});
    TupFlatButton& btnEntegreEt = add<TupFlatButton>("btnEntegreEt");
    RegisterDay day;

    void define() override {
        Caption = "Entegrasyon İşlemleri";
        for (TupQuery* query : {&qryFisler, &qryNakit, &qryKredi})
            query->Tag = 1; // opened for each day
        layout({
            Toolbar{Button{btnEntegreEt, "Entegre Et", [this] { integrate(); }}.icon("save").shortcut("F2"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { closeWindow(); }}.icon("close"))},
            Columns{Fields{DateEdit{"TARIH", "Tarih"}.readOnly()}, Fields{Number{"SUBEID", "Şube"}.readOnly()},
                    Fields{Edit{"YAZARKASANO", "Kasa No"}.readOnly()}}
                .on(tmpBaslik),
            Group{" Oluşacak Fişler", documentsGrid()},
            Columns{Group{"Nakit Tahsilatlar", Grid{qryNakit,
                                                    {Column{"ROOT", "Evrak"}.width(6), Column{"ACTNO", "Cari No"},
                                                     Column{"ACTNAME", "Cari Adı"}, Column{"CASHNO", "Kasa No"},
                                                     Column{"TOPLAM", "Toplam", Footer::Sum}}}
                                                   .readOnly()
                                                   .onDrawCell(markPaidBack)
                                                   .named("grdNakit")},
                    Group{" Kredi Kartları ",
                          Grid{qryKredi,
                               {Column{"ROOT", "Evrak"}.width(6), Column{"BANKNO", "Banka No"},
                                Column{"BANKNAME", "Banka Adı"}, Column{"ACTNO", "Cari No"},
                                Column{"TAKSITADET", "Taksit"}.width(6), Column{"TOPLAM", "Toplam", Footer::Sum}}}
                              .readOnly()
                              .onDrawCell(markPaidBack)
                              .named("grdKredi")}},
        });
    }

    Grid documentsGrid() {
        return Grid{qryFisler,
                    {Column{"ROOT", "Evrak"}.width(6), Column{"YAZARKASASATISID", "Fiş Ref."}.width(8),
                     Column{"ACTNO", "Cari No"}, Column{"ACTNAME", "Cari Adı"}, Column{"CASHNO", "Kasa No"},
                     Column{"TOPLAM", "Toplam", Footer::Sum}, Column{"NAKITALINAN", "Nakit", Footer::Sum},
                     Column{"KARTCEKILEN", "Kart", Footer::Sum},
                     Column{"PAYMENTTYPE", "Açık Kapalı"}.choice({{5000, "Açık"}, {5001, "Kapalı"}}).width(8),
                     Column{"ISKONTO", "İskonto", Footer::Sum}, Column{"YEMEKFISI", "Yemek Fişi", Footer::Sum},
                     Column{"EVRAKNO", "Evrak No"}, Column{"IPTAL", "İptal", Footer::Sum}}}
            .readOnly()
            .onDrawCell(markPaidBack)
            .named("grdFisler");
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        for (TupQuery* query : {&qryFisler, &qryNakit, &qryKredi})
            query->NoLogs = true;
    }

    void closeWindow() {
        btnEntegreEt.Enabled = true;
        ModalResult = mrCancel;
        Close();
    }

    void integrate() {
        try {
            integrateDay(day, qryFisler);
        } catch (const Abort&) {
            return;
        } catch (const std::exception& error) {
            ShowOneError("Hata Oluştu. Tekrar deneyiniz.\nHata : " + QString::fromUtf8(error.what()));
            return;
        }
        btnEntegreEt.Enabled = false;
    }

public:
    void VeriHazirla(const RegisterDay& registerDay) override {
        day = registerDay;
        tmpBaslik.EmptyTable();
        tmpBaslik.Append();
        tmpBaslik["TARIH"] = QDateTime(day.day, QTime(0, 0));
        tmpBaslik["SUBEID"] = day.branchId;
        tmpBaslik["YAZARKASANO"] = day.registerNo;
        tmpBaslik.Post();
        openDocumentsToCreate(qryFisler, day);
        openCashPayments(qryNakit, day);
        openCardPayments(qryKredi, day);
    }

    void integrateUnseen() override {
        integrate();
        btnEntegreEt.Enabled = true;
    }
};

/// The staged receipts of a register, with their lines and card payments.
class TfrmYazarKasaSatisDetay final : public TfrmupDBForm {
    TupQuery& qryFis = add<TupQuery>("qryFis");
    TupQuery& qryDetay = add<TupQuery>("qryDetay");
    TupQuery& qryKart = add<TupQuery>("qryKart").detailOf(qryFis).sql(
        "SELECT * FROM VE_YAZARKASASATISKART WHERE COMPANYID = :COMPANYID AND YAZARKASASATISID = :YAZARKASASATISID "
        "ORDER BY ITEMNO");
    TupQuery& qryFisDetay =
        add<TupQuery>("qryFisDetay")
            .detailOf(qryFis)
            .sql(
                "SELECT * FROM VE_YAZARKASASATISITEM WHERE COMPANYID = :COMPANYID AND YAZARKASASATISID = :YAZARKASASATISID "
                "ORDER BY ITEMNO");

    void define() override {
        Caption = "Yazar Kasa Satış Detayları";
        const auto sum = [](const char* field, const char* caption) {
            return Column{field, caption, Footer::Sum}.format("###,###.##");
        };
        const std::vector<Column> lines{Column{"ITEMNO", "Sıra No"}.width(6),
                                        Column{"STOCKNO", "Stok No"},
                                        Column{"STOCKNAME", "Stok Adı"},
                                        Column{"DEPARTMAN", "Departman"},
                                        Column{"KDV", "Kdv"}.width(5),
                                        Column{"MIKTAR", "Miktar"},
                                        Column{"FIYAT", "Fiyat"},
                                        Column{"TUTAR", "Tutar"},
                                        Column{"BARCODE", "Barkod"}};
        const auto boldRed = [](GridCell& cell) {
            if (cell["TUTAR"].toDouble() < 0) {
                cell.color = Qt::red;
                cell.bold = true;
            }
        };
        layout({
            Toolbar{Button{"btnDetayAc", "Tüm Detayları Aç", [this] { showLines(true); }}.icon("expand").hidden(),
                    Button{"btnDetayKapat", "Tüm Detayları Kapat", [this] { showLines(false); }}.icon("up").hidden(),
                    Stretch{}, Button{"btnCikis", "Çıkış", [this] { Close(); }}.icon("close")},
            Pages{Page{"Başlık",
                       SplitRows{
                           Grid{qryFis,
                                {Column{"SUBEID", "Şube"}.width(5),
                                 Column{"YAZARKASASATISID", "Fiş Ref."},
                                 Column{"TARIH", "Oluşturma Tarihi"},
                                 Column{"FISTARIH", "Fiş Tarih"},
                                 Column{"FISNO", "Fiş No"},
                                 Column{"FISTIPI", "Fiş Tipi"}.width(6),
                                 Column{"YAZARKASANO", "Kasa No"}.width(6),
                                 Column{"KASIYERKODU", "Kasiyer"},
                                 sum("TOPLAM", "Toplam"),
                                 sum("ISKONTO", "İskonto"),
                                 Column{"ISKONTOYUZDE", "İsk%"}.width(5),
                                 Column{"KDV", "Kdv"},
                                 sum("IPTAL", "İptal"),
                                 sum("GENELTOPLAM", "Genel Toplam"),
                                 Column{"ODEMETURU", "Ödeme Türü"},
                                 Column{"TICKET", "Yemek Çeki"},
                                 sum("KARTCEKILEN", "Kart Çekilen"),
                                 sum("NAKITALINAN", "Nakit Alınan"),
                                 Column{"TAKSITNO", "Taksit"}.width(5),
                                 Column{"TAKSITTUTAR", "Taksit Tutarı"},
                                 Column{"PAYMENTTYPE", "Açık/Kapalı"}.choice({{5000, "Açık"}, {5001, "Kapalı"}}),
                                 Column{"ACTNO", "Cari No"},
                                 Column{"CARI", "Müşteri"},
                                 Column{"ACTNAME", "Cari Adı"},
                                 Column{"EVRAKNO", "Evrak No"},
                                 Column{"ZRP", "Z Raporu"}}}
                               .readOnly()
                               .named("grdFis"),
                           Columns{Grid{qryFisDetay, lines}.readOnly().onDrawCell(boldRed).named("grdFisDetay"),
                                   Group{" Kredi Kartları ", Grid{qryKart,
                                                                  {Column{"ITEMNO", "Sıra No"}.width(6),
                                                                   Column{"KARTTUS", "Tuş No"}.width(6),
                                                                   Column{"KARTCEKILEN", "Kart Çekilen", Footer::Sum},
                                                                   Column{"TAKSITNO", "Taksit"}.width(6)}}
                                                                 .readOnly()
                                                                 .named("grdKart")}
                                       .named("grpKart")}}},
                  Page{"Detay", Grid{qryDetay, lines}.readOnly().onDrawCell(boldRed).named("grdDetay")}},
        });
        qryFis.AfterScroll += [this] { showCards(); };
        qryFis.Tag = qryDetay.Tag = 1; // opened for the receipts asked for
    }

    void showCards() { get<Control>("grpKart").Visible = !qryKart.IsEmpty(); }

    /// The receipts' lines under them, or the receipts alone.
    void showLines(bool shown) { get<Control>("grdFisDetay").Visible = shown; }

public:
    void show(int branchId, const QString& registerNo, QDate from, QDate to) {
        const QString receipts = "SELECT * FROM VE_YAZARKASASATIS WHERE COMPANYID = :CI AND SUBEID = :SUBEID AND "
                                 "YAZARKASANO = :NO AND TARIH BETWEEN :START AND :END";
        const Values keys{session().CompanyId, branchId, registerNo, QDateTime(from, QTime(0, 0)),
                          QDateTime(to, QTime(0, 0))};
        qryFis.sql(receipts + " ORDER BY YAZARKASASATISID").openWith(keys);
        qryDetay
            .sql("SELECT * FROM VE_YAZARKASASATISITEM WHERE COMPANYID = :CI AND YAZARKASASATISID IN (SELECT "
                 "YAZARKASASATISID FROM YAZARKASASATIS WHERE COMPANYID = :CI AND SUBEID = :SUBEID AND YAZARKASANO = "
                 ":NO AND TARIH BETWEEN :START AND :END) ORDER BY YAZARKASASATISID, ITEMNO")
            .openWith(keys);
        qryKart.Open();
        qryFisDetay.Open();
        showCards();
    }
};

/// The documents that a register day's integration made.
class TfrmYazarKasaSatisEntegreBilgi final : public TfrmupDBForm {
    TupQuery& qryBilgi = add<TupQuery>("qryBilgi");

    void define() override {
        Caption = "Entegrasyon Bilgisi";
        layout({
            Toolbar{Stretch{}, Button{"btnCikis", "Çıkış", [this] { Close(); }}.icon("close")},
            Grid{qryBilgi,
                 {Column{"ROOT", "Kaynak"}.choice(), Column{"ROOTID", "Kaynak Ref."},
                  Column{"TOPLAM", "Toplam", Footer::Sum}}}
                .readOnly()
                .named("grdBilgi"),
        });
        qryBilgi.Tag = 1; // opened for the day asked for
    }

public:
    void show(int summaryId) {
        qryBilgi
            .sql("SELECT ROOT, ROOTID, TOPLAM FROM YAZARKASASATISOZETITEM WHERE COMPANYID = :CI AND "
                 "YAZARKASASATISOZETID = :ID ORDER BY ITEMNO")
            .open(session().CompanyId, summaryId);
    }
};

const RegisterForm<TfrmYazarKasaVeriAlmaSonuc> documentsWindow{"TfrmYazarKasaVeriAlmaSonuc"};
const RegisterForm<TfrmYazarKasaSatisDetay> salesWindow{"TfrmYazarKasaSatisDetay"};
const RegisterForm<TfrmYazarKasaSatisEntegreBilgi> linksWindow{"TfrmYazarKasaSatisEntegreBilgi"};

} // namespace

void showRegisterSales(Form* owner, int formCode, int branchId, const QString& registerNo, QDate from, QDate to) {
    const Owned<> window = makeFormWithCode("TfrmYazarKasaSatisDetay", formCode, owner);
    dynamic_cast<TfrmYazarKasaSatisDetay&>(*window).show(branchId, registerNo, from, to);
    window->ShowModal();
}

void showIntegrationLinks(Form* owner, int summaryId) {
    const Owned<> window = makeFormWithCode("TfrmYazarKasaSatisEntegreBilgi", 900074, owner);
    dynamic_cast<TfrmYazarKasaSatisEntegreBilgi&>(*window).show(summaryId);
    window->ShowModal();
}

} // namespace kavrel::pos
