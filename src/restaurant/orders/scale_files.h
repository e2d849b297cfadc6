#pragma once

#include "restaurant/orders/restaurant_order.h"

#include <QStringList>

/// Sale files that a label scale leaves in its folder, one an XML file named by the code printed on the label.
namespace kavrel::restaurant {

/// The scale's folder, from the workstation's settings.
QString scaleFolder();

/// Whether a scanned code names a scale sale file: three characters or more, beginning with "SS" in any case.
bool isScaleCode(const QString& code);

/// The file of a code in the folder; empty when the code is no plain file name, so that it cannot leave the folder.
QString scaleFilePath(const QString& folder, const QString& code);

/// Reads the file's lines into the order and remembers its code in `OkutulanBarkod`, so that the save deletes it.
/// Raises with the warning to show when the code was read before or its file is missing.
void readScaleFile(RestaurantOrder& order, const QString& folder, const QString& code);

/// Deletes the files of the codes read into an order that was saved, and forgets them.
void deleteScaleFiles(QStringList& readCodes, const QString& folder);

} // namespace kavrel::restaurant
