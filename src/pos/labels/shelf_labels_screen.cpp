// Shelf and product labels: stocks gathered by barcode, number or name, by a change of their card, or from the lines
// of a document, with their prices; printed as labels of the definitions of each barcode kind, or as a product list.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/devices/serial_devices.h"
#include "core/lists/temp_tables.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/messages/translation.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/base/form_ports.h"
#include "forms/printing/named_reports.h"
#include "forms/search/search_window.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"
#include "stock/labels/label_printing.h"
#include "stock/library/shelf_labels.h"
#include "stock/prices/intercompany_copy.h"
#include "stock/prices/price_history.h"

#include <QScopeGuard>

namespace kavrel::pos {
namespace {

constexpr int Ean8 = 1, Ean13 = 2, OtherBarcode = 3;
constexpr const char* ProductListTemplate = "328_UrunListesi.fr3";

/// The label printer path of the branch last searched for; it stays for later openings of the screen.
QString& labelPrinterPath() {
    static QString path;
    return path;
}

const std::vector<FieldDef> labelFields{
    {"YAZDIR", ftBoolean, 0, "Yaz"},
    {"STOCKNO", ftWideString, 30, "Stok No"},
    {"STOCKNAME", ftWideString, 100, "Stok Adı"},
    {"STOCKNAME2", ftWideString, 200, "Stok Adı 2"},
    {"UNITNAME", ftWideString, 20, "Birim"},
    {"POSDEPARTMAN", ftInteger, 0, "Departman"},
    {"BARCODE", ftWideString, 50, "Barcode"},
    {"STOCKTYPENAME", ftWideString, 50, "Tip"},
    {"PRICE", ftFloat, 0, "Fiyatı"},
    {"PRI2", ftFloat, 0, "Fiyat 2"},
    {"PRIC3", ftFloat, 0, "Fiyat 3"},
    {"OPRICE", ftFloat, 0, "Eski Fiyatı"},
    {"FARK", ftFloat, 0, "Fark"},
    {"FARKYUZDE", ftFloat, 0, "Fark Yüzde"},
    {"POSTARTILI", ftWideString, 1, "Tartılı"},
    {"STATUS", ftInteger, 0, "Durum"},
    {"BARCODETYPE", ftInteger, 0, "Barkod Tipi"},
    {"POSPLU", ftInteger, 0, "Plu"},
    {"STOCKID", ftInteger},
    {"COMPANYID", ftInteger},
    {"GROUPCODE", ftWideString, 50, "Grup Kodu"},
    {"DESCRIPTION", ftWideString, 150, "Açıklama"},
    {"YENI", ftBoolean, 0, "Yeni"},
    {"VATSALES", ftFloat, 0, "KDV"},
    {"EDITDATE", ftDateTime, 0, "Değişiklik Tarihi"},
    {"ITARIH", ftDateTime},
    {"STARIH", ftDateTime},
    {"ORIGIN", ftWideString, 50, "Menşei"},
    {"SPECIFICGRAVITY", ftFloat, 0, "Özgül Ağırlık"},
    {"POSUNITID", ftInteger, 0, "Birimi"},
};

/// A stock number or name as typed, with "*" for any letters.
QString pattern(const QString& typed) { return QString(typed).replace('*', '%'); }

QDateTime at(const QDate& date, const QTime& time) { return QDateTime(date, time); }

/// The stocks of a search: a condition after the company's, with its parameters.
struct StockSearch {
    QString conditions;
    std::vector<std::pair<QString, Value>> parameters;

