#include "core/barcodes/weighed_barcodes.h"

#include "core/session/system_parameters.h"
#include "core/text/text.h"

namespace kavrel {

bool MiktarliBarkodmu(const QString& barcode) {
    return barcode.size() >= 2 && GetSysParam("BARKODBASLANGICIMIKTARLI").contains(barcode.left(2));
}

int BarkodBolenDegeri(const QString& barcode) {
    const QStringList prefixes = SplitDelimited(',', GetSysParam("BARKODBASLANGICIMIKTARLI"));
    const QStringList divisors = SplitDelimited(',', GetSysParam("BARKODMIKTARBOLENI"));
    const bool sameForAll = prefixes.size() == 1 || divisors.size() == 1;
    return divisors.value(sameForAll ? 0 : prefixes.indexOf(barcode.left(2).toUpper())).toInt();
}

} // namespace kavrel
