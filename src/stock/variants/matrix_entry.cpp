// Quantities of a stock's variants entered as a matrix, and the assortments that keep such a matrix.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "forms/grids/saved_views.h"
#include "forms/library/variant_matrix.h"
#include "forms/slips/slip_ports.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

#include <set>

namespace kavrel {
namespace {

/// How "Asorti Kaydet" names what it saves.
enum Naming { AskName = -1, ByFirstValue = 0, ByColumn = 1, ByFirstColumn = 2 };

void deleteAssortment(int assortmentId) {
    inTransaction([&] {
        db().execute("DELETE FROM ASORTIITEM\nWHERE " + CompanyCond() + " AND ASORTIID = :ID", assortmentId);
        db().execute("DELETE FROM ASORTI WHERE " + CompanyCond() + " AND ASORTIID = :ID", assortmentId);
    });
}

} // namespace

class TfrmMatrisStokGiris final : public TfrmUpForm {
public:
    int VStockId = 0;
    int VMatrixId = 0;
    bool InFormShowRun = false;
    TupMemoryData& tmpStockList =
        add<TupMemoryData>("tmpStockList").with({{"STOCKID", ftInteger}, {"QUANTITY", ftFloat}});
    TupMemoryData& tmpVeri = add<TupMemoryData>("tmpVeri").with({{"CARPAN", ftInteger, 0, "Çarpan"},
                                                                 {"ASORTIID", ftInteger, 0, "Asorti"},
                                                                 {"NAMING", ftInteger, 0, "Adlandırma"}});

    /// Builds the grid and opens the lists; showing the window does it too.
    void InFormShow() {
        tmpMatrix.filterBy(nullptr);
        MatrixOlustur(grdMatrix, VStockId, tmpMatrix, ftFloat, nullptr, false);
        SetViewGrid(grdMatrix, Tag);
        qryBoyut1.setParams({session().CompanyId, VMatrixId, VStockId});
        qryBoyut1.CloseOpen();
        fillFromFirstValue = true;
        showFirstValue();
        qryVariants.setParams({session().CompanyId, VStockId});
        qryVariants.CloseOpen();
        loadAssortments();
        InFormShowRun = true;
    }

    /// Turns the filled cells into variant stocks and quantities.
    void takeQuantities() {
        tmpVeri.CheckBrowseMode();
        tmpMatrix.CheckBrowseMode();
        std::set<int> named;
        bool byName = false;
        if (const int assortment = tmpVeri["ASORTIID"].AsInteger(); assortment > 0) {
            const QString name =
                db().scalar("SELECT ASORTINO FROM ASORTI WHERE " + CompanyCond() + " AND ASORTIID = :ID", assortment)
                    .toString()
                    .trimmed();
            for (const Values& row :
                 db().select("SELECT M.PARENTSTOCKID FROM STOCKMATRIX M JOIN STOCK S ON S.COMPANYID = M.COMPANYID AND "
                             "S.STOCKID = M.PARENTSTOCKID WHERE M.COMPANYID = :COMPANYID AND M.STOCKID = :STOCKID AND "
                             "CHARINDEX(:NAME, S.STOCKNAME) > 0",
                             session().CompanyId, VStockId, name)
                     .rows)
                named.insert(row[0].toInt());
            byName = !named.empty();
        }
        tmpStockList.Close();
        tmpStockList.Open();
        const bool filtered = tmpMatrix.Filtered();
        tmpMatrix.filterBy(nullptr);
        for (int row = 0; row < tmpMatrix.rowCount(); ++row)
            for (Field* cell : cells()) {
                const double quantity = tmpMatrix.valueAt(row, *cell).toDouble();
                if (quantity <= 0)
                    continue;
                const int variant = qryVariants.findRow("MATRIXITEMID;MATRIXITEMID2;MATRIXITEMID3",
                                                        {tmpMatrix.valueAt(row, tmpMatrix["MATRIXUNIQID"]), cell->Tag,
                                                         tmpMatrix.valueAt(row, tmpMatrix["MATRIXUNIQID3"])});
                if (variant < 0)
                    continue;
                const int stock = qryVariants.valueAt(variant, qryVariants["PARENTSTOCKID"]).toInt();
                if (!byName || named.contains(stock))
                    tmpStockList.append({{"STOCKID", stock}, {"QUANTITY", quantity}});
            }
        if (filtered)
            showFirstValue();
    }

