#pragma once

#include "forms/base/data_form.h"
#include "platform/data/query.h"

#include <optional>

namespace kavrel {

class TabSheet;
class TupPageControl;

/// A window of tabs, each showing the rows of one of the customer's queries; a tab runs its query when it is
/// first shown.
class AnalysisTabs : public TfrmupDBForm {
protected:
    struct TabQuery {
        QString name; ///< of the query component
        QString sql;
    };

    /// The page control, for the layout.
    Item tabs();
    /// A tab for the query of this id, unless there is one.
    void addTab(int id, const QString& caption, const QString& name = {});
    void showFirstTab();
    int tabCount() const;

    /// The query of a tab's id; nothing when the tab stays empty.
    virtual std::optional<TabQuery> queryOf(int id) = 0;
    /// Gives the query its parameters; false leaves the tab empty.
    virtual bool fillParameters(TupQuery& query) = 0;
    virtual void tabShown(TupAdvGrid& grid) { (void)grid; }
    /// Whether an error of opening reaches the user; otherwise the tab stays empty.
    bool showsErrors = false;

    /// The session's values of the parameters that every query may use; false for any other name.
    static bool standardParameter(const QString& name, Value& value);
    TupQuery* activeQuery() const;
    TupAdvGrid* activeGrid() const;
    TupPageControl& pages() const;

private:
    void showTab(TabSheet& sheet);
};

} // namespace kavrel
