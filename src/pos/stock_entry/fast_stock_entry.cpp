// The store's quick stock cards: barcodes scanned into a grid become or update stock cards row by row, with their
// prices, and the rows print labels or become a purchase invoice or a stock entry.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/devices/serial_devices.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/text/text.h"
#include "documents/items/item_requests.h"
#include "documents/saving/document_save.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "platform/data/data_source.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"
#include "pos/library/pos_library.h"
#include "pos/stock_entry/carry_over.h"
#include "posting/engine/undo.h"
#include "stock/labels/label_printing.h"
#include "stock/library/barcodes.h"
#include "stock/library/stock_facts.h"
#include "stock/prices/price_history.h"
#include "stock/prices/price_list.h"
#include "stock/stock_card/stock_card_ports.h"
#include "stock/stock_card/web_stock.h"
#include "stock/variants/value_selection.h"

namespace kavrel::pos {
namespace {

// clang-format off
const QString webStockKnown = "Kavrel Web üzerinde kayıtlı bir barkod numarası girdiniz!\rkullanmak için gerekli değişiklikleri yapınız!";
// clang-format on

constexpr int BasePriceKind = 1700; ///< a price type that takes the row's base price
constexpr int Ean8 = 1, Ean13 = 2, Plu = 3, Scale = 4, OtherBarcode = 5;

const std::vector<FieldDef> rowFields{
    {"COMPANYID", ftInteger},
    {"STOCKID", ftInteger},
    {"STOCKNO", ftWideString, 50, "Stok No"},
    {"STOCKNAME", ftWideString, 100, "Stok Adı"},
    {"STOCKNAME2", ftWideString, 100, "Stok Adı 2"},
    {"DESCRIPTION", ftWideString, 150, "Açıklama"},
    {"BARCODE", ftWideString, 50, "Barkod"},
    {"POSDEPARTMAN", ftInteger, 0, "Departman"},
    {"UNITID", ftInteger, 0, "Birim"},
    {"VAT", ftInteger, 0, "Kdv"},
    {"BARCODETYPE", ftInteger, 0, "Barkod Tipi"},
    {"UNITNAME", ftWideString, 20, "Birim Adı"},
    {"QTYDEVIR", ftFloat, 0, "Devir "},
    {"QTYDEVIRAPPLIED", ftFloat}, // what the carry-over receipt already holds of this row
    {"SEC", ftBoolean, 0, "Seç"},
    {"PRICE", ftFloat, 0, "Fiyat"},
    {"GROUPCODE", ftWideString, 50, "Grup Kodu"},
    {"BAZFIYAT", ftFloat, 0, "Baz Fiyat"},
    {"LBLQTY", ftInteger, 0, "Etiket Miktarı"},
    {"MATRIX", ftBoolean, 0, "Matrisli Stok"},
    {"MATRIXID", ftInteger, 0, "1. Boyut"},
    {"MATRIXID2", ftInteger, 0, "2. Boyut"},
    {"MATRIXID3", ftInteger, 0, "3. Boyut"},
    {"ORIGIN", ftWideString, 30, "Menşei"},
    {"SPECIFICGRAVITY", ftFloat, 0, "Özgül Ağırlık"},
    {"POSUNITID", ftSmallint, 0, "Özgül Birim"},
    {"ACCGROUPCODE", ftWideString, 20, "Muh.Grup Kodu"},
    {"WEBSTOCK", ftBoolean, 0, "Web Stok"},
    {"ADVRATE", ftFloat, 0, "Kar Oranı"},
};

/// What the row copies into its card, and back.
const QStringList cardColumns{"STOCKNO",         "STOCKNAME", "STOCKNAME2",   "DESCRIPTION", "POSDEPARTMAN", "UNITID",
                              "GROUPCODE",       "MATRIX",    "MATRIXID",     "MATRIXID2",   "MATRIXID3",    "ORIGIN",
                              "SPECIFICGRAVITY", "POSUNITID", "ACCGROUPCODE", "WEBSTOCK",    "ADVRATE"};

QStringList specialCodes() {
    QStringList names;
    for (int code = 1; code <= 10; ++code)
        names << "SPECCODE" + QString::number(code);
    return names;
}

ChoiceItems choices(const QString& select, const Values& parameters = {}) {
    ChoiceItems items{{Value(), ""}};
    const sql::Result rows = db().run(select, parameters).results.front();
    for (const Values& row : rows.rows)
        items.push_back({row[0], row.size() > 1 ? row[1].toString() : row[0].toString()});
    return items;
}

struct PriceType {
    int id = 0, kind = 0;
    QString name;
    QString column() const { return "PRICE_" + QString::number(id); }
};

/// Quick stock cards for the store, a row a barcode, with their prices and labels.
class TfrmPosStokGiris final : public TfrmupDBForm {
    TupMemoryData& tmpStokHizliGiris = add<TupMemoryData>("tmpStokHizliGiris");
    TupMemoryData& tmpFiyat = add<TupMemoryData>("tmpFiyat")
                                  .with({{"STOCKTYPE", ftInteger, 0, "Stok Tipi"},
                                         {"DEPOTID", ftInteger, 0, "Depo"},
                                         {"STOCKPRICETYPEID", ftInteger, 0, "Stok Fiyat Tipi"},
                                         {"STOCKRECEIPTID", ftInteger, 0, "Devir Fiş Ref."}});
    TupMemoryData& tmpzuqYazz = add<TupMemoryData>("tmpzuqYazz");
    TupDataSource& dsStokList = add<TupDataSource>("dsStokList");
    TupTextEdit& edtBaslayan = add<TupTextEdit>("edtBaslayan");
    TupCheckBox& cbTumunuSec = add<TupCheckBox>("cbTumunuSec");
    PopupMenu& pmIslemler = add<PopupMenu>("pmIslemler");
    std::vector<PriceType> priceTypes;
    bool copyingForPrint = false, savingRow = false, fillingFromNames = false, repostingAll = false;
    bool typedByHand = false;