    void add(const QString& condition, const QString& name, const Value& value) {
        conditions += condition;
        parameters.emplace_back(name, value);
    }
};

class TfrmPosEtiket final : public TfrmupDBForm {
    TupMemoryData& tmpEtiket = add<TupMemoryData>("tmpEtiket").with(labelFields);
    TupDataSource& dsEtiket = add<TupDataSource>("dsEtiket", tmpEtiket);
    TupMemoryData& tmpPosEtiket = add<TupMemoryData>("tmpPosEtiket")
                                      .with({{"EAN8", ftInteger, 0, "Ean 8 Etiket"},
                                             {"EAN13", ftInteger, 0, "Ean 13 Etiket"},
                                             {"DIGER", ftInteger, 0, "Diğer"}});
    TupMemoryData& tmpSecenek = add<TupMemoryData>("tmpSecenek")
                                    .with({{"BARKOD1", ftWideString, 50, "Barkod"},
                                           {"BARKOD2", ftWideString, 50, "Barkod (Bitiş)"},
                                           {"STOKNO", ftWideString, 30, "Stok No"},
                                           {"STOKADI", ftWideString, 100, "Stok Adı"},
                                           {"ITARIH", ftDate, 0, "Başlangıç Tarihi"},
                                           {"ISAAT", ftTime, 0, "Saat"},
                                           {"STARIH", ftDate, 0, "Bitiş Tarihi"},
                                           {"SSAAT", ftTime, 0, "Saat"},
                                           {"ISLEMTIPI", ftInteger, 0, "İşlem Tipi"},
                                           {"FISNO", ftWideString, 30, "Fiş No"},
                                           {"EVRAKNO", ftWideString, 30, "Evrak No"},
                                           {"FDEGISEN", ftBoolean, 0, "Değişen Ürünler"},
                                           {"FITARIH", ftDate, 0, "Başlangıç Tarihi"},
                                           {"FISAAT", ftTime, 0, "Saat"},
                                           {"FSTARIH", ftDate, 0, "Bitiş Tarihi"},
                                           {"FSSAAT", ftTime, 0, "Saat"},
                                           {"FIYAT2", ftInteger, 0, "Fiyat 2"},
                                           {"FIYAT3", ftInteger, 0, "Fiyat 3"},
                                           {"ONCEKIFIYAT", ftBoolean, 0, "Bir Önceki Fiyatı Getir"},
                                           {"BASKISAYISI", ftWideString, 10, "Baskı Sayısı"}});
    TupPageControl& pcArama = add<TupPageControl>("pcArama");
    TupImageComboBox& cmbAlanlar = add<TupImageComboBox>("cmbAlanlar");
    PopupMenu& pmEtiketYaz = add<PopupMenu>("pmEtiketYaz");
    PopupMenu& pmUrunListesi = add<PopupMenu>("pmUrunListesi");
    Owned<TfrmDbSearch> searchWindow;
    bool loading = false;

