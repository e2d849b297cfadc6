// The stock card's own fields, on its header, its list and its page of further facts.
#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/quick_search.h"
#include "stock/status/stock_figures.h"
#include "stock/status/stock_summary.h"
#include "stock/stock_card/stock_card.h"
#include "stock/variants/value_selection.h"

namespace kavrel {
namespace {

void dropTextileTypes(Editor& type) {
    static const QList<int> ofWeaversAndDyers{904, 905, 908, 909};
    if (IsErpTypeIn("DB"))
        return;
    ChoiceItems items = type.Properties.Items();
    std::erase_if(items,
                  [](const ChoiceItem& item) { return ofWeaversAndDyers.contains(item.value.toString().toInt()); });
    type.Properties.setItems(std::move(items));
}

Item vatEdit(const QString& field, const QString& caption, const ChoiceItems& rates) {
    return Edit{field, caption}.kind(EditKind::Combo).items(rates).width(6);
}

ChoiceItems vatRates() {
    ChoiceItems rates;
    for (const Values& row :
         db().select("SELECT DISTINCT RATE FROM ACCVAT WHERE " + CompanyCond() + " ORDER BY 1").rows)
        rates.push_back({row[0], QString::number(row[0].toDouble())});
    return rates;
}

} // namespace

void TfrmStokKart::layOutHeader() {
    const ChoiceItems rates = vatRates();
    group(cardGroup, Choice{"UNITID", "Birim"}.required());
    group(codesGroup, Choice{"DEPOTID", "Depo"}.required(),
          Inline{vatEdit("VATSALES", "Satış Kdv %", rates), vatEdit("VATPURCHASE", "Alış Kdv %", rates)});
    group(codesGroup).Caption = "Kodlar, Depo ve Kdv";
    group(otherGroup, Edit{"STOCKNAME2", "Stok Adı 2"});
    qryMaster["DEPOTID"].Origin = "ISNULL(STATUS, 2) = 2";
    get<CustomEdit>("EDTTYPE").Properties.OnInitPopup += dropTextileTypes;
}

void TfrmStokKart::layOutList() {
    ShowMasterFields = "QRESERVE;QREM;UNITNAME;CURRCODE;STOCKNAME";
    AddCalcField = true;
    qryMaster.calculated("QTYREM", ftFloat);
    list({Column{"STOCKNO"}.width(14),
          Column{"STOCKNAME"}.width(28),
          Column{"GROUPCODE"}.hidden(),
          Column{"DESCRIPTION"}.hidden(),
          Column{"CURRCODE"}.hidden(),
          {"UNITNAME", "Birim"},
          Column{"QREM", "Bakiye"}.format(quantityFormat),
          Column{"QTYREM", "Kullanılabilir Bakiye"}.format(quantityFormat)});
    for (const char* figure :
         {"QENTRY", "QEXIT", "QREM2", "QREM3", "QRESERVE", "DEBIT", "CREDIT", "REMTOTAL", "REMTYPENAME", "CURRDEBIT",
          "CURRCREDIT", "CURRREMTOTAL", "LASTPURCPRICE", "LASTPURCDATE"})
        list({Column{figure}.hidden()});

    summary_ = &add<StockSummary>("summary", *this);
    dbgSorgula.Weight = 5;
    insertBefore(dbgSorgula, Split{dbgSorgula, summary_->layout().weight(3)});
    toolbar(Button{"btnDurum", "Durum", [this] { summary_->toggle(); }}.icon("chart").hint("Stok Durum Bilgileri"));
}

void TfrmStokKart::addOtherFactsPage() {
    for (const QString role : {"CUSTOMER", "SUPPLIER"})
        declareLookup(qryMaster, "ACTID" + role, {{"ACTNO" + role, "ACTNO"}, {"ACTNAME" + role, "ACTNAME"}}, "ACTID");
    const std::pair<const char*, const char*> lists[] = {
        {"PSTOCKPRICETYPEID", "STOCKPRICETYPEID"},
        {"SHELFLIFETYPE", "WARRANTYTYPE"},
        {"ACCGROUPCODE", "SPECCODE"},
        {"MATRIXID2", "MATRIXID"},
        {"MATRIXID3", "MATRIXID"},
    };
    for (const auto& [field, definition] : lists)
        declareLookup(qryMaster, field, {}, definition);

    page(
        "Ayrıntılar",
        Scroll{Columns{
            Group{"Takip", Check{"FOLLOWLOT", "Lot Takibi"}, Check{"FOLLOWSERIAL", "Seri Takibi"},
                  Check{"FOLLOWSERIALFREE", "Serbest Seri Takibi"},
                  Check{"FOLLOWSTOREHOUSE", "Raf Takibi"}.named("edtRafTakip").disabled(),
                  Check{"FOLLOWBARCODE", "Oto.Barkod Ver"}, Check{"MATRIX", "Matrisli"}, Check{"WEBSTOCK", "Web Stoğu"},
                  Fields{Choice{"MATRIXID", "Boyut 1"}.onButton([this] { chooseMatrixValues("MATRIXID"); }),
                         Choice{"MATRIXID2", "Boyut 2"}.onButton([this] { chooseMatrixValues("MATRIXID2"); }),
                         Choice{"MATRIXID3", "Boyut 3"}.onButton([this] { chooseMatrixValues("MATRIXID3"); })}
                      .named("grpMatrix")},
            Group{"Miktarlar ve Süreler", Edit{"QUANTITYMIN", "Min. Miktar"}, Edit{"QUANTITYMAX", "Maks. Miktar"},
                  Edit{"ORDERSLEVEL", "Sipariş Seviyesi"}, Edit{"MINORDERQUANTITY", "Min. Sipariş"},
                  Choice{"STOCKPACKAGEID", "Paket Tipi"}, Edit{"PACKAGEQUANTITY", "Paket İçi Miktar"},
                  Inline{Edit{"WARRANTY", "Garanti"}, Choice{"WARRANTYTYPE"}},
                  Inline{Edit{"SHELFLIFE", "Raf Ömrü"}, Choice{"SHELFLIFETYPE"}}, Lookup{"GTYPENO", "GTIP No"}},
            Group{"Alış ve Satış", Choice{"STOCKPRICETYPEID", "Satış Fiyat Tipi"},
                  Choice{"PSTOCKPRICETYPEID", "Alış Fiyat Tipi"}, Choice{"POSDEPARTMAN", "Departman"},
                  Inline{Edit{"ADVRATE", "Kar %"}, Edit{"ADVROTATE", "Hane"}}, Lookup{"ACTNAMECUSTOMER", "Müşteri"},
                  Edit{"CUSTOMERSTOCKNO", "Müşteri Stok No"}, Lookup{"ACTNAMESUPPLIER", "Satıcı"},
                  Edit{"SUPPLIERSTOCKNO", "Satıcı Stok No"}, Choice{"ACCGROUPCODE", "Muh. Grup Kodu"}},
        }});

    Fields left, right;
    for (int code = 3; code <= 10; ++code)
        (code <= 6 ? left : right).add(Choice{QString("SPECCODE%1").arg(code), QString("Özel Kod %1").arg(code)});
    page("Kodlar ve Mesaj", Columns{left, right}, Group{" İşlem Yaparken Bu Mesajı Ver ", Memo{"MSG"}.maxLength(500)});
    qryMaster["MSG"].DisplayLabel = "Uyarı Mesajı";
}

} // namespace kavrel

