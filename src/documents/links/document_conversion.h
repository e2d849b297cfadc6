#pragma once

#include <QString>

namespace kavrel {

class Component;
class DataSet;

/// Opens a new, unsaved document of the kind `root` with this header, these lines and notes, and waits until the user
/// has closed it. The new document is not linked to its model.
void ConvertDocument(Component& owner, DataSet& header, DataSet& lines, const QString& notes, int root);

} // namespace kavrel
