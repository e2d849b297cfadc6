#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "forms/definitions/document_type_form.h"
#include "forms/references/key_usage.h"
#include "platform/ui/grid/node_dragging.h"

namespace kavrel {

/// The small tables of the stock module, and the types of its documents.
class TfrmStokTanim final : public TfrmUpEvrakTanim {
    /// The pages whose rows may be deleted: when no other table refers to them.
    std::set<const TupQuery*> deletable;
    int VCID = 0; ///< the parent of the category being inserted

    void define() override {
        Caption = "Stok Tanımları";
        section("Evrak Türleri");
        defineDocumentTypes();
        section("Birimler");
        defineUnits();
        section("Diğer Tanımlar");
        defineOthers();
        defineCategories();
        for (TupQuery* page : all<TupQuery>()) {
            if (!deletable.contains(page))
                page->BeforeDelete += [] { throw Abort(); };
        }
    }

    void defineDocumentTypes() {
        const Column number{"RECEIPTNO", "Fiş No"}, report{"REPORTNAME", "Rapor Adı"};
        const Column payment = Column{"PAYMENTTYPE", "Açık Kapalı"}.choice();
        const Column priceType = Column{"STOCKPRICETYPE", "Stok Fiyat Tipi"}.choice();
        const Column vatInOut = Column{"VATINOUT", "Kdv D/H"}.choice({{false, "Hariç"}, {true, "Dahil"}});
        const Column depot = Column{"DEPOTID", "Depo"}.choice(), exitDepot = Column{"DEPOTID", "Çıkış Depo"}.choice();
        const Column entryDepot = Column{"DEPOTIDENTRY", "Giriş Depo"}.choice();
        const Column sameLine{"SAMEACCSAMESATIR", "Muhasebe Aynı Hesaplar Aynı Satır"};
        const Column noRecord{"NOTRANSNORECORD", "İşlemsiz Evrak Kesme"}, vat{"VAT", "Kdv"},
            alert{"GLBALERTID", "Uyarı Ref."};
        const std::vector<Column> ofSlips{number,
                                          payment,
                                          priceType,
                                          vatInOut,
                                          Column{"STOCKTRANSTYPE", "Stok Hareket"}.choice(),
                                          {"AUTOACC", "Oto. Muh.Fişi"},
                                          report,
                                          {"NOTCALCVAT", "Manuel Kdv"},
                                          {"ACTENT", "Cariye Entegre"},
                                          depot,
                                          sameLine};
        std::vector<Column> ofExits = ofSlips;
        ofExits.push_back(vat);

        declareLookup(documentTypes({302, "Stok Giriş", "Stok Giriş Fişleri"}, ofSlips), "STOCKTRANSTYPE", {},
                      "TRANSTYPE_302");
        declareLookup(documentTypes({303, "Stok Çıkış", "Stok Çıkış Fişleri"}, ofExits), "STOCKTRANSTYPE", {},
                      "TRANSTYPE_303");
        TupQuery& transfers = documentTypes({304, "Stok Transfer", "Stok Transfer Fişleri"},
                                            {number,
                                             priceType,
                                             report,
                                             exitDepot,
                                             entryDepot,
                                             {"NOTRANSRECORD", "İşlemsiz Trans.Fişi Kesmesin"},
                                             {"LOTACTTRANS", "Cari Lot Transfer"},
                                             {"LOTMERGE", "Yeni Lot Oluştur"},
                                             noRecord});
        documentTypes({305, "Stok Virman", "Stok Virman Fişi"}, {number, priceType, report});
        documentTypes({315, "Malzeme Talepleri"}, {number, {"APPROVE", "Onay Kontrol Devrede"}});
        documentTypes({.root = 322, .caption = "Satınalma Talepleri", .hasNotes = true},
                      {{"DESCRIPTION", "Açıklama"},
                       number,
                       payment,
                       priceType,
                       vatInOut,
                       depot,
                       report,
                       {"NOTRANSRECORD", "İşlemsiz Talep Kesmesin"},
                       {"MERGESAMESTOCKDEL", "İrsaliye > Fatura Stokları Birleştir"},
                       {"MERGESAMESTOCKORD", "Sipariş > Fatura Stokları Birleştir"},
                       {"STOCKDUEDATE", "Fatura Vade Stok Vadelerinden"},
                       sameLine,
                       vat,
                       noRecord});
        documentTypes({306, "İmalat Fişi"}, {number, priceType, depot});
        TupQuery& packing = documentTypes({8081, "Paketleme ", "Paketleme"},
                                          {exitDepot, entryDepot, Column{"EMPLOYEEID", "Personel"}.choice(), alert});
        documentTypes({338, "Sevkiyat İşlemleri"}, {number, exitDepot, alert, {"GLBPAYMENTID", "Paket Tipi"}});
        for (TupQuery* types : {&transfers, &packing})
            declareLookup(*types, "DEPOTIDENTRY", {}, "DEPOTID");
    }

