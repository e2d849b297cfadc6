// The smaller pages of the stock card: units, alternatives, categories, grades, packages and ledger accounts.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "forms/base/record_checks.h"
#include "stock/definitions/grade_choices.h"
#include "stock/status/stock_figures.h"
#include "stock/stock_card/stock_card.h"

namespace kavrel {
namespace {

/// Tells the user at once what the table's key would refuse only when the card is saved.
void refuseRepeated(DataSet& rows, const QString& keyFields) {
    rows.BeforePost += [&rows, keyFields] {
        if (rows.Tag == 0 && !IsUniqueGridRow(keyFields, rows))
            MessageAbort("Bu " + rows[splitNames(keyFields).first()].DisplayLabel + " Eklenmiş.");
    };
}

} // namespace

// Units

void TfrmStokKart::addUnitPage() {
    DataSet& unit = tmpStockUnits;
    Column main = Column::unbound("STOCKUNIT", "Ana Birim").readOnly().with([this](GridColumn& column) {
        column.compute = [this](int) { return get<CustomEdit>("edtUNITID").Text(); };
    });
    page("Birimler", Grid{unit,
                          {Column{"UNITID", "Birim"}.choice().required().width(16),
                           Column{"UNITMULT", "Çarpan"}.required().width(12),
                           Column{"UNITDIV", "Bölen"}.required().width(12), main}}
                         .named("grdStockUnits"));
    unit.OnNewRecord += [this, &unit] {
        if (isTyping())
            unit["UNITMULT"] = unit["UNITDIV"] = 1;
    };
    unit["UNITID"].OnChange += [this, &unit] {
        if (!isTyping())
            return;
        const TupQuery known(
            "SELECT UNITMULT, UNITDIV FROM STOCKUNITDEF WHERE UNITID = :MAIN AND UNITIDPARENT = :UNIT AND " +
                CompanyCond(),
            qryMaster["UNITID"].AsInteger(), unit["UNITID"].AsInteger());
        if (!known.IsEmpty())
            unit.copyRecordFrom(known);
    };
    checkRequired(unit);
    refuseRepeated(unit, "UNITID");
}

/// The first two rows are the stock's second and third unit, so the numbers follow the rows.
void TfrmStokKart::renumberUnits() {
    const Override byCode(OnLoadTmp, true);
    tmpStockUnits.forEach([this] {
        tmpStockUnits.Edit();
        tmpStockUnits["ITEMNO"] = tmpStockUnits.RecNo();
        tmpStockUnits.Post();
    });
}

// Alternatives

void TfrmStokKart::addAlternativePage() {
    declareLookup(tmpStockAlter, "STOCKIDALTER",
                  {{"STOCKNOALTER", "STOCKNO"}, {"STOCKNAMEALTER", "STOCKNAME"}, {"STOCKIDALTERQREM", "QREM"}},
                  "STOCKID");
    tmpStockAlter["STOCKIDALTER"].DisplayLabel = "Stok";
    page("Alternatif Stok Tanımları",
         Grid{tmpStockAlter,
              {Column{"STOCKNOALTER", "Stok No"}.lookup().required().width(18),
               Column{"STOCKNAMEALTER", "Stok Adı"}.lookup().width(36),
               Column{"STOCKIDALTERQREM", "Stok Bakiye"}.readOnly().format(quantityFormat),
               {"PRIORITY", "Önceliği"},
               {"UNITMULT", "Çarpan"},
               {"UNITDIV", "Bölen"}}}
             .named("grdStockAlter"),
         Inline{Button{"btnCokluAlternatif", "Çoklu Alternatif Seç", [this] { chooseAlternatives(); }}.icon("select"),
                Stretch{}});
    checkRequired(tmpStockAlter);
    refuseRepeated(tmpStockAlter, "STOCKIDALTER");
}

Values chooseStocks(Component* owner, const QString& caption) {
    const Owned<> form = makeFormWithCode("TfrmStokKart", formcode::StockCard, owner);
    auto& picker = static_cast<TfrmStokKart&>(*form);
    picker.Caption = caption;
    picker.Secim = "E";
    for (TupFlatButton* command : {&picker.BTNYeni, &picker.BTNDuzelt, &picker.BTNSil})
        command->Visible = false;
    Values chosen;
    if (picker.ShowModal() != mrOk)
        return chosen;
    for (int record : picker.dbgSorgulaTv.selectedRecords())
        chosen.push_back(picker.dbgSorgulaTv.value(record, "STOCKID"));
    return chosen;
}

void TfrmStokKart::chooseAlternatives() {
    if (!qryMaster.editing())
        return;
    for (const Value& id : chooseStocks(this, "Alternatif Stok Seçim Ekranı"))
        if (id.toInt() != stockId() && tmpStockAlter.findRow("STOCKIDALTER", {id}) < 0)
            tmpStockAlter.append({{"STOCKIDALTER", id}});
}

// Categories

void TfrmStokKart::addCategoryPage() {
    tmpStockCategory.Tag = ManagedByScreen;
    tmpStockCategory
        .with(
            {{"ID", ftInteger}, {"PARENTID", ftInteger}, {"CATEGORY", ftWideString, 0, "Kategori"}, {"SEC", ftBoolean}})
        .Open();
    page("Kategoriler",
         Tree{tmpStockCategory, "ID", "PARENTID", {Column{"CATEGORY"}.readOnly()}}.checks("SEC").fitColumns().named(
             "trlCategories"));
}

void TfrmStokKart::loadCategories() {
    TupQuery categories("SELECT ID, PARENTID, CATEGORY FROM STOCKCATEGORY WHERE " + CompanyCond() +
                        " AND NOT (ISNULL(CATEGORY, '') = '' AND ISNULL(PARENTID, 0) = 0) ORDER BY CATEGORY");
    const Quiet quiet(tmpStockCategory);
    tmpStockCategory.LoadFromDataSet(categories);
    tmpStockCategorys.forEach([this] {
        if (!tmpStockCategory.Locate("ID", tmpStockCategorys["CATEGORYID"].value()))
            return;
        tmpStockCategory.Edit();
        tmpStockCategory["SEC"] = true;
        tmpStockCategory.Post();
    });
    tmpStockCategory.First();
}

void TfrmStokKart::storeCategories() {
    tmpStockCategorys.EmptyTable();
    tmpStockCategory.forEach([this] {
        if (tmpStockCategory["SEC"].AsBoolean())
            tmpStockCategorys.append({{"CATEGORYID", tmpStockCategory["ID"].value()}});
    });
}

// The rest

void TfrmStokKart::addSmallPages() {
    page("Nitelikler",
         Grid{tmpStockGrade,
              {Column{"GRADEID", "Nitelik"}.choice(gradeChoices()).required().width(30),
               Column{"QUANTITY", "Miktar"}.format(quantityFormat), Column{"PRICE", "Fiyat"}.format(priceFormat)}}
             .named("grdStockGrade"));
    checkRequired(tmpStockGrade);
    refuseRepeated(tmpStockGrade, "GRADEID");
    stored(tmpStockGrade).BeforePost += [](DataSet& grade) {
        if (grade["STOCKGRADEID"].AsInteger() == 0)
            grade["STOCKGRADEID"] = GetMaxId("STOCKGRADE", "STOCKGRADEID");
    };

    declareLookup(tmpStockCardAcc, "TRANSTYPE", {}, "STOCKACCTRANSPAYTYPE");
    page("Muhasebe Kodları", Grid{tmpStockCardAcc,
                                  {Column{"TRANSTYPE", "Hareket Tipi"}.choice().required().width(26),
                                   Column{"ACCNO", "Hesap No"}.lookup().required().width(20),
                                   Column{"ACCNAME", "Hesap Adı"}.lookup().width(40)}}
                                 .named("grdStockCardAcc"));
    checkRequired(tmpStockCardAcc);
    refuseRepeated(tmpStockCardAcc, "TRANSTYPE");

    page("Paket Tipleri", Grid{tmpStockPackages,
                               {Column{"STOCKPACKAGEID", "Paket Tipi"}.choice(),
                                {"QTYSELECT", "Miktar Seç"},
                                {"QUANTITY", "Miktar"},
                                Column{"ACTNO", "Cari No"}.lookup(),
                                Column{"ACTNAME", "Cari Adı"}.lookup(),
                                "DESCRIPTION",
                                "SPECCODE",
                                "GROUPCODE"}}
                              .named("grdStockPackages"))
        .TabVisible = false;
    page("Üretim Parametreleri", Grid{tmpStockPPM,
                                      {{"ITEMNO", "Sıra No"},
                                       {"PPMINMONTH", "Aylık"},
                                       {"PPMINQUARTER", "Haftalık"},
                                       {"PPMINHALF", "6 Aylık"},
                                       {"PPMINYEAR", "Yıllık"},
                                       {"PPMDESC", "Açıklama"}}}
                                     .named("grdStockPPM"))
        .TabVisible = false;
}

} // namespace kavrel
