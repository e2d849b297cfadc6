// The purchase request pool: the open lines of the company's requests, the suppliers that can deliver the line at
// hand, and the lines that the user ticks becoming purchase orders and offers.
#include "documents/requests/request_pool.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/links/source_links.h"
#include "documents/saving/document_marks.h"
#include "forms/library/source_links.h"
#include "forms/search/query_store.h"
#include "forms/search/saved_queries.h"
#include "forms/search/search_window.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int PoolFormCode = 218;

/// Open lines of the session's company and period, less what orders, and unless asked otherwise offers, took.
const char* poolLines = R"(
SELECT A.RECEIPTID, A.RECEIPTNO, A.DOCUMENTNO, A.TRANSTYPE, A.TRANSDATE, A.APPROVEDATE, A.EMERGENCY,
    A.RECEIPTTYPENAME, A.EMPLOYEEID, A.DEPARTMANID, A.DEPOTIDREQ GIRISDEPOTID,
    B.ITEMNO, B.ACTIONCODE, B.STOCKID, B.STOCKNO, B.STOCKNAME, B.GRADEID, B.GRADENAME, B.EXPREVID, B.EXPREVNO,
    B.EXPREVNAME, B.FIXTUREID, B.FIXTURENO, B.FIXTURENAME, B.DESCRIPTION, B.UNITNAME, B.PROJECTID, B.PROJECTNO,
    B.DEPOTID, B.ACCCOSTCENTERID, B.BUDGETID, B.BUDGETNO, B.BUDGETNAME, B.REQSTATUS, B.PJOBORDERID,
    B.GROUPCODE TGROUPCODE, B.SPECCODE1 TSPECCODE1, B.SPECCODE2 TSPECCODE2,
    C.GROUPCODE, C.SPECCODE1, C.SPECCODE2, C.STOCKNAME2, C.QREM, C.QDEPOT, C.ACTIDSUPPLIER, C.DEPOTID CIKISDEPOTID,
    B.QUANTITY ISTENENMIKTAR, B.QUANTITY2 ISTENENMIKTAR2, B.QUANTITY3 ISTENENMIKTAR3,
    ISNULL(B.QUANTITY, 0) - ISNULL(B.DQUANTITY, 0) QUANTITY,
    ISNULL((SELECT SUM(T.QUANTITY) FROM REQUESTTRANS T WHERE T.COMPANYID = B.COMPANYID AND T.CPERIODID = B.CPERIODID
        AND T.RECEIPTID = B.RECEIPTID AND T.ITEMNO = B.ITEMNO AND T.ROOT IN (203, 213)), 0) KARSILANANMIKTAR,
    B.REQUIREDDATE, B.CURRCODE, B.CURRPRICE, B.CURRTOTAL, B.PRICE, B.TOTAL, B.ROOT, B.ROOTID, B.ROOTRECEIPTNO,
    B.ROOTRECEIPTITEMNO, B.ACTID, B.ACTNO, B.ACTNAME,
    (SELECT TOP 1 S.ACTID FROM ACTSTOCKCONT S WHERE S.COMPANYID = B.COMPANYID AND S.STOCKID = B.STOCKID
        AND S.GRADEID = ISNULL(B.GRADEID, 0) ORDER BY S.CONTSTARTDATE DESC, S.CURRPRICE) ACTIDSTOCKCONT,
    (SELECT TOP 1 M.ACTID FROM VE_STOCKTRANS M WHERE M.COMPANYID = B.COMPANYID AND M.STOCKID = B.STOCKID
        AND ISNULL(M.GRADEID, 0) = ISNULL(B.GRADEID, 0) AND M.TRANSTYPE = 3500 ORDER BY M.TRANSDATE DESC) ACTIDLASTTRANS
FROM VE_REQUEST A
    JOIN VE_REQUESTITEM B ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID AND B.RECEIPTID = A.RECEIPTID
    LEFT OUTER JOIN VE_STOCK C ON C.COMPANYID = B.COMPANYID AND C.STOCKID = B.STOCKID
