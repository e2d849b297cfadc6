#include "platform/data/port.h"

namespace kavrel {

void raiseMissingFeature(const char* feature) {
    throw Error(QString("Bu özellik bu programda bulunmuyor: %1.").arg(feature));
}

} // namespace kavrel
