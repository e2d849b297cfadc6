#pragma once

#include "forms/cards/card_form.h"

namespace kavrel {

/// A card form whose record is a document: a header with lines. The lines are edited in `tmpDetail` and written
/// with the header, in one transaction.
///
///     void define() override {
///         master({.table = "MATRIX", .key = "MATRIXID", .lines = "VE_MATRIXITEM"});
///         group("Matris", Edit{"MATRIXNAME", "Matris Adı"}.required());
///         lines({{"ITEMNO", "Sıra No"}, Column{"MATRIXNO", "Adı"}.required()});
///     }
///
/// `qryDetail` selects the lines by the header's company, period and key, unless the screen gives it a statement.
class TfrmupFisForm : public TfrmUpKartForm, public SlipScreen {
public:
    TfrmupFisForm();

    TupMemoryData& tmpDetail = detail("Detail", {});
    TupQuery& qryDetail = stored(tmpDetail);
    TupDataSource& dsDetail = sourceOf(tmpDetail);
    TupPanel& pnlDETAYUST1 = add<TupPanel>("pnlDETAYUST1"); ///< above the lines; hidden
    TupAdvGrid& DBGDetail = add<TupAdvGrid>("DBGDetail");
    GridView& DBGDetailBand = DBGDetail.view("DBGDetailBand");

    QString DetailUniqeField;   ///< "A;B": no two lines may agree in all of these
    int DetailItemNo = 0;       ///< the highest line number given in this document
    double DetayEskiMiktar = 0; ///< the quantity of the line when its edit began; zero for a new one
    bool BarkodluGiris = false; ///< a barcode is being resolved
    /// A scanned line is followed by a new one for the next code; a slip that asks more of each line first says no.
    bool ScanStartsNextLine = true;

    DataSet* lineRecords() const override { return &tmpDetail; }
    DataSet* storedLines() override { return &qryDetail; }
    void focusLine(int itemNo) override;
    /// A field of the current line changed. The document bases recalculate here.
    void TmpDetailSatirAlanDegisti(Field&) override {}
    void CalcFormulaField(const QStringList& VFieldList);
    void KullaniciTanimliAlanOlustur();
    /// False when no entry wizard is defined for the lines.
    bool UserWizardFormDetailShow();
    void BarcodeDegisimi(const QString& Barcode);

    // The backup of unsaved lines
    void DetayYedekAl();
    void DetayYedekSil();
    void DetayYedegeDon();

    // Balance closings of this document, as one of kind `VRoot`
    /// True when there are none; with a line number, none of that line.
    bool OtomatikKapanmis(int VRoot, int vRootItemNo);
    /// Whether the document may be changed; warns when not.
    bool BakiyeKapamaKontrol(int VRoot);
    /// The same for a line; aborts when not.
    bool BakiyeKapamaKontrolItem(int VRoot, int vRootItemNo);
    void OtoBakiyeKapamaSil(int VRoot, int VRootID, const QString& Nereden);
    void OtoBakiyeKapama(int VRoot);

    /// Counts the stored lines in the budgets, or not. `UpdateReverse` sets the opposite once the budgets are updated.
    void SetMultiplier(bool Value, bool UpdateBudget, bool UpdateReverse);

    void BTNYeniClick() override;
    void TableSaveAllTemp() override;
    void MainPopupMenuOnPopup() override;
    void miFirmaTanimliAlanlarClick() override;
    void FormKeyDown(KeyEvent& key) override;

protected:
    int DetayEskiItemNo = 0;      ///< the number of the line when its edit began; zero for a new one
    bool BaslikHesaplama = false; ///< the header is recalculated only while saving

    /// Adds columns to the lines' grid, or changes them. With `before`, new ones go in front of that field's column.
    void lines(const std::vector<Column>& columns, const QString& before = {});

    void FormCreate() override;
    void prepareQueries() override;
    /// A document gets its number inside the save's transaction, and is checked with it.
    SaveOrder chooseSaveOrder() override { return SaveOrder::LocksFirst; }
    /// Notes on the stored lines of the slip, in their table, whether they count in the budgets (MULTIPLIER).
    virtual void countInBudgets(const QString& table, bool counted);
    void qryMasterAfterEdit() override;
    void qryMasterAfterCancel() override;

    virtual void tmpDetailBeforeInsert();
    virtual void tmpDetailAfterInsert();
    void tmpDetailAfterEdit();
    virtual void tmpDetailBeforePost();
    virtual void tmpDetailAfterPost();
    virtual void tmpDetailBeforeCancel();
    virtual void tmpDetailBeforeDelete() {}
    virtual void tmpDetailAfterDelete();
    virtual void qryDetailBeforePost();
    virtual void qryDetailBeforeDelete();
    /// Adds the lines of an assortment. The document bases wrap it, and recalculate the header afterwards.
    virtual void addAssortment(int stockId, int assortmentId);

private:
    QString DetailItemField = "ITEMNO";
    QString tmpAciklama; ///< the last line's description, which money slips carry on
    int SatirKopyalaRowIndex = -1;
    // The line as it was when its edit began; zero for a new one
    int DetayEskiKartId = 0, DetayEskiNitelik = 0, DetayEskiDepo = 0;
    bool PDetailBosKontrol = true; ///< posting a line checks its required fields
    bool DetayYedekAlinmasin = true;
    bool LoadLastData = false; ///< a backup of lines is being restored

    void wireLines();
    void giveLineDefaults();
    void checkLine();
    void moveOnShelves(bool exit);
};

} // namespace kavrel
