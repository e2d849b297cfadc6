#include "forms/grids/full_window_list.h"

#include "core/lists/grid_layouts.h"
#include "core/messages/dialogs.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The panel that covers a form, and what it takes to put everything back.
class FullWindow : public Component {
public:
    bool isShown() const { return grid != nullptr; }

    void show(TupAdvGrid& shown) {
        Form& form = *shown.form();
        grid = &shown;
        VGridEskiSahip = shown.parent();
        const auto& siblings = VGridEskiSahip->controls();
        position = static_cast<int>(std::ranges::find(siblings, grid) - siblings.begin());
        height = shown.Height;
        for (Control* control : form.controls()) {
            if (control->Visible && control != grid)
                covered.emplace_back(control);
        }
        for (Control* control : covered)
            control->Visible = false;
        if (!panel) {
            const Button close =
                Button{"VGridTamEkranAltiButon", "Kapat", [this] { GridAltPanelClose(); }}.icon("close");
            panel = static_cast<Container*>(&form.append(Rows{Buttons{close}}.named("VGridTamEkran")));
        }
        panel->place(shown, 0);
        panel->Visible = true;
        shown.Height = 0;
        shown.SetFocus();
    }

private:
    void GridAltPanelClose() {
        VGridEskiSahip->place(*grid, position);
        grid->Height = height;
        panel->Visible = false;
        for (Control* control : std::exchange(covered, {})) {
            if (control)
                control->Visible = true;
        }
        std::exchange(grid, nullptr)->SetFocus();
    }

    Container* panel = nullptr;
    TupAdvGrid* grid = nullptr;
    Container* VGridEskiSahip = nullptr;
    int position = 0;
    int height = 0;
    std::vector<Watched<Control>> covered;
};

FullWindow& fullWindowOf(Form& form) {
    auto* window = form.find<FullWindow>("fullWindow");
    return window ? *window : form.add<FullWindow>("fullWindow");
}

} // namespace

void offerFullWindowList(TupAdvGrid& grid) {
    GridView& view = grid.view();
    if (grid.OnDblClick.assigned() || view.OnCellDblClick.assigned() || sameName(view.Name, CardListView))
        return;
    view.OnCellDblClick += [&grid](GridColumn& column) {
        FullWindow& window = fullWindowOf(*grid.form());
        if (!column.canModify() && !window.isShown() && AskYesNo("Listeyi tam ekran görüntülemek istermisiniz?"))
            window.show(grid);
    };
}

} // namespace kavrel