    void define() override {
        Caption = "Barkod Etiket Basımı";
        Icon = "barcode";
        WindowSize = {1340, 720};
        MasterTblName = "STOCK";
        for (DataSet* data : {&tmpEtiket, &tmpPosEtiket, &tmpSecenek})
            data->Open();
        prepareChoices();
        const auto search = [this](void (TfrmPosEtiket::*handler)()) {
            return [this, handler] { (this->*handler)(); };
        };
        using Self = TfrmPosEtiket;
        layout({
            Columns{
                Pages{Page{"Barkod && Stok",
                           Columns{
                               Fields{Edit{"BARKOD1", "Barkod"}.named("edtBarkod1").width(18),
                                      Edit{"BARKOD2", "Barkod (Bitiş)"}.named("edtBarkod2").width(18)},
                               Fields{Edit{"STOKNO", "Stok No"}.width(18), Edit{"STOKADI", "Stok Adı"}.width(28)},
                               Button{"btnUrunuGetir", "Ürünü Getir", search(&Self::searchByBarcode)}.icon("search")}},
                      Page{"Değişen Ürünler",
                           Columns{Fields{DateEdit{"ITARIH", "Başlangıç Tarihi"}, DateEdit{"STARIH", "Bitiş Tarihi"}},
                                   Fields{DateEdit{"ISAAT", "Saat"}.kind(EditKind::Time),
                                          DateEdit{"SSAAT", "Saat"}.kind(EditKind::Time)},
                                   Rows{Button{"btnUrunleriGetir", "Ürünleri Getir", search(&Self::searchChanged)}.icon(
                                            "search"),
                                        Button{"btnSorgulama", "Sorgulama", search(&Self::openSearchWindow)}.icon(
                                            "filter")}}},
                      Page{"Fişlerden Getir",
                           Columns{Fields{Choice{"ISLEMTIPI", "İşlem Tipi", documentKinds()}.width(30),
                                          Edit{"FISNO", "Fiş No"}, Edit{"EVRAKNO", "Evrak No"}},
                                   Fields{Check{"FDEGISEN", "Değişen Ürünler"}, DateEdit{"FITARIH", "Başlangıç Tarihi"},
                                          DateEdit{"FSTARIH", "Bitiş Tarihi"}},
                                   Fields{DateEdit{"FISAAT", "Saat"}.kind(EditKind::Time),
                                          DateEdit{"FSSAAT", "Saat"}.kind(EditKind::Time)},
                                   Button{"btnFisUrunleriGetir", "Ürünleri Getir", search(&Self::searchDocuments)}.icon(
                                       "search")}}}
                    .as(pcArama)
                    .weight(3),
                Group{"Fiyat", Fields{Choice{"FIYAT2", "Fiyat 2", priceTypes()}.width(20),
                                      Choice{"FIYAT3", "Fiyat 3", priceTypes()}.width(20),
                                      Check{"ONCEKIFIYAT", "Bir Önceki Fiyatı Getir"}}}
                    .weight(1),
                Group{"Etiket Bilgileri",
                      Rows{Fields{Choice{"EAN8", "Ean 8 Etiket", labelDefinitions()}.on(tmpPosEtiket).width(20),
                                  Choice{"EAN13", "Ean 13 Etiket", labelDefinitions()}.on(tmpPosEtiket).width(20),
                                  Choice{"DIGER", "Diğer", labelDefinitions()}.on(tmpPosEtiket).width(20),
                                  Edit{"BASKISAYISI", "Baskı Sayısı"}.named("edtBaskiSayisi").width(6)},
                           Inline{Button{"btnEtiketYaz", "Etiket Yaz", [this] { printLabels(); }}
                                      .icon("barcode")
                                      .menu(pmEtiketYaz)
                                      .tag(RightPrint),
                                  Button{"btnYazdir", "Yazdır", [this] { printThroughDocumentScreen(); }}
                                      .icon("print")
                                      .tag(RightPrint)}}}
                    .weight(1),
            }
                .on(tmpSecenek)
                .weight(0),
            Grid{dsEtiket, listColumns()}
                .onDrawCell([](GridCell& cell) {
                    if (cell["YENI"].toBool())
                        cell.color = QColor(200, 30, 30); // a stock that was never changed since it was made
                })
                .named("grdEtiket")
                .weight(1),
            Inline{Choice{cmbAlanlar, "Etiket tasarımı için dosyadaki alan adları"}.width(40), Stretch{},
                   Button{"btnUrunListesi", "Yazdır", [this] { printProductList(false); }}
                       .icon("print")
                       .menu(pmUrunListesi)
                       .tag(RightPrint),
                   Button{"btnListeyiTemizle", "Listeyi Temizle", [this] { clearList(); }}.icon("delete"),
                   closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())},
        });
        pmEtiketYaz.item("miTasarla", "Tasarla", [this] { designLabel(); });
        pmEtiketYaz.item("miOnizleme", "Önizleme", [this] { designLabel(); });
        pmUrunListesi.item("miUrunListesiTasarla", "Tasarla", [this] { printProductList(true); });
        MainPopupMenu.item("miTumunuSec", "Tümünü Seç", [this] { tickAll(); }).Checked = false;
        MainPopupMenu.item("miStokEslestir", "Şirketler Arası Stok Eşleştir", [this] { matchInOtherCompanies(); });
        MainPopupMenu.item("miFiyatTarihcesi", "Fiyat Tarihçesi", [this] {
            if (!tmpEtiket.IsEmpty())
                showPriceHistory(tmpEtiket["STOCKID"].AsInteger());
        });
        for (const char* hidden : {"OPRICE", "FARK", "FARKYUZDE"})
            viewOf(tmpEtiket)->column(hidden).Visible = false;
        for (const char* entered : {"edtBarkod1", "edtBarkod2", "edtBaskiSayisi"})
            get<CustomEdit>(entered).OnKeyDown += [this](Control&, KeyEvent& key) {
                if (key.is("Enter")) {
                    key.swallow();
                    commit();
                    searchByBarcode();
                }
            };
        tmpEtiket.AfterInsert += [this] { tmpEtiket["YAZDIR"] = true; };
        tmpEtiket.BeforePost += [this] { prepareRow(); };
        tmpEtiket["STOCKNO"].OnChange += [this](Field&) { fillTypedStock(); };
        fillFieldNames();
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
    }

    // The choices

