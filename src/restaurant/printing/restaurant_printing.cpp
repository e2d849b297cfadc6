// Kitchen tickets after a save, and the bill.
#include "restaurant/printing/restaurant_printing.h"

#include "core/data/keys.h"
#include "core/messages/captions.h"
#include "core/screens/window_services.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/session/workstation.h"
#include "core/settings/settings.h"
#include "forms/base/form_ports.h"
#include "forms/printing/named_reports.h"
#include "platform/data/change_log.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace kavrel::restaurant {
namespace {

struct TicketHeader {
    int actId = 0, receiptId = 0;
    QString actNo, receiptNo, description, description1, description2, employeeName, tableSpecCode, tableGroup;
    QDateTime date;
};

TicketHeader ticketHeader(int receiptId) {
    const auto& s = session();
    const auto rows = db().select(R"(SELECT ISNULL(O.ACTID, 0), A.ACTNO, O.RECEIPTNO, O.TRANSDATE, O.DESCRIPTION,
            O.DESCRIPTION1, O.DESCRIPTION2, E.EMPLOYEENAME, A.SPECCODE1,
            CASE WHEN A.GROUPCODE > '0' THEN A.GROUPCODE ELSE O.TRANSCODE END
        FROM ORDERS O
        LEFT JOIN ACT A ON A.COMPANYID = O.COMPANYID AND A.ACTID = O.ACTID
        LEFT JOIN EMPLOYEE E ON E.COMPANYID = O.COMPANYID AND E.EMPLOYEEID = O.EMPLOYEEID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID = :ID)",
                                  s.CompanyId, s.CPeriodId, receiptId)
                          .rows;
    if (rows.empty())
        throw Error("Adisyon Fişine Ulaşılamadı");
    const auto& r = rows.front();
    return {.actId = r[0].toInt(),
            .receiptId = receiptId,
            .actNo = r[1].toString(),
            .receiptNo = r[2].toString(),
            .description = r[4].toString(),
            .description1 = r[5].toString(),
            .description2 = r[6].toString(),
            .employeeName = r[7].toString(),
            .tableSpecCode = r[8].toString(),
            .tableGroup = r[9].toString(),
            .date = r[3].toDateTime()};
}

QString printerOf(int stockId, const QString& stockGroup, const QString& tableGroup) {
    return db()
        .scalar("SELECT dbo.GETSTOCKPRINTER(:CI, :STOCKID, :GROUP, :TABLEGROUP)", session().CompanyId, stockId,
                stockGroup, tableGroup)
        .toString();
}

QString groupOfStock(int stockId) {
    return db()
        .scalar("SELECT GROUPCODE FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID", session().CompanyId, stockId)
        .toString();
}

QString pairOf(int itemNo, double quantity) { return QString::number(itemNo) + '_' + QString::number(quantity); }

