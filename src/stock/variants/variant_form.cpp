// The variants of a stock: a grid of its chosen values in which each ticked cell is a variant stock.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/form_making.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "forms/grids/saved_views.h"
#include "forms/library/variant_matrix.h"
#include "platform/ui/screen.h"
#include "stock/library/variant_cards.h"
#include "stock/stock_card/stock_card_ports.h"
#include "stock/variants/variant_barcodes.h"

namespace kavrel {
namespace {

bool stockExists(int stockId) {
    return stockId > 0 && TableHasRecord("STOCK", CompanyCond() + " AND STOCKID = :ID", {stockId});
}

} // namespace

class TfrmStokMatrisTanim final : public TfrmUpKartForm {
public:
    Form* FromForm = nullptr; ///< the stock card that opened it

    /// Shows the stock's variants, ready to be changed.
    void editStock(int stockId) {
        reopenList(*this, {"STOCKID = :STOCKID"}, "STOCKID", stockId);
        btnDetayAcClick();
        BTNDuzeltClick();
    }

private:
    TupMemoryData& tmpDetail = detail("Detail", "SELECT * FROM STOCKMATRIX WHERE COMPANYID = :COMPANYID AND "
                                                "STOCKID = :STOCKID ORDER BY ITEMNO");
    TupQuery& qryBoyut1 = add<TupQuery>("qryBoyut1");
    TupMemoryData& tmpMatrix = add<TupMemoryData>("tmpMatrix");
    TupAdvGrid& grdMatrixGrid = add<TupAdvGrid>("grdMatrixGrid");
    GridView& grdMatrix = grdMatrixGrid.view("grdMatrix");
    PopupMenu& pmMatrix = add<PopupMenu>("pmMatrix");
    TupCheckBox& chkAll = add<TupCheckBox>("chkTumunuSec");
    TupCheckBox& chkColumn = add<TupCheckBox>("chkTumSutunuSec");
    TupCheckBox& chkRow = add<TupCheckBox>("chkTumSatiriSec");
    int builtFor = -1; ///< the stock whose grid stands
    bool filling = false;

    void define() override {
        Caption = "Stok Matris Tanımları";
        master({.table = "VE_STOCK", .key = "STOCKID", .where = "MATRIX = 1"});
        list({Column{"STOCKNO"}.width(16), Column{"STOCKNAME"}.width(40)});
        group("Stok", Edit{"STOCKNO", "Stok No"}.readOnly(), Edit{"STOCKNAME", "Stok Adı"}.readOnly().width(40));
        for (const char* other : {"MATRIXID2", "MATRIXID3"})
            declareLookup(qryMaster, other, {}, "MATRIXID");
        group("Boyutlar", Choice{"MATRIXID", "Boyut 1"}.readOnly(), Choice{"MATRIXID2", "Boyut 2"}.readOnly(),
              Choice{"MATRIXID3", "Boyut 3"}.readOnly());
        qryBoyut1.sql(R"(
            SELECT MATRIXUNIQID, MATRIXNO, CONCAT(MATRIXNO, ' - [', MATRIXUNIQID, ']') AS MATRIXNAME
              FROM MATRIXITEM I
             WHERE COMPANYID = :COMPANYID AND MATRIXID = :MATRIXID
               AND MATRIXUNIQID IN (SELECT MATRIXUNIQID FROM STOCKMATRIXACCESS A
                                     WHERE A.COMPANYID = I.COMPANYID AND A.STOCKID = :STOCKID)
             ORDER BY MATRIXNO)");
        qryBoyut1.AfterScroll += [this](DataSet&) { showFirstValue(); };

        pmMatrix.item("miStokKartiAc", "Stok Kartını Aç", [this] { openVariantCard(); });
        pmMatrix.item("miBuKolonuSec", "Bu Kolonu Seç", [this] { tickColumn(true, true); });
        pmMatrix.item("miBuSatiriSec", "Bu Satırı Seç", [this] { tickRow(true); });
        pmMatrix.item("miTumunuSec", "Tümünü Seç", [this] { tickAll(true, true); });
        pmMatrix.OnPopup += [this] {
            for (MenuItem* item : pmMatrix.Items())
                item->Enabled = qryMaster.editing();
            pmMatrix.get("miStokKartiAc").Enabled = stockExists(variantOfFocusedCell());
        };
        grdMatrixGrid.Menu = &pmMatrix;
        page("Matris",
             Split{Grid{qryBoyut1, {Column{"MATRIXNAME", "Boyut 1"}.readOnly().width(24)}}
                       .readOnly()
                       .named("grdBoyut1")
                       .weight(1),
                   Rows{Grid{tmpMatrix}.as(grdMatrixGrid).fixedRows().weight(1),
                        Inline{Check{chkAll, "Tümünü Seç"}.onChange([this] { tickAll(chkAll.Checked(), false); }),
                               Check{chkColumn, "Tüm Sütünü Seç"}.onChange(
                                   [this] { tickColumn(chkColumn.Checked(), false); }),
                               Check{chkRow, "Tüm Satırı Seç"}.onChange([this] { tickRow(chkRow.Checked()); }),
                               Stretch{}}}
                       .weight(3)});
        BTNYeni.Visible = false;
        BTNSil.Visible = false;
    }

