#include "admin/carry_over/carry_over.h"
#include "core/data/keys.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"

namespace kavrel::carry_over {
namespace {

struct Lines {
    QString table;
    bool translated = true; ///< its stock, grade and lot name cards of the target; order links and transfers do not
};

struct ProductionKind {
    QString header, key;
    QString condition; ///< which of the source's headers are open
    bool dated = true;
    std::vector<Lines> lines;
};

const ProductionKind& kindOf(Production production) {
    static const std::map<Production, ProductionKind> kinds{
        {Production::Orders, {"PORDERS", "PORDERSID", "STATUS = 2", true, {{"PORDERSITEM"}}}},
        {Production::JobOrders,
         {"PJOBORDERPROT",
          "RECEIPTID",
          "STATUS = 2",
          true,
          {{"PJOBORDERPROM"}, {"PJOBORDEROTHERPRO"}, {"PJOBORDERORDER", false}}}},
        {Production::SubcontractJobOrders,
         {"PJOBORDERPROTE",
          "RECEIPTID",
          "STATUS = 2",
          true,
          {{"PJOBORDERPROME"}, {"PJOBORDEROTHERPROE"}, {"PJOBORDERTRANSE", false}}}},
        {Production::Packages,
         {"PPACKAGE",
          "PPACKAGEID",
          "(STATUS = 2 OR PPACKAGEID IN (SELECT B.PPACKAGEID FROM PDELIVERY A, PDELIVERYPACK B WHERE A.COMPANYID = "
          "B.COMPANYID AND A.PDELIVERYID = B.PDELIVERYID AND A.DELIVERYSTATUS IN (15076, 15077)))",
          false,
          {{"PPACKAGEITEM"}}}},
        {Production::Deliveries,
         {"PDELIVERY",
          "PDELIVERYID",
          "ISNULL(DELIVERYSTATUS, 0) <> 15075",
          true,
          {{"PDELIVERYITEM"}, {"PDELIVERYPACK"}}}},
    };
    return kinds.at(production);
}

Run::Row rowAt(const sql::Result& result, size_t index) {
    Run::Row row;
    for (size_t column = 0; column < result.columns.size(); ++column)
        row.insert(result.columns[column].name.toUpper(), result.rows[index][column]);
    return row;
}

} // namespace

int Run::GetFisId(const QString& table, int sourceId) {
    if (sourceId == 0)
        return 0;
    return db()
        .scalar("SELECT MIN(TRANSFERID) FROM COMTRANSIDVALUE WHERE TBLNAME = :TABLE AND SENDCOMPANYID = :SOURCE AND "
                "TRANSFERCOMPANYID = :TARGET AND SENDID = :ID AND TRANSTYPE = 0",
                table, periods.KSirket, periods.HSirket, sourceId)
        .toInt();
}

void Run::carryProduction(Production production, const QDate& from) {
    const ProductionKind& kind = kindOf(production);
    const bool byDate = kind.dated && from.isValid();
    // Within one company the target period's documents are the copies themselves.
    const QString select = "SELECT * FROM " + kind.header + " WHERE COMPANYID = :SOURCE AND " + kind.condition +
                           " AND NOT (COMPANYID = :TARGET AND CPERIODID = :TARGETPERIOD)" +
                           (byDate ? " AND TRANSDATE >= :FROM" : "") + " ORDER BY " + kind.key;
    Values values{periods.KSirket, periods.HSirket, periods.HDonem};
    if (byDate)
        values.push_back(from);
    const sql::Result headers = db().run(select, values).results.front();
    listener.begin({}, int(headers.rows.size()));
    int carried = 0;
    for (size_t index = 0; index < headers.rows.size() && !StopProcceses; ++index) {
        Row header = rowAt(headers, index);
        listener.advance();
        const int sourceId = header[kind.key].toInt();
        // A second run once carried everything again.
        if (GetFisId(kind.header, sourceId) != 0)
            continue;
        const int id = GetMaxId(kind.header, kind.key);
        const int sourceOrder = header.value("PORDERSID").toInt();
        header.insert("COMPANYID", periods.HSirket);
        if (header.contains("CPERIODID"))
            header.insert("CPERIODID", periods.HDonem);
        if (header.contains("STOCKID"))
            header.insert("STOCKID", GetYeniKartId("STOCK", header["STOCKID"].toInt()));
        if (header.contains("ACTID") && production != Production::JobOrders &&
            production != Production::SubcontractJobOrders)
            header.insert("ACTID", GetYeniKartId("ACT", header["ACTID"].toInt()));
        if (header.contains("PORDERSID") && kind.header != "PORDERS")
            header.insert("PORDERSID", GetFisId("PORDERS", sourceOrder));
        header.insert(kind.key, id);
        insert(kind.header, {header});
        registerCopy(kind.header, kind.key, sourceId, id, 0);

        for (const Lines& lines : kind.lines) {
            if (!db().tableInfo(lines.table))
                continue;
            const sql::Result rows =
                db().select("SELECT * FROM " + lines.table + " WHERE COMPANYID = :SOURCE AND " + kind.key + " = :ID",
                            periods.KSirket, sourceId);
            std::vector<Row> copies;
            for (size_t line = 0; line < rows.rows.size(); ++line) {
                Row copy = rowAt(rows, line);
                const int sourceStock = copy.value("STOCKID").toInt();
                copy.insert("COMPANYID", periods.HSirket);
                if (copy.contains("CPERIODID"))
                    copy.insert("CPERIODID", periods.HDonem);
                copy.insert(kind.key, id);
                if (copy.contains("PORDERSID") && kind.header != "PORDERS")
                    copy.insert("PORDERSID", GetFisId("PORDERS", sourceOrder));
                if (lines.table == "PDELIVERYPACK") {
                    const int package = GetFisId("PPACKAGE", copy.value("PPACKAGEID").toInt());
                    if (package == 0)
                        continue; // a package that was not carried stays out of the delivery
                    copy.insert("PPACKAGEID", package);
                }
                if (lines.translated && copy.contains("STOCKID")) {
                    const int targetStock = GetYeniKartId("STOCK", sourceStock);
                    copy.insert("STOCKID", targetStock);
                    if (copy.value("GRADEID").toInt() >= 1)
                        copy.insert("GRADEID",
                                    TargetGradeId(targetStock, db().scalar("SELECT GRADENAME FROM STOCKGRADEDEF "
                                                                           "WHERE COMPANYID = :SOURCE AND GRADEID "
                                                                           "= :ID",
                                                                           periods.KSirket, copy["GRADEID"])
                                                                   .toString()));
                    if (copy.contains("STOCKLOTSID") && copy.value("STOCKLOTSID").toInt() != 0) {
                        const QString lotNo = db().scalar("SELECT LOTNO FROM STOCKLOTS WHERE COMPANYID = :SOURCE AND "
                                                          "STOCKLOTSID = :ID",
                                                          periods.KSirket, copy["STOCKLOTSID"])
                                                  .toString();
                        copy.insert("STOCKLOTSID", TargetLotId(sourceStock, targetStock, lotNo));
                    }
                }
                copies.push_back(std::move(copy));
            }
            insert(lines.table, copies);
        }
        ++carried;
    }
    note(QString("%1: %2 belge").arg(kind.header).arg(carried));
}

} // namespace kavrel::carry_over
