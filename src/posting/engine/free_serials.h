#pragma once

#include <QDateTime>

namespace kavrel {

class DataSet;

/// Replaces the document's serial movements by exits of the serial numbers in `Data` (STOCKID, SERIESNO, DESCRIPTION,
/// ITEMNO). They need never have entered stock: an unknown one is registered, and all count as issued.
void SerbestStokSeriKayit(const QDateTime& VTarih, int VTRoot, int VTRootId, int VActId, const QString& FisNo,
                          DataSet& Data);

} // namespace kavrel