    /// Puts the assortment's quantities, times the multiplier, into their cells.
    void fillFromAssortment(int assortmentId) {
        if (assortmentId <= 0 || !tmpMatrix.Active())
            return;
        const int multiplier = std::max(tmpVeri["CARPAN"].AsInteger(), 1);
        const bool filtered = tmpMatrix.Filtered();
        tmpMatrix.filterBy(nullptr);
        for (const Values& item : db().select("SELECT MID, MID2, MID3, QUANTITY FROM ASORTIITEM WHERE " +
                                                  CompanyCond() + " AND ASORTIID = :ID ORDER BY ITEMNO",
                                              assortmentId)
                                      .rows) {
            Field* cell = cellOf(item[1].toInt());
            if (!cell || !tmpMatrix.Locate("MATRIXUNIQID;MATRIXUNIQID3", Values{item[0], item[2]}))
                continue;
            tmpMatrix.Edit();
            *cell = item[3].toDouble() * multiplier;
            tmpMatrix.Post();
        }
        if (filtered)
            showFirstValue();
    }

private:
    TupQuery& qryBoyut1 = add<TupQuery>("qryBoyut1").sql(R"(
        SELECT MATRIXUNIQID, MATRIXNO, CONCAT(MATRIXNO, ' - [', MATRIXUNIQID, ']') AS MATRIXNAME
          FROM MATRIXITEM I
         WHERE COMPANYID = :COMPANYID AND MATRIXID = :MATRIXID
           AND MATRIXUNIQID IN (SELECT MATRIXUNIQID FROM STOCKMATRIXACCESS A
                                 WHERE A.COMPANYID = I.COMPANYID AND A.STOCKID = :STOCKID)
         ORDER BY ORDBY, MATRIXNO)");
    TupQuery& qryVariants =
        add<TupQuery>("qryVariants")
            .sql("SELECT * FROM STOCKMATRIX WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID ORDER BY ITEMNO");
    TupMemoryData& tmpMatrix = add<TupMemoryData>("tmpMatrix");
    TupAdvGrid& grdMatrixGrid = add<TupAdvGrid>("grdMatrixGrid");
    GridView& grdMatrix = grdMatrixGrid.view("grdMatrix");
    PopupMenu& pmAsorti = add<PopupMenu>("pmAsorti");
    bool fillFromFirstValue = false;

    void define() override {
        Caption = "Matrisli Stok Girişi";
        tmpVeri.Open();
        tmpVeri.Append();
        tmpVeri["NAMING"] = AskName;
        tmpVeri.Post();
        tmpVeri["ASORTIID"].OnChange += [this](Field& chosen) { fillFromAssortment(chosen.AsInteger()); };
        qryBoyut1.AfterScroll += [this](DataSet&) {
            if (fillFromFirstValue)
                showFirstValue();
        };
        pmAsorti.item("miAsortiKaydet", "Asorti Kaydet", [this] { saveAssortments(); });
        pmAsorti.item("miAsortiSil", "Asorti Sil", [this] { removeAssortment(); });
        layout({
            Columns{Fields{Edit{"CARPAN", "Çarpan"}.width(6),
                           Choice{"ASORTIID", "Asorti", {}}.named("edtASORTIID").width(24)},
                    Fields{Choice{"NAMING",
                                  "Asorti Adı",
                                  {{AskName, "Sorulsun"},
                                   {ByFirstValue, "1. Boyut Değerinden"},
                                   {ByColumn, "Sütun Başlıklarından"},
                                   {ByFirstColumn, "İlk Sütun Başlığından"}}}
                               .named("cbBoyut")
                               .width(22)},
                    Inline{Button{"btnAsorti", "Asorti İşlemleri"}.icon("list").dropDown(pmAsorti), Stretch{}}}
                .on(tmpVeri),
            Split{Grid{qryBoyut1, {Column{"MATRIXNAME", "Boyut 1"}.readOnly().width(22)}}
                      .readOnly()
                      .named("grdBoyut1")
                      .weight(1),
                  Grid{tmpMatrix}.as(grdMatrixGrid).fixedRows().weight(3)},
            Buttons{OkButton{[this] { takeQuantities(); }}, CancelButton{}},
        });
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        if (!InFormShowRun)
            InFormShow();
    }

    std::vector<Field*> cells() const {
        std::vector<Field*> all;
        for (Field* field : tmpMatrix.Fields())
            if (isMatrixCell(*field))
                all.push_back(field);
        return all;
    }

