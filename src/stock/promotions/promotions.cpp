// The company's sales promotions, the stocks to which none applies, and the discounts by account and stock codes.

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/cards/card_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/sql/types.h"
#include "platform/ui/grid/grid_view.h"
#include "stock/prices/price_types.h"

namespace kavrel {
namespace {

/// The kinds of promotion in the order of their list.
const ChoiceItems promotionKinds{{1, "P1-Toplam tutara yüzde veya tutar üzerinden indirim"},
                                 {2, "P2-Ürüne uygulanacak tutar veya yüzde indirimi"},
                                 {3, "P3-Ürüne uygulanacak adet promosyon"},
                                 {4, "P4-Toplam tutara verilecek ürün promosyonu"},
                                 {5, "P5-Toplam tutara Kdv indirimi"},
                                 {6, "P6-Raf / Reyon İndirimi"},
                                 {-1, "Ürüne Özel Fiyat"},
                                 {8, "P8-Stok Özel Kod 4 Alanına Göre İndirim"},
                                 {10, "PA-Ürüne Uygulanacak Adet Promıosyon Sabiti"},
                                 {9, "P9-Özel Kod İndirim Sabiti"},
                                 {7, "P7-Grup Kodu İndirim Sabiti"}};

/// The codes of one column of a card kind, each shown as itself.
ChoiceItems codesOf(const QString& root, const QString& field) {
    return readComboValues(nullptr, "SELECT CODE, CODE AS DESCRIPTION FROM GLBSPECDEF  WHERE " + CompanyCond() +
                                        " AND ROOT = '" + root + "' " + " AND ROOTFIELD = " + sql::quotedText(field) +
                                        " ORDER BY CODE");
}

/// Promotions, each with its validity, the parameters of its kind and the products it applies to.
class TfrmStokPromosyon final : public TfrmupFisForm {
    TupPageControl& pcPromosyon = add<TupPageControl>("pcPromosyon");