    void prepareChoices() {
        const QDate today = ServerNow().date();
        tmpSecenek.Append();
        for (const char* date : {"ITARIH", "STARIH", "FITARIH", "FSTARIH"})
            tmpSecenek[date] = today;
        for (const char* start : {"ISAAT", "FISAAT"})
            tmpSecenek[start] = QTime(0, 1);
        for (const char* end : {"SSAAT", "FSSAAT"})
            tmpSecenek[end] = QTime(23, 59);
        tmpSecenek["FDEGISEN"] = true;
        tmpSecenek["ONCEKIFIYAT"] = false;
        tmpSecenek["BASKISAYISI"] = QString("1");
        tmpSecenek.Post();
        tmpSecenek.Edit();

        const TupQuery stored("SELECT * FROM POSETIKET WHERE ISNULL(COMPANYID, 0) = 0 OR COMPANYID = :COMPANYID "
                              "ORDER BY ISNULL(COMPANYID, 0) DESC",
                              session().CompanyId);
        tmpPosEtiket.Append();
        if (!stored.IsEmpty())
            for (const char* kind : {"EAN8", "EAN13", "DIGER"})
                tmpPosEtiket[kind] = stored[kind].value();
        if (session().SUBEID != 0)
            takeBranchLabels(session().SUBEID, false);
    }

    static ChoiceItems choices(const QString& sql, const Values& parameters = {}) {
        ChoiceItems items;
        TupQuery rows;
        rows.sql(sql).openWith(parameters);
        for (DataSet& row : rows)
            items.push_back({row.Fields()[0]->value(), row.Fields()[1]->AsString()});
        return items;
    }
    static ChoiceItems labelDefinitions() {
        return choices(
            "SELECT LABELNO, CAST(LABELNO AS NVARCHAR(10)) + ' - ' + ISNULL(DESCRIPTION, '') FROM LABELPRINT "
            "WHERE COMPANYID = :COMPANYID ORDER BY LABELNO",
            {session().CompanyId});
    }
    static ChoiceItems priceTypes() {
        return choices("SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM STOCKPRICETYPE WHERE COMPANYID = :COMPANYID "
                       "ORDER BY STOCKPRICETYPEID",
                       {session().CompanyId});
    }
    static ChoiceItems documentKinds() {
        const bool turkish = session().LangId == LangTurkish;
        return choices(QString("SELECT ROOT, %1 FROM TRANSROOT WHERE ROOT < 400 ORDER BY ROOT")
                           .arg(turkish ? "DESCRIPTION" : "LANGDESC"));
    }

    static std::vector<Column> listColumns() {
        const ChoiceItems barcodeTypes{{Ean8, "Ean 8"}, {Ean13, "Ean 13"}, {OtherBarcode, "Diğer"}};
        return {Column{"YAZDIR", "Yaz"}.editable().width(4),
                Column{"STOCKNO", "Stok No"}.editable().width(14),
                Column{"STOCKNAME", "Stok Adı"}.width(28),
                Column{"STOCKNAME2", "Stok Adı 2"}.width(20).hidden(),
                Column{"UNITNAME", "Birim"}.width(6),
                Column{"BARCODE", "Barcode"}.width(14),
                Column{"BARCODETYPE", "Barkod Tipi"}.choice(barcodeTypes).width(11),
                Column{"PRICE", "Fiyatı"}.width(10),
                Column{"PRI2", "Fiyat 2"}.width(10),
                Column{"PRIC3", "Fiyat 3"}.width(10),
                Column{"OPRICE", "Eski Fiyatı"}.width(10),
                Column{"FARK", "Fark"}.width(9),
                Column{"FARKYUZDE", "Fark Yüzde"}.width(8),
                Column{"POSDEPARTMAN", "Departman"}.width(10),
                Column{"STOCKTYPENAME", "Tip"}.width(10),
                Column{"POSTARTILI", "Tartılı"}.width(5),
                Column{"STATUS", "Durum"}.width(5).hidden(),
                Column{"POSPLU", "Plu"}.width(6),
                Column{"GROUPCODE", "Grup Kodu"}.width(10),
                Column{"DESCRIPTION", "Açıklama"}.width(20).hidden(),
                Column{"YENI", "Yeni"}.width(4).hidden(),
                Column{"VATSALES", "KDV"}.width(5),
                Column{"ORIGIN", "Menşei"}.width(10).hidden(),
                Column{"SPECIFICGRAVITY", "Özgül Ağırlık"}.width(8).hidden(),
                Column{"POSUNITID", "Birimi"}.width(6).hidden()};
    }

