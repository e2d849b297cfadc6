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

GridLayout GridView::layout() const {
    GridLayout layout;
    layout.columns.reserve(columns_.size());
    for (const GridColumn* column : columns_) {
        layout.columns.push_back({.name = keyOf(*column),
                                  .caption = column->Caption(),
                                  .width = column->Width(),
                                  .visible = column->Visible(),
                                  .hidden = column->Hidden(),
                                  .editing = column->Editing(),
                                  .band = column->BandIndex(),
                                  .summary = column->Summary(),
                                  .summaryFormat = column->SummaryFormat()});
    }
    for (const GridSortKey& key : sorting_)
        layout.sorting.emplace_back(keyOf(*key.column), key.order);
    for (const GridColumn* column : grouping_)
        layout.grouping << keyOf(*column);
    for (const auto& [name, property] : viewSwitches)
        layout.switches.emplace_back(name, (this->*property)());
    return layout;
}

void GridView::applyLayout(const GridLayout& layout) {
    for (const auto& [name, property] : viewSwitches) {
        const auto given = std::ranges::find(layout.switches, std::string_view(name),
                                             [](const auto& entry) { return std::string_view(entry.first); });
        this->*property = given != layout.switches.end() && given->second;
    }

    int index = 0;
    for (const GridLayout::Column& entry : layout.columns) {
        GridColumn* column = findColumn(entry.name);
        if (!column)
            continue;
        column->setIndex(index++);
        column->Caption = entry.caption;
        column->Width = entry.width;
        column->Visible = entry.visible;
        column->Hidden = entry.hidden;
        column->Editing = entry.editing;
        column->BandIndex = entry.band;
        column->Summary = entry.summary;
        column->SummaryFormat = entry.summaryFormat;
    }

    std::vector<GridColumn*> grouping;
    for (const QString& name : layout.grouping) {
        if (GridColumn* column = findColumn(name))
            grouping.push_back(column);
    }
    groupBy(grouping);

    std::vector<GridSortKey> keys;
    for (const auto& [name, order] : layout.sorting) {
        if (GridColumn* column = findColumn(name))
            keys.push_back({column, order});
    }
    sortBy(keys);
}

void GridView::RestoreDefaults() {
    if (defaults_)
        applyLayout(*defaults_);
}

QByteArray GridView::saveLayout() const {
    const GridLayout kept = layout();
    QJsonArray columns, sorting, grouping;
    for (const GridLayout::Column& column : kept.columns) {
        columns << QJsonObject{
            {"name", column.name},       {"caption", column.caption},      {"width", column.width},
            {"visible", column.visible}, {"hidden", column.hidden},        {"editing", column.editing},
            {"band", column.band},       {"summary", int(column.summary)}, {"summaryFormat", column.summaryFormat},
        };
    }
    for (const auto& [name, order] : kept.sorting)
        sorting << QJsonObject{{"name", name}, {"order", int(order)}};
    for (const QString& name : kept.grouping)
        grouping << name;

    QJsonObject json{{"columns", columns}, {"sorting", sorting}, {"grouping", grouping}};
    for (const auto& [name, on] : kept.switches)
        json[name] = on;
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

void GridView::restoreLayout(const QByteArray& saved) {
    const QJsonObject json = QJsonDocument::fromJson(saved).object();
    if (json.isEmpty())
        return;
    GridLayout layout;
    for (const auto& [name, property] : viewSwitches)
        layout.switches.emplace_back(name, json[name].toBool());
    for (const QJsonValue& entry : json["columns"].toArray()) {
        layout.columns.push_back({.name = entry["name"].toString(),
                                  .caption = entry["caption"].toString(),
                                  .width = entry["width"].toInt(),
                                  .visible = entry["visible"].toBool(),
                                  .hidden = entry["hidden"].toBool(),
                                  .editing = entry["editing"].toBool(),
                                  .band = entry["band"].toInt(),
                                  .summary = Footer(entry["summary"].toInt()),
                                  .summaryFormat = entry["summaryFormat"].toString()});
    }
    for (const QJsonValue& name : json["grouping"].toArray())
        layout.grouping << name.toString();
    for (const QJsonValue& key : json["sorting"].toArray())
        layout.sorting.emplace_back(key["name"].toString(), SortOrder(key["order"].toInt()));
    applyLayout(layout);
}

} // namespace kavrel
