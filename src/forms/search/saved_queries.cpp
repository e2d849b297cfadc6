#include "forms/search/saved_queries.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/lookups/lookup_ports.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "core/text/text.h"
#include "forms/search/search_syntax.h"
#include "platform/data/formats.h"
#include "platform/os/files.h"

#include <QLocale>
#include <QRegularExpression>

namespace kavrel {
namespace {

/// The codes of MASTERQUERYITEM.DATATIPI.
enum CriterionType {
    SmallIntType = 2,
    IntegerType = 3,
    SingleType = 4,
    FloatType = 5,
    CurrencyType = 6,
    DateType = 7,
    BooleanType = 11,
    FirstOtherIntegerType = 16,
    LargeIntType = 20,
    WideTextType = 258,
};

SearchKind kindOf(int type) {
    if ((type >= SmallIntType && type <= CurrencyType) || (type >= FirstOtherIntegerType && type <= LargeIntType))
        return SearchKind::Number;
    return type == DateType ? SearchKind::Date : type == BooleanType ? SearchKind::Boolean : SearchKind::Text;
}

QString withToday(const QString& value) {
    const QString word = UpperAsciiTurkish(value.trimmed());
    if (!word.startsWith("BUGUN") && !word.startsWith("GETDATE()"))
        return value;
    const int days = DigitsOnly(word).toInt();
    return QDate::currentDate().addDays(word.contains('-') ? -days : days).toString("dd.MM.yyyy");
}

QString withSelf(const QString& value, const QString& field) {
    if (UpperAsciiTurkish(value.trimmed()) != "KENDISI")
        return value;
    const int employee = session().EmployeeId;
    if (!sameName(field.section('.', -1), "DEPARTMANID"))
        return QString::number(employee);
    return QString::number(
        SqlLookupInt("EMPLOYEE", "DEPARTMANID", "COMPANYID;EMPLOYEEID", {session().CompanyId, employee}));
}

/// One SELECT that cannot get out of the brackets around it.
bool isSubQuery(const QString& value) {
    static const QRegularExpression literal("'[^']*'");
    static const QRegularExpression escape(R"(['";\[]|--|/\*)");
    const QString code = QString(value).replace(literal, " 0 ");
    int depth = 0;
    for (const QChar character : code) {
        depth += (character == '(') - (character == ')');
        if (depth < 0)
            return false;
    }
    return depth == 0 && !code.contains(escape) && code.trimmed().startsWith("SELECT ", Qt::CaseInsensitive);
}

/// One criteria row. No value reaches the statement other than as a literal of its field's kind.
class Criterion {
public:
    Criterion(const DataSet& row, QString column)
        : column(std::move(column)), name(row["ALANADI"].AsString()), kind(kindOf(row["DATATYPE"].AsInteger())),
          test(row["ALANKRITER"].AsString().trimmed().toUpper()),
          first(withSelf(withToday(row["ALANDEGER"].AsString()), name)),
          second(withToday(row["ALANDEGER2"].AsString())) {
        const int type = row["DATATYPE"].AsInteger();
        const bool isRange = kind == SearchKind::Date || type == FloatType || type == CurrencyType;
        if (test.isEmpty())
            test = kind == SearchKind::Text ? "LIKE" : isRange ? "BETWEEN" : "=";
    }

    QString condition() const {
        if (test == "IS NULL" || test == "IS NOT NULL")
            return column + ' ' + test;
        if (first.isEmpty() && second.isEmpty())
            return {};
        if (test == "BETWEEN")
            return allOf({first.isEmpty() ? QString() : comparison(">=", first),
                          second.isEmpty() ? QString() : comparison("<=", second)});
        const QString& value = first.isEmpty() ? second : first;
        if (test == "LIKE")
            return column + " LIKE N" + QuoteStr(QString(value).replace('[', "[[]") + '%');
        if (test == "IN" || test == "NOT IN")
            return QString("%1 %2 (%3)").arg(operand(), test, isSubQuery(value) ? value : literals(value));
        if (!QStringList{"=", ">=", "<=", "<>"}.contains(test))
            throw Error(QString("%1 için \"%2\" geçerli bir kriter değil.").arg(name, test));
        return comparison(test, value);
    }

private:
    QString operand() const { return kind == SearchKind::Boolean ? "ISNULL(" + column + ",0)" : column; }

    /// A date stands for its whole day.
    QString comparison(const QString& sign, const QString& value) const {
        if (kind != SearchKind::Date || sign == ">=")
            return operand() + ' ' + sign + ' ' + literal(value);
        if (sign == "<=")
            return column + " < " + DateToSqlConvert(dayOf(value).addDays(1));
        return *searchCondition(column, kind, (sign == "<>" ? sign : QString()) + dayOf(value).toString("dd.MM.yyyy"));
    }