/// The ticket's rows as its templates read them.
void fillTicketData(TupMemoryData& data, const TicketHeader& h, const std::vector<TicketLine>& lines) {
    data.with({{"PRINTER", ftWideString, 200},
               {"SIPARISBASLIK_CARIID", ftInteger},
               {"SIPARISBASLIK_SIRKETID", ftInteger},
               {"SIPARISBASLIK_CARINO", ftWideString, 30},
               {"SIPARISBASLIK_FISID", ftInteger},
               {"SIPARISBASLIK_FISNO", ftWideString, 30},
               {"STOCKGROUPCODE", ftWideString, 50},
               {"CARIOZELKOD1", ftWideString, 30},
               {"CARIGRUPKOD", ftWideString, 50},
               {"SIPARISBASLIK_TARIH", ftDateTime},
               {"SIPARISBASLIK_ACIKLAMAB", ftWideString, 200},
               {"SIPARISBASLIK_ACIKLAMA1", ftWideString, 200},
               {"SIPARISBASLIK_ACIKLAMA2", ftWideString, 200},
               {"SIPARISDETAY_OPERID1", ftInteger},
               {"SIPARISDETAY_STOKID", ftInteger},
               {"SIPARISDETAY_PARCANO", ftInteger},
               {"SIPARISDETAY_STOKADI", ftWideString, 200},
               {"SIPARISDETAY_ACIKLAMA", ftWideString, 200},
               {"SIPARISDETAY_ACIKLAMA2", ftWideString, 200},
               {"SIPARISDETAY_MIKTAR", ftFloat},
               {"SIPARISDETAY_FIYAT", ftFloat},
               {"SIPARISDETAY_TUTAR", ftFloat},
               {"SIPARISDETAY_OPERID2", ftInteger},
               {"SIPARISDETAY_REZERVE1", ftWideString, 20},
               {"ESKIMIKTAR", ftFloat},
               {"PERSONELADI", ftWideString, 100}});
    data.Open();
    for (const TicketLine& line : lines) {
        const bool cancelled = line.description.startsWith("İPTAL-");
        data.Append();
        data["PRINTER"] = line.printer;
        data["SIPARISBASLIK_CARIID"] = h.actId;
        data["SIPARISBASLIK_SIRKETID"] = session().CompanyId;
        data["SIPARISBASLIK_CARINO"] = h.actNo;
        data["SIPARISBASLIK_FISID"] = h.receiptId;
        data["SIPARISBASLIK_FISNO"] = h.receiptNo;
        data["STOCKGROUPCODE"] = line.groupCode;
        data["CARIOZELKOD1"] = h.tableSpecCode;
        data["CARIGRUPKOD"] = line.tableGroup;
        data["SIPARISBASLIK_TARIH"] = h.date;
        data["SIPARISBASLIK_ACIKLAMAB"] = cancelled ? QString() : h.description;
        data["SIPARISBASLIK_ACIKLAMA1"] = h.description1;
        data["SIPARISBASLIK_ACIKLAMA2"] = h.description2;
        data["SIPARISDETAY_OPERID1"] = line.operId1;
        data["SIPARISDETAY_STOKID"] = line.stockId;
        data["SIPARISDETAY_PARCANO"] = line.itemNo;
        data["SIPARISDETAY_STOKADI"] = line.stockName;
        data["SIPARISDETAY_ACIKLAMA"] = line.description;
        data["SIPARISDETAY_ACIKLAMA2"] = line.description2;
        data["SIPARISDETAY_MIKTAR"] = line.quantity;
        data["SIPARISDETAY_FIYAT"] = line.price;
        data["SIPARISDETAY_TUTAR"] = line.total;
        data["SIPARISDETAY_OPERID2"] = line.operId2;
        data["SIPARISDETAY_REZERVE1"] = line.reserve1;
        data["ESKIMIKTAR"] = line.oldQuantity;
        data["PERSONELADI"] = cancelled ? QString() : h.employeeName;
        data.Post();
    }
}

QString quoted(const Value& value) {
    if (value.isNull())
        return "NULL";
    if (value.isNumber())
        return value.toString();
    return "N'" + value.toString().replace('\'', "''") + "'";
}

/// The rows as a statement of literals, for the print worker, which reads its data by a statement.
QString statementOf(DataSet& data) {
    QStringList names, rows;
    for (const Field* field : data.Fields())
        names << field->FieldName();
    for (DataRow row : data.rows()) {
        QStringList values;
        for (const QString& name : names)
            values << quoted(row[name].value());
        rows << "(" + values.join(", ") + ")";
    }
    return "SELECT * FROM (VALUES " + rows.join(",\n") + ") AS T (" + names.join(", ") + ")";
}

/// The folder that takes the prints as files, when the workstation has no printers for them.
QString printFolder() {
    const QString folder = ReadSystemIni("Printers", "AdisyonKlasoru").trimmed();
    return folder.isEmpty() ? QString() : nativePath(folder);
}

/// A file name that stays inside the folder whatever the printer is called.
QString fileFor(const QString& folder, const QString& printer, const QString& templateName, int key) {
    QString safe = printer;
    for (QChar& c : safe)
        if (!c.isLetterOrNumber() && c != '-' && c != '_')
            c = '_';
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmsszzz");
    QString name = QString("%1-%2-%3-%4").arg(safe, templateName.section('.', 0, 0)).arg(key).arg(stamp);
    for (int n = 2; QFile::exists(QDir(folder).filePath(name + ".pdf")); ++n)
        name = QString("%1-%2-%3-%4-%5").arg(safe, templateName.section('.', 0, 0)).arg(key).arg(stamp).arg(n);
    return QDir(folder).filePath(name + ".pdf");
}