    Field* cellOf(int secondValue) const {
        for (Field* field : cells())
            if (field->Tag == secondValue)
                return field;
        return nullptr;
    }

    /// The rows and columns of the first-dimension value that is current in its list, as far as it has variants.
    void showFirstValue() {
        if (!tmpMatrix.Active())
            return;
        const Value first = qryBoyut1.IsEmpty() ? Value() : qryBoyut1["MATRIXUNIQID"].value();
        std::set<int> thirds;
        const bool hasThird = std::any_of(tmpMatrix.Fields().begin(), tmpMatrix.Fields().end(),
                                          [](Field* field) { return field->FieldName() == "MATRIXUNIQID3"; });
        if (hasThird && VStockId > 0) {
            for (const Values& row : db().select("SELECT DISTINCT MATRIXITEMID3 FROM STOCKMATRIX WHERE COMPANYID = "
                                                 ":COMPANYID AND STOCKID = :STOCKID AND MATRIXITEMID = :FIRST",
                                                 session().CompanyId, VStockId, first)
                                         .rows)
                thirds.insert(row[0].toInt());
            if (thirds.empty())
                thirds.insert(-1);
        }
        tmpMatrix.filterBy([this, first, thirds] {
            return tmpMatrix["MATRIXUNIQID"].value() == first &&
                   (thirds.empty() || thirds.contains(tmpMatrix["MATRIXUNIQID3"].AsInteger()));
        });
        tmpMatrix.First();
        if (qryBoyut1.IsEmpty())
            return;
        QStringList shown;
        for (const Values& row : db().select(R"(
                SELECT MATRIXID, ITEMNO FROM MATRIXITEM
                 WHERE COMPANYID = :COMPANYID AND MATRIXUNIQID IN (
                       SELECT MATRIXITEMID2 FROM STOCKMATRIX
                        WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND MATRIXITEMID = :FIRST)
                 ORDER BY ORDBY)",
                                             session().CompanyId, VStockId, first)
                                     .rows)
            shown.append("grdMatrixBOYUT2_" + row[0].toString() + "_" + row[1].toString());
        if (shown.isEmpty())
            return;
        for (GridColumn* column : grdMatrix.columns())
            if (column->Name.contains("grdMatrixBOYUT2_"))
                column->Visible = shown.contains(column->Name);
    }

    void loadAssortments() {
        ChoiceItems items{{0, ""}};
        for (const Values& row : db().select("SELECT ASORTIID, ASORTINO FROM ASORTI WHERE COMPANYID = :COMPANYID AND "
                                             "STOCKID = :STOCKID AND STATUS = 2 ORDER BY ASORTINO",
                                             session().CompanyId, VStockId)
                                     .rows)
            items.push_back({row[0], row[1].toString()});
        get<CustomEdit>("edtASORTIID").Properties.setItems(std::move(items));
    }

    // Assortments

    void saveAssortments() {
        tmpMatrix.CheckBrowseMode();
        tmpVeri.CheckBrowseMode();
        const int naming = tmpVeri["NAMING"].IsNull() ? AskName : tmpVeri["NAMING"].AsInteger();
        if (naming == AskName) {
            const auto name = ShowInputBox("Asorti Tanımlama", "Asorti Açıklaması");
            if (!name)
                return;
            if (!name->trimmed().isEmpty()) {
                SaveAssortment(name->trimmed());
                return loadAssortments();
            }
        }
        if (naming == ByFirstValue || naming == AskName) {
            const int kept = qryBoyut1.RecNo();
            for (DataSet& first : qryBoyut1)
                SaveAssortment(first["MATRIXNAME"].AsString(), true);
            qryBoyut1.moveTo(kept - 1);
        } else if (naming == ByColumn) {
            for (Field* cell : cells())
                SaveAssortment(cell->DisplayLabel);
        } else if (naming == ByFirstColumn) {
            const auto shown = grdMatrix.visibleColumns();
            if (!shown.empty())
                SaveAssortment(shown.front()->Caption());
        }
        loadAssortments();
    }

