#include "forms/search/query_store.h"

#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lookups/definitions.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

const QString ofUserAndForm = " WHERE COMPANYID = :CI AND USERID = :UI AND FORMNAME = :FORMNAME";
const QString priorityRows = " MASTERQUERYFIELD WHERE COMPANYID = :CI AND USERID = :UI AND TABLENAME = :FORMNAME";

/// Any change may alter what the lookups of a card show.
void change(const std::function<void()>& work) {
    inTransaction(work);
    forgetOpeningConditions();
}

} // namespace

void QueryStore::list(DataSet& queries) const {
    queries.CloseOpen();
    TupQuery stored("SELECT * FROM MASTERQUERY" + ofUserAndForm + " ORDER BY SORGUADI", session().CompanyId,
                    session().UserId, formCode);
    const auto loading = queries.OnFieldChange.suspend();
    for (const DataSet& query : stored) {
        queries.Append();
        queries.copyRecordFrom(query);
        queries.Post();
    }
    queries.First();
}

std::vector<QueryStore::Item> QueryStore::itemsOf(int queryId) const {
    std::vector<Item> items;
    for (const DataSet& item : TupQuery("SELECT * FROM MASTERQUERYITEM WHERE MASTERQUERYID = :ID", queryId)) {
        items.push_back({item["ALANADI"].AsString(), item["KRITER"].AsString(), item["DEGERI1"].AsString(),
                         item["DEGERI2"].AsString(), item["DATATIPI"].AsInteger()});
    }
    return items;
}

int QueryStore::save(const QString& name, const std::vector<Item>& items) const {
    int id = idOf(name, session().UserId);
    change([&] {
        if (id == 0) {
            id = GetMaxId("MASTERQUERY", "MASTERQUERYID");
            db().insertRows("MASTERQUERY",
                            {"MASTERQUERYID", "COMPANYID", "USERID", "FORMNAME", "SORGUADI", "STARTRUN", "STARTNEWREC",
                             "NOTRUNCARD"},
                            {{id, session().CompanyId, session().UserId, formCode, name, false, false, false}});
        }
        db().execute("DELETE MASTERQUERYITEM WHERE MASTERQUERYID = :ID", id);
        std::vector<Values> rows;
        for (const Item& item : items)
            rows.push_back({id, rows.size() + 1, item.field, item.test, item.first, item.second, item.type});
        db().insertRows("MASTERQUERYITEM",
                        {"MASTERQUERYID", "ITEMNO", "ALANADI", "KRITER", "DEGERI1", "DEGERI2", "DATATIPI"}, rows);
    });
    return id;
}

void QueryStore::saveFlags(const DataSet& query) const {
    change([&] {
        if (query["STARTRUN"].AsBoolean())
            clearStartFlags(session().UserId);
        db().execute("UPDATE MASTERQUERY SET STARTRUN = :RUN, STARTNEWREC = :NEWREC, NOTRUNCARD = :NOTCARD "
                     "WHERE MASTERQUERYID = :ID",
                     query["STARTRUN"].AsBoolean(), query["STARTNEWREC"].AsBoolean(), query["NOTRUNCARD"].AsBoolean(),
                     query["MASTERQUERYID"].AsInteger());
    });
}

void QueryStore::remove(int queryId) const {
    change([queryId] {
        db().execute("DELETE MASTERQUERYITEM WHERE MASTERQUERYID = :ID", queryId);
        db().execute("DELETE MASTERQUERY WHERE MASTERQUERYID = :ID", queryId);
    });
}

void QueryStore::MasterQueryKopyala(int VKaynakId, const QString& AMasterQueryName, int AUserID) const {
    change([&] {
        if (const int former = idOf(AMasterQueryName, AUserID); former != 0)
            remove(former);
        clearStartFlags(AUserID);
        const int id = GetMaxId("MASTERQUERY", "MASTERQUERYID");
        db().execute("DELETE MASTERQUERYITEM WHERE MASTERQUERYID = :ID", id);
        db().execute(R"(
            INSERT INTO MASTERQUERY (MASTERQUERYID, COMPANYID, USERID, FORMNAME, SORGUADI, STARTRUN, STARTNEWREC, NOTRUNCARD)
            SELECT :ID, COMPANYID, :UI, FORMNAME, SORGUADI, 1, ISNULL(STARTNEWREC, 0), ISNULL(NOTRUNCARD, 0)
            FROM MASTERQUERY WHERE MASTERQUERYID = :SOURCE)",
                     id, AUserID, VKaynakId);
        db().execute(R"(
            INSERT INTO MASTERQUERYITEM (MASTERQUERYID, ITEMNO, ALANADI, KRITER, DEGERI1, DEGERI2, DATATIPI)
            SELECT :ID, ITEMNO, ALANADI, KRITER, DEGERI1, DEGERI2, DATATIPI
            FROM MASTERQUERYITEM WHERE MASTERQUERYID = :SOURCE)",
                     id, VKaynakId);
    });
}

QStringList QueryStore::priorityFields() const {
    QStringList fields;
    for (const DataSet& row :
         TupQuery("SELECT FIELDNAME FROM" + priorityRows, session().CompanyId, session().UserId, formCode))
        fields << row["FIELDNAME"].AsString();
    return fields;
}

void QueryStore::setPriority(const QString& field, bool hasPriority) const {
    const Values key{session().CompanyId, session().UserId, formCode, field};
    inTransaction([&] {
        db().run("DELETE" + priorityRows + " AND FIELDNAME = :FIELDNAME", key);
        if (hasPriority)
            db().insertRows("MASTERQUERYFIELD", {"COMPANYID", "USERID", "TABLENAME", "FIELDNAME"}, {key});
    });
}

int QueryStore::idOf(const QString& name, int userId) const {
    return SqlLookupInt("MASTERQUERY", "MASTERQUERYID", "COMPANYID;USERID;FORMNAME;SORGUADI",
                        {session().CompanyId, userId, formCode, name});
}

void QueryStore::clearStartFlags(int userId) const {
    db().execute("UPDATE MASTERQUERY SET STARTRUN = 0" + ofUserAndForm, session().CompanyId, userId, formCode);
}

} // namespace kavrel
