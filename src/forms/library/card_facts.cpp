#include "forms/library/card_facts.h"

#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/messages/translation.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/formats.h"

namespace kavrel {
namespace {

Value cardValue(const QString& table, const QString& key, int id, const QString& column) {
    return SqlLookupField(table, column, "COMPANYID;" + key, {session().CompanyId, id});
}

} // namespace

QString GetStokUnitName(int Stockid, int KacinciUnit) {
    if (KacinciUnit == 0)
        return cardValue("VE_STOCK", "STOCKID", Stockid, "UNITNAME").toString();
    const sql::Result units = db().select(R"(
        SELECT U.UNITNAME FROM STOCKUNITS S JOIN STOCKUNIT U ON U.COMPANYID = S.COMPANYID AND U.UNITID = S.UNITID
        WHERE S.COMPANYID = :CI AND S.STOCKID = :ID ORDER BY S.ITEMNO)",
                                          session().CompanyId, Stockid);
    return KacinciUnit > 0 && KacinciUnit <= std::ssize(units.rows) ? units.rows[KacinciUnit - 1][0].toString()
                                                                    : QString();
}

bool AccCostCenterReq(int AccID) {
    // Each period has a chart of its own.
    return db()
        .scalar("SELECT TOP 1 ACCCOSTCENTERREQ FROM ACC WHERE COMPANYID = :CI AND ACCID = :ID "
                "ORDER BY CASE WHEN CPERIODID = :CPI THEN 0 ELSE 1 END",
                session().CompanyId, AccID, session().CPeriodId)
        .toBool();
}

TupQuery& GetPerBilgi(int Employeeid) {
    return GetDynamicQuery(R"(
        SELECT E.EMPLOYEEID, E.EMPLOYEENO, E.EMPLOYEENAME, D.DEPARTMANID, D.DEPARTMANNO, D.DEPARTMANNAME,
               D.EMPLOYEEID AS DEPTEMPLOYEEID, D.ACCCOSTCENTERID, D.ACCCOSTCENTERNO, D.ACCCOSTCENTERNAME
        FROM VE_EMPLOYEE E LEFT JOIN VE_DEPARTMAN D ON D.COMPANYID = E.COMPANYID AND D.DEPARTMANID = E.DEPARTMANID
        WHERE E.COMPANYID = :CI AND E.EMPLOYEEID = :ID)")
        .open(session().CompanyId, Employeeid);
}

int GetBankParentId(int bankId) { return cardValue("BANK", "BANKID", bankId, "PARENTID").toInt(); }

int GetBankParentBillId(int bankId) { return cardValue("BANK", "BANKID", bankId, "PARENTBILLID").toInt(); }

QString GetKartLastNoTarih(const QString& DosyaAdi, const QString& AlanAdi, QDate Tarih) {
    const QString day = Tarih.toString("yyMMdd");
    const QString number = GetKartLastNoNoLength(DosyaAdi, {}, AlanAdi, day);
    return number == day ? day + "0001" : number;
}

void SetDefaulCurrValue(DataSet& VData) {
    VData["CURRCODE"] = session().SystemDoviz;
    VData["CURREXC"] = 1;
    VData["CURRDATE"] = ServerDate();
}

QString GetInformationPanel() {
    const auto word = [](const QString& text) { return TranslateText(text, "TfrmUser1Lib"); };
    const auto rate = [](const Field& field) { return formatNumber(field.AsFloat(), "###,##0.00##"); };
    QStringList rates;
    for (DataSet& row : TupQuery(R"(
            SELECT T.CURRCODE, T.CURRBUY, T.CURRSELL FROM GLBCURRTRANS T JOIN GLBCURR C ON C.CURRCODE = T.CURRCODE
            WHERE T.CURRDATE = :TODAY AND T.CURRCODE <> :OWN ORDER BY T.CURRCODE)",
                                 ServerDate(), session().SystemDoviz))
        rates += " [" + row["CURRCODE"].AsString() + "] " + word("Alış") + " : " + rate(row["CURRBUY"]) + u' ' +
                 word("Satış") + " : " + rate(row["CURRSELL"]) + u' ';
    return rates.isEmpty() ? word("Günlük Kur Bilgileri Girilmemiş.")
                           : word("Günlük Kur Bilgileri") + u':' + rates.join(" - ");
}

} // namespace kavrel