    void define() override {
        Caption = "Hızlı Stok Giriş - Barkod Yazdırma";
        tmpStokHizliGiris.with(rowFields);
        for (const QString& code : specialCodes())
            tmpStokHizliGiris.declare(code, ftWideString, 20).DisplayLabel =
                "Özel Kod " + code.mid(QString("SPECCODE").size());
        for (const Values& row : db().select("SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME, STOCKPRICETYPETYPE FROM "
                                             "STOCKPRICETYPE WHERE COMPANYID = :CI ORDER BY STOCKPRICETYPEID",
                                             session().CompanyId)
                                     .rows)
            priceTypes.push_back({row[0].toInt(), row[2].toInt(), row[1].toString().trimmed()});
        for (const PriceType& type : priceTypes) {
            Field& price = tmpStokHizliGiris.declare(type.column(), ftFloat);
            price.DisplayLabel = type.name;
            price.Tag = type.kind;
        }
        tmpzuqYazz.copyFieldsFrom(tmpStokHizliGiris);
        tmpzuqYazz.Name = "QRapor";

        const ChoiceItems units = choices(
            "SELECT UNITID, UNITNAME FROM STOCKUNIT WHERE COMPANYID = :CI ORDER BY UNITNAME", {session().CompanyId});
        std::vector<Column> columns{
            Column{"BARCODE", "Barkod"}.width(15),
            Column{"STOCKNO", "Stok No"}.width(15),
            Column{"STOCKNAME", "Stok Adı"}.required().width(28),
            Column{"STOCKNAME2", "Stok Adı 2"}.hidden(),
            Column{"DESCRIPTION", "Açıklama"}.hidden(),
            Column{"POSDEPARTMAN", "Departman"}.width(11),
            Column{"UNITID", "Birim"}.choice(units).width(8),
            Column{"VAT", "Kdv"}.width(5),
            Column{"BARCODETYPE", "Barkod Tipi"}
                .choice({{0, ""},
                         {Ean8, "EAN 8"},
                         {Ean13, "EAN 13"},
                         {Plu, "PLU"},
                         {Scale, "TERAZİ"},
                         {OtherBarcode, "DİĞER"}})
                .width(12),
            Column{"GROUPCODE", "Grup Kodu"}.width(10),
        };
        for (const PriceType& type : priceTypes)
            columns.push_back(Column{type.column(), type.name}.width(10));
        for (const QString& code : specialCodes())
            columns.push_back(Column{code}.hidden());
        columns.insert(columns.end(),
                       {Column{"QTYDEVIR", "Devir "}.hidden(), Column{"PRICE", "Fiyat"}.readOnly().hidden(),
                        Column{"BAZFIYAT", "Baz Fiyat"}.hidden(), Column{"SEC", "Seç"}.width(4),
                        Column{"LBLQTY", "Etiket Miktarı"}.width(14), Column{"MATRIX", "Matrisli Stok"}.width(14),
                        Column{"MATRIXID", "1. Boyut"}.hidden(), Column{"MATRIXID2", "2. Boyut"}.hidden(),
                        Column{"MATRIXID3", "3. Boyut"}.hidden(),
                        Column{"ORIGIN", "Menşei"}
                            .choice(choices("SELECT CODE, DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT "
                                            "= 'GENEL' AND ROOTFIELD = 'COUNTRY' ORDER BY CODE",
                                            {session().CompanyId}))
                            .width(10),
                        Column{"SPECIFICGRAVITY", "Özgül Ağırlık"}.width(14),
                        Column{"POSUNITID", "Özgül Birim"}.choice(units).width(12),
                        Column{"ACCGROUPCODE", "Muh.Grup Kodu"}
                            .choice(choices("SELECT ACCGROUPCODE FROM ACCGROUPCODES WHERE COMPANYID = :CI GROUP BY "
                                            "ACCGROUPCODE ORDER BY ACCGROUPCODE",
                                            {session().CompanyId}))
                            .width(14),
                        Column{"WEBSTOCK", "Web Stok"}.width(9), Column{"ADVRATE", "Kar Oranı"}.width(10)});

        pmIslemler.item("miSonPlu", "Son PluNo Getir", [this] { nextNumberOfType(Plu); });
        pmIslemler.item("miSonTerazi", "Son Terazi Barkod No Getir", [this] { nextNumberOfType(Scale); });
        pmIslemler.item("miSatinalma", "Satınalma Faturası Oluştur", [this] { makeDocument(201); });
        pmIslemler.item("miStokGiris", "Stok Giriş Fişi Oluştur", [this] { makeDocument(302); });
        pmIslemler.item("miFiyatTarihcesi", "Fiyat Tarihçesi", [this] { priceHistory(); });

        const ChoiceItems
            stockTypes = choices(
                "SELECT UPSYSSPECTYPEID, DESCRIPTION FROM UPSYSSPECTYPE WHERE GROUPID = 7 ORDER BY UPSYSSPECTYPEID",
                {}),
            depots = choices("SELECT DEPOTID, DEPOTNAME FROM DEPOT WHERE COMPANYID = :CI ORDER BY "
                             "DEPOTNAME",
                             {session().CompanyId});
        ChoiceItems prices{{Value(), ""}};
        for (const PriceType& type : priceTypes)
            prices.push_back({type.id, type.name});
        layout({
            Toolbar{Button{"btnYeni", "Yeni Kayıt", [this] { tmpStokHizliGiris.Append(); }}.icon("new"),
                    Button{"btnDuzelt", "Kayıt Değişikliği", [this] { tmpStokHizliGiris.Edit(); }}.icon("edit"),
                    Button{"btnSil", "Kayıt Sil", [this] { deleteRow(); }}.icon("delete"),
                    Button{"btnKaydet", "Kaydet", [this] { tmpStokHizliGiris.Post(); }}.icon("save").shortcut("F2"),
                    Button{"btnVazgec", "Vazgeç", [this] { cancelRow(); }}.icon("undo"), Separator{},
                    Button{"btnBarkodYazdir", "Barkod Yazdır", [this] { printLabels(); }}.icon("barcode"),
                    Button{"btnYazdir", "Yazdır", [this] { printThroughReports(); }}.icon("print").tag(RightPrint),
                    Button{"btnIslemler", "İşlemler", [] {}}.icon("menu").dropDown(pmIslemler), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { closeWindow(); }}.icon("close"))},
            Columns{Fields{Choice{"STOCKTYPE", "Stok Tipi", stockTypes}, Choice{"DEPOTID", "Depo", depots}},
                    Fields{Choice{"STOCKPRICETYPEID", "Stok Fiyat Tipi", prices},
                           Number{"STOCKRECEIPTID", "Devir Fiş Ref."}.hidden()},
                    Fields{Inline{Edit{edtBaslayan, "Stok Adı"},
                                  Button{"btnBaslayan", "Başlayan Stokları Getir", [this] { fillFromNames(); }}.icon(
                                      "search")},
                           Check{cbTumunuSec, "Tümünü Seç"}.onChange([this] { tickAll(); })}}
                .on(tmpFiyat),
            Grid{tmpStokHizliGiris, columns}.newItemRow().named("grdStokList"),
        });
        wire();
    }