void QueuePrintServerJob(const QString& templateName, const QString& statement, int key, const QString& printer) {
    db().execute(R"(INSERT INTO LABELPRINTHISTORY (COMPANYID, PRINTERNAME, REPORTNAME, SQLTEXT, RECEIPTID, SENDPRINT,
                        INSERTDATE)
                    VALUES (:CI, :PRINTER, :REPORT, :SQL, :KEY, 0, GETDATE()))",
                 session().CompanyId, printer, templateName, statement, key);
}

/// Prints at once without a dialog: on the printer, or into the folder of the settings.
void RunStockReport(ReportRun run, int key) {
    if (const QString folder = printFolder(); !folder.isEmpty()) {
        if (!QDir().mkpath(folder))
            throw Error("Yazdırma klasörü oluşturulamadı: " + folder);
        namedReports->exportPdf(run, fileFor(folder, run.printerName, run.fileName, key));
        return;
    }
    run.preview = false;
    run.askPrinter = false;
    namedReports->RunReportByName(run);
}

void WriteReportHistory(const QString& reportName, int receiptId) {
    const auto& s = session();
    TupQuery history("SELECT * FROM REPORTHISTORY WHERE 0 = 1");
    history.Append();
    history["COMPANYID"] = s.CompanyId;
    history["REPORTID"] = 0;
    history["REPORTNAME"] = reportName;
    history["REPORTWHR"] = 1;
    history["FILTERID"] = 0;
    history["MASTERKEYVALUE"] = receiptId;
    history["TRANSDATE"] = ServerNow();
    history["USERID"] = s.UserId;
    history["EMPLOYEEID"] = s.EmployeeId;
    history["MACHINENAME"] = GetComputerName();
    history["WINDOWSUSER"] = GetWindowsUserName();
    TableMaxValue(history, "REPORTHISTORY", "ITEMNO;REPORTNAME");
    history.Post();
}

QString billPrinter() {
    QString printer = ReadSystemIni("Printers", "Default").trimmed();
    if (printer.isEmpty())
        printer = GetSysParam("RESTADISYONYAZICI").trimmed();
    return printer.isEmpty() ? GetDefaultPrinterName() : printer;
}

QString secondBillPrinter() {
    const QString printer = ReadSystemIni("Printers", "AdisyonYazıcı2").trimmed();
    return printer.isEmpty() ? ReadSystemIni("Printers", "AdisyonYazici2").trimmed() : printer;
}

} // namespace

Snapshot takeSnapshot(int receiptId) {
    const auto& s = session();
    Snapshot lines;
    if (receiptId <= 0)
        return lines;
    for (const auto& r : db().select(R"(SELECT O.ITEMNO, ISNULL(O.STOCKID, 0), ISNULL(O.DSGNID, 0),
            ISNULL(S.STOCKNAME, O.DESCRIPTION), O.DESCRIPTION, ISNULL(O.QUANTITY, 0), ISNULL(O.PRICE, 0),
            ISNULL(O.TOTAL, 0)
        FROM ORDERSITEM O LEFT JOIN STOCK S ON S.COMPANYID = O.COMPANYID AND S.STOCKID = O.STOCKID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID = :ID ORDER BY O.OPERID2)",
                                     s.CompanyId, s.CPeriodId, receiptId)
                             .rows)
        lines.push_back({r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toString(), r[4].toString(), r[5].toDouble(),
                         r[6].toDouble(), r[7].toDouble()});
    return lines;
}

