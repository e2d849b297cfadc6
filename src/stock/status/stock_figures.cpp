#include "stock/status/stock_figures.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"

namespace kavrel {
namespace {

// Entry and exit slips, and the differences of a count, may move the second and third unit alone.
constexpr auto isEntry = "T.QENTRY > 0 OR T.ROOT = 302 OR (T.ROOT = 325 AND T.TRANSTYPE = 3547)";
constexpr auto isExit = "T.QEXIT > 0 OR T.ROOT = 303 OR (T.ROOT = 325 AND T.TRANSTYPE = 3548)";

QString ofStock(const QStringList& conditions) {
    return " WHERE " + allOf(QStringList{AliasCompanyCond("T"), "T.STOCKID = :STOCKID"} + conditions);
}

QString pricePerUnit(const QString& price) {
    return QString("CASE ISNULL(T.QTYSELECT, '') WHEN '' THEN T.%1 WHEN '2' THEN T.%1 / NULLIF(T.QUANTITY2, 0)"
                   " WHEN '3' THEN T.%1 / NULLIF(T.QUANTITY3, 0) END CALC%1")
        .arg(price);
}

/// The name of the stock's second or third unit, which are the first two of its further units.
QString furtherUnitName(int unit) {
    return QString(R"(
        (SELECT MAX(U.UNITNAME) FROM VE_STOCKUNITS U WHERE U.COMPANYID = T.COMPANYID AND U.STOCKID = T.STOCKID
            AND (SELECT COUNT(*) FROM STOCKUNITS E
                 WHERE E.COMPANYID = U.COMPANYID AND E.STOCKID = U.STOCKID AND E.ITEMNO < U.ITEMNO) = %1) UNITNAME%2)")
        .arg(unit - 2)
        .arg(unit);
}

} // namespace

QString quantitySums() {
    QString sums =
        "SUM(T.QENTRY) QENTRY, SUM(T.QEXIT) QEXIT, ISNULL(SUM(T.QENTRY), 0) - ISNULL(SUM(T.QEXIT), 0) QREMINDER";
    for (const QString unit : {"2", "3"}) {
        const QString sum = "SUM(CASE WHEN %1 THEN ISNULL(T.QUANTITY" + unit + ", 0) ELSE 0 END)";
        sums += QString(", %1 QENTRY%3, %2 QEXIT%3, %1 - %2 QREM%3").arg(sum.arg(isEntry), sum.arg(isExit), unit);
    }
    return sums;
}

std::vector<Column> withQuantityColumns(std::vector<Column> first, const QString& entry, const QString& exit) {
    for (const QString unit : {"", "2", "3"}) {
        const auto add = [&](const QString& field, const QString& caption, bool shown) {
            first.push_back(
                Column{field, (caption + " " + unit).trimmed(), Footer::Sum}.format(quantityFormat).hidden(!shown));
        };
        add("QENTRY" + unit, entry, unit.isEmpty());
        add("QEXIT" + unit, exit, unit.isEmpty());
        add(unit.isEmpty() ? "QREMINDER" : "QREM" + unit, "Bakiye", unit.isEmpty());
    }
    return first;
}

QString balancesSql(const QString& groups, const QString& condition) {
    QStringList keys{groups, session().HasOtherPeriods() ? "T.CPERIODID" : ""};
    keys.removeAll("");
    const QString period = session().HasOtherPeriods() ? "" : "0 CPERIODID, ";
    const QString listed = keys.join(", ");
    return "SELECT " + period + (keys + QStringList{quantitySums()}).join(", ") + " FROM VE_STOCKTRANS T" +
           ofStock({condition, isSwitchOn("YESNO_NITELIKHAR") ? "" : "ISNULL(T.GRADEID, 0) = 0"}) +
           (keys.isEmpty() ? QString() : " GROUP BY " + listed + " ORDER BY " + listed);
}

QString depotBalancesSql() { return balancesSql("T.DEPOTNO, T.DEPOTNAME"); }

std::vector<Column> depotColumns() {
    return withQuantityColumns({Column{"CPERIODID", "Dönem"}.choice().hidden(!session().HasOtherPeriods()),
                                {"DEPOTNO", "Depo No"},
                                {"DEPOTNAME", "Depo Adı"}});
}

QString movementsSql(const QString& condition) {
    // The quantities of a movement are in the stock's main unit, whatever unit its line was typed in.
    const QString mainUnitName = "(SELECT MAX(S.UNITNAME) FROM VE_STOCK S WHERE S.COMPANYID = T.COMPANYID"
                                 " AND S.STOCKID = T.STOCKID) MAINUNITNAME";
    const QStringList calculated{pricePerUnit("PRICE"), pricePerUnit("CURRPRICE"), mainUnitName, furtherUnitName(2),
                                 furtherUnitName(3)};
    return "SELECT T.*, " + calculated.join(", ") + " FROM VE_STOCKTRANS T" + ofStock({condition}) +
           " ORDER BY T.TRANSDATE, T.ITEMNO";
}

std::vector<Column> movementColumns() {
    std::vector<Column> columns{{"TRANSDATE", "Tarih"},
                                {"ITEMNO", "Sıra No"},
                                {"TRANSTYPENAME", "İşlem Tipi"},
                                {"DESCRIPTION", "Açıklama"},
                                Column{"ROOT", "Kaynak"}.choice(),
                                {"ROOTID", "Kaynak Ref."},
                                Column{"QENTRY", "Giriş", Footer::Sum}.format(quantityFormat),
                                Column{"QEXIT", "Çıkış", Footer::Sum}.format(quantityFormat),
                                {"MAINUNITNAME", "Birim"},
                                Column{"PRICE", "Fiyat"}.format(priceFormat),
                                Column{"TOTAL", "Tutar"}.format(amountFormat),
                                {"DEPOTNAME", "Depo"},
                                {"VAT", "Kdv"},
                                Column{"UNITNAME2", "Birim 2"}.hidden(),
                                Column{"UNITNAME3", "Birim 3"}.hidden(),
                                Column{"CALCPRICE", "Hsp. Fiyat"}.format(priceFormat).hidden(),
                                Column{"CALCCURRPRICE", "Hsp. Döviz Fiyat"}.format(priceFormat).hidden()};
    const QStringList onRequest = splitNames(
        "CPERIODID;GROUPCODE;SPECCODE1;SPECCODE2;TRANSCODE;EMPLOYEENAME;PROJECTNO;PROJECTNAME;ACCCOSTCENTERNO;"
        "ACCCOSTCENTERNAME;ROOTRECEIPTNO;ROOTRECEIPTITEMNO;CURRCODE;CURRDATE;CURREXC;ACTNO;ACTNAME;INSERTUSERID;INSERTDATE;"
        "EDITUSERID;EDITDATE;CURRPRICE;CURRTOTAL;GRADENAME;COSTPRICE;EXPENSETOTAL;DISCOUNTTOTAL;VATTOTAL;TAXPRIVATE;"
        "TAXPRIVATETOTAL;LOTNO;OPPLOTNO;QUANTITY2;QUANTITY3;PARTYNO;VARUNITVALUE;OTHERCOST;FREIGHTPRICE;MINUSCOST;"
        "STOREHOUSEID;QTYSELECT");
    for (const QString& name : onRequest)
        columns.push_back(Column{name}.hidden());
    return columns;
}

} // namespace kavrel
