#pragma once

#include <QList>
#include <QString>

#include <vector>

/// Finding things among a form's components, and small changes to them.
namespace kavrel {

class Component;
class Container;
class DataSet;
class Field;
class GridColumn;
class GridView;
struct EditProperties;

/// Among the owner's own components first, then depth first; null when there is none.
Component* FindComponentDeep(const Component& owner, const QString& name);
/// At any depth, each before what it owns.
std::vector<Component*> FindComponentsByClass(const Component& owner, const QString& className);

void SetChildControlsEnabled(Container& container, bool enabled);

/// The first view of the form that shows the dataset; null when none does.
GridView* FindGridViewOfDataSet(const Component& form, const DataSet& data);
/// Null when the view has a column for the field already.
GridColumn* AddHiddenGridColumn(const Field& field, GridView& view);

/// Offers the kinds of sales document, 0 to 5, but for those left out.
void FillEDocTypeCombo(EditProperties& properties, const QList<int>& leftOut = {});

} // namespace kavrel
