#pragma once

#include <QString>

namespace kavrel {

class DataSet;

/// Shows the picture of a field large, in a window that follows the dataset and goes with its form.
void ShowPictureZoom(DataSet& data, const QString& FieldName);
/// Shows the pictures that are attached to a record, modally.
void ResimAcG(int Root, int RootId);

} // namespace kavrel
