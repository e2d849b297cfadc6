#include "core/components/component_routines.h"

#include "platform/ui/screen.h"

namespace kavrel {

Component* FindComponentDeep(const Component& owner, const QString& name) {
    if (Component* own = owner.FindComponent(name))
        return own;
    for (const Component* component : owner.Components())
        if (Component* nested = FindComponentDeep(*component, name))
            return nested;
    return nullptr;
}

std::vector<Component*> FindComponentsByClass(const Component& owner, const QString& className) {
    std::vector<Component*> found;
    for (Component* component : owner.Components()) {
        if (component->ClassName() == className)
            found.push_back(component);
        const std::vector<Component*> nested = FindComponentsByClass(*component, className);
        found.insert(found.end(), nested.begin(), nested.end());
    }
    return found;
}

void SetChildControlsEnabled(Container& container, bool enabled) {
    for (Control* control : container.controls())
        control->Enabled = enabled;
}

GridView* FindGridViewOfDataSet(const Component& form, const DataSet& data) {
    for (GridView* view : form.all<GridView>())
        if (view->dataSet() == &data)
            return view;
    return nullptr;
}

GridColumn* AddHiddenGridColumn(const Field& field, GridView& view) {
    if (view.findColumn(field.FieldName()))
        return nullptr;
    GridColumn& column = view.addColumn(field.FieldName(), field.DisplayLabel);
    column.Visible = false;
    return &column;
}

void FillEDocTypeCombo(EditProperties& properties, const QList<int>& leftOut) {
    static const QStringList Kinds{"Satış Faturası", "Perakende Satış", "Taksitli Satış",
                                   "Restaurant",     "e-Fatura",        "e-Arşiv Fatura"};
    ChoiceItems items;
    for (int kind = 0; kind < Kinds.size(); ++kind)
        if (!leftOut.contains(kind))
            items.push_back({kind, Kinds[kind]});
    properties.setItems(std::move(items));
}

} // namespace kavrel
