#include "schema/system_data/system_data.h"

namespace kavrel::schema {

void loadBuiltInData(sql::Connection&, UpgradeProgress&, const QString&) {}

} // namespace kavrel::schema
