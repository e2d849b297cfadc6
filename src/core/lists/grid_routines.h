#pragma once

#include "platform/ui/grid/grid.h"

namespace kavrel {

class TupQuery;

/// A new column for a field; null when the view has one already, or its dataset lacks the field.
GridColumn* AddGridColumnForField(GridView& View, const QString& FieldName, bool Visible,
                                  const QString& DisplayLabel = {}, EditKind kind = EditKind::Automatic);

// Over the rows that pass the view's filter.
double SumGridColumn(const GridView& View, const QString& FieldName);
double SumGridColumnWhere(const GridView& View, const QString& SumFieldName, const QString& KeyFieldName,
                          const Value& KeyValue);
/// Never below 0.
int MaxGridColumnValue(const GridView& View, const QString& FieldName);

enum class FilterOperator { Equal, NotEqual, Like };
/// Shows the rows whose fields ("A;B") compare so with the values. A single "", "%" or "%%" shows all rows.
void FilterGridByFieldValues(GridView& View, const QString& FieldNames, const Values& values,
                             FilterOperator Operator = FilterOperator::Equal);

GridColumn* FindTreeListColumnByField(TupTreeList& TreeList, const QString& FieldName);

/// Removes the fields that the query's text no longer selects, with their columns in the view of that name.
void DropStaleGridFields(TupQuery& Query, const QString& ViewName);

} // namespace kavrel
