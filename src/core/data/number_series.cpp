#include "core/data/number_series.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/session/session.h"
#include "core/text/text.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int NumberingParameters = 100; ///< GROUPTYPE in UPSYSPARAM
constexpr QStringView Separators = u" -._;|:*";

qsizetype tailLength(const QString& number) {
    const auto isDigit = [](QChar character) { return character >= u'0' && character <= u'9'; };
    return std::find_if_not(number.rbegin(), number.rend(), isDigit) - number.rbegin();
}

/// Keeps the width, so that incrementing gives the number again. A tail of zeros stays.
QString decrementedNumber(const QString& number) {
    QString lower = number;
    for (qsizetype i = number.size() - 1; i >= number.size() - tailLength(number); --i) {
        if (lower[i] != u'0') {
            lower[i] = QChar(lower[i].unicode() - 1);
            return lower;
        }
        lower[i] = u'9';
    }
    return number;
}

/// Where a counter stands after a draw, or after `givenBack` came back; empty when there is nothing to store.
QString movedCounter(const QString& counter, const QString& givenBack) {
    if (givenBack.trimmed().isEmpty())
        return incrementedNumber(counter);
    if (tailLength(givenBack) == 0)
        return {};
    return givenBack == counter ? decrementedNumber(counter) : counter;
}

QString drawFromCounter(const QString& name, const QString& givenBack, QString counter, bool store) {
    const TfrmFinansLib& state = session();
    const QString shopColumn = "PRM" + name;
    const QString ofShop = " WHERE COMPANYID = :CI AND COMPSHOPID = :SHOP";
    const QString ofParameter = " WHERE COMPANYID = :CI AND CPERIODID = :CPI AND GROUPTYPE = :GT AND PARAMNAME = :NAME";

    const bool inShop = state.CompShopId > 0 && tableHasColumn("COMPSHOP", shopColumn);
    if (store || inShop)
        lockUntilCommit("counter " + name);
    if (inShop)
        counter = db().scalar("SELECT " + shopColumn + " FROM COMPSHOP" + ofShop, state.CompanyId, state.CompShopId)
                      .toString();
    const bool fromParameter = counter.isEmpty();
    if (fromParameter)
        counter = db().scalar("SELECT PARAMVALUE FROM UPSYSPARAM" + ofParameter, state.CompanyId, state.CPeriodId,
                              NumberingParameters, name)
                      .toString();

    const QString number = movedCounter(counter, givenBack);
    if (number.isEmpty())
        return {};
    if (inShop)
        db().execute("UPDATE COMPSHOP SET " + shopColumn + " = :NO" + ofShop, number, state.CompanyId,
                     state.CompShopId);
    else if (store && fromParameter)
        db().execute("UPDATE UPSYSPARAM SET PARAMVALUE = :NO" + ofParameter, number, state.CompanyId, state.CPeriodId,
                     NumberingParameters, name);
    return number;
}

/// The numbers that the current company has in one column.
struct UsedNumbers {
    QString table;
    QString field;

    bool contains(const QString& number) const { return any(" = :NO", number); }
    bool anyBeginsWith(const QString& prefix) const { return any(" LIKE :NO", likePrefix(prefix)); }

    bool any(const QString& test, const QString& value) const {
        return TableHasRecord(table, "COMPANYID = :CI AND " + field + test, {session().CompanyId, value});
    }

    /// The first free number after the highest that begins with the prefix. Without digits to count on, the prefix.
    QString following(const QString& prefix) const {
        return db()
            .scalar("EXEC GETRECEIPTNO :CI, :TBL, :COL, :NO", session().CompanyIdText(), table, field, prefix)
            .toString();
    }

    /// ABC gives ABC.001, ABC- gives ABC-0001.
    QString freeVariantOf(QString number) const {
        if (tailLength(number) == 0)
            number += Separators.contains(number.back()) ? "0001" : ".001";
        while (contains(number))
            number = incrementedNumber(number);
        return number;
    }
};

QString numberForBlank(const UsedNumbers& used, int receiptType) {
    QString number = KartNoDuzenle(used.field, {}, {}, false);
    if (number.isEmpty() && receiptType > 0)
        number = KartNoDuzenleTipli(receiptType);
    return number.isEmpty() ? used.following({}) : number;
}

QString numberForTyped(const UsedNumbers& used, const QString& typed, int receiptType) {
    if (!used.anyBeginsWith(typed))
        return typed;
    // A taken number shows that the field's counter has fallen behind.
    if (receiptType == 0 && used.contains(typed))
        KartNoDuzenle(used.field);
    QString number = used.following(typed);
    if (number.isEmpty())
        number = typed;
    return used.contains(number) ? used.freeVariantOf(number) : number;
}

/// The statement that reads the stored length of the number `highest`, which `select` found.
QString lengthQuery(const QString& select, const QString& field, const QString& table, qint64 highest) {
    QString query = "SELECT LEN(" + field + ") FROM " + table + u' ' + select.mid(select.indexOf(" WHERE "));
    if (const auto numericTest = query.indexOf("AND ISNUMERIC"); numericTest >= 0)
        query = query.left(numericTest) + " AND " + field + " LIKE '%" + QString::number(highest) + "%'";
    if (const auto derivedEnd = query.indexOf(") TBL"); derivedEnd >= 0)
        query.remove(derivedEnd, 5);
    return query;
}

} // namespace

