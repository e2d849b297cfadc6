#include "core/lists/grid_routines.h"

#include "platform/data/query.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

/// The grid knows "begins with" and "contains"; a pattern with wildcards inside becomes the values that match it.
GridCondition likeCondition(GridColumn& column, const QString& pattern) {
    QString expression = QRegularExpression::escape(upperTurkish(pattern));
    expression.replace("\\%", ".*").replace('_', '.');
    const QRegularExpression like(QRegularExpression::anchoredPattern(expression));
    GridCondition condition{&column, GridCondition::OneOf, {}};
    QSet<QString> seen;
    for (int record = 0; record < column.view().dataSet()->rowCount(); ++record) {
        const Value value = column.view().value(record, column);
        const QString text = upperTurkish(value.toString());
        if (!seen.contains(text) && like.match(text).hasMatch())
            condition.values.push_back(value);
        seen.insert(text);
    }
    return condition;
}

GridCondition conditionOn(GridColumn& column, FilterOperator test, const Value& value) {
    if (test != FilterOperator::Like)
        return {&column, test == FilterOperator::Equal ? GridCondition::Equal : GridCondition::NotEqual, {value}};
    static const QRegularExpression simple("^(%?)([^%_]+)%$");
    const QRegularExpressionMatch match = simple.match(value.toString());
    if (!match.hasMatch())
        return likeCondition(column, value.toString());
    return {&column,
            match.captured(1).isEmpty() ? GridCondition::BeginsWith : GridCondition::Contains,
            {match.captured(2)}};
}

} // namespace

GridColumn* AddGridColumnForField(GridView& View, const QString& FieldName, bool Visible, const QString& DisplayLabel,
                                  EditKind kind) {
    Field* field = View.dataSet() ? View.dataSet()->FindField(FieldName) : nullptr;
    if (!field || View.findColumn(FieldName))
        return nullptr;
    if (!DisplayLabel.isEmpty())
        field->DisplayLabel = DisplayLabel;
    GridColumn& column = View.addColumn(FieldName);
    column.Properties.Kind = kind;
    column.Visible = Visible;
    column.ApplyBestFit();
    return &column;
}

double SumGridColumn(const GridView& View, const QString& FieldName) { return View.sum(FieldName); }

double SumGridColumnWhere(const GridView& View, const QString& SumFieldName, const QString& KeyFieldName,
                          const Value& KeyValue) {
    double sum = 0;
    for (const int record : View.records()) {
        if (compareValues(View.value(record, KeyFieldName), KeyValue) == 0)
            sum += View.value(record, SumFieldName).toDouble();
    }
    return sum;
}

int MaxGridColumnValue(const GridView& View, const QString& FieldName) {
    int highest = 0;
    for (const int record : View.records())
        highest = std::max(highest, View.value(record, FieldName).toInt());
    return highest;
}

void FilterGridByFieldValues(GridView& View, const QString& FieldNames, const Values& values, FilterOperator Operator) {
    if (!View.dataSet())
        return;
    if (values.size() == 1 && values.front().toString().remove('%').isEmpty())
        return View.ClearFilter();
    const QStringList names = splitNames(FieldNames);
    std::vector<GridCondition> conditions;
    for (qsizetype index = 0; index < names.size(); ++index)
        conditions.push_back(conditionOn(View.column(names[index]), Operator, values.at(index)));
    View.GridMode = false;
    View.setFilter(std::move(conditions));
    if (View.rowCount() > 0)
        View.setFocusedRowIndex(0);
}

GridColumn* FindTreeListColumnByField(TupTreeList& TreeList, const QString& FieldName) {
    return TreeList.view().findColumn(FieldName);
}

void DropStaleGridFields(TupQuery& Query, const QString& ViewName) {
    auto* view = Query.Owner() ? Query.Owner()->find<GridView>(ViewName) : nullptr;
    if (!view)
        return;
    TupQuery current;
    current.Connection = Query.Connection;
    current.sql(Query.SQL).describe();
    for (Field* field : std::vector(Query.Fields())) {
        GridColumn* column = view->findColumn(field->FieldName());
        if (column && field->FieldKind == fkData && !current.has(field->FieldName())) {
            view->removeColumn(*column);
            Query.removeField(*field);
        }
    }
}

} // namespace kavrel