std::map<QString, std::vector<TicketLine>> ticketLines(int receiptId, const Snapshot& before, TicketKind kind) {
    const auto& s = session();
    const TicketHeader h = ticketHeader(receiptId);
    QSet<QString> pairs;
    QSet<int> itemNos;
    std::map<int, double> oldQuantity;
    for (const SnapshotLine& line : before) {
        pairs.insert(pairOf(line.itemNo, line.quantity));
        itemNos.insert(line.itemNo);
        oldQuantity[line.itemNo] = line.quantity;
    }
    std::map<QString, std::vector<TicketLine>> tickets;
    const auto route = [&](TicketLine line) {
        const int routed = line.stockId > 0 ? line.stockId : line.operId1;
        line.groupCode = groupOfStock(routed);
        line.tableGroup = h.tableGroup;
        line.printer = printerOf(routed, line.groupCode, line.tableGroup);
        if (!line.printer.isEmpty())
            tickets[line.printer].push_back(line);
    };
    QSet<int> saved;
    for (const auto& r : db().select(R"(SELECT O.ITEMNO, ISNULL(O.STOCKID, 0), ISNULL(O.OPERID1, 0),
            ISNULL(S.STOCKNAME, O.DESCRIPTION), O.DESCRIPTION, O.DESCRIPTION2, ISNULL(O.QUANTITY, 0),
            ISNULL(O.PRICE, 0), ISNULL(O.TOTAL, 0), ISNULL(O.OPERID2, 0), ISNULL(O.REZERVE1, '')
        FROM ORDERSITEM O LEFT JOIN STOCK S ON S.COMPANYID = O.COMPANYID AND S.STOCKID = O.STOCKID
        WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID = :ID ORDER BY O.OPERID2, O.REZERVE1, O.ITEMNO)",
                                     s.CompanyId, s.CPeriodId, receiptId)
                             .rows) {
        TicketLine line{.stockId = r[1].toInt(),
                        .operId1 = r[2].toInt(),
                        .itemNo = r[0].toInt(),
                        .operId2 = r[9].toInt(),
                        .stockName = r[3].toString(),
                        .description = r[4].toString(),
                        .description2 = r[5].toString(),
                        .quantity = r[6].toDouble(),
                        .price = r[7].toDouble(),
                        .total = r[8].toDouble(),
                        .reserve1 = r[10].toString()};
        saved.insert(line.itemNo);
        if (line.quantity <= 0)
            continue;
        if (kind == TicketKind::Changed) {
            if (pairs.contains(pairOf(line.itemNo, line.quantity)))
                continue;
            line.oldQuantity = oldQuantity.contains(line.itemNo) ? oldQuantity[line.itemNo] : 0;
        } else if (kind == TicketKind::Added && itemNos.contains(line.itemNo)) {
            continue;
        }
        route(line);
    }
    if (kind == TicketKind::Changed)
        for (const SnapshotLine& old : before)
            if (!saved.contains(old.itemNo))
                route({.stockId = old.stockId,
                       .operId1 = old.dsgnId,
                       .itemNo = old.itemNo,
                       .stockName = old.stockName,
                       .description = "İPTAL-" + old.description,
                       .quantity = old.quantity,
                       .price = old.price,
                       .total = old.total});
    // A ticket reads as the order goes, its cancelled lines (which have no order of their own) first.
    for (auto& [printer, lines] : tickets)
        std::stable_sort(lines.begin(), lines.end(), [](const TicketLine& a, const TicketLine& b) {
            return std::tie(a.operId2, a.reserve1) < std::tie(b.operId2, b.reserve1);
        });
    return tickets;
}

int AdisyonYaz(int receiptId, const Snapshot& before, TicketKind kind, bool usePrintServer) {
    const bool routed =
        db().scalar("SELECT COUNT(*) FROM STOCKPRINTERS WHERE COMPANYID = :CI", session().CompanyId).toInt() > 0;
    if (!routed)
        throw Error("Stok Yazıcılarında Yazıcı Tanımlaması Yok!\r\nMutfak fişlerinin yazıcıları Tavelo'da Restaurant "
                    "Takip > Stok Yazıcıları'nda stoğa ya da stok grubuna göre tanımlanır.");
    const TicketHeader h = ticketHeader(receiptId);
    const QString templateName = kind == TicketKind::Changed ? ChangedTicketTemplate : NewTicketTemplate;
    int printed = 0;
    for (const auto& [printer, lines] : ticketLines(receiptId, before, kind)) {
        TupMemoryData data;
        fillTicketData(data, h, lines);
        if (usePrintServer)
            QueuePrintServerJob(templateName, statementOf(data), h.actId, printer);
        else
            RunStockReport({.fileName = templateName, .data = &data, .printerName = printer}, receiptId);
        ++printed;
    }
    return printed;
}

