#include "shell/general/parameter_changes.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/text/text.h"

#include <QRegularExpression>

namespace kavrel {

void changeParameter(int groupId, int parameterId, const QString& value) {
    inTransaction([&] {
        lockUntilCommit("parameter history");
        TupQuery parameter("SELECT * FROM UPSYSPARAM WHERE GROUPID = :GROUPID AND UPSYSPARAMID = :ID AND " +
                               CompanyPeriodCond(),
                           groupId, parameterId);
        if (parameter.IsEmpty())
            throw Error("Parametre bulunamadı.");
        if (parameter["PARAMVALUE"].AsString() == value)
            return;
        parameter.Edit();
        DNTableBeforePostEvent(parameter);

        TupQuery history("SELECT * FROM LOGUPSYSPARAM WHERE 0 = 1");
        history.Append();
        history.copyRecordFrom(parameter);
        history["TRANSDATE"] = ServerNow();
        history["USERID"] = session().UserId;
        history["ITEMNO"] =
            db().scalar("SELECT MAX(ITEMNO) + 1 FROM LOGUPSYSPARAM WHERE " + CompanyPeriodCond()).toInt();
        history.Post();

        parameter["PARAMVALUE"] = value;
        parameter.Post();
    });
}

void addParameter(DataSet& row) {
    inTransaction([&] {
        if (TableHasRecord("UPSYSPARAM", "PARAMNAME = :NAME", {row["PARAMNAME"].value()}))
            throw Error(row["PARAMNAME"].AsString() + " adında bir parametre zaten var.");
        TableMaxValue(row, "UPSYSPARAM", "UPSYSPARAMID;GROUPID");
        DNTableBeforePostEvent(row);

        std::vector<Values> owners = db().select("SELECT PARENTID, COMPANYID FROM COMPANY WHERE PARENTID > 0").rows;
        owners.push_back({0, 0});
        TupQuery copies("SELECT * FROM UPSYSPARAM WHERE 0 = 1");
        for (const Values& owner : owners) {
            copies.Append();
            copies.copyRecordFrom(row);
            copies["COMPANYID"] = owner[0];
            copies["CPERIODID"] = owner[1];
            copies.Post();
        }
    });
}

bool isSecretSetting(const QString& name) {
    static const QRegularExpression secret("^(?!YESNO_).*(PAROLA|SIFRE|PASS|PSW|PWD|SECRET|TOKEN|APIKEY)");
    return UpperAsciiTurkish(name).contains(secret);
}

} // namespace kavrel