    void define() override {
        Caption = "Promosyon Tanımları";
        master({.table = "VE_STOCKCAMPAING", .key = "STOCKCAMPAINGID", .lines = "VE_STOCKCAMPAINGITEM"});
        declareLookup(qryMaster, "STOCKID", {"STOCKNO", "STOCKNAME"});
        declareLookup(qryMaster, "STOCKIDPROMO", {{"STOCKNOPROMO", "STOCKNO"}, {"STOCKNAMEPROMO", "STOCKNAME"}},
                      "STOCKID");
        declareLookup(tmpDetail, "STOCKID", {"STOCKNO", "STOCKNAME"});
        list({{"STOCKCAMPAINGID", "Pro. Ref."},
              Column{"PROMOTYPE", "Promosyon Türü"}.choice(promotionKinds).width(36),
              {"STARTDATETIME", "Başlangıç"},
              {"STOPDATETIME", "Bitiş"},
              {"TOTAL", "Tutar İndirimi"},
              {"DISCOUNT", "Yüzde İndirimi"},
              {"STOCKNO", "Stok No"},
              Column{"STOCKNAME", "Stok Adı"}.width(24)});
        const ChoiceItems soldCodes = codesOf("VE_STOCK", "SPECCODE4"), groups = codesOf("VE_STOCK", "GROUPCODE");
        group("Promosyon", Edit{"STOCKCAMPAINGID", "Pro. Ref."}.readOnly(),
              Choice{"PROMOTYPE", "Promosyon Türü", promotionKinds}
                  .width(44)
                  .required()
                  .hint("7 Seçilince URUNTKST.DAT Dosyasında Sadece Kullanılır( Ürün Promosyon Özel Fiyat Gönder "
                        "İşlemi)")
                  .onChange([this] { PromoSayfaAyarla(); }),
              Number{"SPECPRICE", "Özel Fiyat"}.named("edtOzelFiyat"));
        group("Geçerlilik", DateEdit{"STARTDATETIME", "Başlangıç"}.kind(EditKind::DateTime),
              DateEdit{"STOPDATETIME", "Bitiş"}.kind(EditKind::DateTime));
        group("Uygulama", Lookup{"STOCKNO", "Stok No"}, Lookup{"STOCKNAME", "Stok Adı"},
              Check{"MH", "Müşterilerim"}.values("E", "H"), Check{"NH", "Nakit Alışveriş"}.values("E", "H"),
              Choice{"STOCKPRICETYPEID", "Fiyat Tipi"});
        const auto promoProduct = [] {
            return Columns{Fields{Lookup{"STOCKNOPROMO", "Promosyon Ürün"}, Lookup{"STOCKNAMEPROMO", "Ürün Adı"}}};
        };
        const auto note = [](const QString& text, const QString& example) {
            return Rows{Label{text}.wrap(), Label{example}.style(TextStyle::Muted).wrap()};
        };
        page("Promosyon Detayları",
             Pages{
                 Page{"P1", Fields{Number{"TOTAL", "İndirim Tutarı"}, Number{"DISCOUNT", "İndirim Oranı"},
                                   Number{"LIMIT", "Limit Uygulanacak Tutar"}}}
                     .named("TSP1"),
                 Page{"P2",
                      Fields{Number{"QTY", "Promosyon Adedi"}, Number{"DISCOUNT", "İndirim Oranı"},
                             Number{"TOTAL", "İndirim Tutarı"}, Number{"QTYLIMIT", "Bir Fişte Max Alınabilecek Miktar"},
                             note("NOT : Detayda seçtiğimiz ürünlerden promosyon adedi kadar alındığında yüzde veya "
                                  "tutar indirimi yapar.",
                                  "Örnek: 3 adet alana %10 indirim.")}}
                     .named("TSP2"),
                 Page{"P3", Fields{promoProduct(), Number{"QTY", "Promosyon Adedi"},
                                   Number{"QTYLIMIT", "Kaç adet satıldığında"}, Number{"SPECPRICE", "Promosyon Fiyatı"},
                                   note("NOT : Detayda seçtiğimiz ürünlerden belirtilen adette satıldığında yanında "
                                        "verilecek ürün, adedi ve fiyatı belirlenir",
                                        "Örnek: 2 adet alana 1 adet 0,01 TL.")}}
                     .named("TSP3"),
                 Page{"P4", Fields{Number{"TOTAL", "Tutar"}, promoProduct(), Number{"QTY", "Promosyon Adedi"},
                                   Number{"SPECPRICE", "Fiyatı"},
                                   note("NOT : Belirtilen tutar kadar satıldığında yanında verilecek ürün, adedi ve "
                                        "fiyatı belirlenir",
                                        "Örnek: 500 TL alışverişe 1 adet 1 TL.")}}
                     .named("TSP4"),
                 Page{"P5", Fields{Number{"TOTAL", "Tutar"}, Number{"NDISCOUNT", "Nakit Kdv İnd."},
                                   Number{"CDISCOUNT", "Kredili Kdv İnd."}}}
                     .named("TSP5"),
                 Page{"P6", Fields{Choice{"STOREHOUSEID", "Raf / Reyon"}, Number{"DISCOUNT", "İndirim Oranı"},
                                   Number{"TOTAL", "İndirim Tutarı"}}}
                     .named("TSP6"),
                 Page{"P7", Fields{Number{"TOTAL", "Tutar"}, promoProduct(), Number{"QTY", "Promosyon Adedi"},
                                   Number{"SPECPRICE", "Fiyatı"}, Choice{"GROUPCODE", "Grup Kodu", groups},
                                   Number{"DISCOUNT", "Yüzde İndirimi"}, Number{"LIMIT", "Limit Uygulanacak Tutar"},
                                   note("NOT : Belirtilen tutar kadar satıldığında yanında verilecek ürün, adedi ve "
                                        "fiyatı belirlenir",
                                        "Örnek: A grubundan 500 TL alışverişe %5 indirim.")}}
                     .named("TSP7"),
                 Page{"P8", Fields{Choice{"SC4", "Satılan Ürün Özel Kod 4", soldCodes}.named("edtSC4P8"),
                                   Number{"QTY", "Satılan Ürün Adedi"},
                                   Choice{"PSC4", "Promosyon Ürün Özel Kod 4", soldCodes},
                                   Number{"LIMIT", "Fiyatı Kadar İnd. Yapılacak\nÜrün Adedi"}}}
                     .named("TSP8"),
                 Page{"P9",
                      Fields{Choice{"SC4", "Satılan Ürün Özel Kod 4", soldCodes}.named("edtSC4P9"),
                             Edit{"PROMODESC", "Promosyon Açıklaması"}, Number{"QTY", "Promosyon Uygulanacak Adet"},
                             Number{"LIMIT", "Promosyon Uygulanacak Tutar"},
                             Number{"TOTAL", "Kazanılan İndirim Tutarı"}, Number{"PROMONO", "Promosyon No"}}}
                     .named("TSP9"),
                 Page{"PA",
                      Fields{promoProduct(), Number{"QTY", "Promosyon Adedi"},
                             Number{"QTYLIMIT", "Bir Fişte Max Alınabilecek Miktar"}, Number{"SPECPRICE", "Fiyatı"}}}
                     .named("TSP10")}
                 .as(pcPromosyon));
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"STOCKNO", "Stok No"}.lookup().width(16),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(30), Column{"PRICE", "Fiyat"}.width(12),
               Column{"COUNT", "Taksit"}.width(8)});
        qryMaster.AfterScroll += [this] {
            if (isDetailPageShown())
                PromoSayfaAyarla();
        };
        pcAyrinti.OnChange += [this] { PromoSayfaAyarla(); };
    }

    void showDetailPage() override {
        TfrmupFisForm::showDetailPage();
        PromoSayfaAyarla();
    }

    /// Only the page of the promotion's kind shows; a special price is given on the header instead.
    void PromoSayfaAyarla() {
        const QString kind = qryMaster["PROMOTYPE"].AsString();
        TabSheet* shown = nullptr;
        for (int i = 0; i < pcPromosyon.PageCount(); ++i) {
            TabSheet& page = pcPromosyon.page(i);
            page.TabVisible = page.Name == "TSP" + kind;
            if (page.TabVisible())
                shown = &page;
        }
        if (shown)
            pcPromosyon.setActivePage(*shown);
        pcPromosyon.Visible = shown != nullptr;
        get<Control>("edtOzelFiyat").Visible = qryMaster["PROMOTYPE"].AsInteger() == -1;
    }
};