    void wire() {
        dsStokList.setDataSet(&tmpStokHizliGiris);
        dsStokList.OnStateChange += [this] { setButtons(); };
        tmpStokHizliGiris.OnNewRecord += [this] {
            tmpStokHizliGiris["SEC"] = true;
            tmpStokHizliGiris["LBLQTY"] = 1;
            typedByHand = true;
        };
        tmpStokHizliGiris["BARCODE"].OnChange += [this](Field&) { barcodeEntered(); };
        tmpStokHizliGiris["POSDEPARTMAN"].OnChange += [this](Field& department) {
            if (department.AsInteger() >= 1)
                tmpStokHizliGiris["VAT"] = GetDepartmanVat(department.AsInteger());
        };
        tmpStokHizliGiris["BAZFIYAT"].OnChange += [this](Field& base) {
            if (base.AsFloat() <= 0)
                return;
            for (const PriceType& type : priceTypes)
                if (type.kind == BasePriceKind)
                    tmpStokHizliGiris[type.column()] = base.AsFloat();
        };
        for (const char* matrix : {"MATRIXID", "MATRIXID2", "MATRIXID3"})
            tmpStokHizliGiris[matrix].OnChange += [this](Field& field) { matrixChosen(field); };
        tmpStokHizliGiris.BeforePost += [this] { saveRow(); };
        tmpStokHizliGiris.AfterPost += [this] { rowSaved(); };
        tmpFiyat["STOCKPRICETYPEID"].OnChange += [this](Field&) { repostEveryRow(); };
        for (const PriceType& type : priceTypes)
            tmpStokHizliGiris[type.column()].OnChange += [this](Field&) { showPrice(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        tmpStokHizliGiris.Open();
        tmpzuqYazz.Open();
        tmpFiyat.Open();
        tmpFiyat.Append();
        const int defaultType = GetDefaultFiyatTipi();
        tmpFiyat["STOCKPRICETYPEID"] = defaultType != 0 ? defaultType : priceTypes.empty() ? 0 : priceTypes.front().id;
        const auto second = [this](const char* name) {
            const ChoiceItems& items = get<CustomEdit>(QString("edt") + name).Properties.Items();
            return items.size() > 1 ? items[1].value : Value();
        };
        tmpFiyat["STOCKTYPE"] = second("STOCKTYPE");
        tmpFiyat["DEPOTID"] = second("DEPOTID");
        tmpFiyat.Post();
        tmpFiyat.Edit();
        setButtons();
    }

    /// New, change and delete while the grid browses; save and cancel while a row is edited.
    void setButtons() {
        const bool editing = tmpStokHizliGiris.editing();
        for (const char* name : {"btnYeni", "btnDuzelt", "btnSil"})
            get<Control>(name).Enabled = !editing;
        for (const char* name : {"btnKaydet", "btnVazgec"})
            get<Control>(name).Enabled = editing;
    }

    DataSet& row() { return tmpStokHizliGiris; }
    int priceType() { return tmpFiyat["STOCKPRICETYPEID"].AsInteger(); }

    void showPrice() {
        const QString column = "PRICE_" + QString::number(priceType());
        if (row().has(column) && row().editing())
            row()["PRICE"] = row()[column].value();
    }

    // A barcode typed

    /// An active card of that number or barcode.
    static sql::Result cardOf(const QString& barcode, bool activeOnly) {
        return db().select(QString(R"(
            SELECT TOP 1 S.STOCKID, ISNULL((SELECT TOP 1 B.BARCODETYPE FROM STOCKBARCODES B WHERE B.COMPANYID =
                   S.COMPANYID AND B.STOCKID = S.STOCKID AND B.BARCODE = :BARCODE), 0)
            FROM STOCK S WHERE S.COMPANYID = :CI %1 AND (S.STOCKNO = :BARCODE OR EXISTS (SELECT 1 FROM STOCKBARCODES B
                  WHERE B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID AND B.BARCODE = :BARCODE))
            ORDER BY S.STOCKID)")
                               .arg(activeOnly ? "AND S.STATUS = 2" : ""),
                           barcode, session().CompanyId);
    }

    void barcodeEntered() {
        if (copyingForPrint || savingRow || !CanChange || !row().editing())
            return;
        const QString barcode = row()["BARCODE"].AsString().trimmed();
        const sql::Result found = cardOf(barcode, true);
        if (!found.rows.empty()) {
            fillFromCard(found.rows[0][0].toInt());
            row()["BARCODETYPE"] = found.rows[0][1].toInt();
            typedByHand = false;
            return;
        }
        for (const QString& name : QStringList{"STOCKID", "STOCKNO", "STOCKNAME", "GROUPCODE", "POSDEPARTMAN", "UNITID",
                                               "VAT", "BARCODETYPE"} +
                                       specialCodes())
            row()[name] = Value();
        for (const PriceType& type : priceTypes)
            row()[type.column()] = Value();
        typedByHand = true;
        if ((barcode.size() == 13 || (barcode.size() == 8 && !session().pastingFromExcel)) && isWebStockConfigured()) {
            TWebStockDef web;
            if (WebStockGetir(barcode, web) != WebStockFound)
                return;
            MsgUyar(webStockKnown);
            row()["STOCKNAME"] = web.Name;
            row()["UNITID"] =
                db().scalar("SELECT TOP 1 UNITID FROM STOCKUNIT WHERE COMPANYID = :CI AND UNITNAME = :NAME",
                            session().CompanyId, web.unit_);
            row()["STOCKNO"] = barcode;
            row()["GROUPCODE"] = web.group_code;
            row()["SPECCODE1"] = web.spec_code;
            row()["UNITNAME"] = web.unit_;
            row()["DESCRIPTION"] = "Kavrel web";
            typedByHand = false;
        }
    }

    void fillFromCard(int stockId) {
        TupQuery card("SELECT * FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID", session().CompanyId, stockId);
        card.Open();
        for (const QString& name : QStringList{"STOCKID"} + cardColumns + specialCodes())
            if (card.has(name))
                row()[name] = card[name].value();
        row()["VAT"] = card["VATSALES"].value();
        for (const PriceType& type : priceTypes)
            row()[type.column()] =
                db().scalar("SELECT PRICE FROM STOCKPRICE WHERE COMPANYID = :CI AND STOCKID = :ID AND "
                            "GRADEID = 0 AND STOCKPRICETYPEID = :TYPE",
                            session().CompanyId, stockId, type.id);
    }

    // Saving a row

    void saveRow() {
        const Override saving(savingRow, true);
        DataSet& r = row();
        r["COMPANYID"] = session().CompanyId;
        if (!r["STOCKNO"].AsString().trimmed().isEmpty()) {
            const sql::Result named = cardOf(r["STOCKNO"].AsString().trimmed(), false);
            if (!named.rows.empty()) {
                const Value first = db().scalar("SELECT TOP 1 BARCODE FROM STOCKBARCODES WHERE COMPANYID = :CI AND "
                                                "STOCKID = :ID ORDER BY ITEMNO",
                                                session().CompanyId, named.rows[0][0]);
                r["BARCODE"] = first.isNull() ? r["STOCKNO"].value() : first;
            }
        }
        if (r["BARCODE"].AsString().trimmed().isEmpty()) {
            const QString number = KartNoDuzenle("BARKODBASLANGICNO");
            if (!number.isEmpty())
                r["BARCODE"] = number + GetCheckDigit(number);
        }
        if (r["STOCKNAME"].AsString().trimmed().isEmpty() || r["BARCODE"].AsString().trimmed().isEmpty()) {
            r.Cancel();
            throw Abort();
        }
        const QString barcode = r["BARCODE"].AsString().trimmed();
        const QString unitName = db().scalar("SELECT UNITNAME FROM STOCKUNIT WHERE COMPANYID = :CI AND UNITID = :ID",
                                             session().CompanyId, r["UNITID"].value())
                                     .toString()
                                     .trimmed();
        if (r["BARCODETYPE"].AsInteger() == 0) {
            const bool weighed = QStringList{"KG", "KİLO", "KILO", "KİLOGRAM", "KILOGRAM"}.contains(unitName.toUpper());
            r["BARCODETYPE"] = weighed                ? Scale
                               : barcode.size() == 8  ? Ean8
                               : barcode.size() == 13 ? Ean13
                                                      : OtherBarcode;
        }
        r["UNITNAME"] = unitName;
        const bool isNew = r.State() == dsInsert;
        std::optional<SavedDocument> carried;
        inTransaction([&] {
            const sql::Result found = cardOf(barcode, false);
            const int stockId = found.rows.empty() ? newCard(barcode) : updateCard(found.rows[0][0].toInt());
            r["STOCKID"] = stockId;
            r["STOCKNO"] = db().scalar("SELECT STOCKNO FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID",
                                       session().CompanyId, stockId);
            db().execute("UPDATE STOCKMATRIXACCESS SET STOCKID = :ID WHERE COMPANYID = :CI AND STOCKID = 0", stockId,
                         session().CompanyId);
            carried = carryOver(stockId);
        });
        if (carried)
            afterDocumentCommit(*carried);
        if (isNew && typedByHand && r["BARCODETYPE"].AsInteger() == Ean8 && isWebStockConfigured()) {
            const int result = WebStockGonder({.barcode = barcode,
                                               .Name = TurkishToAsciiCase(r["STOCKNAME"].AsString()),
                                               .unit_ = unitName,
                                               .spec_code = r["SPECCODE1"].AsString(),
                                               .group_code = r["GROUPCODE"].AsString()});
            if (result != WebStockFound)
                WriteTraceLog("Web stok göndermede Hata:" + QString::number(result));
        }
    }

    void copyRowInto(TupQuery& card) {
        for (const QString& name : cardColumns + specialCodes())
            if (card.has(name) && !row()[name].IsNull())
                card[name] = row()[name].value();
        card["VATSALES"] = row()["VAT"].value();
    }

    int updateCard(int stockId) {
        TupQuery card("SELECT * FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID", session().CompanyId, stockId);
        card.Open();
        card.Edit();
        copyRowInto(card);
        if (card["STOCKNO"].AsString().trimmed().isEmpty())
            card["STOCKNO"] = row()["BARCODE"].value();
        DNTableBeforePostEvent(card);
        card.Post();
        for (const PriceType& type : priceTypes) {
            const double price = row()[type.column()].AsFloat();
            const Value stored = db().scalar("SELECT PRICE FROM STOCKPRICE WHERE COMPANYID = :CI AND STOCKID = :ID AND "
                                             "GRADEID = 0 AND STOCKPRICETYPEID = :TYPE",
                                             session().CompanyId, stockId, type.id);
            if (stored.isNull())
                addPrice(stockId, type, price);
            else if (stored.toDouble() != price)
                db().execute("UPDATE STOCKPRICE SET PRICE = :PRICE, EDITDATE = GETDATE(), EDITUSERID = :USER WHERE "
                             "COMPANYID = :CI AND STOCKID = :ID AND GRADEID = 0 AND STOCKPRICETYPEID = :TYPE",
                             price, session().UserId, session().CompanyId, stockId, type.id);
            InsertStockPriceLog(stockId, type.id, 0, session().SystemDoviz, price);
        }
        return stockId;
    }

    void addPrice(int stockId, const PriceType& type, double price) {
        db().insertRows(
            "STOCKPRICE",
            {"COMPANYID", "STOCKID", "GRADEID", "STOCKPRICETYPEID", "PRICE", "CURRCODE", "INSERTUSERID", "INSERTDATE"},
            {{session().CompanyId, stockId, 0, type.id, price, session().SystemDoviz, session().UserId,
              QDateTime::currentDateTime()}});
    }

    int newCard(const QString& barcode) {
        TupQuery card("SELECT * FROM STOCK WHERE 0 = 1");
        card.Open();
        card.Append();
        copyRowInto(card);
        const int stockId = GetMaxId("STOCK", "STOCKID");
        card["COMPANYID"] = session().CompanyId;
        card["STOCKID"] = stockId;
        if (row()["STOCKNO"].AsString().trimmed().isEmpty())
            card["STOCKNO"] = barcode;
        card["VATPURCHASE"] = row()["VAT"].value();
        card["STOCKTYPE"] = tmpFiyat["STOCKTYPE"].value();
        card["DEPOTID"] = tmpFiyat["DEPOTID"].value();
        card["CURRCODE"] = session().SystemDoviz;
        card["STATUS"] = 2;
        DNTableBeforePostEvent(card);
        card.Post();
        for (const PriceType& type : priceTypes) {
            addPrice(stockId, type, row()[type.column()].AsFloat());
            InsertStockPriceLog(stockId, type.id, 0, session().SystemDoviz, row()[type.column()].AsFloat());
        }
        db().insertRows("STOCKBARCODES", {"COMPANYID", "STOCKID", "UNITID", "ITEMNO", "BARCODETYPE", "BARCODE"},
                        {{session().CompanyId, stockId, row()["UNITID"].AsInteger(), 0,
                          row()["BARCODETYPE"].AsInteger(), barcode}});
        return stockId;
    }

    /// The row's carry-over quantity on the carry-over receipt, once: a row posted again adds only what changed
    /// since. The receipt is saved again with the line, its totals worked out as any document's, and the movement of
    /// this stock enters what the line holds (`carry_over_rules.cpp`); what follows the save's commit is answered, for
    /// after the caller's transaction.
    std::optional<SavedDocument> carryOver(int stockId) {
        const int receiptId = tmpFiyat["STOCKRECEIPTID"].AsInteger();
        const double quantity = row()["QTYDEVIR"].AsFloat(), applied = row()["QTYDEVIRAPPLIED"].AsFloat();
        if (receiptId == 0 || quantity == applied)
            return std::nullopt;
        const Value kind = db().scalar(
            "SELECT TRANSTYPE FROM STOCKRECEIPT WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID", receiptId);
        if (kind.isNull())
            return std::nullopt;
        DocumentDraft receipt = loadDraft(kind.toInt(), receiptId);
        receipt.formCode = FastStockEntryForm;
        receipt.posting = PostingMode::Own;
        auto line = std::ranges::find_if(receipt.lines,
                                         [&](const Record& stored) { return stored["STOCKID"].toInt() == stockId; });
        if (line == receipt.lines.end()) {
            const Value& depot = receipt.header["DEPOTID"];
            receipt.lines.push_back(
                {{"STOCKID", stockId}, {"DEPOTID", depot.isNull() ? tmpFiyat["DEPOTID"].value() : depot}});
            line = std::prev(receipt.lines.end());
        }
        (*line)["QUANTITY"] = (*line)["QUANTITY"].toDouble() + quantity - applied;
        (*line)["UNITID"] = row()["UNITID"].value();
        (*line)["PRICE"] = row()["PRICE"].value();
        line->remove("TOTAL"); // its quantity times its price
        (*line)["CURRCODE"] = session().SystemDoviz;
        (*line)["CURRDATE"] = QDateTime(ServerDate(), QTime(0, 0));
        (*line)["CURRPRICE"] = 0;
        (*line)["CURRTOTAL"] = 0;
        (*line)["VAT"] = row()["VAT"].value();
        (*line)["VATINOUT"] = true;
        SavedDocument saved = saveDocument(receipt);
        row()["QTYDEVIRAPPLIED"] = quantity;
        return saved;
    }

    void rowSaved() {
        db().execute("UPDATE STOCK SET COMPANYID = :CI WHERE COMPANYID = 0", session().CompanyId);
        if (fillingFromNames || repostingAll)
            return;
        if (row()["MATRIX"].AsBoolean() &&
            db().scalar("SELECT COUNT(*) FROM STOCKMATRIXACCESS WHERE COMPANYID = :CI AND STOCKID = :ID",
                        session().CompanyId, row()["STOCKID"].AsInteger())
                    .toInt() > 0)
            variantEditor->editVariants(row()["STOCKID"].AsInteger(), *this);
    }

    /// Each row posted again, as a change of the price type or a tick of all asks.
    void repostEveryRow() {
        if (!tmpStokHizliGiris.Active())
            return;
        const Override reposting(repostingAll, true);
        tmpStokHizliGiris.forEach([this] {
            tmpStokHizliGiris.Edit();
            showPrice();
            tmpStokHizliGiris.Post();
        });
    }

    void tickAll() {
        const Override reposting(repostingAll, true);
        tmpStokHizliGiris.forEach([this] {
            tmpStokHizliGiris.Edit();
            tmpStokHizliGiris["SEC"] = cbTumunuSec.Checked();
            tmpStokHizliGiris.Post();
        });
    }

    void matrixChosen(Field& field) {
        if (!row().editing() || !row()["MATRIX"].AsBoolean() || field.AsInteger() == 0 || savingRow)
            return;
        const int matrixId = field.AsInteger(), stockId = row()["STOCKID"].AsInteger();
        QList<int> chosen;
        for (const Values& value : db().select("SELECT MATRIXUNIQID FROM STOCKMATRIXACCESS WHERE COMPANYID = :CI AND "
                                               "STOCKID = :ID AND MATRIXID = :MATRIX",
                                               session().CompanyId, stockId, matrixId)
                                       .rows)
            chosen << value[0].toInt();
        const QString name = db().scalar("SELECT MATRIXNAME FROM STOCKMATRIX WHERE COMPANYID = :CI AND MATRIXID = :ID",
                                         session().CompanyId, matrixId)
                                 .toString();
        const std::optional<QList<int>> values = chooseMatrixValues(matrixId, name, chosen, this);
        if (!values)
            return;
        inTransaction([&] {
            db().execute("DELETE FROM STOCKMATRIXACCESS WHERE COMPANYID = :CI AND STOCKID = :ID AND MATRIXID = :MATRIX",
                         session().CompanyId, stockId, matrixId);
            std::vector<Values> rows;
            for (const int value : *values)
                rows.push_back({session().CompanyId, stockId, matrixId, value});
            if (!rows.empty())
                db().insertRows("STOCKMATRIXACCESS", {"COMPANYID", "STOCKID", "MATRIXID", "MATRIXUNIQID"}, rows);
        });
    }

    // The other commands

    void deleteRow() {
        if (tmpStokHizliGiris.IsEmpty() || !SilmeOnay())
            return;
        tmpStokHizliGiris.Delete(); // the stock card stays
    }

    void cancelRow() {
        if (tmpStokHizliGiris.editing() && VazgecOnay())
            tmpStokHizliGiris.Cancel();
    }

    void closeWindow() {
        db().execute("UPDATE STOCK SET COMPANYID = :CI WHERE COMPANYID = 0", session().CompanyId);
        Close();
    }

    void fillFromNames() {
        const QString pattern = edtBaslayan.Text().trimmed();
        if (pattern.isEmpty())
            return;
        const Override filling(fillingFromNames, true);
        const sql::Result numbers =
            db().select("SELECT STOCKNO FROM STOCK WHERE COMPANYID = :CI AND STOCKNAME LIKE :PATTERN ORDER BY STOCKNO",
                        session().CompanyId, QString(pattern).replace(u'*', u'%'));
        for (const Values& number : numbers.rows) {
            tmpStokHizliGiris.Append();
            tmpStokHizliGiris["BARCODE"] = number[0].toString().trimmed();
            tmpStokHizliGiris.Post();
        }
    }

    void nextNumberOfType(int type) {
        if (!row().IsEmpty() && !row()["BARCODE"].AsString().trimmed().isEmpty()) {
            MsgUyar("Önce Barkod bilgisini silin.");
            return;
        }
        const Value highest =
            db().scalar("SELECT MAX(TRY_CAST(BARCODE AS BIGINT)) FROM STOCKBARCODES WHERE COMPANYID = :CI AND "
                        "BARCODETYPE = :TYPE",
                        session().CompanyId, type);
        row().Edit();
        if (!highest.isNull())
            row()["BARCODE"] = QString::number(highest.toInt64() + 1);
        row()["BARCODETYPE"] = type;
    }

    void printLabels() {
        tmpStokHizliGiris.CheckBrowseMode();
        if (tmpStokHizliGiris.IsEmpty()) {
            MsgUyar("Yazdırılacak Stok Yok.");
            return;
        }
        if (!MsgSor("Yazdırma İşlemini onaylayınız."))
            return;
        QString workstationPort;
        try {
            workstationPort = serialSettings(SerialDevice::LabelPrinter).portName;
        } catch (const std::exception&) {
            // Without a port of its own the workstation prints through the branch's.
        }
        const auto [branchId, port] = GetSubeSec(workstationPort);
        ShowBusyStatus("Stoklar Yazdırılıyor");
        const sql::Result branch = db().select("SELECT EAN8LABELNO, EAN13LABELNO, DIGERLABELNO, BARKODYAZICIYOLU, "
                                               "STOCKPRICETYPEID FROM SUBE WHERE COMPANYID = :CI AND SUBEID = :ID",
                                               session().CompanyId, branchId);
        const Values labels = branch.rows.empty() ? Values(5) : branch.rows.front();
        if (!labels[4].isNull() && labels[4].toInt() != priceType()) {
            tmpFiyat.Edit();
            tmpFiyat["STOCKPRICETYPEID"] = labels[4];
        }
        tmpStokHizliGiris.forEach([&] {
            if (!tmpStokHizliGiris["SEC"].AsBoolean())
                return;
            const int type = tmpStokHizliGiris["BARCODETYPE"].AsInteger();
            const int label = type == Ean8 && labels[0].toInt() > 0    ? labels[0].toInt()
                              : type == Ean13 && labels[1].toInt() > 0 ? labels[1].toInt()
                                                                       : labels[2].toInt();
            if (label < 1)
                return;
            for (int copy = 0; copy < tmpStokHizliGiris["LBLQTY"].AsInteger(); ++copy)
                BarkodPrint(tmpStokHizliGiris, label, "BARCODE", port, false, labels[3].toString());
        });
        HideBusyStatus();
    }

    void printThroughReports() {
        tmpStokHizliGiris.CheckBrowseMode();
        if (tmpStokHizliGiris.IsEmpty()) {
            MsgUyar("Yazdırılacak Stok Yok.");
            return;
        }
        YetkiKontrol(*this, get<TupFlatButton>("btnYazdir"), true);
        const Override copying(copyingForPrint, true);
        tmpzuqYazz.EmptyTable();
        for (int r = 0; r < tmpStokHizliGiris.rowCount(); ++r) {
            if (!tmpStokHizliGiris.valueAt(r, tmpStokHizliGiris["SEC"]).toBool())
                continue;
            for (int copy = 0; copy < tmpStokHizliGiris.valueAt(r, tmpStokHizliGiris["LBLQTY"]).toInt(); ++copy) {
                tmpzuqYazz.Append();
                for (Field* field : tmpzuqYazz.Fields())
                    *field = tmpStokHizliGiris.valueAt(r, tmpStokHizliGiris[field->FieldName()]);
                tmpzuqYazz.Post();
            }
        }
        recordPrinter->chooseAndPrint({.formCode = Tag, .MasterDataSet = &tmpzuqYazz, .EkranTipi = "K"});
    }

    /// A purchase invoice or a stock entry of every row, with its carry-over quantity at its price.
    void makeDocument(int kind) {
        tmpStokHizliGiris.CheckBrowseMode();
        std::vector<ItemLineRequest> lines;
        for (const DataRow r : tmpStokHizliGiris.rows())
            lines.push_back({.stockId = r["STOCKID"].AsInteger(),
                             .quantity = r["QTYDEVIR"].AsFloat(),
                             .price = r["PRICE"].AsFloat()});
        startItemDocument(kind, lines);
    }

    void priceHistory() {
        if (tmpStokHizliGiris.IsEmpty())
            return;
        showPriceHistory(tmpStokHizliGiris["STOCKID"].AsInteger());
    }
};

const RegisterForm<TfrmPosStokGiris> fastStockEntry{"TfrmPosStokGiris"};

} // namespace
} // namespace kavrel::pos