WHERE A.COMPANYID = :QCI AND A.CPERIODID = :QCPI AND (A.STATUS = 2 OR A.STATUS = :QS1)
    AND (B.STATUS = 2 OR B.STATUS = :QS2)
    AND %1)";

/// What orders, and unless asked otherwise offers, took of the pool's line B.
const char* takenOfLine = R"(ISNULL((SELECT SUM(T.QUANTITY) FROM REQUESTTRANS T WHERE T.COMPANYID = B.COMPANYID
        AND T.CPERIODID = B.CPERIODID AND T.RECEIPTID = B.RECEIPTID AND T.ITEMNO = B.ITEMNO
        AND (T.ROOT = 203 OR T.ROOT = :ROOTID)), 0))";

/// A line stays while it asks more than `:QTY` beyond what was taken of it; a line taken whole in parts whose sum
/// carries binary noise (0.1 and 0.7 of 0.8) is taken whole.
QString poolLinesStatement() {
    return QString(poolLines).arg(exceedsBeyondNoise("B.QUANTITY", QString(takenOfLine) + " + :QTY"));
}

const std::vector<FieldDef> memoryOnly{{"SECIM", ftBoolean},
                                       {"ORDERQUANTITY", ftFloat},
                                       {"OFFERQUANTITY", ftFloat},
                                       {"CARDNO", ftWideString, 50},
                                       {"CARDNAME", ftWideString, 150},
                                       {"ACTNAMESUPPLIER", ftWideString, 150},
                                       {"ACTNAMESTOCKCONT", ftWideString, 150},
                                       {"ACTNAMELASTTRANS", ftWideString, 150}};

QString supplierName(const Value& id) {
    return id.toInt() > 0 ? SqlLookupField("ACT", "ACTNAME", "COMPANYID;ACTID", {session().CompanyId, id}).toString()
                          : QString();
}

} // namespace

TfrmSatinalmaTalepHavuzu::TfrmSatinalmaTalepHavuzu() = default;
TfrmSatinalmaTalepHavuzu::~TfrmSatinalmaTalepHavuzu() = default;

void TfrmSatinalmaTalepHavuzu::define() {
    Caption = "Satınalma Talep Havuzu";
    WindowSize = {1340, 720};
    prepareList();
    defineLayout();
    defineMenus();
}