/// The stocks to which no promotion applies, each once.
class TfrmStokNoPromosyon final : public TfrmUpKartForm {
    void define() override {
        Caption = "Promosyon Uygulanmayacak Stoklar";
        master({.table = "VE_STOCKNOCAMPAING", .key = "STOCKNOCAMPAINGID"});
        declareLookup(qryMaster, "STOCKID", {"STOCKNO", "STOCKNAME"});
        list({{"STOCKNOCAMPAINGID", "Ref. No"}, {"STOCKNO", "Stok No"}, Column{"STOCKNAME", "Stok Adı"}.width(36)});
        group("Stok", Edit{"STOCKNOCAMPAINGID", "Ref. No"}.readOnly(), Lookup{"STOCKNO", "Stok No"}.required(),
              Lookup{"STOCKNAME", "Stok Adı"});
        toolbar(Button{"btnStokSec", "Stok Seç", [this] { btnStokSecClick(); }}.icon("select"));
    }

    void prepareSave() override {
        if (const Value other = db().scalar("SELECT STOCKNOCAMPAINGID FROM STOCKNOCAMPAING WHERE COMPANYID = :CI AND "
                                            "STOCKID = :STOCKID AND STOCKNOCAMPAINGID <> :ID",
                                            session().CompanyId, qryMaster["STOCKID"].AsInteger(),
                                            qryMaster["STOCKNOCAMPAINGID"].AsInteger());
            !other.isNull())
            MessageAbort("Bu stok listede var.");
        TfrmUpKartForm::prepareSave();
    }

