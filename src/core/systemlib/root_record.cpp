#include "core/systemlib/root_record.h"

#include "core/data/queries.h"

namespace kavrel {

TupQuery& IslemlerQuery(int root) { return GetDynamicQuery("SELECT * FROM ISLEMLER WHERE KAYNAK = :ROOT").open(root); }

} // namespace kavrel
