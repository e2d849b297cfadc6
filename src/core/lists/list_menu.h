#pragma once

#include "platform/data/port.h"
#include "platform/sql/value.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/grid/grid_view.h"

/// The right-click menu of the lists. Its commands act on the focused grid of the form that has it.
namespace kavrel {

struct ListState {
    Watched<GridView> ActiveGridView; ///< the grid of a data form that had the focus last
    Value GridDegerValue;             ///< the cell copied last
    bool importingXml = false;        ///< a list file is being read; slip forms leave their cards alone
    Event<GridView&> fAfterViewSave;  ///< the layout editor's result was saved
};
ListState& lists();

/// Adds the items of every data form's menu; they become components of the menu's owner. The form decides which to
/// show, and fills `miKayitGonder`, `miVeriAl` and `miGridKayitKopyala`.
void addListMenuItems(PopupMenu& menu);
/// Only the layout commands, for tree lists.
void addTreeListMenuItems(PopupMenu& menu);
/// The small menu of grids that a window builds at run time: `MenuItem9` to `MenuItem15`.
void addSmallListMenuItems(PopupMenu& menu);

class CustomListTools {
public:
    virtual ~CustomListTools() = default;
    virtual void ShowDynamicAnalysis(TupDataSource* source, const QString& name, const QString& caption) = 0;
};
inline Port<CustomListTools> customListTools{"Analiz"};

/// The conditional messages of a card form, edited from any of its grids.
class EventConditionEditor {
public:
    virtual ~EventConditionEditor() = default;
    virtual void ShowEventConditions(GridView& view, int formCode) = 0;
};
inline Port<EventConditionEditor> eventConditionEditor{"Koşullu mesajlar"};

class BudgetRealisations {
public:
    virtual ~BudgetRealisations() = default;
    virtual void dnUpdateBudget(int budgetId) = 0;
};
inline Port<BudgetRealisations> budgetRealisations{"Bütçe güncelleme"};

} // namespace kavrel
