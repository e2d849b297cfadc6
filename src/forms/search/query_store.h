#pragma once

#include <QStringList>

namespace kavrel {

class DataSet;

/// The user's saved queries and priority fields of one form, in the current company. Each change is one transaction.
class QueryStore {
public:
    struct Item {
        QString field;
        QString test;
        QString first;
        QString second;
        int type = 0;
    };

    explicit QueryStore(QString formCode) : formCode(std::move(formCode)) {}

    /// Fills a memory table with `MASTERQUERYID`, `SORGUADI`, `STARTRUN`, `STARTNEWREC` and `NOTRUNCARD`.
    void list(DataSet& queries) const;
    std::vector<Item> itemsOf(int queryId) const;

    /// Replaces the items of the query of that name, which is made when missing, and answers its id.
    int save(const QString& name, const std::vector<Item>& items) const;
    /// Stores the three flags of a row of `list`. At most one query runs at opening.
    void saveFlags(const DataSet& query) const;
    void remove(int queryId) const;
    /// Gives another user a copy, in place of one of that name, as the query that runs at opening.
    void MasterQueryKopyala(int VKaynakId, const QString& AMasterQueryName, int AUserID) const;

    QStringList priorityFields() const;
    void setPriority(const QString& field, bool hasPriority) const;

private:
    int idOf(const QString& name, int userId) const;
    void clearStartFlags(int userId) const;

    QString formCode;
};

} // namespace kavrel