void TfrmSatinalmaTalepHavuzu::prepareList() {
    mergesLines_ = isSwitchOn("YESNO_STHAVUZBIRLESTIRACIK_322");
    listSql_ = poolLinesStatement();
    if (isSwitchOn("YESNO_APPROVE_322"))
        listSql_ += " AND A.APPROVE = 1";
    AcilisSorgusu = readOpeningQuery(PoolFormCode, "STOCK").condition;
    QString sql = listSql_;
    if (!AcilisSorgusu.isEmpty())
        sql += " AND " + AcilisSorgusu;
    qrySatinalmaTalepleri.sql(sql + listOrder_);
    setParameters();
    qrySatinalmaTalepleri.Open();
    tmpSatinalmaTalepleri.like(qrySatinalmaTalepleri).with(memoryOnly).Open();
    const auto caption = [this](const char* name, const char* text) {
        tmpSatinalmaTalepleri[name].DisplayLabel = text;
    };
    caption("SECIM", "Seç");
    caption("ORDERQUANTITY", "Sipariş Miktar");
    caption("OFFERQUANTITY", "Teklif Miktar");
    caption("QUANTITY", "Kalan & Talep Edilen Miktar");
    caption("KARSILANANMIKTAR", "Karşılanan");
    caption("ACTIDSTOCKCONT", "Sözleşmeli Cari");
    caption("ACTIDLASTTRANS", "Son Alım Carisi");
    caption("ACTIDSUPPLIER", "Tedarikçi");
    tmpSatinalmaTalepleri["ACTIONCODE"].DisplayLabel = "İşlem";
    tmpSatinalmaTalepleri["SECIM"].OnChange += [this](Field& ticked) {
        if (!loading_)
            tick(ticked.AsBoolean());
    };
    tmpSatinalmaTalepleri.BeforePost += [this] { lineBeforePost(); };
    tmpSatinalmaTalepleri.AfterScroll += [this](DataSet&) {
        if (!InIslemYapiliyor && !loading_)
            pcCariChange();
    };

    TupQuery suppliers(
        QString("SELECT ACTID, ACTNO, ACTNAME, GROUPCODE, APPSUPPLIER FROM ACT WHERE COMPANYID = :COMPANYID AND "
                "ACTTYPE IN (501, 502) AND STATUS = 2 ") +
            (isSwitchOn("YESNO_APPSUPPLIER_322") ? "AND APPSUPPLIER>0 ORDER  BY  ACTNAME" : "ORDER BY ACTNAME"),
        session().CompanyId);
    tmpCari.like(suppliers).with({{"SEC", ftBoolean}}).Open();
    LoadTempTable(suppliers, tmpCari, true);
    tmpSonAlim
        .with({{"TARIH", ftDateTime},
               {"ACTID", ftInteger},
               {"ACTNO", ftWideString, 30},
               {"ACTNAME", ftWideString, 150},
               {"QENTRY", ftFloat},
               {"PRICE", ftFloat},
               {"CURRCODE", ftWideString, 6},
               {"CURRPRICE", ftFloat},
               {"GROUPCODE", ftWideString, 50}})
        .Open();
    qryActStock.sql(R"(SELECT A.*, B.DUERATE, B.GROUPCODE FROM VE_ACTSTOCKCONT A, ACT B
        WHERE A.COMPANYID = B.COMPANYID AND A.ACTID = B.ACTID AND A.COMPANYID = :COMPANYID AND B.STATUS = 2
            AND A.STOCKID = :STOCKID AND (A.CONTFINISHDATE >= :CONTFINISHDATE OR ISNULL(YEAR(A.CONTFINISHDATE), 1900) <= 1900)
        ORDER BY A.ACTNAME)");
    qryActStock.calculated("TLFIYAT", ftFloat).DisplayLabel = GetCompanyCurrencyCode() + " Fiyatı";
    qryActStock.calculated("DISCOUNTPRICE", ftFloat).DisplayLabel = "Net " + GetCompanyCurrencyCode() + " Fiyatı";
    qryActStock.OnCalcFields += [this](DataSet& contract) { contractPrices(contract); };
    loadLines(true);
}

