#include "schema/system_data/merge_rules.h"

#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

/// The shipped rows in the temporary table #SHIPPED, typed as their table.
class ShippedRows {
public:
    ShippedRows(sql::Connection& db, const QString& table, const Rowset& shipped) : db(db), table(bracketed(table)) {
        const auto stored = storedTable(db, table);
        QStringList declarations;
        std::vector<Values> rows(shipped.rows.size());
        for (qsizetype i = 0; i < shipped.columns.size(); ++i) {
            const sql::Column* column = findColumn(*stored, shipped.columns[i]);
            if (!column || column->identity)
                continue;
            names << column->name;
            for (size_t row = 0; row < rows.size(); ++row)
                rows[row].push_back(shipped.rows[row][i]);
        }
        if (names.isEmpty())
            throw Error("Dosyanın alanları " + table + " tablosuna uymuyor.");
        for (const sql::Column& column : stored->columns)
            declarations << bracketed(column.name) + ' ' + typeOf(column);

        db.execute("IF OBJECT_ID('tempdb..#SHIPPED') IS NOT NULL DROP TABLE #SHIPPED");
        db.execute("CREATE TABLE #SHIPPED (" + declarations.join(", ") + ')');
        db.insertRows("#SHIPPED", names, rows);
    }

    /// Inserts the rows S that `source` selects; `values` replaces the shipped value of some columns.
    void insert(const QString& source, const QMap<QString, QString>& values = {}) const {
        QStringList all = names + values.keys(), targets, expressions;
        all.removeDuplicates();
        for (const QString& name : all) {
            targets << bracketed(name);
            expressions << values.value(name, "S." + bracketed(name));
        }
        db.execute("INSERT INTO " + table + " (" + targets.join(", ") + ") SELECT " + expressions.join(", ") +
                   " FROM #SHIPPED S " + source);
    }

    /// Overwrites the columns, but for `kept`, of the rows T that `condition` pairs with a shipped row S.
    void overwrite(const QString& condition, const QStringList& kept) const {
        QStringList assignments;
        for (const QString& name : names) {
            if (!kept.contains(name))
                assignments << bracketed(name) + " = S." + bracketed(name);
        }
        if (!assignments.isEmpty())
            db.execute("UPDATE T SET " + assignments.join(", ") + " FROM " + table + " T JOIN #SHIPPED S ON " +
                       condition);
    }

private:
    sql::Connection& db;
    QString table;
    QStringList names;
};

} // namespace

void replaceRows(sql::Connection& db, const QString& table, const Rowset& shipped) {
    const ShippedRows rows(db, table, shipped);
    db.execute("DELETE FROM " + bracketed(table));
    rows.insert({});
}

void mergeRows(sql::Connection& db, const QString& table, const Rowset& shipped, const QStringList& keys,
               Existing existing) {
    if (shipped.rows.empty())
        return;
    QStringList equalKeys;
    for (const QString& key : keys)
        equalKeys << QString("T.%1 = S.%1").arg(bracketed(key));
    const QString sameRow = equalKeys.join(" AND ");

    const ShippedRows rows(db, table, shipped);
    if (existing == Existing::Overwrite)
        rows.overwrite(sameRow, keys);
    rows.insert("WHERE NOT EXISTS (SELECT 1 FROM " + bracketed(table) + " T WHERE " + sameRow + ')');
}

void MergeSystemParameters(sql::Connection& db, const Rowset& shipped) {
    if (shipped.rows.empty())
        throw Error("Sistem parametreleri dosyası boş; şirketlerin parametreleri silinmedi.");
    const QString sameParameter = "T.GROUPID = S.GROUPID AND T.UPSYSPARAMID = S.UPSYSPARAMID";
    const ShippedRows rows(db, "UPSYSPARAM", shipped);

    db.execute("DELETE FROM UPSYSPARAM WHERE COMPANYID = 0 AND CPERIODID = 0 AND GROUPID <> 121");
    rows.overwrite(sameParameter, {"COMPANYID", "CPERIODID", "GROUPID", "UPSYSPARAMID", "PARAMVALUE"});
    rows.insert(R"(
        CROSS JOIN (SELECT 0 AS COMPANYID, 0 AS CPERIODID
                    UNION SELECT PARENTID, COMPANYID FROM COMPANY WHERE COMPANYTYPE = 2 AND PARENTID > 0) P
        WHERE NOT EXISTS (SELECT 1 FROM UPSYSPARAM T WHERE T.COMPANYID = P.COMPANYID AND T.CPERIODID = P.CPERIODID AND )" +
                    sameParameter + ')',
                {{"COMPANYID", "P.COMPANYID"}, {"CPERIODID", "P.CPERIODID"}});
    db.execute("DELETE T FROM UPSYSPARAM T WHERE T.GROUPID <> 121 AND NOT EXISTS (SELECT 1 FROM #SHIPPED S WHERE " +
               sameParameter + ')');
}

void MergeStandardReports(sql::Connection& db, const Rowset& shipped) {
    const qsizetype userDefined = shipped.columns.indexOf("USRDEF");
    Rowset standard{shipped.columns, {}};
    if (!standard.columns.contains("REPORTID"))
        standard.columns << "REPORTID";
    for (Values row : shipped.rows) {
        if (userDefined >= 0 && row[userDefined].toBool())
            continue;
        row.resize(standard.columns.size());
        row[standard.columns.indexOf("REPORTID")] =
            db.scalar("DECLARE @ID INT EXEC GETTABLEMAXVALUE 'REPORTS', 'REPORTID', @ID OUTPUT SELECT @ID");
        standard.rows.push_back(std::move(row));
    }
    const ShippedRows rows(db, "REPORTS", standard);
    db.execute("DELETE FROM REPORTS WHERE USRDEF = 0");
    rows.insert({}, {{"USRDEF", "0"}});
}

void MergeChequeRules(sql::Connection& db, const Rowset& shipped) {
    const ShippedRows rows(db, "CSENT", shipped);
    db.execute(
        "DELETE FROM CSENT WHERE ISNULL(COMPANYID, 0) = 0 AND TRANSTYPE IN (SELECT TRANSTYPE FROM #SHIPPED WHERE ISNULL(COMPANYID, 0) = 0)");
    rows.insert(R"(WHERE NOT EXISTS (SELECT 1 FROM CSENT T WHERE T.TRANSTYPE = S.TRANSTYPE
                                     AND ISNULL(T.COMPANYID, 0) = ISNULL(S.COMPANYID, 0) AND ISNULL(T.CPERIODID, 0) = ISNULL(S.CPERIODID, 0)))");
}

} // namespace kavrel::schema