    void defineUnits() {
        TupQuery& units = definition(
            {"UNITID", "Birim Tanımları", "STOCKUNIT", "UNITID"},
            {Column{"UNITNAME", "Adı"}.required().width(16), Column{"UNITCODE", "Uluslararası Kodu"}.width(20)});
        deleteWhenUnused(units, "STOCKUNIT", "UNITID");
        toolbar(Button{"btnSimgeler", "Simgeler", [&units] { appendSymbol(units); }}.icon("star").hidden());

        TupQuery& conversions =
            definition({.key = "StockUnitDef",
                        .caption = "Birim Çevrimleri",
                        .table = "STOCKUNITDEF",
                        .order = "UNITID, UNITIDPARENT"},
                       {Column{"UNITID", "Ana Birim"}.choice().required().width(16),
                        Column{"UNITIDPARENT", "Birim"}.choice().required().width(16),
                        Column{"UNITMULT", "Çarpan"}.required(), Column{"UNITDIV", "Bölen"}.required()});
        declareLookup(conversions, "UNITIDPARENT", {}, "UNITID");
    }

    static void appendSymbol(TupQuery& units) {
        if (makeForm("TfrmSimgeler")->ShowModal() != mrOk)
            return;
        units.UpdateRecord();
        units.Edit();
        units["UNITNAME"] = units["UNITNAME"].AsString() + clipboardText();
    }

    void defineOthers() {
        deleteWhenUnused(definition({"Grades", "Nitelik Tanımları", "STOCKGRADEDEF", "GRADEID"},
                                    {Column{"GRADENAME", "Nitelik Adı"}.required().width(60)}),
                         "STOCKGRADEDEF", "GRADEID");
        deleteWhenUnused(definition({"Packages", "Paket Tanımları", "STOCKPACKAGE", "STOCKPACKAGEID"},
                                    {Column{"PACKAGENAME", "Paket Adı"}.required().width(32),
                                     {"WIDTH", "En"},
                                     {"LENGTH", "Boy"},
                                     {"HEIGHT", "Yükseklik"},
                                     {"WEIGHT", "Ağırlık"}}),
                         "STOCKPACKAGE", "STOCKPACKAGEID");
        deleteWhenUnused(
            definition(
                {.key = "Departments",
                 .caption = "Departman Tanımları",
                 .sql =
                     "SELECT * FROM STOCKDEPARTMAN WHERE ISNULL(COMPANYID, 0) IN (0, :COMPANYID) ORDER BY POSDEPARTMAN"},
                {Column{"POSDEPARTMAN", "Departman"}.required(),
                 {"VAT", "Kdv"},
                 Column{"DESCRIPTION", "Açıklama"}.width(40),
                 {"TPOSDEPARTMAN", "Toptan Departmanı"}}),
            "STOCKDEPARTMAN", "POSDEPARTMAN");
        get<TupQuery>("qryDepartments")["POSDEPARTMAN"].Tag = TagNoLookup;
        deleteWhenUnused(definition({"Customs", "Gümrük Tarife İstatistik Pozisyonları", "GTYPE", "GTYPEID"},
                                    {Column{"GTYPENO", "No"}.required().width(20),
                                     Column{"DESCRIPTION", "Açıklama"}.width(40),
                                     Column{"UNITID", "Birim"}.choice(),
                                     {"RATE", "Oranı"}}),
                         "GTYPE", "GTYPEID");
        definition({.key = "Ports", .caption = "Com Port Tanımları", .table = "COMPORTLIST", .order = "COMPORT"},
                   {Column{"COMPORT", "Port"}.required(), Column{"DESCRIPTION", "Açıklama"}.width(50),
                    Column{"SUBEID", "Şube"}.choice()});
    }

    void defineCategories() {
        TupQuery& categories = definition({.key = "Categories",
                                           .caption = "Kategori Tanımları",
                                           .table = "STOCKCATEGORY",
                                           .order = "CATEGORY",
                                           .heading = "Kategori"},
                                          {});
        page(categories, Tree{categories,
                              "ID",
                              "PARENTID",
                              {Column{"CATEGORY", "Kategori"}.required().width(44),
                               {"MINQTY", "Min Miktar"},
                               Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice().width(24)}}
                             .hint("Bir kategoriyi taşımak için sürükleyip bırakın")
                             .named("trlCategories"));
        categories.BeforeInsert += [this, &categories] { VCID = categories["ID"].AsInteger(); };
        categories.OnNewRecord += [this, &categories] { categories["PARENTID"] = VCID; };
        deleteWhenUnused(categories, "STOCKCATEGORY", "CATEGORYID", "ID");
        allowNodeDragging(get<TupTreeList>("trlCategories"), [this, &categories](int target) {
            const Value parent = target < 0 ? Value(0) : categories.valueAt(target, categories["ID"]);
            categories.Edit();
            categories["PARENTID"] = parent;
            BTNKaydetClick();
            categories.Refresh();
        });
    }

    void deleteWhenUnused(TupQuery& page, const QString& table, const QString& column, const QString& ownColumn = {}) {
        deletable.insert(&page);
        page.BeforeDelete += [=, &page] {
            // Inside the delete's transaction: it is rolled back before the user reads why.
            if (const QString refusal = deleteRefusal(table, column, page[ownColumn.isEmpty() ? column : ownColumn]);
                !refusal.isEmpty())
                MessageAbort(refusal);
        };
    }

    void SetButtons() override {
        TfrmUpEvrakTanim::SetButtons();
        BTNSil.Enabled = BTNSil.Enabled && deletable.contains(qryMaster);
        get<Control>("btnSimgeler").Visible = BasicQryName == "qryUNITID";
    }
};

const RegisterForm<TfrmStokTanim> stockDefinitions{"TfrmStokTanim"};

} // namespace kavrel
