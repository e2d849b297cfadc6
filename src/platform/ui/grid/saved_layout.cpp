// A view's layout as JSON.

#include "platform/ui/grid/grid_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kavrel {
namespace {

constexpr std::pair<const char*, Property<bool> GridView::*> viewSwitches[] = {
    {"footer", &GridView::ShowFooter},   {"groupFooters", &GridView::GroupFooters}, {"filterRow", &GridView::FilterRow},
    {"groupBox", &GridView::GroupByBox}, {"filtering", &GridView::ColumnFiltering}, {"gridMode", &GridView::GridMode},
};

QString keyOf(const GridColumn& column) { return column.FieldName().isEmpty() ? column.Name : column.FieldName(); }

} // namespace

QByteArray GridView::saveLayout() const {
    QJsonArray columns, sorting, grouping;
    for (const GridColumn* column : columns_) {
        columns << QJsonObject{
            {"name", keyOf(*column)},
            {"caption", column->Caption()},
            {"width", column->Width()},
            {"visible", column->Visible()},
            {"hidden", column->Hidden()},
            {"editing", column->Editing()},
            {"band", column->BandIndex()},
            {"summary", int(column->Summary())},
            {"summaryFormat", column->SummaryFormat()},
        };
    }
    for (const GridSortKey& key : sorting_)
        sorting << QJsonObject{{"name", keyOf(*key.column)}, {"order", int(key.order)}};
    for (const GridColumn* column : grouping_)
        grouping << keyOf(*column);

    QJsonObject layout{{"columns", columns}, {"sorting", sorting}, {"grouping", grouping}};
    for (const auto& [name, property] : viewSwitches)
        layout[name] = (this->*property)();
    return QJsonDocument(layout).toJson(QJsonDocument::Compact);
}

void GridView::restoreLayout(const QByteArray& saved) {
    const QJsonObject layout = QJsonDocument::fromJson(saved).object();
    if (layout.isEmpty())
        return;
    for (const auto& [name, property] : viewSwitches)
        this->*property = layout[name].toBool();

    int index = 0;
    for (const QJsonValue& entry : layout["columns"].toArray()) {
        GridColumn* column = findColumn(entry["name"].toString());
        if (!column)
            continue;
        column->setIndex(index++);
        column->Caption = entry["caption"].toString();
        column->Width = entry["width"].toInt();
        column->Visible = entry["visible"].toBool();
        column->Hidden = entry["hidden"].toBool();
        column->Editing = entry["editing"].toBool();
        column->BandIndex = entry["band"].toInt();
        column->Summary = Footer(entry["summary"].toInt());
        column->SummaryFormat = entry["summaryFormat"].toString();
    }

    std::vector<GridColumn*> grouping;
    for (const QJsonValue& name : layout["grouping"].toArray()) {
        if (GridColumn* column = findColumn(name.toString()))
            grouping.push_back(column);
    }
    groupBy(grouping);

    std::vector<GridSortKey> keys;
    for (const QJsonValue& key : layout["sorting"].toArray()) {
        if (GridColumn* column = findColumn(key["name"].toString()))
            keys.push_back({column, SortOrder(key["order"].toInt())});
    }
    sortBy(keys);
}

} // namespace kavrel
