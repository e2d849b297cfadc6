#pragma once

#include "platform/ui/controls/control.h"
#include "reports/queries/visual_query.h"

#include <array>
#include <functional>

namespace kavrel {

/// What the options dialog sets on a builder.
struct BuilderOptions {
    enum Flag {
        ConditionRow = 1,  ///< the criteria page keeps an empty row for the next condition
        DragFieldName = 2, ///< a column dragged onto another table's column links them
        HideInactive = 4,  ///< the chosen table shows as chosen only while the diagram has the focus
        ShowFieldType = 8, ///< the columns show their types
    };
    enum Tab { Criteria = 1, Selection = 2, GroupCriteria = 4, Sorting = 8 };
    enum Colour {
        ActiveCondition,
        TableClient,
        ActiveCaption,
        InactiveCaption,
        ConditionText,
        ConditionItemText,
        ItemText,
        SelectedItemText,
        WorkSpace,
        ColourCount
    };
    int flags = ConditionRow | DragFieldName | HideInactive;
    bool caseSensitive = false;
    std::array<QColor, ColourCount> palette{QColor("#fff7d6"), QColor("#ffffff"), QColor("#2f6db5"),
                                            QColor("#8a96a8"), QColor("#20324d"), QColor("#20324d"),
                                            QColor("#1d2733"), QColor("#0b5cad"), QColor("#eef2f7")};
    int conditionButtonStyle = 0; ///< 0 raised (3D), 1 flat, 2 lowered
    int frameStyle = 0;           ///< 0 raised, 1 etched, 2 bump, 3 sunken
    bool flatObjects = false;
    bool flatButtons = false;
    int visibleTabs = Criteria | Selection | GroupCriteria | Sorting;
    visualquery::ScriptFormat script;

    bool has(Flag flag) const { return flags & flag; }
};

/// The tables of a query as boxes with their columns, the links between them as lines. The user moves a box by its
/// title, ticks the columns to select, drags a column onto another table's column to link them, and opens the
/// menus of a table and of a link with the right button.
class QueryDiagram : public Control {
public:
    visualquery::Query* query = nullptr;
    const BuilderOptions* options = nullptr;

    /// The user changed the query.
    std::function<void()> changed;
    /// The user asks to remove a table; raising refuses.
    std::function<void(int table)> removing;
    /// The user asks to set a parameter of a function.
    std::function<void(int table, int parameter)> editParameter;

    /// The table and its column (-1 for the title, -2 for a parameter line) at a point of the widget.
    struct Spot {
        int table = -1, row = -1;
    };
    Spot spotAt(QPoint point) const;
    /// Where a table's box and one of its lines lie.
    QRect boxOf(int table) const;
    QRect lineOf(int table, int row) const;
    /// The link whose line passes near a point; -1 for none.
    int linkAt(QPoint point) const;

    void removeTable(int table);
    void link(int fromTable, const QString& fromColumn, int toTable, const QString& toColumn);
    void setJoinKind(int link, visualquery::JoinKind kind);
    void removeLink(int link);
    void toggle(int table, const QString& column);
    /// A point of the control's widget as a place in the diagram, which may be scrolled.
    QPoint fromWidget(QPoint point) const;
    /// Paints again after a change from outside.
    void refresh();

    bool grows() const override { return true; }
    bool takesFocus() const override { return true; }

protected:
    QWidget* createWidget() override;

private:
    friend class DiagramWidget;
    int chosen_ = -1;
};

} // namespace kavrel
