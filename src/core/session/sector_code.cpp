#include "core/session/sector_code.h"

#include "core/session/session.h"
#include "platform/data/database.h"

namespace kavrel {

QString SektorKodu() {
    const Value stored = db().scalar(
        "SELECT TOP 1 PARAMVALUE FROM UPSYSPARAM WHERE COMPANYID = :CI AND GROUPID = 2000 AND UPSYSPARAMID = 28",
        session().CompanyId);
    const QString value = stored.toString().trimmed();
    return value == "5911" ? "T" : value == "5912" ? "D" : value == "5913" ? "B" : "E";
}

} // namespace kavrel
