#include "schema/builtin/company_rows.h"

namespace kavrel::schema {

void addBuiltInCompanyRows(sql::Connection& db) {
    db.execute(R"(
        INSERT INTO PSTOPCAUSE (COMPANYID, PSTOPCAUSEID, PSTOPCAUSETYPE, PSTOPCAUSENO, PSTOPCAUSENAME, DURATION, STATUS)
        SELECT C.COMPANYID, S.ID, 6202, S.CODE, S.NAME, 0, 2
        FROM COMPANY C
        CROSS JOIN (VALUES (0, 'XX', N'Tanımsız Duruş'), (-2, 'XX1', N'İş Bekliyor'), (-99, 'XX2', N'Çokote')) S (ID, CODE, NAME)
        WHERE C.PARENTID = 0 AND NOT EXISTS (SELECT 1 FROM PSTOPCAUSE P WHERE P.COMPANYID = C.COMPANYID AND P.PSTOPCAUSEID = S.ID))");
}

} // namespace kavrel::schema
