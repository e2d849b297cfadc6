#pragma once

#include <QString>

/// What an e-dispatch must name of who carries its goods, whoever saves it: its screen asks before the save, and the
/// save refuses a draft of code that lacks it with the same words.
namespace kavrel {

class Record;

/// Of the carrier's drivers (its items whose identity number, name and surname are all given), whether `driverIds`
/// ("3,12") names one: empty when it does, else what the e-dispatch lacks, in bold.
QString CheckCarrierDriverChosen(int carrierId, const QString& driverIds);

/// Why the header of an e-dispatch cannot go as it stands: it names neither a carrier nor a driver of its own
/// (DEFDRVNAME, DEFDRVSURNAME, DEFDRVTCNO), or a carrier and none of that carrier's drivers in DRIVERIDS. Empty when it
/// names who carries the goods.
QString carriageRefusal(const Record& header);

} // namespace kavrel
