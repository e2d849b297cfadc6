#include "schema/patches/data_patches.h"

#include "platform/data/document_writes.h"
#include "schema/builtin/company_rows.h"
#include "schema/patches/patcher.h"
#include "schema/upgrade/stamp.h"
#include "schema/upgrade/stored_schema.h"

namespace kavrel::schema {
namespace {

void patchGeneralTables(Patcher& patch) {
    SeedVatRates(patch);
    patch.run({"REPORTS"}, "UPDATE REPORTS SET REPORTSECTION = 8564 WHERE REPORTSECTION = 8108");
    // The title that earlier releases shipped; one that the company wrote itself stays.
    patch.run({"GLBFIELDTITLES"}, "UPDATE GLBFIELDTITLES SET CAPTION = 'Uyarı Gönderme Kontrol Sql' "
                                  "WHERE FIELDNAME = 'SQLCONTROL' AND CAPTION = 'Sorgu Kontrolü'");
    if (!patch.exists("TEAMEMPLOYEE") && patch.exists("EMPLOYEE")) {
        patch.updateTable("TEAMEMPLOYEE");
        patch.db.execute(
            R"(INSERT INTO TEAMEMPLOYEE (COMPANYID, TEAMEMPLOYEEID, TEAMEMPLOYEENO, TEAMEMPLOYEENAME, EMPLOYEEID)
                            SELECT COMPANYID, EMPLOYEEID, EMPLOYEENO, EMPLOYEENAME, EMPLOYEEID FROM EMPLOYEE)");
    }
    if (patch.exists("STOCKTRANS") && !ObjectVarmi(patch.db, "IX_STOCKTRANS_CSTQ"))
        patch.db.execute("CREATE INDEX IX_STOCKTRANS_CSTQ ON STOCKTRANS (COMPANYID, STOCKID, TRANSDATE, QENTRY)");
    patch.AddColumnWithDefault("PAINTJOB", "TRANSDATE", "SMALLDATETIME", "CAST(INSERTDATE AS DATE)");
    patch.AddColumnWithDefault("STOCKSERIESTRANS", "ID", "INT IDENTITY");
    patch.AddColumnWithDefault("LOGS", "IDY", "INT IDENTITY");
    patch.AlanVarSizeFarkli("LOGS", "ID", 50);
    patch.AddColumnWithDefault("LANGUAGEFILEINDEX", "HIDECOL", "BIT", "0");
    patch.AddColumnWithDefault("STOCKPRINTERS", "ACTGROUPCODE", "NVARCHAR(50)", "''");
}

void movePurchaseParameters(Patcher& patch) {
    const QString move = "UPDATE UPSYSPARAM SET GROUPID = 200, UPSYSPARAMID = %2, TABSHEETNAME = N'Satınalma Fatura',"
                         " PARAMDESCRIPTION = N'%3' WHERE PARAMNAME = '%1' AND UPSYSPARAMID <> %2";
    patch.run({"UPSYSPARAM"},
              move.arg("YESNO_PRICETYPEALLUPDATE", "217", R"(Fiyat Tipi "Satış Fiyatı" Olan Fiyatları Güncelle)"));
    patch.run({"UPSYSPARAM"}, move.arg("YESNO_CARISOZUPDATE", "215", "Cari Sözleşmeleri Güncelle"));
}

void patchProductionCycles(Patcher& patch) {
    patch.AddColumnWithDefault("PPROCYCLE", "PERRORSID", "SMALLINT");
    patch.AddColumnWithDefault("PPROCYCLE", "REASONPEQID", "INT");
    patch.AddColumnWithDefault("PPROCYCLE", "PEQUIPMENTCOE", "TINYINT");
    patch.AddColumnWithDefault("PPROCYCLE", "PLANNEDSTOP", "BIT");
    patch.AddColumnWithDefault("PPROCYCLE", "STOCKID", "INT");
    if (patch.AddColumnWithDefault("PPROCYCLE", "PERIOD", "INT")) {
        patch.db.execute(R"(
            UPDATE PPROCYCLE SET PERIOD = DATEDIFF(SECOND, C.PREVIOUS, C.ENDED)
            FROM (SELECT PWORKSTATIONID AS STATION, INSERTDATE AS ENDED,
                         LAG(INSERTDATE) OVER (PARTITION BY PWORKSTATIONID ORDER BY INSERTDATE) AS PREVIOUS
                  FROM PPROCYCLE WHERE COMPANYID = 9 AND INSERTDATE > '20110101' GROUP BY PWORKSTATIONID, INSERTDATE) C
            WHERE COMPANYID = 9 AND PWORKSTATIONID = C.STATION AND INSERTDATE = C.ENDED)");
    }
    if (!patch.exists("PPROCYCLE_OFFLINE"))
        patch.run({"PPROCYCLE"}, "SELECT * INTO PPROCYCLE_OFFLINE FROM PPROCYCLE WHERE 0 = 1");
}

void patchStations(Patcher& patch) {
    patch.AddColumnWithDefault("PSTOPCAUSEWS", "STOCKID", "INT", "0");
    if (patch.AddColumnWithDefault("PWSSTATUSITEM", "ITEMNO", "INT", "0")) {
        patch.run({"PPRODUCTPLANITEM.ITEMNO"}, R"(
            UPDATE PWSSTATUSITEM SET ITEMNO = ISNULL((SELECT MIN(I.ITEMNO) FROM PPRODUCTPLANITEM I
                                                      WHERE I.COMPANYID = PWSSTATUSITEM.COMPANYID AND I.PID = PWSSTATUSITEM.PID), 0))");
    }
    patch.ensureFilled("PWSSTATUSITEM", "ITEMNO", "INT", "1");
    patch.run(
        {"KVAMCEPORT.COUNTERADDLOSS"},
        "UPDATE KVAMCEPORT SET COUNTERADDLOSS = COUNTDEVICE WHERE COUNTERADDLOSS IS NULL AND COUNTDEVICE IS NOT NULL");
}

void patchPlans(Patcher& patch) {
    patch.emptyWhenLacking("UPSYSSPECTYPE", "UPSYSSPECTYPEID");
    patch.AddColumnWithDefault("PPRODUCTPLANWS", "SORTID", "INT", "PID");
    patch.run({"PPROTREEOPEN.PPROTREEIDMATTOP", "PPROTREEOPEN.PPROTREEIDMATITEMIDTOP"}, R"(
        UPDATE PPROTREEOPEN SET PPROTREEIDMATTOP = PPROTREEIDMAT, PPROTREEIDMATITEMIDTOP = PPROTREEIDMATITEMID
        WHERE ISNULL(PPROTREEIDMATTOP, 0) = 0 AND PPROTREEIDMAT > 0)");
}

void patchMovements(Patcher& patch) {
    patch.ensureFilled("STOCKLOTSTRANS", "ENTRYEXIT", "SMALLINT", "0");
    if (!patch.exists("ACCRECEIPTITEMTRANS") && patch.exists("ACCRECEIPTITEM")) {
        patch.updateTable("ACCRECEIPTITEMTRANS");
        patch.updateTable("ACCRECEIPTITEM");
        patch.db.execute(
            QString("INSERT INTO ACCRECEIPTITEMTRANS (%1, ITEMID) SELECT %1, 1 FROM ACCRECEIPTITEM WHERE ROOT > 0")
                .arg(
                    "COMPANYID, CPERIODID, RECEIPTID, ITEMNO, ROOT, ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO, DEBIT, CREDIT, "
                    "CURRDEBIT, CURRCREDIT, CURRCODE, CURRDATE, CURREXC, QENTRY, QEXIT, INSERTUSERID, INSERTDATE, EDITUSERID, EDITDATE"));
        patch.db.execute("UPDATE ACCRECEIPTITEM SET ISTRANS = 1 WHERE ROOT > 0");
    }
    // The vouchers' trigger keeps this table from then on.
    if (!patch.exists("ACCRECEIPTDUPLICATE") && patch.exists("ACCRECEIPTITEM")) {
        if (patch.lacks("ACCRECEIPTITEM", "ROOTRECEIPTITEMNO"))
            patch.updateTable("ACCRECEIPTITEM");
        patch.updateTable("ACCRECEIPTDUPLICATE");
        patch.db.execute(R"(
            INSERT INTO ACCRECEIPTDUPLICATE (COMPANYID, ROOT, ROOTID, ROOTRECEIPTITEMNO)
            SELECT DISTINCT COMPANYID, ROOT, ROOTID, ISNULL(ROOTRECEIPTITEMNO, 0) FROM ACCRECEIPTITEM
            WHERE ROOT > 0 AND ROOTID IS NOT NULL
            GROUP BY COMPANYID, ACCID, ROOT, ROOTID, ROOTRECEIPTITEMNO, ITEMNO HAVING COUNT(*) > 1)");
    }
    // An account that no line has reached shows a balance of 0, as the built-in chart does.
    for (const QString column : {"DEBIT", "CREDIT", "REMTOTAL", "CURRDEBIT", "CURRCREDIT", "CURRREMTOTAL"})
        patch.ensureFilled("ACC", column, "DECIMAL(18,2)", "0");
    for (const QString column : {"QENTRY", "QEXIT", "QREM"})
        patch.ensureFilled("ACC", column, "FLOAT", "0");
    patch.run({"DOCUMENTTYPE"}, "DELETE FROM DOCUMENTTYPE WHERE ROOT = 0");
    patch.run({"DELIVERY"}, "UPDATE DELIVERY SET STATUS = 2 WHERE STATUS = 0");
    patch.ensureFilled("ORDERSITEM", "CERTAIN", "BIT", "1");
    if (patch.lacks("ACTREMTRANS", "TTOTAL")) {
        patch.updateTable("ACTREMTRANS");
        patch.db.execute("UPDATE ACTREMTRANS SET TTOTAL = TOTAL, TCURREXC = CURREXC, TCURRCODE = CURRCODE,"
                         " TTRANSDATE = TRANSDATE, TCURRTOTAL = CURRTOTAL");
    }
}

void addLotMovementsOfReturns(Patcher& patch) {
    patch.run({"STOCKLOTSTRANS", "STOCKTRANS"}, R"(
        INSERT INTO STOCKLOTSTRANS (COMPANYID, CPERIODID, ROOT, ROOTID, STOCKLOTSID, ROOTRECEIPTITEMNO, TRANSDATE, DEPOTID,
                                    QUANTITY, QUANTITY2, QUANTITY3, QUANTITYTRANS, UNITIDTRANS, ENTRYEXIT)
        SELECT COMPANYID, CPERIODID, ROOT, ROOTID, STOCKLOTSID, ROOTRECEIPTITEMNO, MIN(TRANSDATE), MIN(DEPOTID),
               SUM(QEXIT), SUM(QUANTITY2), SUM(QUANTITY3), MAX(QEXITTRANS), MIN(UNITIDTRANS), 2
        FROM STOCKTRANS T
        WHERE ROOT = 202 AND QEXIT > 0 AND STOCKLOTSID > 0 AND ROOTID IS NOT NULL AND ROOTRECEIPTITEMNO IS NOT NULL
          AND NOT EXISTS (SELECT 1 FROM STOCKLOTSTRANS L
                          WHERE L.COMPANYID = T.COMPANYID AND L.ROOT = T.ROOT AND L.ROOTID = T.ROOTID
                            AND L.ROOTRECEIPTITEMNO = T.ROOTRECEIPTITEMNO AND L.STOCKLOTSID = T.STOCKLOTSID)
        GROUP BY COMPANYID, CPERIODID, ROOT, ROOTID, ROOTRECEIPTITEMNO, STOCKLOTSID)");
}

void patchContracts(Patcher& patch) {
    // Only the old layout, which has no grade, kept its single price in the currency column.
    if (patch.AddColumnWithDefault("ACTSTOCKCONT", "GRADEID", "INT", "0")) {
        patch.AddColumnWithDefault("ACTSTOCKCONT", "PRICE", "FLOAT");
        patch.run(
            {"ACTSTOCKCONT.CURRPRICE"},
            "UPDATE ACTSTOCKCONT SET PRICE = CASE WHEN ISNULL(PRICE, 0) = 0 THEN CURRPRICE ELSE PRICE END, CURRPRICE = 0");
    }
    patch.ensureFilled("ACTSTOCKCONT", "GRADEID", "INT", "0");
    patch.ensureFilled("ACTSTOCKCONT", "CONTSTARTDATE", "SMALLDATETIME", "ISNULL(INSERTDATE, GETDATE())");
}

void patchDefinitions(Patcher& patch) {
    patch.emptyWhenLacking("STOCKMATRIX", "ITEMNO");
    patch.emptyWhenLacking("ACTBANK", "ITEMNO");
    patch.emptyWhenLacking("REPORTSFLT", "REPORTID");
    for (const QString column : {"ASKCOE", "CYCLEPERIODACTIVE", "COKOTE"})
        AddKvamDeviceColumn(patch, column, "BIT");
    for (const QString column : {"NDSTOPCHANGELIMIT", "NDSTOPCHANGEMAXLIMIT", "DURATIONLIMIT"})
        AddKvamDeviceColumn(patch, column, "INT");
    patch.ensureFilled("LABELPRINT", "COMPANYID", "INT", "0");
    patch.ensureFilled("COMTRANSIDVALUE", "TRANSTYPE", "SMALLINT", "0");
    patch.ensureFilled("STOCKDEPARTMAN", "COMPANYID", "INT", "0");
    patchContracts(patch);

    const std::array<const char*, 4> newColumns[] = {
        {"PROJECT", "PARENTID", "INT", "0"},
        {"PROJECT", "LEVEL", "INT", "0"},
        {"STOCKPACKAGES", "ACTID", "INT", "0"},
        {"GLBSCRCONDITION", "GRDNAME", "NVARCHAR(30)", "'dbgSorgulaTv'"},
        {"STOCKPACKAGESTOCK", "PACKAGESTOCK", "BIT", "0"},
        {"DOCUMENTTYPE", "SHIPPINGVAT", "INT", "20"},
        {"ACC", "CPERIODID", "INT", "0"},
        {"ACCVAT", "CPERIODID", "INT", "0"},
        {"ACCGROUPCODES", "CPERIODID", "INT", "0"},
        {"PJOBORDERTRANSE", "OTHERPROITEMNO", "INT", "0"},
        {"PIDLOTS", "CPERIODID", "INT", "0"},
        {"USERDESKTOP", "FD", "BIT", "0"},
        {"KVAMWSSTSPEED", "PPROCESSID", "INT", "0"},
        {"FIELDDISPLAY", "GRIDMODE", "BIT", "CASE WHEN QRYNAME = 'dbgSorgulaTv' THEN 0 ELSE 1 END"},
    };
    for (const auto& [table, column, type, value] : newColumns)
        patch.AddColumnWithDefault(table, column, type, value);

    if (patch.AddColumnWithDefault("DOCUMENTTYPE", "NOTRANSRECORD", "BIT")) {
        patch.run({"UPSYSPARAM"}, R"(
            UPDATE DOCUMENTTYPE SET NOTRANSRECORD = (
                SELECT TOP 1 CASE WHEN P.PARAMVALUE = '20' THEN 1 ELSE 0 END FROM UPSYSPARAM P
                WHERE P.COMPANYID = DOCUMENTTYPE.COMPANYID AND P.COMPANYID <> 0
                  AND P.PARAMNAME = CONCAT('YESNO_NOTRANSRECORD_', DOCUMENTTYPE.ROOT)
                ORDER BY P.CPERIODID DESC))");
    }
}

void patchDocuments(Patcher& patch) {
    patch.AddColumnWithDefault(
        "CSRECEIPTTRANSITEM", "ACTID", "INT",
        "(SELECT C.ACTID FROM CS C WHERE C.COMPANYID = CSRECEIPTTRANSITEM.COMPANYID AND C.CSID = CSRECEIPTTRANSITEM.CSID)");
    patch.AddColumnWithDefault("CSTRANS", "PARTPAY", "BIT", "CASE WHEN ROOT = 513 THEN 1 END");
    patch.AddColumnWithDefault("REPORTHISTORY", "REPORTWHR", "INT", "1");
    patch.AddColumnWithDefault("REPORTHISTORY", "FILTERID", "INT", "0");
    patch.AddColumnWithDefault("STOCKPRINTERS", "CPERIODID", "INT", "0");
    patch.AddColumnWithDefault("STOCKPRINTERS", "GROUPCODE", "NVARCHAR(50)", "''");
    patch.run({"STOCKLOTS", "STOCKTRANS"}, R"(
        UPDATE STOCKLOTS SET STOCKID = ISNULL((SELECT TOP 1 T.STOCKID FROM STOCKTRANS T
                                               WHERE T.COMPANYID = STOCKLOTS.COMPANYID AND T.STOCKLOTSID = STOCKLOTS.STOCKLOTSID), 0)
        WHERE STOCKID = 0)");
    for (const QString table :
         {"INVOICE", "DELIVERY", "ORDERS", "SALESOFFER", "PURCHOFFER", "STOCKRECEIPT", "TSTOCKRECEIPT", "MUSTAHSIL"})
        patch.AddColumnWithDefault(table, "BREAKTOTAL", "FLOAT", "PRODUCTSUM - DISCOUNTSUM");
    patch.ensureFilled("BANKPOSVIRMAN", "ITEMNO", "INT", "0");
}

void patchProduction(Patcher& patch) {
    patch.AddColumnWithDefault("PRECEIPTSTOPS", "PWORKSTATIONID", "INT", "0");
    patch.ensureFilled("PRECEIPTSTOPS", "EMPLOYEEID", "INT", "0");
    patch.AddColumnWithDefault("PCUTPRICE", "PCUTPRICEID", "INT IDENTITY(1,1) NOT NULL");
    // An identity numbers the rows; the column itself is a plain one.
    if (patch.AddColumnWithDefault("PWSCELLPLANSDOSAGE", "DOSAGEID", "INT")) {
        patch.AddColumnWithDefault("PWSCELLPLANSDOSAGE", "TMP_DOSAGEID", "INT IDENTITY(1,1) NOT NULL");
        patch.db.execute("UPDATE PWSCELLPLANSDOSAGE SET DOSAGEID = TMP_DOSAGEID");
        patch.db.execute("ALTER TABLE PWSCELLPLANSDOSAGE DROP COLUMN TMP_DOSAGEID");
    }
    patch.ensureFilled("PDELIVERYPACK", "STOCKREF", "INT", "0");
    patch.AddColumnWithDefault("PORDERS", "PQUANTITY", "FLOAT", R"(
        (SELECT SUM(I.PQUANTITY) FROM PORDERSITEM I
         WHERE I.COMPANYID = PORDERS.COMPANYID AND I.PORDERSID = PORDERS.PORDERSID AND I.STOCKID = PORDERS.STOCKID AND I.GRADEID = 0))");
    patch.AddColumnWithDefault("PORDERS", "PQUANTITYPERCENT", "FLOAT",
                               "CASE WHEN QUANTITY > 0 THEN PQUANTITY / QUANTITY * 100 END");
    patch.AddColumnWithDefault("PJOBORDERPROT", "SORTID", "INT", "RECEIPTID");
}

void patchWithholding(Patcher& patch) {
    for (const QString table :
         {"MUSTAHSIL", "DELIVERY", "INVOICE", "ORDERS", "SALESOFFER", "PURCHOFFER", "STOCKRECEIPT"})
        AddStopajRateColumn(patch, table);
    RepairBankPosVirman(patch);
    // Withholding codes were kept among the exemption reasons; they have a field of their own now.
    if (patch.has("INVOICE", "EXCLUDEREASON") && patch.AddColumnWithDefault("INVOICE", "TAKEUPCODE", "NVARCHAR(20)"))
        patch.db.execute("UPDATE INVOICE SET TAKEUPCODE = EXCLUDEREASON, EXCLUDEREASON = NULL "
                         "WHERE EXCLUDEREASON LIKE '6%'");
}

void seedStopCauses(Patcher& patch) {
    if (patch.exists("PSTOPCAUSE"))
        addBuiltInCompanyRows(patch.db);
}

void renumberPackaging(Patcher& patch) {
    patch.ensureFilled("FIELDDISPLAY", "LANGID", "INT", "0");
    patch.ensureFilled("TEAMEMPLOYEE", "EDITDATE", "DATETIME", "GETDATE()");
    for (const QString table : {"STOCKTRANS", "STOCKLOTSTRANS"})
        patch.run({table}, "UPDATE " + table + " SET ROOT = 8081 WHERE ROOT IN (337, 354)");
}

/// Rows that were keyed by another column get a line number, distinct within their record, before the key moves.
void numberLinesOf(Patcher& patch, const QString& table, const QStringList& record, const QString& formerKey) {
    QString sameRecord;
    for (const QString& column : record)
        sameRecord += QString("O.%1 = %2.%1 AND ").arg(column, table);
    patch.AddColumnWithDefault(
        table, "ITEMNO", "INT",
        QString("(SELECT COUNT(*) FROM %1 O WHERE %2O.%3 <= %1.%3)").arg(table, sameRecord, formerKey));
}

void numberServiceLines(Patcher& patch) {
    numberLinesOf(patch, "HRMEDUCEMP", {"COMPANYID", "HRMEDUCID"}, "EMPLOYEEID");
    numberLinesOf(patch, "DORVSERREPORT", {"DORVSERVICEID"}, "DESCRIPTION");
    numberLinesOf(patch, "DORVSERSOFT", {"DORVSERVICEID"}, "DESCRIPTION");
}

struct Phase {
    const char* name;
    void (*apply)(Patcher&);
};

constexpr Phase phases[] = {
    {"Phase 1..", patchGeneralTables},
    {"Phase 2..", movePurchaseParameters},
    {"Phase 2.2..", patchProductionCycles},
    {"Phase 2.3..", patchStations},
    {"TRANSPORT..", patchPlans},
    {"Phase 11..", patchMovements},
    {"Phase 12..", addLotMovementsOfReturns},
    {"StockMatrix..", patchDefinitions},
    {"Phase 16.2.", patchDocuments},
    {"Phase 16.8.", patchProduction},
    {"Phase 17.1.", patchWithholding},
    {"PSTOPCAUSE..", seedStopCauses},
    {"STOCKPACKAGE..", renumberPackaging},
    {"SERVICELINES..", numberServiceLines},
};

} // namespace

void RunDataPatches(sql::Connection& db, const std::function<void(const QString&)>& showPhase) {
    // The upgrade mends the stored rows of every table, documents among them, as data of the schema before any program
    // works on them: none of them is a document being saved.
    maintainDocuments({.tables = documentTables()}, db, [&] {
        Patcher patch(db);
        // Inside the transaction nobody else ever sees the triggers switched off.
        SetTransactionTriggers(patch, false);
        CleanLanguageTexts(patch);
        ensureStampTable(db);
        for (const Phase& phase : phases) {
            showPhase("Dosya Güncelle " + QString(phase.name));
            phase.apply(patch);
        }
        SetTransactionTriggers(patch, true);
        showPhase("Dosya Güncelle Bitti..");
    });
}

} // namespace kavrel::schema
