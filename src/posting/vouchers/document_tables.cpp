#include "posting/vouchers/document_tables.h"

#include "core/data/kept_select.h"

namespace kavrel {

DocumentTable documentTableOf(int root) {
    thread_local KeptSelect kinds({"TRANSROOT"}, "SELECT MASTERTABLE, MASTERIDFIELD FROM TRANSROOT WHERE ROOT = :ROOT");
    const sql::Result& rows = kinds.rows({root});
    if (rows.rows.empty())
        return {};
    return {rows.rows.front().at(0).toString(), rows.rows.front().at(1).toString()};
}

} // namespace kavrel