void TfrmSatinalmaTalepHavuzu::defineLayout() {
    const ChoiceItems runs{{"", "Seçili Kayıtlara"},
                           {"ACTIDSUPPLIER", "Tedarikçi Bazında"},
                           {"ACTIDSTOCKCONT", "Cari Sözleşme Bazında"},
                           {"ACTIDLASTTRANS", "Son Alım Carisi Bazında"}};
    ChoiceItems filters{{-1, ""}};
    TupMemoryData saved;
    QueryStore(QString::number(PoolFormCode)).list(saved);
    for (const auto& row : saved.rows())
        filters.push_back({row["MASTERQUERYID"].value(), row["SORGUADI"].AsString()});
    const auto money = [](const char* field, const QString& caption) {
        return Column{field, caption}.format("#,##0.00").readOnly();
    };
    // The contract prices are in the system currency.
    const QString priceCaption = GetCompanyCurrencyCode() + " Fiyatı";
    layout({
        Toolbar{Button{"btnSorgula", "Sorgulama", [this] { btnSorgulaClick(); }}.icon("search"),
                Button{"btnAcilisSorgu", "Sorgula", [this] { openSearch(); }}.icon("filter"),
                Choice{edKayitFiltre, "Kayıtlı Filtreler", filters}.onChange([this] { chooseSavedFilter(); }),
                Check{edtTumunuGoster, "Tümünü Göster"}.onChange([this] { ReLoad(); }),
                Check{edtTarihleriBirlestir, "Tarihleri Birleştir"}.onChange([this] { ReLoad(); }),
                Check{cbTeklifStoklari, "Siparişe Dönüşmemiş Teklif Stoklarını Göster"}.onChange([this] { ReLoad(); }),
                closeButton(Button{"BTNKapat", "Kapat", [this] { Close(); }}.icon("close"))},
        Grid{tmpSatinalmaTalepleri,
             {Column{"SECIM", "Seç"}.editable().width(4),
              Column{"RECEIPTNO", "Talep No"}.width(10),
              Column{"TRANSDATE", "Tarih"}.width(10),
              Column{"ACTIONCODE", "İşlem"}
                  .choice({{"STOCK", "Stok"}, {"EXPREV", "Gelir/Gider"}, {"FIXTURE", "Demirbaş"}})
                  .width(8),
              Column{"CARDNO", "Kart No"}.width(10),
              Column{"CARDNAME", "Kart Adı"}.width(20),
              Column{"GRADENAME", "Nitelik"}.hidden(),
              Column{"DESCRIPTION", "Açıklama"}.width(14),
              Column{"ISTENENMIKTAR", "İstenen"}.format("#,##0.##").width(8),
              Column{"QUANTITY", "Kalan"}.format("#,##0.##").width(7),
              Column{"KARSILANANMIKTAR", "Karşılanan"}.format("#,##0.##").width(10),
              Column{"ORDERQUANTITY", "Sipariş Mik."}.format("#,##0.##").editable().width(10),
              Column{"OFFERQUANTITY", "Teklif Mik."}.format("#,##0.##").editable().width(10),
              Column{"REQUIREDDATE", "İstenen Tarih"}.width(10),
              Column{"EMERGENCY", "Acil"}.width(4),
              Column{"BUDGETNO", "Bütçe No"}.hidden(),
              Column{"PROJECTNO", "Proje"}.hidden(),
              Column{"ACTNAMESUPPLIER", "Tedarikçi"}.width(16),
              Column{"ACTNAMESTOCKCONT", "Sözleşmeli Cari"}.width(16),
              Column{"ACTNAMELASTTRANS", "Son Alım Carisi"}.width(16),
              money("PRICE", "Fiyat").hidden(),
              Column{"QREM", "Stok Miktarı"}.hidden()}}
            .readOnly()
            .named("grdTalepler")
            .onDblClick([this] {
                tmpSatinalmaTalepleri.Edit();
                tmpSatinalmaTalepleri["SECIM"] = !tmpSatinalmaTalepleri["SECIM"].AsBoolean();
                tmpSatinalmaTalepleri.Post();
            }),
        Inline{Choice{edtIslemTipi, "İşlem", runs}.width(22),
               Button{"btnIslemSiparis", "Sipariş Oluştur", [this] { btnIslemSiparisClick(true); }}.icon("cart"),
               Button{"btnIslemTeklif", "Teklif Oluştur", [this] { btnIslemSiparisClick(false); }}.icon("document")}
            .named("pnlIslem"),
        Pages{
            Page{"Cari Listesi",
                 Grid{tmpCari,
                      {Column{"SEC", "Seç"}.editable().width(4), Column{"ACTNO", "Cari No"}.width(12),
                       Column{"ACTNAME", "Cari Adı"}.width(30), Column{"GROUPCODE", "Grup Kodu"}.width(12)}}
                     .readOnly()
                     .named("grdCari")},
            Page{"Stok Cari Sözleşmeleri",
                 Inline{Number{edtVadeGun, "Vade Gün"}.format("0").width(6).onChange([this] { pcCariChange(); }),
                        Check{cbSozlesmeBitenler, "Sözleşmesi Bitenleri Göster"}.onChange([this] { pcCariChange(); })},
                 Grid{qryActStock,
                      {Column{"ACTNO", "Cari No"}.width(12), Column{"ACTNAME", "Cari Adı"}.width(24),
                       money("PRICE", "Fiyat"), Column{"CURRCODE", "Döviz"}.width(6), money("CURRPRICE", "Döviz Fiyat"),
                       Column{"DISCOUNT1", "İskonto 1"}.readOnly().width(9),
                       Column{"DISCOUNT2", "İskonto 2"}.readOnly().width(9),
                       Column{"DISCOUNT3", "İskonto 3"}.readOnly().width(9),
                       Column{"DUERATE", "Vade Farkı"}.readOnly().width(9), money("TLFIYAT", priceCaption).width(12),
                       money("DISCOUNTPRICE", "Net " + priceCaption).width(14)}}
                     .readOnly()
                     .named("dbgActStock")
                     .onDrawCell([this](GridCell& cell) {
                         if (MinFiyat > 0 && cell["DISCOUNTPRICE"].toDouble() == MinFiyat) {
                             cell.bold = true;
                             cell.color = Qt::red;
                         }
                     })},
            Page{"Son Alım Bilgileri",
                 Grid{tmpSonAlim,
                      {Column{"TARIH", "Tarih"}.width(10), Column{"ACTNO", "Cari No"}.width(12),
                       Column{"ACTNAME", "Cari Adı"}.width(24), Column{"QENTRY", "Miktar"}, money("PRICE", "Fiyat"),
                       Column{"CURRCODE", "Döviz"}, money("CURRPRICE", "Döviz Fiyat")}}
                     .readOnly()
                     .named("dbgSonAlim")
                     .onDblClick([this] {
                         if (tmpSonAlim.IsEmpty())
                             return;
                         const int row = tmpCari.findRow("ACTID", {tmpSonAlim["ACTID"].value()});
                         if (row < 0)
                             return;
                         pcCari.setActivePageIndex(0);
                         tmpCari.moveTo(row);
                         tmpCari.Edit();
                         tmpCari["SEC"] = true;
                         tmpCari.Post();
                     })}}
            .named("pcCari"),
    });
    tmpCari["SEC"].DisplayLabel = "Seç";
}