    void btnStokSecClick() {
        if (qryMaster.editing())
            return;
        const Owned<> picker = OpenCardFormByKey(this, "frmStokKart", "STOCKID", false, Value());
        auto& card = roleOf<TfrmUpKartForm>(*picker);
        card.Secim = "E";
        card.Caption = "Stok Seçim Ekranı";
        card.dbgSorgulaTv.MultiSelect = true;
        for (TupFlatButton* button : {&card.btnListe, &card.BTNYeni, &card.BTNDuzelt, &card.BTNSil})
            button->Visible = false;
        if (picker->ShowModal() != mrOk)
            return;
        if (!card.dbgSorgulaTv.findColumn("STOCKID")) {
            MsgUyar("Stok Ref. Alanı Listede Yok.Ekleyip Tekrar Deneyiniz...");
            return;
        }
        inTransaction([&] {
            TupQuery row("SELECT * FROM STOCKNOCAMPAING WHERE COMPANYID =:COMPANYID AND STOCKID=:STOCKID");
            for (const int record : card.dbgSorgulaTv.selectedRecords()) {
                const int stock = card.dbgSorgulaTv.value(record, "STOCKID").toInt();
                row.open(session().CompanyId, stock);
                if (!row.IsEmpty())
                    continue;
                row.Append();
                row["STOCKID"] = stock;
                row["STOCKNOCAMPAINGID"] = GetMaxId("STOCKNOCAMPAING", "STOCKNOCAMPAINGID");
                DNTableBeforePostEvent(row);
                row.Post();
            }
        });
        qryMasterListReOpen();
    }
};

/// A price type and three cascaded discounts by the account's group code and the stock's codes.
class TfrmGrupBazindaIndirim final : public TfrmupDBForm {
    TupMemoryData& tmpIndirim = add<TupMemoryData>("tmpIndirim");
    TupDataSource& dsIndirim = add<TupDataSource>("dsIndirim", tmpIndirim);

    void define() override {
        Caption = "Grup Bazında İndirim";
        WindowSize = {1200, 560};
        TupQuery stored("SELECT * FROM GROUPCODEDISCOUNT WHERE COMPANYID = :CID", session().CompanyId);
        tmpIndirim.LoadFromDataSet(stored);
        const ChoiceItems priceTypes = readComboValues(nullptr, "SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM (" +
                                                                    priceTypesSql(false) + ") T ORDER BY 1");
        const auto codes = [](const QString& column, const QString& caption, const QString& root,
                              const QString& field) {
            return Column{column, caption}.choice(KodComboDoldur(root, field)).width(14);
        };
        std::vector<Column> columns{codes("ACTGROUPCODE", "Cari Grup Kodu", "ACT", "GROUPCODE"),
                                    codes("STOCKGROUPCODE", "Stok Grup Kodu", "STOCK", "GROUPCODE")};
        for (int i = 1; i <= 5; ++i)
            columns.push_back(codes(QString("STOCKSPECCODE%1").arg(i), QString("Stok Özel %1").arg(i), "STOCK",
                                    QString("SPECCODE%1").arg(i)));
        columns.push_back(Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(priceTypes).width(14));
        for (int i = 1; i <= 3; ++i)
            columns.push_back(
                Column{QString("DISCOUNT%1").arg(i), QString("İnd.%1").arg(i)}.format("#,##0.00").width(8));
        layout({
            Toolbar{Button{"btnKaydet", "Kaydet", [this] { btnKaydetClick(); }}.icon("save").shortcut("F6"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Grid{dsIndirim, columns}.newItemRow("Satır eklemek için tıklayın").named("grdIndirim"),
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
    }

    static ChoiceItems KodComboDoldur(const QString& root, const QString& field) {
        return codesOf("VE_" + root, field);
    }

    /// The rows replace those of the company in one transaction, so that a failure keeps the former ones.
    void btnKaydetClick() {
        tmpIndirim.CheckBrowseMode();
        inTransaction([this] {
            db().execute("DELETE FROM GROUPCODEDISCOUNT WHERE " + CompanyCond());
            TupQuery target("SELECT * FROM GROUPCODEDISCOUNT WHERE 0 = 1");
            for (DataSet& row : tmpIndirim) {
                target.Append();
                for (Field* field : row.Fields())
                    if (Field* column = target.FindField(field->FieldName()))
                        *column = field->value();
                // An empty code stands for any code, and is stored as empty text so that the price finder matches it.
                for (Field* column : target.Fields())
                    if (column->isText() && column->IsNull())
                        *column = QString("");
                target["COMPANYID"] = session().CompanyId;
                DNTableBeforePostEvent(target);
                target.Post();
            }
        });
        Close();
    }
};

const RegisterForm<TfrmStokPromosyon> promotions{"TfrmStokPromosyon"};
const RegisterForm<TfrmStokNoPromosyon> excludedStocks{"TfrmStokNoPromosyon"};
const RegisterForm<TfrmGrupBazindaIndirim> groupDiscounts{"TfrmGrupBazindaIndirim"};

} // namespace
} // namespace kavrel