static QString billStatement(int receiptId) {
    return QString(R"(SELECT VT_SIPARISBASLIK.SIPARISBASLIK_CARINO, VT_SIPARISBASLIK.SIPARISBASLIK_CARIADI,
            VT_SIPARISBASLIK.SIPARISBASLIK_CARIID, VT_SIPARISBASLIK.SIPARISBASLIK_FISID,
            VT_SIPARISBASLIK.SIPARISBASLIK_FISNO, VT_SIPARISBASLIK.SIPARISBASLIK_TARIH,
            VT_SIPARISBASLIK.SIPARISBASLIK_ACIKLAMA2, VT_SIPARISBASLIK.SIPARISBASLIK_TOPLAMINDIRIM, VT_SIPARISDETAY.*,
            VT_SIPARISBASLIK.SIPARISBASLIK_PERSONELADI AS PERSONELADI
        FROM VT_SIPARISBASLIK, VT_SIPARISDETAY
        WHERE SIPARISBASLIK_SIRKETID = SIPARISDETAY_SIRKETID AND SIPARISBASLIK_DONEMID = SIPARISDETAY_DONEMID
          AND SIPARISBASLIK_FISID = SIPARISDETAY_FISID AND SIPARISBASLIK_FISID = %1)")
        .arg(receiptId);
}

void printBill(int receiptId, bool usePrintServer) {
    const TicketHeader h = ticketHeader(receiptId);
    const QString statement = billStatement(receiptId);
    const auto print = [&](const QString& printer, const QString& historyName) {
        if (usePrintServer)
            QueuePrintServerJob(BillTemplate, statement, h.actId, printer);
        else
            RunStockReport({.fileName = BillTemplate, .sql = statement, .printerName = printer}, receiptId);
        WriteReportHistory(historyName, receiptId);
    };
    print(billPrinter(), BillTemplate);
    if (const QString second = secondBillPrinter(); !second.isEmpty())
        print(second, QString(BillTemplate) + " (" + second + ")");
}

void designTemplate(const QString& templateName, int receiptId) {
    if (templateName == BillTemplate)
        return namedReports->RunReportByName(
            {.fileName = templateName, .sql = billStatement(receiptId), .design = true});
    const auto tickets = ticketLines(receiptId, {}, TicketKind::New);
    TupMemoryData data;
    fillTicketData(data, ticketHeader(receiptId),
                   tickets.empty() ? std::vector<TicketLine>{} : tickets.begin()->second);
    namedReports->RunReportByName({.fileName = templateName, .data = &data, .design = true});
}

void printDeliverySlip(const QString& statement, int courier, bool usePrintServer) {
    const QString printer = billPrinter();
    if (usePrintServer)
        QueuePrintServerJob(DeliverySlipTemplate, statement, courier, printer);
    else
        RunStockReport({.fileName = DeliverySlipTemplate, .sql = statement, .printerName = printer}, courier);
}

void printInvoice(int invoiceId) {
    const auto& s = session();
    TupQuery qryEntegre("SELECT * FROM VE_INVOICE WHERE COMPANYID = :CI AND CPERIODID = :CPI AND RECEIPTID = :ID",
                        s.CompanyId, s.CPeriodId, invoiceId);
    if (qryEntegre.IsEmpty())
        throw Error("Kayıt Bulunamadı. Veri bütünlüğünde bir sorun olabilir.");
    const QString master = GetTableShortName("INVOICE");
    recordPrinter->chooseAndPrint({.formCode = 101,
                                   .MasterTblName = master,
                                   .DetailTblName = GetTableShortName("INVOICEITEM"),
                                   .MasterAutoIncName = "RECEIPTID",
                                   .MasterDataSet = &qryEntegre,
                                   .Formula = "{" + master + ".COMPANYID} =" + QString::number(s.CompanyId),
                                   .Total = qryEntegre["TOTAL"].AsFloat(),
                                   .EkranTipi = "F"});
}

int AdisyonYazimSayisi(int receiptId) {
    return db()
        .scalar(R"(SELECT COUNT(*) FROM REPORTHISTORY WHERE COMPANYID = :CI AND REPORTNAME = 'Adisyon.fr3'
                AND MASTERKEYVALUE = :ID)",
                session().CompanyId, receiptId)
        .toInt();
}

} // namespace kavrel::restaurant