void TfrmSatinalmaTalepHavuzu::defineMenus() {
    MainPopupMenu.item("mniTumunuSec", "Tümünü Seç", [this] { tickAll(true); });
    MainPopupMenu.item("mniSecimiIptal", "Seçimi İptal Et", [this] { tickAll(false); });
    MainPopupMenu.item("miFisNoSec", "Fiş Nolu Tüm Kayıtları Seç", [this] { tickRequest(); });
    MainPopupMenu.item("miListeyiYenile", "Listeyi Yenile", [this] { ReLoad(); });
    MainPopupMenu.item("MalzemeTalebiniA1", "Satınalma Talebine Git", [this] { goToRequest(); });
    MainPopupMenu.item("miStokIliskilendir", "Stok Bilgisi Olmayan Talepleri Açıklama Bilgisinden İlişkilendir",
                       [this] { linkByDescription(); });
    MainPopupMenu.item("miSiparisOlustur", "Satınalma Siparişi Oluştur", [this] { btnSiparisOlusturClick(); });
    MainPopupMenu.item("miTeklifOlustur", "Satınalma Teklifi Oluştur", [this] { btnTeklifOlusturClick(); });
}

void TfrmSatinalmaTalepHavuzu::KullaniciTanimliAlanlar() {
    const QString table = "VE_REQUESTITEM_322_" + QString::number(session().CompanyId);
    if (!TableHasRecord("KULLANICIALANLAR", "TABLOADI = :NAME", {table}))
        return;
    userTable_ = table;
    tmpSatinalmaTalepleri.Close();
    KaynakKullaniciTanimliAlanOlustur(get<TupAdvGrid>("grdTalepler").view(), tmpSatinalmaTalepleri, "RECEIPTID", table);
    tmpSatinalmaTalepleri.Open();
    loadLines(true);
}

void TfrmSatinalmaTalepHavuzu::FormCreate() {
    TfrmupDBForm::FormCreate();
    KullaniciTanimliAlanlar();
    TablesAutoEdit(true); // ticks and quantities are typed into the lists at once
    tmpSatinalmaTalepleri.First();
    tmpCari.First();
    pcCari.OnChange += [this](TupPageControl&) { pcCariChange(); };
    pcCariChange();
}