    void qryMasterListAfterScroll() override {
        TfrmUpKartForm::qryMasterListAfterScroll();
        builtFor = -1;
    }

    void BTNDuzeltClick() override {
        {
            const HoldControls hold(*this);
            TfrmUpKartForm::BTNDuzeltClick();
        }
        MatrixOlustur();
    }

    void showDetailPage() override {
        TfrmUpKartForm::showDetailPage();
        MatrixOlustur();
    }

    void TableLoadAllTemp() override {
        TfrmUpKartForm::TableLoadAllTemp();
        builtFor = -1;
        if (isDetailPageShown())
            MatrixOlustur();
    }

    /// The grid of the stock's values, with its variants ticked.
    void MatrixOlustur() {
        const int stock = masterKey().AsInteger();
        if (stock <= 0 || builtFor == stock)
            return;
        builtFor = stock;
        const Override building(filling, true);
        tmpMatrix.filterBy(nullptr);
        kavrel::MatrixOlustur(
            grdMatrix, stock, tmpMatrix, ftBoolean, [this](Field& cell) { cellChanging(cell); }, false);
        SetViewGrid(grdMatrix, Tag);
        for (const DataSet& variant : tmpDetail) {
            const int row = tmpMatrix.findRow("MATRIXUNIQID;MATRIXUNIQID3",
                                              {variant["MATRIXITEMID"].value(), variant["MATRIXITEMID3"].value()});
            Field* cell = cellOf(variant["MATRIXITEMID2"].AsInteger());
            if (row < 0 || !cell)
                continue;
            tmpMatrix.moveTo(row);
            tmpMatrix.Edit();
            *cell = true;
            tmpMatrix.Post();
        }
        qryBoyut1.setParams({session().CompanyId, qryMaster["MATRIXID"].AsInteger(), stock});
        qryBoyut1.CloseOpen();
        showFirstValue();
    }

    Field* cellOf(int secondValue) const {
        for (Field* field : tmpMatrix.Fields())
            if (isMatrixCell(*field) && field->Tag == secondValue)
                return field;
        return nullptr;
    }

    /// The grid shows the rows of the first-dimension value that is current in its list.
    void showFirstValue() {
        if (!tmpMatrix.Active())
            return;
        const Value first = qryBoyut1.IsEmpty() ? Value() : qryBoyut1["MATRIXUNIQID"].value();
        tmpMatrix.filterBy([this, first] { return tmpMatrix["MATRIXUNIQID"].value() == first; });
        tmpMatrix.First();
    }

    int variantRowOf(int first, int second, int third) const {
        return tmpDetail.findRow("MATRIXITEMID;MATRIXITEMID2;MATRIXITEMID3", {first, second, third});
    }

    int variantOfFocusedCell() const {
        const GridColumn* column = grdMatrix.FocusedColumn();
        const Field* cell = column ? column->field() : nullptr;
        if (!cell || !isMatrixCell(*cell) || tmpMatrix.IsEmpty())
            return 0;
        const int row =
            variantRowOf(tmpMatrix["MATRIXUNIQID"].AsInteger(), cell->Tag, tmpMatrix["MATRIXUNIQID3"].AsInteger());
        return row < 0 ? 0 : tmpDetail.valueAt(row, tmpDetail["PARENTSTOCKID"]).toInt();
    }

    /// A variant whose stock card exists is deleted only from that card.
    void cellChanging(Field& cell) {
        if (filling || cell.AsBoolean())
            return;
        const int row =
            variantRowOf(tmpMatrix["MATRIXUNIQID"].AsInteger(), cell.Tag, tmpMatrix["MATRIXUNIQID3"].AsInteger());
        if (row >= 0 && stockExists(tmpDetail.valueAt(row, tmpDetail["PARENTSTOCKID"]).toInt()))
            MessageAbort("Bu Stok Kartı Açılmıştır. Silemezsiniz.");
    }

    void openVariantCard() {
        const int variant = variantOfFocusedCell();
        if (!stockExists(variant))
            return;
        const Owned<> form = makeFormWithCode("TfrmStokKart", formcode::StockCard, this);
        auto& card = static_cast<TfrmUpKartForm&>(*form);
        reopenList(card, {"STOCKID = :STOCKID"}, "STOCKID", variant);
        card.btnDetayAcClick();
        card.ShowModal();
    }

    // Ticking many cells at once. A refused cell keeps its tick, and the others go on.

    void tick(int record, Field& cell, bool on) {
        tmpMatrix.moveTo(record);
        if (tmpMatrix[cell.FieldName()].AsBoolean() == on)
            return;
        tmpMatrix.Edit();
        try {
            cell = on;
            tmpMatrix.Post();
        } catch (const Abort&) {
            tmpMatrix.Cancel();
        }
    }

