#include "service/worker/label_job.h"

#include "core/session/session.h"
#include "platform/data/component.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "service/worker/worker_module.h"
#include "service/worker/worker_reports.h"

namespace kavrel::service {
namespace {

/// One row of a result, read by column name.
struct Row {
    const sql::Result& result;
    const Values& values;

    bool has(const QString& column) const {
        return std::ranges::any_of(result.columns, [&](const sql::Column& c) { return sameName(c.name, column); });
    }
    Value operator[](const QString& column) const { return has(column) ? values[result.indexOf(column)] : Value(); }
    QString text(const QString& column) const { return (*this)[column].toString(); }
};

QString quoted(const QString& text) { return '"' + text + '"'; }

/// The statement of a request or of its label definition, with the request's values in its parameters. A request
/// prints in its own company, whose values win over columns of the same name.
void fill(TupQuery& data, const QString& statement, const Row& request) {
    data.Close();
    data.sql(statement);
    for (const QString& name : data.ParamNames())
        if (request.has(name))
            data.ParamByName(name) = request[name];
    if (data.hasParam("COMPANYID"))
        data.ParamByName("COMPANYID") = session().CompanyId;
    if (data.hasParam("CPERIODID"))
        data.ParamByName("CPERIODID") = session().CPeriodId;
}

bool opened(TupQuery& data, const QString& place) {
    try {
        data.Open();
        return true;
    } catch (const std::exception& error) {
        WriteRunLog(place + ", qrySorgu.Open.Exception = " + QString::fromUtf8(error.what()));
        return false;
    }
}

/// A template name whose "[MODEL]" or "[STOCKNO]" the printed data fills.
QString templateFor(QString name, DataSet& data) {
    for (const char* field : {"MODEL", "STOCKNO"}) {
        if (Field* value = data.FindField(field)) {
            const QString place = QString("[%1]").arg(field);
            if (const qsizetype at = name.indexOf(place); at >= 0)
                name.replace(at, place.size(), value->AsString());
            break;
        }
    }
    return name;
}

} // namespace

bool TakeLabelRequest(int id) {
    return db().execute("UPDATE LABELPRINTHISTORY SET SENDPRINT = 1 WHERE ID = :ID AND ISNULL(SENDPRINT, 0) = 0", id) ==
           1;
}

bool printPendingLabels() {
    const sql::Result pending = db().select(R"(
        SELECT A.*, (SELECT TOP 1 B.SUBENO FROM SUBE B WHERE A.COMPANYID = B.COMPANYID AND A.SUBEID = B.SUBEID) SUBENO
        FROM VE_LABELPRINTHISTORY A (NOLOCK) WHERE ISNULL(A.SENDPRINT, 0) = 0 ORDER BY A.ID)");
    WriteRunLog("ZelvoPrint labelprinthistory kayıt sayısı " + QString::number(pending.rows.size()));
    bool allPrinted = true;
    TupQuery data;
    sql::Result definition;
    for (const Values& values : pending.rows) {
        const Row request{pending, values};
        // Each request prints in the company that queued it, with that company's period.
        if (request["COMPANYID"].toInt() != session().CompanyId || session().CPeriodId == 0)
            setRunCompany(request["COMPANYID"].toInt());
        QString printer = request.text("PRINTERNAME");
        const int labelNo = request["LABELNO"].toInt();
        if (!request["LABELNO"].isNull())
            definition =
                db().select("SELECT * FROM LABELPRINT (NOLOCK) WHERE COMPANYID = :COMPANYID AND LABELNO = :LABELNO",
                            request["COMPANYID"], labelNo);
        const bool defined = !definition.rows.empty();
        const Row label{definition, defined ? definition.rows.front() : Values()};
        if (printer.isEmpty() && defined)
            printer = label.text("PRINTERNAME");
        if (!TakeLabelRequest(request["ID"].toInt())) {
            WriteRunLog("Başka bir ZelvoPrint tarafından yazdırılmış ReceiptID : " + request.text("RECEIPTID"));
            continue;
        }
        WriteRunLog("ZelvoPrint deniyor. Printer : " + quoted(printer));
        if (!request.text("SQLTEXT").isEmpty() && !request.text("REPORTNAME").isEmpty()) {
            fill(data, request.text("SQLTEXT"), request);
            WriteRunLog("ZelvoPrint" + request.text("REPORTNAME") + " ReceiptId = " + request.text("RECEIPTID"));
            if (!opened(data, "63")) {
                allPrinted = false;
                continue;
            }
            const QString file = GetReportsFolder() + request.text("REPORTNAME");
            const bool printed = PrintReportWithDataset(data, request.text("REPORTNAME"), printer, false, false);
            WriteRunLog((printed ? "ZelvoPrint Yazdırıldı. Printer :[" : "** ZelvoPrint Yazdırılamadı. Printer :[") +
                        file + "] " + quoted(printer));
            allPrinted = allPrinted && printed;
        } else if (labelNo > 0 && defined && !label.text("SQLTEXT").isEmpty() && !label.text("REPORTNAME").isEmpty()) {
            fill(data, label.text("SQLTEXT"), request);
            if (!opened(data, "64")) {
                allPrinted = false;
                continue;
            }
            WriteRunLog("ZelvoPrint" + label.text("REPORTNAME") +
                        " Raporu Gönderilecek. ReceiptId = " + request.text("RECEIPTID"));
            const QString name = templateFor(label.text("REPORTNAME"), data);
            const bool printed = PrintReportWithDataset(data, name, printer, false, false);
            WriteRunLog((printed ? "ZelvoPrint Yazdırıldı. Printer : [" : " ** ZelvoPrint Yazdırılamadı. Printer : [") +
                        GetReportsFolder() + name + "] " + quoted(printer));
            allPrinted = allPrinted && printed;
        } else {
            allPrinted = false;
        }
    }
    return allPrinted;
}

} // namespace kavrel::service
