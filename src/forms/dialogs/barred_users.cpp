#include "forms/dialogs/barred_users.h"

#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/screens/dispatcher.h"
#include "forms/dialogs/user_list.h"

namespace kavrel {

void editBarredUsers(const QString& table, const QString& keyColumn, int id) {
    const QString rowsOfRecord = table + " WHERE " + keyColumn + " = :ID AND " + CompanyCond();
    TupQuery barred("SELECT * FROM " + rowsOfRecord, id);

    const Override noCode(dispatcher().OnExecuteFormTag, 0);
    const auto list = makeForm<TfrmUserList>();
    DataSet& users = list->tmpUsers;
    users.forEach([&] {
        users.Edit();
        users["ACCESS"] = barred.findRow("USERID", {users["USERID"].value()}) < 0;
        users.Post();
    });
    if (list->ShowModal() != mrOk)
        return;

    inTransaction([&] {
        db().execute("DELETE FROM " + rowsOfRecord, id);
        for (const DataSet& user : users) {
            if (user["ACCESS"].AsBoolean())
                continue;
            barred.Append();
            barred["USERID"] = user["USERID"];
            barred[keyColumn] = id;
            DNTableBeforePostEvent(barred);
            barred.Post();
        }
    });
}

} // namespace kavrel