    /// Stores the filled cells, or those of the first-dimension value in sight, as an assortment; one of the same
    /// name saved today gives way.
    void SaveAssortment(const QString& name, bool inSight = false) {
        const bool filtered = tmpMatrix.Filtered();
        if (!inSight)
            tmpMatrix.filterBy(nullptr);
        const auto refilter = qScopeGuard([&] {
            if (!inSight && filtered)
                showFirstValue();
        });
        inTransaction([&] {
            for (const Values& earlier :
                 db().select("SELECT ASORTIID FROM ASORTI WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND "
                             "ASORTINO = :NAME AND CAST(INSERTDATE AS DATE) = CAST(GETDATE() AS DATE) ORDER BY "
                             "ASORTIID DESC",
                             session().CompanyId, VStockId, name)
                     .rows)
                deleteAssortment(earlier[0].toInt());
            const int id = GetMaxId("ASORTI", "ASORTIID");
            db().execute("INSERT INTO ASORTI (COMPANYID, ASORTIID, ASORTINO, STOCKID, MATRIXID, STATUS, BARCODE, "
                         "INSERTUSERID, INSERTDATE) VALUES (:COMPANYID, :ID, :NAME, :STOCKID, :MATRIXID, 2, :BARCODE, "
                         ":USERID, GETDATE())",
                         session().CompanyId, id, name, VStockId, VMatrixId,
                         "AS" + QString::number(VStockId) + "-" + QString::number(id), session().UserId);
            int itemNo = 0;
            for (int row = 0; row < tmpMatrix.rowCount(); ++row)
                for (Field* cell : cells()) {
                    const double quantity = tmpMatrix.valueAt(row, *cell).toDouble();
                    if (quantity <= 0)
                        continue;
                    db().execute("INSERT INTO ASORTIITEM (COMPANYID, ASORTIID, ITEMNO, MID, MID2, MID3, QUANTITY, "
                                 "INSERTUSERID, INSERTDATE) VALUES (:COMPANYID, :ID, :ITEMNO, :MID, :MID2, :MID3, "
                                 ":QUANTITY, :USERID, GETDATE())",
                                 session().CompanyId, id, ++itemNo, tmpMatrix.valueAt(row, tmpMatrix["MATRIXUNIQID"]),
                                 cell->Tag, tmpMatrix.valueAt(row, tmpMatrix["MATRIXUNIQID3"]), quantity,
                                 session().UserId);
                }
        });
    }

    void removeAssortment() {
        const int chosen = tmpVeri["ASORTIID"].AsInteger();
        if (chosen <= 0)
            return;
        deleteAssortment(chosen);
        tmpVeri.Edit();
        tmpVeri["ASORTIID"] = 0;
        tmpVeri.Post();
        loadAssortments();
    }
};

namespace {

class MatrixEntry final : public VariantEntry, public AssortmentContents {
public:
    std::vector<Share> ask(int stockId, int matrixId) override {
        const auto window = prepared(stockId, matrixId);
        if (window->ShowModal() != mrOk)
            return {};
        return shares(*window);
    }

    /// The window does its work unseen: built, filled from the assortment, and confirmed.
    std::vector<Share> sharesOf(int stockId, int assortmentId) override {
        const int matrixId =
            db().scalar("SELECT MATRIXID FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID", stockId).toInt();
        const auto window = prepared(stockId, matrixId);
        window->InFormShow();
        window->tmpVeri.Edit();
        window->tmpVeri["ASORTIID"] = assortmentId;
        window->tmpVeri.Post();
        window->takeQuantities();
        return shares(*window);
    }

private:
    static Owned<TfrmMatrisStokGiris> prepared(int stockId, int matrixId) {
        auto window = makeForm<TfrmMatrisStokGiris>();
        window->Tag = 900055;
        window->VStockId = stockId;
        window->VMatrixId = matrixId;
        return window;
    }

    static std::vector<Share> shares(const TfrmMatrisStokGiris& window) {
        std::vector<Share> result;
        const DataSet& list = window.tmpStockList;
        for (int row = 0; row < list.rowCount(); ++row)
            result.push_back(
                {list.valueAt(row, list["STOCKID"]).toInt(), list.valueAt(row, list["QUANTITY"]).toDouble()});
        return result;
    }
};

} // namespace

const RegisterForm<TfrmMatrisStokGiris> matrixEntryForm{"TfrmMatrisStokGiris"};

[[maybe_unused]] const auto& connectedVariantEntry = variantEntry.connect<MatrixEntry>();
[[maybe_unused]] const auto& connectedAssortments = assortmentContents.connect<MatrixEntry>();

} // namespace kavrel