    QString literals(const QString& list) const {
        QStringList written;
        for (const QString& value : list.split(','))
            written << literal(value.trimmed());
        return written.join(',');
    }

    QString literal(const QString& value) const {
        switch (kind) {
        case SearchKind::Text:
            return 'N' + QuoteStr(value);
        case SearchKind::Date:
            return DateToSqlConvert(dayOf(value));
        case SearchKind::Boolean:
            return QStringList{"1", "TRUE", "EVET", "E", "X"}.contains(value.trimmed().toUpper()) ? "1" : "0";
        case SearchKind::Number:
            break;
        }
        const std::optional<double> number = readNumber(value);
        if (!number)
            refuse(value);
        return QString::number(*number, 'f', QLocale::FloatingPointShortest);
    }

    QDate dayOf(const QString& value) const {
        const std::optional<QDateTime> moment = readDate(value);
        if (!moment)
            refuse(value);
        return moment->date();
    }

    [[noreturn]] void refuse(const QString& value) const {
        throw Error(QString("Yanlış Türde Değer Girdiniz. (%1: %2)").arg(name, value));
    }

    QString column;
    QString name;
    SearchKind kind;
    QString test;
    QString first;
    QString second;
};

class Criteria final : public SavedSearches {
    QString SorguHazirla(DataSet& criteria, DataSet&) override { return kavrel::SorguHazirla(criteria); }
};

[[maybe_unused]] const auto& connected = savedSearches.connect<Criteria>();

} // namespace

int criterionTypeOf(const Field& field) {
    if (field.isInteger())
        return field.DataType == ftSmallint ? SmallIntType : IntegerType;
    if (field.isFraction())
        return field.DataType == ftFloat ? FloatType : CurrencyType;
    return field.isDate() ? DateType : field.DataType == ftBoolean ? BooleanType : WideTextType;
}

QString SorguHazirla(DataSet& GelenTable, const QString& table) {
    GelenTable.CheckBrowseMode();
    TupQuery columns;
    if (!table.isEmpty() && !GelenTable.IsEmpty())
        columns.sql("SELECT * FROM " + checkedName(table)).describe();
    QStringList conditions;
    GelenTable.forEach([&] {
        const QString name = GelenTable["ALANADI"].AsString();
        if (!name.isEmpty())
            conditions << Criterion(GelenTable, columns.has(name) ? table + '.' + name : checkedName(name)).condition();
    });
    return allOf(conditions);
}

OpeningQuery readOpeningQuery(int formCode, const QString& table) {
    TupQuery criteria(R"(
        SELECT A.STARTNEWREC, B.ALANADI, B.KRITER ALANKRITER, B.DEGERI1 ALANDEGER, B.DEGERI2 ALANDEGER2,
               B.DATATIPI DATATYPE
        FROM MASTERQUERY A LEFT OUTER JOIN MASTERQUERYITEM B ON A.MASTERQUERYID = B.MASTERQUERYID AND A.STARTRUN = 1
        WHERE (A.STARTRUN = 1 OR A.STARTNEWREC = 1) AND A.COMPANYID = :CI AND A.FORMNAME = :FORMNAME AND A.USERID = :UI
        ORDER BY A.STARTNEWREC DESC, B.ITEMNO)",
                      session().CompanyId, QString::number(formCode), session().UserId);
    const bool startsEmpty = criteria["STARTNEWREC"].AsBoolean();
    dispatcher().StartNewRec = startsEmpty;
    return {startsEmpty, SorguHazirla(criteria, table)};
}

QString SqlTopCikar(const QString& Sql) {
    static const QRegularExpression top(R"(^(\s*SELECT)\s+TOP\s+\d+)");
    return QString(Sql).replace(top, "\\1");
}

void GetTableToData(DataSet& tmpMemo, const QString& FieldName) {
    const QString file = IniReadString("ComPortSetCE", "VeriDosyasi", R"(C:\Veri.txt)");
    if (!MsgSor('"' + file + "\" Dosyasından Veriler Getirilecek. Eminmisiniz?"))
        return;
    for (const QString& line : readTextFile(file).split('\n')) {
        const QString value = line.section(' ', 0, 0).trimmed();
        try {
            if (!value.isEmpty() && !tmpMemo.Locate(FieldName, value))
                tmpMemo.append({{FieldName, value}});
        } catch (const Error&) {
            tmpMemo.Cancel();
        }
    }
}

} // namespace kavrel