void TfrmSatinalmaTalepHavuzu::FormKeyDown(KeyEvent& key) {
    if (key.is("Esc")) {
        key.swallow();
        Close();
        return;
    }
    TfrmupDBForm::FormKeyDown(key);
}

void TfrmSatinalmaTalepHavuzu::MainPopupMenuOnPopup() {
    TfrmupDBForm::MainPopupMenuOnPopup();
    const bool overLines = currentViewIs("grdTaleplerTv"), overSuppliers = currentViewIs("grdCariTv");
    for (const char* item : {"mniTumunuSec", "mniSecimiIptal", "miListeyiYenile"})
        showMenuItem(item, overLines);
    for (const char* item : {"miSiparisOlustur", "miTeklifOlustur"})
        showMenuItem(item, overSuppliers);
    if (!tmpSatinalmaTalepleri.IsEmpty())
        get<MenuItem>("miFisNoSec").Caption =
            "'" + tmpSatinalmaTalepleri["RECEIPTNO"].AsString() + "' Fiş Nolu Tüm Kayıtları Seç";
}

// The lines

void TfrmSatinalmaTalepHavuzu::setParameters() {
    const bool all = edtTumunuGoster.Checked();
    qrySatinalmaTalepleri.ParamByName("QCI") = session().CompanyId;
    qrySatinalmaTalepleri.ParamByName("QCPI") = session().CPeriodId;
    qrySatinalmaTalepleri.ParamByName("QS1") = all ? 3 : 2;
    qrySatinalmaTalepleri.ParamByName("QS2") = all ? 3 : 2;
    qrySatinalmaTalepleri.ParamByName("QTY") = all ? -999999 : 0;
    qrySatinalmaTalepleri.ParamByName("ROOTID") = cbTeklifStoklari.Checked() ? 0 : 213;
}

void TfrmSatinalmaTalepHavuzu::loadLines(bool cheapest) {
    const Override loading(loading_, true);
    tmpSatinalmaTalepleri.EmptyTable();
    for (DataSet& line : qrySatinalmaTalepleri) {
        tmpSatinalmaTalepleri.Append();
        for (Field* field : line.Fields())
            tmpSatinalmaTalepleri[field->FieldName()] = field->value();
        if (cheapest && tmpSatinalmaTalepleri["ACTIDSTOCKCONT"].AsInteger() > 0)
            tmpSatinalmaTalepleri["ACTIDSTOCKCONT"] = EnUcuzVerenCariyiBul();
        if (!userTable_.isEmpty()) {
            TupQuery own("SELECT * FROM " + checkedName("USR" + userTable_) +
                             " WHERE RECEIPTID = :RECEIPTID AND ITEMNO = :ITEMNO",
                         line["RECEIPTID"].value(), line["ITEMNO"].value());
            for (Field* field : own.Fields())
                if (!own.IsEmpty() && tmpSatinalmaTalepleri.has("USR_" + field->FieldName()))
                    tmpSatinalmaTalepleri["USR_" + field->FieldName()] = field->value();
        }
        for (const char* source : {"SUPPLIER", "STOCKCONT", "LASTTRANS"})
            tmpSatinalmaTalepleri[QString("ACTNAME") + source] =
                supplierName(tmpSatinalmaTalepleri[QString("ACTID") + source].value());
        tmpSatinalmaTalepleri.Post();
    }
    tmpSatinalmaTalepleri.First();
}

/// A line as it is loaded shows the card that it names, and a stock line when it names none.
void TfrmSatinalmaTalepHavuzu::lineBeforePost() {
    if (!loading_)
        return;
    DataSet& line = tmpSatinalmaTalepleri;
    if (line["ACTIONCODE"].AsString().isEmpty())
        line["ACTIONCODE"] = "STOCK";
    for (const char* kind : {"EXPREV", "FIXTURE", "STOCK"}) {
        if (line[QString(kind) + "ID"].AsInteger() >= 1) {
            line["CARDNO"] = line[QString(kind) + "NO"].value();
            line["CARDNAME"] = line[QString(kind) + "NAME"].value();
            break;
        }
    }
}

