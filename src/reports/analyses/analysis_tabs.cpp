#include "reports/analyses/analysis_tabs.h"

#include "core/messages/captions.h"
#include "core/session/session.h"
#include "platform/os/error.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/grid/grid.h"

#include <QDate>

namespace kavrel {

Item AnalysisTabs::tabs() {
    return Pages{}.named("pcAnaliz").with([this](Container& control) {
        auto& pageControl = static_cast<TupPageControl&>(control);
        pageControl.OnChange += [this](TupPageControl& changed) {
            if (TabSheet* sheet = changed.ActivePage())
                showTab(*sheet);
        };
    });
}

TupPageControl& AnalysisTabs::pages() const { return get<TupPageControl>("pcAnaliz"); }

int AnalysisTabs::tabCount() const { return pages().PageCount(); }

void AnalysisTabs::addTab(int id, const QString& caption, const QString& name) {
    const QString sheetName = name.isEmpty() ? "tabdync" + QString::number(id) : name;
    if (find<TabSheet>(sheetName))
        return;
    pages().addPage(sheetName, caption).Tag = id;
}

void AnalysisTabs::showFirstTab() {
    if (pages().PageCount() == 0)
        return;
    pages().setActivePageIndex(0);
    showTab(pages().page(0));
}

bool AnalysisTabs::standardParameter(const QString& name, Value& value) {
    if (sameName(name, "COMPANYID"))
        value = session().CompanyId;
    else if (sameName(name, "CPERIODID"))
        value = session().CPeriodId;
    else if (sameName(name, "TARIH"))
        value = QDate::currentDate();
    else if (sameName(name, "EMPLOYEEID"))
        value = session().EmployeeId;
    else
        return false;
    return true;
}

TupAdvGrid* AnalysisTabs::activeGrid() const {
    TabSheet* sheet = pages().ActivePage();
    if (!sheet)
        return nullptr;
    for (Control* control : sheet->controls()) {
        if (auto* grid = dynamic_cast<TupAdvGrid*>(control))
            return grid;
    }
    return nullptr;
}

TupQuery* AnalysisTabs::activeQuery() const {
    TupAdvGrid* grid = activeGrid();
    return grid ? dynamic_cast<TupQuery*>(grid->view().dataSet()) : nullptr;
}

void AnalysisTabs::showTab(TabSheet& sheet) {
    const std::optional<TabQuery> wanted = queryOf(sheet.Tag);
    if (!wanted)
        return;
    TupQuery* query = find<TupQuery>(wanted->name);
    if (query && (query->Active() || query->SQL == wanted->sql))
        return;
    if (!query)
        query = &add<TupQuery>(wanted->name);
    query->sql(wanted->sql);
    if (!fillParameters(*query))
        return;
    const QString gridName = "grdListdync" + QString::number(sheet.Tag);
    auto* grid = find<TupAdvGrid>(gridName);
    if (!grid)
        grid = &static_cast<TupAdvGrid&>(sheet.append(Grid{*query}.named(gridName).readOnly().navigator()));
    GridView& view = grid->view();
    view.GridMode = view.ColumnFiltering = view.GroupByBox = false;
    view.CellSelect = true;
    view.AutoColumns = true;
    try {
        const BusyCursor busy;
        query->Open();
    } catch (const Error&) {
        if (showsErrors)
            throw;
        query->Close();
        return;
    }
    for (Field* field : query->Fields())
        field->DisplayLabel = GetFieldTitle(field->FieldName());
    for (GridColumn* column : view.columns())
        column->Editing = false;
    view.ApplyBestFit();
    tabShown(*grid);
}

} // namespace kavrel
