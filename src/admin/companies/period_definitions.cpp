#include "admin/companies/period_definitions.h"

#include "admin/companies/starting_cards.h"
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/data/user_tables.h"
#include "core/session/system_parameters.h"
#include "schema/builtin/loader.h"

namespace kavrel {
namespace {

const QStringList staffTables{"DEPARTMAN", "EMPLOYEE", "EMPLOYEETASK", "GLBTASKS"};
const QStringList otherTables{"UPSYSPARAM",     "DOCUMENTTYPE", "ACCVAT",        "ACCGROUPCODES",
                              "ACCRECEIPTROOT", "NOTES",        "DESCFORMULA",   "DESCFORMULAITEM",
                              "AUTUSERSROLES",  "AUTACCESS",    "AUTUSERSPERIOD"};
const QStringList balanceColumns{"DEBIT",        "CREDIT", "REMTOTAL", "CURRDEBIT", "CURRCREDIT",
                                 "CURRREMTOTAL", "QENTRY", "QEXIT",    "QREM"};

/// The condition on a table's rows of one period, or of its whole company where the table knows no periods.
QString rowsOf(const QString& table, PeriodKey owner, const QString& alias = {}) {
    QString condition = QString("%1COMPANYID = %2").arg(alias).arg(owner.companyId);
    for (const QString column : {"CPERIODID", "ACCCOMPANYID"}) {
        if (tableHasColumn(table, column))
            condition += QString(" AND %1%2 = %3").arg(alias, column).arg(owner.periodId);
    }
    return condition;
}

class DefinitionCopy {
public:
    DefinitionCopy(PeriodKey source, PeriodKey target) : source(source), target(target) {}

    /// From here on, ids of this card table become those of the target's cards of the same number, or 0.
    void matchCards(const QString& table) {
        const QString select = QString("SELECT S.%1ID, T.%1ID FROM %1 S JOIN %1 T ON T.%1NO = S.%1NO WHERE %2 AND %3")
                                   .arg(table, rowsOf(table, source, "S."), rowsOf(table, target, "T."));
        QHash<int, int>& ids = matches[table];
        for (const Values& row : db().select(select).rows)
            ids.insert(row[0].toInt(), row[1].toInt());
    }

    void copy(const QString& table) {
        if (source.companyId == target.companyId && !tableHasColumn(table, "CPERIODID"))
            return;
        db().execute("DELETE FROM " + table + " WHERE " + rowsOf(table, target));

        sql::Result rows = db().select("SELECT * FROM " + table + " WHERE " + rowsOf(table, source));
        QStringList columns;
        for (const sql::Column& column : rows.columns)
            columns << column.name.toUpper();
        for (Values& row : rows.rows) {
            for (qsizetype index = 0; index < columns.size(); ++index)
                row[index] = moved(table, columns[index], row[index]);
            if (table == "UPSYSPARAM")
                moveParameter(row[columns.indexOf("PARAMNAME")].toString(), row[columns.indexOf("PARAMVALUE")]);
        }
        db().insertRows(table, columns, rows.rows);
    }

    void copyUserTables() const {
        const QString suffix = QString("_%1").arg(source.companyId);
        for (DataSet& row : TupQuery("SELECT DISTINCT TABLOADI FROM KULLANICIALANLAR WHERE TABLOADI LIKE 'VE[_]%'")) {
            const QString name = row["TABLOADI"].AsString();
            if (!name.endsWith(suffix))
                continue;
            const QString newName = name.chopped(suffix.size()) + QString("_%1").arg(target.companyId);
            FirmaTanimliTabloOlustur("USR" + name, "USR" + newName);
            for (const QString prefix : {"", "USR"})
                db().execute("UPDATE GLBSPECDEF SET ROOT = :NEW WHERE COMPANYID = :CI AND ROOT = :OLD",
                             prefix + newName, target.companyId, prefix + name);
        }
    }

private:
    Value moved(const QString& table, const QString& column, const Value& value) const {
        if (column == "COMPANYID")
            return target.companyId;
        if (column == "CPERIODID" || column == "ACCCOMPANYID")
            return target.periodId;
        if (table == "ACC" && column == "ACCID")
            return GetMaxId(table, column);
        if (table == "ACC" && balanceColumns.contains(column))
            return 0;
        const QHash<int, int>* ids = matchesFor(column);
        return ids && !value.isNull() ? ids->value(value.toInt()) : value;
    }

    /// A parameter that names a card, such as ACCID_KAMBIYOKAR or DEPOTID_101. A secret that an older version stored
    /// in the clear is enciphered in the copy.
    void moveParameter(const QString& name, Value& value) const {
        if (isSecretSetting(name)) {
            if (!value.isNull())
                value = storedParameterValue(name, parameterValue(name, value.toString()));
            return;
        }
        const QString column = name.section(u'_', 0, 0);
        if (const QHash<int, int>* ids = matchesFor(column)) {
            const int id = ids->value(value.toString().toInt());
            value = id == 0 ? QString() : QString::number(id);
        } else if (isCardOfAnotherCompany(column, value.toString().toInt())) {
            value = QString();
        }
    }

    /// The cards that are not matched by number, such as depots and cash desks, are not copied: the target company
    /// chooses its own.
    bool isCardOfAnotherCompany(const QString& column, int id) const {
        if (id <= 0 || !column.endsWith("ID"))
            return false;
        const QString table = column.chopped(2);
        if (!tableHasColumn(table, column) || !tableHasColumn(table, "COMPANYID"))
            return false;
        return !TableHasRecord(checkedName(table), checkedName(column) + " = :ID AND COMPANYID = :CI",
                               {id, target.companyId});
    }

    /// The card that a column refers to shows in its name: ACCID, TAKEACCID, ACCIDSTOPPAGE.
    const QHash<int, int>* matchesFor(const QString& column) const {
        for (const auto& [table, ids] : matches) {
            if (column.startsWith(table + "ID") || column.endsWith(table + "ID"))
                return &ids;
        }
        return nullptr;
    }

    PeriodKey source, target;
    std::map<QString, QHash<int, int>> matches;
};

} // namespace

void giveStandardDefinitions(PeriodKey period) {
    inTransaction([&] {
        schema::loadStandardDefinitions(db(), period.companyId, period.periodId);
        addStartingCards(period);
    });
}

void TanimlariAl(const DefinitionSource& source, PeriodKey target) {
    inTransaction([&] {
        DefinitionCopy definitions(source.period, target);
        if (source.specialCodes)
            definitions.copy("GLBSPECDEF");
        // Staff keep their ids, so they are copied before any is translated.
        for (const QString& table : source.staff ? staffTables : QStringList())
            definitions.copy(table);
        definitions.matchCards("EMPLOYEE");
        definitions.matchCards("DEPARTMAN");

        if (source.accounts)
            definitions.copy("ACC");
        else
            schema::loadStandardChart(db(), target.companyId, target.periodId);
        definitions.matchCards("ACC");

        for (const QString& table : otherTables)
            definitions.copy(table);
        definitions.copyUserTables();

        schema::loadStandardUnitsAndRates(db(), target.companyId);
        addStartingCards(target);
    });
}

} // namespace kavrel