    /// The fields of the stock query as a label layout names them.
    void fillFieldNames() {
        ChoiceItems names;
        TupQuery fields(GetPosEtiketMasterSql({}, {}, 0) + " WHERE 0 = 1");
        for (Field* field : fields.Fields()) {
            const Field* listed = tmpEtiket.FindField(field->FieldName());
            const QString label = listed ? listed->DisplayLabel : field->DisplayLabel;
            names.push_back({field->FieldName(), label + " - " + field->FieldName()});
        }
        names.push_back({QString("TARIH"), QString("TARIH - Etiketin Basılma Tarihi")});
        cmbAlanlar.Properties.setItems(names);
    }

    // The searches

    QString stockQuery() {
        return GetPosEtiketMasterSql(tmpSecenek["FIYAT2"].AsString(), tmpSecenek["FIYAT3"].AsString());
    }

    void searchByBarcode() {
        commit();
        StockSearch search;
        const QString first = tmpSecenek["BARKOD1"].AsString().trimmed();
        const QString last = tmpSecenek["BARKOD2"].AsString().trimmed();
        if (!first.isEmpty() && !last.isEmpty()) {
            search.add(" AND B.BARCODE >= :BARKOD1", "BARKOD1", first);
            search.add(" AND B.BARCODE <= :BARKOD2", "BARKOD2", last);
        } else if (!first.isEmpty()) {
            search.add(" AND B.BARCODE = :BARKOD1", "BARKOD1", first);
        } else if (const QString number = tmpSecenek["STOKNO"].AsString().trimmed(); !number.isEmpty()) {
            search.add(" AND A.STOCKNO LIKE :STOKNO", "STOKNO", pattern(number));
        } else if (const QString name = tmpSecenek["STOKADI"].AsString().trimmed(); !name.isEmpty()) {
            search.add(" AND A.STOCKNAME LIKE :STOKADI", "STOKADI", pattern(name));
        }
        searchAndAfter([&] { appendStocks(stockQuery() + " WHERE A.COMPANYID = :QCI" + search.conditions, search); });
    }

    void searchChanged() {
        commit();
        StockSearch search;
        addChangeDates(search, "ITARIH", "ISAAT", "STARIH", "SSAAT");
        searchAndAfter([&] { appendStocks(stockQuery() + " WHERE A.COMPANYID = :QCI" + search.conditions, search); });
    }

    void addChangeDates(StockSearch& search, const char* startDate, const char* startTime, const char* endDate,
                        const char* endTime) {
        if (!tmpSecenek[startDate].IsNull())
            search.add(" AND A.EDITDATE > :DEGISIMBASI", "DEGISIMBASI",
                       at(tmpSecenek[startDate].AsDateTime().date(), tmpSecenek[startTime].AsDateTime().time()));
        if (!tmpSecenek[endDate].IsNull())
            search.add(" AND A.EDITDATE < :DEGISIMSONU", "DEGISIMSONU",
                       at(tmpSecenek[endDate].AsDateTime().date(), tmpSecenek[endTime].AsDateTime().time()));
    }

    /// The stocks of the lines of the documents of a kind, by their receipt or document number.
    void searchDocuments() {
        commit();
        const int kind = tmpSecenek["ISLEMTIPI"].AsInteger();
        try {
            const TupQuery root("SELECT * FROM TRANSROOT WHERE ROOT = :ROOT", kind);
            if (root.IsEmpty())
                throw Error("İşlem Tipi Seçiniz.");
            const QString header = checkedName(root["MASTERTABLE"].AsString().trimmed());
            const QString lines = checkedName(header + "ITEM");
            const QString id = checkedName(root["MASTERIDFIELD"].AsString().trimmed());
            StockSearch search;
            QString stocks = "SELECT " + lines + ".STOCKID FROM " + header + ", " + lines + " WHERE " + header + "." +
                             id + " = " + lines + "." + id + " AND " + header + ".COMPANYID = " + lines +
                             ".COMPANYID AND " + header + ".CPERIODID = " + lines + ".CPERIODID AND " +
                             AliasCompanyPeriodCond(header);
            if (const QString document = tmpSecenek["EVRAKNO"].AsString().trimmed(); !document.isEmpty()) {
                stocks += " AND " + header + ".DOCUMENTNO = :EVRAKNO";
                search.parameters.emplace_back("EVRAKNO", document);
            }
            if (const QString receipt = tmpSecenek["FISNO"].AsString().trimmed(); !receipt.isEmpty()) {
                stocks += " AND " + header + ".RECEIPTNO = :FISNO";
                search.parameters.emplace_back("FISNO", receipt);
            }
            search.conditions = " AND A.STOCKID IN (" + stocks + ")";
            if (tmpSecenek["FDEGISEN"].AsBoolean())
                addChangeDates(search, "FITARIH", "FISAAT", "FSTARIH", "FSSAAT");
            appendStocks(stockQuery() + " WHERE " + AliasCompanyCond("A") + search.conditions, search);
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + QString::fromUtf8(error.what()));
            return;
        }
        afterEverySearch();
    }