void TfrmSatinalmaTalepHavuzu::ReLoad() {
    tmpSatinalmaTalepleri.CheckBrowseMode();
    try {
        qrySatinalmaTalepleri.Close();
        setParameters();
        qrySatinalmaTalepleri.Open();
        loadLines(true);
    } catch (const Error& error) {
        ShowOneError("Hata : " + error.message());
    }
    pcCariChange();
}

/// Reads the list again unless lines are ticked, and stays on the line at hand.
void TfrmSatinalmaTalepHavuzu::btnSorgulaClick() {
    tmpSatinalmaTalepleri.CheckBrowseMode();
    const Value request = tmpSatinalmaTalepleri.IsEmpty() ? Value() : tmpSatinalmaTalepleri["RECEIPTID"].value();
    const Value line = tmpSatinalmaTalepleri.IsEmpty() ? Value() : tmpSatinalmaTalepleri["ITEMNO"].value();
    if (tmpSatinalmaTalepleri.findRow("SECIM", {true}) < 0)
        ReLoad();
    if (const int row = tmpSatinalmaTalepleri.findRow("RECEIPTID;ITEMNO", {request, line}); row >= 0)
        tmpSatinalmaTalepleri.moveTo(row);
}

void TfrmSatinalmaTalepHavuzu::chooseSavedFilter() {
    const int queryId = edKayitFiltre.EditValue().toInt();
    QString sql = listSql_;
    AcilisSorgusu.clear();
    if (queryId >= 0 && !edKayitFiltre.EditValue().isNull()) {
        TupMemoryData criteria({{"ALANADI", ftWideString, 50},
                                {"ALANKRITER", ftWideString, 20},
                                {"ALANDEGER", ftWideString, 250},
                                {"ALANDEGER2", ftWideString, 250},
                                {"DATATYPE", ftInteger}});
        criteria.Open();
        for (const QueryStore::Item& item : QueryStore(QString::number(PoolFormCode)).itemsOf(queryId)) {
            criteria.Append();
            criteria["ALANADI"] = item.field;
            criteria["ALANKRITER"] = item.test;
            criteria["ALANDEGER"] = item.first;
            criteria["ALANDEGER2"] = item.second;
            criteria["DATATYPE"] = item.type;
            criteria.Post();
        }
        if (const QString condition = SorguHazirla(criteria, "C").replace("C.RECEIPTTYPE", "A.RECEIPTTYPE");
            !condition.isEmpty())
            sql += " AND " + condition;
    }
    qrySatinalmaTalepleri.Close();
    qrySatinalmaTalepleri.sql(sql + listOrder_);
    ReLoad();
}

/// The saved-search window over the stock's fields and the request's document type.
void TfrmSatinalmaTalepHavuzu::openSearch() {
    YetkiKontrol(*this, get<Component>("btnAcilisSorgu"), true);
    Owned<TfrmDbSearch> search = makeForm<TfrmDbSearch>(this);
    search->Caption = Caption() + " Sorgula";
    search->MasterTblName = "STOCK";
    search->FldAlias = "C";
    search->TagNo = QString::number(PoolFormCode);
    TupQuery fields("SELECT STOCKNO, STOCKNAME, GROUPCODE, SPECCODE1, SPECCODE2, SPECCODE3, SPECCODE4, SPECCODE5, "
                    "SPECCODE6, SPECCODE7, SPECCODE8, SPECCODE9, SPECCODE10, RECEIPTTYPE FROM STOCK, "
                    "(SELECT 0 RECEIPTTYPE) T WHERE 0=1");
    fields.Open();
    fields["RECEIPTTYPE"].DisplayLabel = "Evrak Tipi";
    search->LoadTableProperties(fields, [this](const QString& condition) {
        QString sql = listSql_;
        if (!condition.isEmpty())
            sql += " AND " + QString(condition).replace("C.RECEIPTTYPE", "A.RECEIPTTYPE");
        qrySatinalmaTalepleri.Close();
        qrySatinalmaTalepleri.sql(sql + listOrder_);
        ReLoad();
    });
    search->ShowModal();
}

