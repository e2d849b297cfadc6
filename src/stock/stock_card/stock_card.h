#pragma once

#include "stock/cards/card_class.h"

namespace kavrel {

class StockSummary;

/// The stocks that the user selects in the list of the stock card, which opens only to pick them; empty when the
/// user gives up.
Values chooseStocks(Component* owner, const QString& caption);

/// The card of a stock item. Each family of its pages has a file of its own.
class TfrmStokKart : public TfrmCardParaClass {
public:
    TupMemoryData& tmpStockPrice = rowsOf("StockPrice", "VE_STOCKPRICE", "STOCKPRICETYPEID, GRADEID");
    TupMemoryData& tmpStockUnits = rowsOf("StockUnits", "VE_STOCKUNITS", "ITEMNO");
    TupMemoryData& tmpStockBarcodes = rowsOf("StockBarcodes", "VE_STOCKBARCODES", "ITEMNO");
    TupMemoryData& tmpStockDevir = detail("StockDevir", openingRowsSql());
    TupMemoryData& tmpActStockCont = rowsOf("ActStockCont", "VE_ACTSTOCKCONT", "ACTID, CONTSTARTDATE");
    TupMemoryData& tmpStockAlter = rowsOf("StockAlter", "VE_STOCKALTER", "PRIORITY");
    TupMemoryData& tmpStockCategorys = rowsOf("StockCategorys", "STOCKCATEGORYS", "CATEGORYID");
    TupMemoryData& tmpStockGrade = rowsOf("StockGrade", "VE_STOCKGRADE", "GRADEID");
    TupMemoryData& tmpStockPackages = rowsOf("StockPackages", "VE_STOCKPACKAGES", "STOCKPACKAGEID");
    TupMemoryData& tmpStockCardAcc = rowsOf("StockCardAcc", "VE_STOCKCARDACC", "TRANSTYPE");
    TupMemoryData& tmpStockPPM = rowsOf("StockPPM", "VE_STOCKPPM", "ITEMNO");
    TupMemoryData& tmpStockPicture = rowsOf("StockPicture", "STOCKPICTURE", "ITEMNO");
    TupMemoryData& tmpStockMatrixAccess = rowsOf("StockMatrixAccess", "STOCKMATRIXACCESS", "MATRIXID, MATRIXUNIQID");
    TupMemoryData& tmpStockCategory = add<TupMemoryData>("tmpStockCategory"); ///< the company's tree, with ticks

    void BTNYeniClick() override;
    void btnGetirClick() override;
    void KayitKopyala() override;
    void KayitYapistir(int kayitsayisi, bool yazdir) override;
    void TableLoadAllTemp() override;
    void SetButtons() override;
    void MainPopupMenuOnPopup() override;

protected:
    void prepareSave() override;
    void aroundSave(const std::function<void()>& save) override;
    void beforeWriting() override;
    void afterSave() override;
    void define() override;
    void FormShow() override;
    void qryMasterAfterInsert() override;
    void qryMasterAfterEdit() override;
    void qryMasterBeforeDelete() override;
    void qryMasterCalcFields(DataSet& data) override;
    void qryMasterListAfterScroll() override;
    bool mayDelete() override;

private:
    TupMemoryData& rowsOf(const QString& name, const QString& table, const QString& order);
    int stockId() { return masterKey().AsInteger(); }
    int listedStockId() { return qryMasterList["STOCKID"].AsInteger(); }
    /// Whether the rows of the pages come from the user, and not from loading or pasting.
    bool isTyping() const { return !OnLoadTmp && !InKayitYapistir; }
    /// Has the required fields of a page's rows checked when the user posts one.
    void checkRequired(DataSet& rows);

    // stock_card.cpp
    void numberTyped();
    void editExisting(int id);
    void takeFromWeb(const QString& barcode);
    void sendToWeb();
    void checkNames();
    void updateVariants();
    // stock_card_layout.cpp
    void layOutHeader();
    void layOutList();
    void addOtherFactsPage();
    /// Which values of the matrix in the field `dimension` the stock uses.
    void chooseMatrixValues(const QString& dimension);
    // barcode_page.cpp
    void addBarcodePage();
    void checkBarcode();
    void takeNextNumber(int type, const QString& refusal);
    void BarkodUret(const QString& typed = {});
    void printLabel();
    // price_pages.cpp
    void addPricePage();
    void PriceTypeEkle();
    void YetkisiOlmayanFiyatlariSil();
    void calculateGrossPrice();
    void addContractPage();
    void checkContract();
    // opening_page.cpp
    static QString openingRowsSql();
    void addOpeningPage();
    void dropEmptyOpeningRows();
    void completeOpeningRow(DataSet& row);
    // detail_pages.cpp
    void addUnitPage();
    void renumberUnits();
    void addAlternativePage();
    void chooseAlternatives();
    void addCategoryPage();
    void loadCategories();
    void storeCategories();
    void addSmallPages();
    // picture_page.cpp
    void addPicturePage();
    // technical_page.cpp
    void addTechnicalPage();

    TupQuery& qryPriceTypes = ownQuery("qryPriceTypes");
    StockSummary* summary_ = nullptr;
    TabSheet* openingPage_ = nullptr;
    bool b_webden_geldi = false;
    bool isOwnNewCard_ = false; ///< the running save is of a new card typed in here
};

} // namespace kavrel