void lockNumber(const QString& table, const QString& number) {
    lockUntilCommit("number " + table + " " + upperTurkish(number));
}

QString incrementedNumber(const QString& number) {
    const qsizetype tail = number.size() - tailLength(number);
    if (tail == number.size())
        return number;
    QString higher = number;
    for (qsizetype i = number.size() - 1; i >= tail; --i) {
        if (higher[i] != u'9') {
            higher[i] = QChar(higher[i].unicode() + 1);
            return higher;
        }
        higher[i] = u'0';
    }
    return higher.insert(tail, u'1');
}

QString KartNoDuzenle(const QString& KartNoAdi, const QString& KartNo, const QString& tmpNo, bool UpdateCounter) {
    QString number;
    inTransaction([&] { number = drawFromCounter(KartNoAdi, KartNo, tmpNo, UpdateCounter); });
    return number;
}

QString KartNoDuzenleTipli(int ReceiptType, const QString& KartNo) {
    return KartNoDuzenleTipli(ReceiptType, KartNo, EDocSeriesNo);
}

QString KartNoDuzenleTipli(int ReceiptType, const QString& KartNo, const std::function<QString()>& electronicNumber,
                           TupQuery* typeRow) {
    const int companyId = session().CompanyId;
    const QString ofType = " WHERE COMPANYID = :COMPANYID AND DOCUMENTTYPEID = :ID";
    QString number;
    bool electronic = false;
    inTransaction([&] {
        lockUntilCommit("document type " + QString::number(ReceiptType));
        TupQuery own;
        TupQuery& type = typeRow ? *typeRow : own;
        // Locked, no other change of the row can come between this reading and the commit.
        const QString text = typeRow ? "SELECT * FROM DOCUMENTTYPE WITH (UPDLOCK)" + ofType
                                     : "SELECT RECEIPTNO, EARS, EFAT, EDESPATCH FROM DOCUMENTTYPE" + ofType;
        const QString kept = std::exchange(type.SQL, text);
        const auto restore = qScopeGuard([&] { type.SQL = kept; });
        type.open(companyId, ReceiptType);
        electronic = type["EARS"].AsBoolean() || type["EFAT"].AsBoolean() || type["EDESPATCH"].AsBoolean();
        if (!electronic)
            number = movedCounter(type["RECEIPTNO"].AsString(), KartNo);
        if (!number.isEmpty())
            db().execute("UPDATE DOCUMENTTYPE SET RECEIPTNO = :NO" + ofType, number, companyId, ReceiptType);
    });
    return electronic ? electronicNumber() : number;
}

QString GetKartLastNo(const QString& TblName, const QString& AlanAdi, const QString& Deger, int ReceiptType) {
    const UsedNumbers used{checkedName(TblName), checkedName(AlanAdi)};
    lockUntilCommit("numbers " + AlanAdi);
    const QString number =
        Deger.isEmpty() ? numberForBlank(used, ReceiptType) : numberForTyped(used, Deger, ReceiptType);
    return number.isEmpty() || Separators.contains(number.front()) ? QString() : number;
}

QString GetKartLastNoNoLength(const QString& TblName, const QString& VMastWhere, const QString& AlanAdi,
                              const QString& Deger) {
    static const QString AnyPrefix = "TARIHMAX";
    TupQuery columns;
    columns.sql("SELECT * FROM " + checkedName(TblName)).describe();

    QString select = "SELECT MAX(" + checkedName(AlanAdi) + ") FROM " + TblName + " WHERE 1 = 1";
    if (columns.has("COMPANYID"))
        select += " AND " + (columns.has("CPERIODID") ? CompanyPeriodCond() : CompanyCond());
    if (!VMastWhere.trimmed().isEmpty())
        select += " AND " + RemovePrefix(VMastWhere.trimmed(), "AND ");

    lockUntilCommit("numbers " + AlanAdi);
    const bool anyPrefix = Deger.contains(AnyPrefix);
    const Value highest =
        anyPrefix ? db().scalar(select) : db().scalar(select + " AND " + AlanAdi + " LIKE :NO", likePrefix(Deger));
    if (highest.toString().isEmpty())
        return anyPrefix ? Deger.mid(AnyPrefix.size()) : Deger;
    return incrementedNumber(highest.toString());
}

QString NextNumberKeepingLength(const QString& sql, const QString& field, const QString& table) {
    if (sql.isEmpty() || field.isEmpty() || table.isEmpty())
        return {};
    QString number;
    const auto draw = [&] {
        lockUntilCommit("numbers " + field);
        const qint64 highest = db().scalar(sql).toInt64();
        const int length = db().scalar(lengthQuery(sql, field, table, highest)).toInt();
        number = QString::number(highest + 1).rightJustified(length, u'0');
    };
    runWithoutRaising(Access::Read, draw, [](const Error& error) { logFailure("NextNumberKeepingLength : ", error); });
    return number;
}

QString EDocSeriesNo() {
    return session().iseDocCompany && eDocumentSeries ? eDocumentSeries->numberActiveDocument() : QString();
}

} // namespace kavrel