    std::vector<Field*> cells() const {
        std::vector<Field*> all;
        for (Field* field : tmpMatrix.Fields())
            if (isMatrixCell(*field))
                all.push_back(field);
        return all;
    }

    /// Over the rows of the first-dimension value in sight, or with `shownOnly` false over every row.
    void overRows(bool shownOnly, const std::function<void(int)>& visit) {
        if (!qryMaster.editing() || !tmpMatrix.Active())
            return;
        const auto filter = tmpMatrix.Filtered();
        const Value first = qryBoyut1.IsEmpty() ? Value() : qryBoyut1["MATRIXUNIQID"].value();
        if (!shownOnly && filter)
            tmpMatrix.filterBy(nullptr);
        for (int record = 0; record < tmpMatrix.rowCount(); ++record)
            visit(record);
        if (!shownOnly && filter)
            showFirstValue();
        (void)first;
    }

    void tickColumn(bool on, bool shownOnly) {
        const GridColumn* column = grdMatrix.FocusedColumn();
        Field* cell = column ? column->field() : nullptr;
        if (!cell || !isMatrixCell(*cell))
            return;
        overRows(shownOnly, [&](int record) { tick(record, *cell, on); });
    }

    void tickRow(bool on) {
        if (!qryMaster.editing() || tmpMatrix.IsEmpty())
            return;
        const int record = tmpMatrix.currentRow();
        for (Field* cell : cells())
            tick(record, *cell, on);
    }

    void tickAll(bool on, bool shownOnly) {
        overRows(shownOnly, [&](int record) {
            for (Field* cell : cells())
                tick(record, *cell, on);
        });
    }

    // Saving

    /// Each ticked cell becomes a variant row; rows whose values left the grid go.
    void matchVariantsToGrid() {
        tmpMatrix.CheckBrowseMode();
        const bool filtered = tmpMatrix.Filtered();
        tmpMatrix.filterBy(nullptr);
        int itemNo = DetailMaxNoFromGrid(tmpDetail, "ITEMNO");
        for (int record = 0; record < tmpMatrix.rowCount(); ++record)
            for (Field* cell : cells()) {
                if (!tmpMatrix.valueAt(record, *cell).toBool())
                    continue;
                const Value first = tmpMatrix.valueAt(record, tmpMatrix["MATRIXUNIQID"]);
                const Value third = tmpMatrix.valueAt(record, tmpMatrix["MATRIXUNIQID3"]);
                if (variantRowOf(first.toInt(), cell->Tag, third.toInt()) < 0)
                    tmpDetail.append({{"ITEMNO", itemNo++},
                                      {"STOCKID", masterKey().value()},
                                      {"MATRIXITEMID", first},
                                      {"MATRIXITEMID2", cell->Tag},
                                      {"MATRIXITEMID3", third},
                                      {"PARENTSTOCKID", 0}});
            }
        QList<int> columns;
        for (Field* cell : cells())
            columns.append(cell->Tag);
        tmpDetail.First();
        while (!tmpDetail.Eof()) {
            const bool inGrid =
                tmpMatrix.findRow("MATRIXUNIQID;MATRIXUNIQID3",
                                  {tmpDetail["MATRIXITEMID"].value(), tmpDetail["MATRIXITEMID3"].value()}) >= 0 &&
                columns.contains(tmpDetail["MATRIXITEMID2"].AsInteger());
            inGrid ? tmpDetail.Next() : tmpDetail.Delete();
        }
        if (filtered)
            showFirstValue();
    }

    bool updatePrices_ = false;

    void prepareSave() override {
        updatePrices_ = MsgSor("Matris Stoklarının Fiyatları Güncellensin mi?");
        TfrmUpKartForm::prepareSave();
    }

    void aroundSave(const std::function<void()>& save) override {
        bool failed = false;
        const HoldControls hold(*this);
        try {
            TfrmUpKartForm::aroundSave(save);
        } catch (const Abort&) {
            failed = true;
        } catch (const Error& error) {
            failed = true;
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        }
        if (MsgSor("Barkod düzenlemesi yapmak istiyor musunuz?"))
            editVariantBarcodes(masterKey().AsInteger(), FromForm);
        if (failed)
            throw Abort();
    }

    void beforeWriting() override {
        TfrmUpKartForm::beforeWriting();
        matchVariantsToGrid();
        MatrixStoklariGuncelle(tmpDetail, qryMaster, updatePrices_);
    }

    void afterSave() override {
        TfrmUpKartForm::afterSave();
        builtFor = -1;
    }
};

namespace {

class VariantWindow final : public VariantEditor {
    void editVariants(int stockId, Form& caller) override {
        const Owned<> form = makeForm("TfrmStokMatrisTanim", &caller);
        auto& variants = static_cast<TfrmStokMatrisTanim&>(*form);
        variants.FromForm = &caller;
        variants.editStock(stockId);
        variants.ShowModal();
    }
};

} // namespace

const RegisterForm<TfrmStokMatrisTanim> variantForm{"TfrmStokMatrisTanim"};
[[maybe_unused]] const auto& connectedVariantEditor = variantEditor.connect<VariantWindow>();

} // namespace kavrel
