#include "forms/library/variant_matrix.h"

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

constexpr auto cellPrefix = "BOYUT2_";

/// The values of one dimension: the stock's own, or all of the matrix when the stock has none.
TupQuery& openDimension(TupQuery& values, int matrixId, int stockId) {
    values.sql(matrixValuesSql());
    values.setParams({session().CompanyId, matrixId, stockId});
    values.Open();
    if (values.IsEmpty() && stockId > 0) {
        values.setParams({session().CompanyId, matrixId, 0});
        values.CloseOpen();
    }
    return values;
}

GridColumn& addGridColumn(GridView& grid, Field& field) {
    GridColumn& column = grid.addColumn(field.FieldName(), field.DisplayLabel);
    column.Name = "grdMatrix" + field.FieldName();
    column.Sorting = false;
    return column;
}

} // namespace

QString matrixValuesSql() {
    return R"(
        SELECT MATRIXUNIQID, MATRIXID, ITEMNO, MATRIXNO, ORDBY,
               CONCAT(MATRIXNO, ' - [', MATRIXUNIQID, ']') AS MATRIXNAME
          FROM MATRIXITEM I
         WHERE COMPANYID = :COMPANYID AND MATRIXID = :MATRIXID
           AND (:STOCKID <= 0 OR MATRIXUNIQID IN (
                    SELECT A.MATRIXUNIQID FROM STOCKMATRIXACCESS A
                     WHERE A.COMPANYID = I.COMPANYID AND A.MATRIXID = I.MATRIXID AND A.STOCKID = :STOCKID))
         ORDER BY ORDBY, MATRIXNO)";
}

bool isMatrixCell(const Field& field) { return field.FieldName().startsWith(cellPrefix); }

Field& TableAddField(DataSet& VData, const QString& VFieldName, FieldType VFieldType, int VFieldSize) {
    Field& field = VData.declare(VFieldName, VFieldType, VFieldSize > 0 ? VFieldSize : 0);
    if (VFieldType == ftFloat)
        field.DisplayFormat = "#,##.00####";
    field.Name = VData.Name + VFieldName;
    return field;
}

void MatrixOlustur(GridView& grdMatrix, int VStockId, TupMemoryData& tmpMatrix, FieldType VFieldType,
                   const std::function<void(Field&)>& VOnChange, bool keepFields, StockMatrices matrices) {
    if (matrices.first == 0) {
        const auto ids = db().select("SELECT MATRIXID, MATRIXID2, MATRIXID3 FROM STOCK WHERE " + CompanyCond() +
                                         " AND STOCKID = :STOCKID",
                                     VStockId);
        if (!ids.rows.empty())
            matrices = {ids.rows[0][0].toInt(), ids.rows[0][1].toInt(), ids.rows[0][2].toInt()};
    }
    TupQuery first, second, third;
    openDimension(first, matrices.first, VStockId);
    openDimension(second, matrices.second, VStockId);
    openDimension(third, matrices.third, VStockId);

    tmpMatrix.DisableControls();
    grdMatrix.BeginUpdate();
    try {
        tmpMatrix.Close();
        if (!keepFields) {
            tmpMatrix.clearFields();
            grdMatrix.ClearItems();
        }
        grdMatrix.setBands({{"", true}, {"", false}});
        for (const char* key : {"MATRIXUNIQID", "MATRIXUNIQID3"})
            addGridColumn(grdMatrix, TableAddField(tmpMatrix, key, ftInteger, 0)).Hidden = true;
        Field& label = TableAddField(tmpMatrix, "BOYUT3", ftWideString, 0);
        label.DisplayLabel = TranslateText("3. Boyut", "TfrmUser3Lib");
        label.ReadOnly = true;
        GridColumn& labelColumn = addGridColumn(grdMatrix, label);
        labelColumn.Editing = false;
        labelColumn.Focusing = false;
        labelColumn.BandIndex = 0;
        for (const DataSet& value : second) {
            Field& cell = TableAddField(
                tmpMatrix, cellPrefix + value["MATRIXID"].AsString() + "_" + value["ITEMNO"].AsString(), VFieldType, 0);
            cell.Tag = value["MATRIXUNIQID"].AsInteger();
            cell.DisplayLabel = value["MATRIXNO"].AsString();
            if (VOnChange)
                cell.OnValidate += VOnChange;
            GridColumn& column = addGridColumn(grdMatrix, cell);
            column.BandIndex = 1;
            column.Width = 43;
        }
        tmpMatrix.Open();
        for (const DataSet& row : first) {
            // A stock of two dimensions has one row a first value, whose third value is none.
            if (matrices.third == 0)
                tmpMatrix.append({{"MATRIXUNIQID", row["MATRIXUNIQID"].value()}, {"MATRIXUNIQID3", 0}, {"BOYUT3", ""}});
            for (const DataSet& column : third)
                tmpMatrix.append({{"MATRIXUNIQID", row["MATRIXUNIQID"].value()},
                                  {"MATRIXUNIQID3", column["MATRIXUNIQID"].value()},
                                  {"BOYUT3", column["MATRIXNO"].value()}});
        }
        tmpMatrix.First();
    } catch (const Error& error) {
        grdMatrix.EndUpdate();
        tmpMatrix.EnableControls();
        MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + error.message());
        return;
    }
    grdMatrix.EndUpdate();
    tmpMatrix.EnableControls();
}

} // namespace kavrel
