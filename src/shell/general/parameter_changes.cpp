#include "shell/general/parameter_changes.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/session/clock.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

/// A secret's enciphered form is longer than its text, and one cut to the column could not be read back.
void storeValue(DataSet& row, const QString& name, const QString& value) {
    const QString stored = storedParameterValue(name, value);
    if (isSecretSetting(name) && row["PARAMVALUE"].Size > 0 && stored.size() > row["PARAMVALUE"].Size)
        throw Error(name + " parametresinin değeri saklanamayacak kadar uzun.");
    row["PARAMVALUE"] = stored;
}

} // namespace

void changeParameter(int groupId, int parameterId, const QString& value) {
    inTransaction([&] {
        lockUntilCommit("parameter history");
        TupQuery parameter("SELECT * FROM UPSYSPARAM WHERE GROUPID = :GROUPID AND UPSYSPARAMID = :ID AND " +
                               CompanyPeriodCond(),
                           groupId, parameterId);
        if (parameter.IsEmpty())
            throw Error("Parametre bulunamadı.");
        const QString name = parameter["PARAMNAME"].AsString();
        const QString former = parameterValue(name, parameter["PARAMVALUE"].AsString());
        if (former == value)
            return;
        parameter.Edit();
        DNTableBeforePostEvent(parameter);

        TupQuery history("SELECT * FROM LOGUPSYSPARAM WHERE 0 = 1");
        history.Append();
        history.copyRecordFrom(parameter);
        if (isSecretSetting(name))
            storeValue(history, name, former);
        history["TRANSDATE"] = ServerNow();
        history["USERID"] = session().UserId;
        history["ITEMNO"] =
            db().scalar("SELECT MAX(ITEMNO) + 1 FROM LOGUPSYSPARAM WHERE " + CompanyPeriodCond()).toInt();
        history.Post();

        storeValue(parameter, name, value);
        parameter.Post();
    });
}

void addParameter(DataSet& row) {
    inTransaction([&] {
        if (TableHasRecord("UPSYSPARAM", "PARAMNAME = :NAME", {row["PARAMNAME"].value()}))
            throw Error(row["PARAMNAME"].AsString() + " adında bir parametre zaten var.");
        TableMaxValue(row, "UPSYSPARAM", "UPSYSPARAMID;GROUPID");
        const QString name = row["PARAMNAME"].AsString();
        DNTableBeforePostEvent(row);

        std::vector<Values> owners = db().select("SELECT PARENTID, COMPANYID FROM COMPANY WHERE PARENTID > 0").rows;
        owners.push_back({0, 0});
        TupQuery copies("SELECT * FROM UPSYSPARAM WHERE 0 = 1");
        for (const Values& owner : owners) {
            copies.Append();
            copies.copyRecordFrom(row);
            if (isSecretSetting(name))
                storeValue(copies, name, row["PARAMVALUE"].AsString());
            copies["COMPANYID"] = owner[0];
            copies["CPERIODID"] = owner[1];
            copies.Post();
        }
    });
}

} // namespace kavrel