    /// A search of the first two tabs, and what follows it even when it failed.
    void searchAndAfter(const std::function<void()>& searching) {
        try {
            searching();
        } catch (...) {
            afterEverySearch();
            guarded([this] { afterStockSearch(); });
            throw;
        }
        afterEverySearch();
        afterStockSearch();
    }

    /// Appends the rows of the stock query to the list, which keeps what it held.
    void appendStocks(const QString& sql, const StockSearch& search) {
        TupQuery stocks;
        stocks.sql(sql + " ORDER BY B.BARCODE");
        if (stocks.hasParam("QCI"))
            stocks.ParamByName("QCI") = session().CompanyId;
        for (const auto& [name, value] : search.parameters)
            stocks.ParamByName(name) = value;
        stocks.Open();
        const Override filling(loading, true);
        const HoldControls hold(*this);
        for (DataSet& stock : stocks) {
            tmpEtiket.Append();
            KarsilikliAlanYaz(stock, tmpEtiket);
            tmpEtiket.Post();
        }
    }

    void prepareRow() {
        const int type = tmpEtiket["BARCODETYPE"].AsInteger();
        if (type != Ean8 && type != Ean13)
            tmpEtiket["BARCODETYPE"] = OtherBarcode;
        if (!tmpEtiket["POSPLU"].IsNull())
            tmpEtiket["STOCKID"] = tmpEtiket["POSPLU"].AsInteger();
        if (tmpEtiket["COMPANYID"].IsNull())
            tmpEtiket["COMPANYID"] = session().CompanyId;
    }

    /// A stock number typed into a row brings that stock's values.
    void fillTypedStock() {
        if (loading)
            return;
        const QString number = tmpEtiket["STOCKNO"].AsString().trimmed();
        if (number.isEmpty())
            return;
        const TupQuery stock(GetPosEtiketMasterSql({}, {}, 1) + " WHERE A.COMPANYID = :QCI AND A.STOCKNO = :STOCKNO",
                             session().CompanyId, number);
        if (stock.IsEmpty())
            return;
        const Override filling(loading, true);
        KarsilikliAlanYaz(const_cast<TupQuery&>(stock), tmpEtiket);
    }

    /// An administrator working for a branch prints with that branch's label definitions and printer.
    void afterEverySearch() {
        if (session().AdminMode && session().SUBEID != 0)
            takeBranchLabels(session().SUBEID, true);
    }

    void takeBranchLabels(int branch, bool withPrinterPath) {
        const TupQuery labels("SELECT EAN8LABELNO EAN8, EAN13LABELNO EAN13, DIGERLABELNO DIGER, BARKODYAZICIYOLU "
                              "FROM SUBE WHERE " +
                                  CompanyCond() + " AND SUBEID = :SUBEID",
                              branch);
        if (labels.IsEmpty())
            return;
        tmpPosEtiket.Edit();
        for (const char* kind : {"EAN8", "EAN13", "DIGER"})
            tmpPosEtiket[kind] = labels[kind].value();
        if (withPrinterPath)
            labelPrinterPath() = labels["BARKODYAZICIYOLU"].AsString().trimmed();
    }

    void afterStockSearch() {
        const bool previous = tmpSecenek["ONCEKIFIYAT"].AsBoolean();
        for (const char* column : {"OPRICE", "FARK", "FARKYUZDE"})
            viewOf(tmpEtiket)->column(column).Visible = previous;
        if (!tmpEtiket.IsEmpty()) {
            tmpEtiket.Edit();
            tmpEtiket["ITARIH"] = at(tmpSecenek["ITARIH"].AsDateTime().date(), tmpSecenek["ISAAT"].AsDateTime().time());
            tmpEtiket["STARIH"] = at(tmpSecenek["STARIH"].AsDateTime().date(), tmpSecenek["SSAAT"].AsDateTime().time());
            tmpEtiket.Post();
        }
        if (previous)
            fillPreviousPrices();
    }

