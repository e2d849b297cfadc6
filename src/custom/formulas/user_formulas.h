#pragma once

#include <QStringList>

#include <vector>

/// The formulas of user fields: a value worked out of the record's other fields whenever it is saved.
namespace kavrel {

class DataSet;
class Field;

namespace userfields {

/// One field's formula, with its place in the order of evaluation.
struct FieldFormula {
    int order = 0;
    QString text;
    QString field;
};

/// Gives the formula fields of `row` their values, in the order of their formulas, and answers their names.
///
/// A formula is a SELECT, whose first value is taken and whose parameters are fields of `row` (or the company and
/// period); or the text "DELPHI" and statements that leave the value in `Deger`; or else an expression. The last two
/// are the program's own formula language, in which a field of the row is its name and a field of `header` is
/// B.NAME (written [B].NAME as well). A formula that cannot be worked out leaves its field empty.
QStringList SetUsrTableFormulaField(DataSet& row, DataSet* header, const std::vector<FieldFormula>& formulas);

/// The formulas that `row`'s fields carry, as the definitions gave them to them.
std::vector<FieldFormula> formulasOf(const DataSet& row);
/// Puts each definition's formula on its field of `row`.
void carryFormulas(DataSet& row, const std::vector<FieldFormula>& formulas);

} // namespace userfields
} // namespace kavrel