namespace kavrel {

void TfrmStokKart::chooseMatrixValues(const QString& dimension) {
    const int matrixId = qryMaster[dimension].AsInteger();
    if (!qryMaster.editing() || matrixId <= 0)
        return;
    QList<int> chosen;
    for (int row = 0; row < tmpStockMatrixAccess.rowCount(); ++row)
        if (tmpStockMatrixAccess.valueAt(row, tmpStockMatrixAccess["MATRIXID"]).toInt() == matrixId)
            chosen.append(tmpStockMatrixAccess.valueAt(row, tmpStockMatrixAccess["MATRIXUNIQID"]).toInt());
    const auto ticked = kavrel::chooseMatrixValues(matrixId, get<CustomEdit>("edt" + dimension).Text(), chosen, this);
    if (!ticked)
        return;
    tmpStockMatrixAccess.First();
    while (!tmpStockMatrixAccess.Eof())
        tmpStockMatrixAccess["MATRIXID"].AsInteger() == matrixId ? tmpStockMatrixAccess.Delete()
                                                                 : tmpStockMatrixAccess.Next();
    for (const int value : *ticked)
        tmpStockMatrixAccess.append({{"STOCKID", stockId()}, {"MATRIXID", matrixId}, {"MATRIXUNIQID", value}});
}

} // namespace kavrel