    /// The price before the last change: the newest logged price of the type, other than the stock's newest entry.
    void fillPreviousPrices() {
        const Value priceType = db().scalar(
            "SELECT STOCKPRICETYPEID FROM SUBE WHERE " + CompanyCond() + " AND SUBEID = :SUBEID", session().SUBEID);
        if (priceType.isNull() || priceType.toInt() == 0)
            return void(MsgUyar("Şube Tanımında Stok Fiyat Tipi Seçilmemiş."));
        const HoldControls hold(*this);
        for (DataSet& row : tmpEtiket) {
            const int stockId = row["STOCKID"].AsInteger();
            const sql::Result newest = db().select(R"(
                SELECT TOP 1 STOCKPRICETYPEID, ITEMNO FROM STOCKPRICELOG
                WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID
                ORDER BY TRANSDATE DESC, INSERTDATE DESC, ITEMNO DESC)",
                                                   session().CompanyId, stockId);
            if (newest.rows.empty())
                continue;
            const Value previous =
                db().scalar(R"(
                SELECT TOP 1 PRICE FROM STOCKPRICELOG
                WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND STOCKPRICETYPEID = :STOCKPRICETYPEID
                  AND NOT (STOCKPRICETYPEID = :NEWESTTYPE AND ITEMNO = :NEWESTITEM)
                ORDER BY TRANSDATE DESC, INSERTDATE DESC, ITEMNO DESC)",
                            session().CompanyId, stockId, priceType, newest.rows[0][0], newest.rows[0][1]);
            if (previous.isNull())
                continue;
            const double former = previous.toDouble();
            const double difference = row["PRICE"].AsFloat() - former;
            row.Edit();
            row["OPRICE"] = former;
            row["FARK"] = difference;
            row["FARKYUZDE"] = difference == 0 || former == 0 ? 0.0 : difference / former * 100;
            row.Post();
        }
    }

    void openSearchWindow() {
        if (!searchWindow) {
            searchWindow = makeForm<TfrmDbSearch>(this);
            searchWindow->Caption = TranslateText(Caption()) + " " + TranslateText("Sorgulama");
            searchWindow->FieldList = {"STOCKNO",   "STOCKNAME",     "UNITNAME",    "POSPLU",   "COMPANYID",
                                       "GROUPCODE", "DESCRIPTION",   "STATUS",      "EDITDATE", "BARCODETYPE",
                                       "PRICE",     "STOCKTYPENAME", "POSDEPARTMAN"};
            searchWindow->MasterTblName = "VE_STOCK";
            searchWindow->FldAlias = "A";
            searchWindow->TagNo = QString::number(Tag);
            searchWindow->LoadTableProperties(tmpEtiket, [this](const QString& condition) {
                // The list's PLU is the stock's key under another name.
                QString narrowed = condition;
                narrowed.replace("A.POSPLU ", "A.STOCKID ");
                searchAndAfter([&] {
                    appendStocks(stockQuery() + " WHERE A.COMPANYID = :QCI" +
                                     (narrowed.trimmed().isEmpty() ? QString() : " AND " + narrowed),
                                 {});
                });
            });
        }
        searchWindow->ShowModal();
    }

    // Printing

    QString labelPort() const { return YaziciVar() ? serialSettings(SerialDevice::LabelPrinter).portName : QString(); }

    int labelFor(int barcodeType) const {
        const int ean8 = tmpPosEtiket["EAN8"].AsInteger(), ean13 = tmpPosEtiket["EAN13"].AsInteger(),
                  other = tmpPosEtiket["DIGER"].AsInteger();
        if (barcodeType == Ean8 && ean8 > 0)
            return ean8;
        if (barcodeType == Ean13 && ean13 > 0)
            return ean13;
        return other >= 1 ? other : 0;
    }

    void printLabels() {
        commit();
        tmpEtiket.CheckBrowseMode();
        if (tmpEtiket.IsEmpty())
            return void(MsgUyar("Yazdırılacak Stok Yok."));
        YetkiKontrol(*this, get<TupFlatButton>("btnEtiketYaz"), true);
        if (!MsgSor("Yazdırma İşlemini onaylayınız."))
            return;
        bool counted = false;
        const int copies = tmpSecenek["BASKISAYISI"].AsString().trimmed().toInt(&counted);
        if (!counted)
            MessageAbort("'" + tmpSecenek["BASKISAYISI"].AsString() + "' geçerli bir sayı değil.");
        ShowBusyStatus("Stoklar Yazdırılıyor");
        const auto done = qScopeGuard([] { HideBusyStatus(); });
        const HoldControls hold(*this);
        const QString port = labelPort();
        for (DataSet& row : tmpEtiket) {
            if (!row["YAZDIR"].AsBoolean())
                continue;
            const int label = labelFor(row["BARCODETYPE"].AsInteger());
            if (label == 0)
                continue;
            for (int copy = 0; copy < copies; ++copy)
                BarkodPrint(row, label, "BARCODE", port, false, labelPrinterPath());
        }
    }

    void designLabel() {
        if (tmpEtiket.IsEmpty())
            return;
        BarkodPrint(tmpEtiket, tmpPosEtiket["EAN8"].AsInteger(), "BARCODE", {}, true, labelPrinterPath());
    }

    /// The ticked rows, as the document print screen's data.
    void printThroughDocumentScreen() {
        tmpEtiket.CheckBrowseMode();
        YetkiKontrol(*this, get<TupFlatButton>("btnYazdir"), true);
        TupMemoryData chosen;
        chosen.Name = "QRapor";
        CopyFieldDefs(tmpEtiket, chosen, false);
        chosen.Open();
        for (DataSet& row : tmpEtiket) {
            if (!row["YAZDIR"].AsBoolean())
                continue;
            chosen.Append();
            KarsilikliAlanYaz(row, chosen);
            chosen.Post();
        }
        if (chosen.IsEmpty())
            return void(MsgUyar("Yazdırılacak kayıt seçiniz!"));
        chosen.First();
        // The print screen reads the rows from "QRapor" and builds no queries of its own.
        recordPrinter->chooseAndPrint({.formCode = Tag,
                                       .MasterDataSet = &chosen,
                                       .EkranTipi = "K",
                                       .headerSql = "SELECT GETDATE()",
                                       .linesSql = "SELECT GETDATE()"});
    }

    void printProductList(bool design) {
        tmpEtiket.CheckBrowseMode();
        YetkiKontrol(*this, get<TupFlatButton>("btnUrunListesi"), true);
        namedReports->RunReportByName(
            {.fileName = ProductListTemplate, .data = &tmpEtiket, .id = "0", .preview = true, .design = design});
    }

    void clearList() {
        const HoldControls hold(*this);
        tmpEtiket.EmptyTable();
    }

    void tickAll() {
        MenuItem& item = get<MenuItem>("miTumunuSec");
        item.Checked = !item.Checked();
        const HoldControls hold(*this);
        tmpEtiket.CheckBrowseMode();
        for (DataSet& row : tmpEtiket) {
            row.Edit();
            row["YAZDIR"] = item.Checked();
            row.Post();
        }
    }

    void matchInOtherCompanies() {
        tmpEtiket.CheckBrowseMode();
        copyStocksToOtherCompanies(this, tmpEtiket);
    }

    /// The label numbers are kept for the company when the screen closes.
    void saveLabelNumbers() {
        commit();
        tmpPosEtiket.CheckBrowseMode();
        Transaction save{db()};
        db().execute("DELETE FROM POSETIKET WHERE COMPANYID = :COMPANYID", session().CompanyId);
        db().execute("INSERT INTO POSETIKET (COMPANYID, EAN8, EAN13, DIGER) VALUES (:COMPANYID, :EAN8, :EAN13, :DIGER)",
                     session().CompanyId, tmpPosEtiket["EAN8"].value(), tmpPosEtiket["EAN13"].value(),
                     tmpPosEtiket["DIGER"].value());
        save.commit();
    }

    void FormClose(TCloseAction& action) override {
        guarded([this] { saveLabelNumbers(); });
        TfrmupDBForm::FormClose(action);
    }
};

const RegisterForm<TfrmPosEtiket> registration{"TfrmPosEtiket"};

} // namespace
} // namespace kavrel::pos
