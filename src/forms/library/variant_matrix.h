#pragma once

#include "platform/data/field.h"

#include <QString>
#include <functional>

namespace kavrel {

class DataSet;
class GridView;
class TupMemoryData;

/// The three matrices of a stock: 0 where it has none.
struct StockMatrices {
    int first = 0, second = 0, third = 0;
};

/// Fills `tmpMatrix` with one row a pair of a first- and a third-dimension value of the stock, and one cell a
/// second-dimension value (a stock without a third matrix has a row a first value, with 0 as its third): a tick
/// (`ftBoolean`) or a quantity (`ftFloat`). The cells are named "BOYUT2_" + matrix +
/// "_" + item number and carry their value's key as `Tag`; their grid columns are "grdMatrix" + that name. A stock
/// that allows none of a matrix's values gets all of them. With `keepFields` the fields that the table has already
/// stay in front. `VOnChange` hears of a new value in a cell, which it refuses by raising. Without `matrices.first` the
/// stock's own matrices are read.
void MatrixOlustur(GridView& grdMatrix, int VStockId, TupMemoryData& tmpMatrix, FieldType VFieldType,
                   const std::function<void(Field&)>& VOnChange, bool keepFields, StockMatrices matrices = {});

/// The matrix values of one dimension of a stock, in display order: its allowed ones, or all when it has none.
/// Columns `MATRIXUNIQID`, `MATRIXID`, `ITEMNO`, `MATRIXNO`, `MATRIXNAME` ("name - [key]").
QString matrixValuesSql();

/// Adds a field to a memory table at run time: text, integer, Boolean, float or wide text; a size of 0 keeps the
/// kind's own.
Field& TableAddField(DataSet& VData, const QString& VFieldName, FieldType VFieldType, int VFieldSize);

/// Whether a cell of the matrix table stands for a second-dimension value.
bool isMatrixCell(const Field& field);

} // namespace kavrel