// Ticking

void TfrmSatinalmaTalepHavuzu::tick(bool ticked) {
    const double quantity = ticked ? tmpSatinalmaTalepleri["QUANTITY"].AsFloat() : 0;
    tmpSatinalmaTalepleri["ORDERQUANTITY"] = quantity;
    tmpSatinalmaTalepleri["OFFERQUANTITY"] = quantity;
}

void TfrmSatinalmaTalepHavuzu::tickAll(bool ticked) {
    tmpSatinalmaTalepleri.CheckBrowseMode();
    tmpSatinalmaTalepleri.forEach([&] {
        tmpSatinalmaTalepleri.Edit();
        tmpSatinalmaTalepleri["SECIM"] = ticked;
        tmpSatinalmaTalepleri.Post();
    });
}

void TfrmSatinalmaTalepHavuzu::tickRequest() {
    if (tmpSatinalmaTalepleri.IsEmpty())
        return;
    tmpSatinalmaTalepleri.CheckBrowseMode();
    const int current = tmpSatinalmaTalepleri.currentRow();
    const Value number = tmpSatinalmaTalepleri["RECEIPTNO"].value();
    tmpSatinalmaTalepleri.forEach([&] {
        if (tmpSatinalmaTalepleri["RECEIPTNO"].value() != number)
            return;
        tmpSatinalmaTalepleri.Edit();
        tmpSatinalmaTalepleri["SECIM"] = true;
        tmpSatinalmaTalepleri.Post();
    });
    tmpSatinalmaTalepleri.moveTo(current);
}

void TfrmSatinalmaTalepHavuzu::goToRequest() {
    if (tmpSatinalmaTalepleri.IsEmpty())
        return;
    // The request screen is a document of its code.
    Owned<> request = OpenCardFormByKey(this, "frmSatinalmaTalepleri_322", "RECEIPTID", true,
                                        tmpSatinalmaTalepleri["RECEIPTID"].value());
    if (request)
        request->ShowModal();
}

/// Lines without a stock, or with a temporary one, take the stock that their description names; a line for whose
/// description no stock is found keeps its card.
void TfrmSatinalmaTalepHavuzu::linkByDescription() {
    tmpSatinalmaTalepleri.CheckBrowseMode();
    inTransaction([this] {
        for (const auto& line : tmpSatinalmaTalepleri.rows()) {
            const bool temporary =
                line["STOCKID"].AsInteger() <= 0 ||
                TableHasRecord("STOCK", CompanyCond() + " AND STOCKID = :ID AND SPECCODE4 = 'GEÇİCİ'",
                               {line["STOCKID"].value()});
            if (!temporary)
                continue;
            const Value stock = db().scalar(R"(SELECT TOP 1 S.STOCKID FROM REQUESTITEM R
                JOIN STOCK S ON S.COMPANYID = R.COMPANYID AND S.DESCRIPTION = R.DESCRIPTION
                WHERE R.COMPANYID = :CI AND R.CPERIODID = :CPI AND R.RECEIPTID = :ID AND R.ITEMNO = :ITEMNO)",
                                            session().CompanyId, session().CPeriodId, line["RECEIPTID"].value(),
                                            line["ITEMNO"].value());
            // The line of the stored request names the stock that its description names: a mark of the request.
            if (!stock.isNull())
                markDocument("REQUESTITEM", line["RECEIPTID"].AsInteger(), {{"STOCKID", stock}},
                             {{"ITEMNO", line["ITEMNO"].value()}});
        }
    });
    btnSorgulaClick();
}

const RegisterForm<TfrmSatinalmaTalepHavuzu> requestPool{"TfrmSatinalmaTalepHavuzu"};

} // namespace kavrel
