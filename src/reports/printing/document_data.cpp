#include "reports/printing/document_data.h"

#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/messages/captions.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "forms/base/record_names.h"
#include "platform/data/document_writes.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// The table behind a short name; a table's own name stays.
QString tableOf(const QString& shortName) {
    const QString table = GetTableShortName("VT_" + shortName);
    return checkedName(table.isEmpty() ? shortName : table);
}

/// The conditions that single the record out, with each column named by `nameOf`.
QString recordCondition(const PrintRequest& request, const std::function<QString(const QString&)>& nameOf) {
    const DataSet& record = *request.MasterDataSet;
    QStringList conditions;
    for (const QString& column : {QString("COMPANYID"), QString("CPERIODID"), request.MasterAutoIncName}) {
        if (record.has(column) && (column != "CPERIODID" || record[column].AsInteger() > 0))
            conditions << nameOf(column) + " = " +
                              (record[column].isText() ? SqlQuote(record[column].AsString())
                                                       : record[column].AsString());
    }
    return conditions.isEmpty() ? "" : "\nWHERE " + conditions.join("\nAND ");
}

QString ownCondition(const PrintRequest& request) { return recordCondition(request, checkedName); }

QString ownRows(const PrintRequest& request, const QString& shortName) {
    const QString table = tableOf(shortName);
    return "SELECT * FROM " + (DBObjectExists("VE_" + table) ? "VE_" + table : table) + ownCondition(request);
}

QString reportingRows(const PrintRequest& request, const QString& shortName) {
    if (!DBObjectExists("VT_" + shortName))
        return "SELECT * FROM " + tableOf(shortName) + ownCondition(request);
    return "SELECT * FROM VT_" + checkedName(shortName) + recordCondition(request, [&](const QString& column) {
               return shortName + '_' + GetColumnShortName(column);
           });
}

bool hasLines(const PrintRequest& request) { return request.EkranTipi == "F" && !request.DetailTblName.isEmpty(); }

} // namespace

DocumentQueries SqlHazirla(const PrintRequest& request) {
    if (!request.headerSql.isEmpty())
        return {request.headerSql, request.EkranTipi == "F" ? request.linesSql : ""};
    return {reportingRows(request, request.MasterTblName),
            hasLines(request) ? reportingRows(request, request.DetailTblName) : ""};
}

void bindDocument(report::Report& report, const PrintRequest& request) {
    const auto offer = [&](const QString& name, const QString& text) {
        report.bind(name, report.add<TupQuery>(name).sql(text));
    };
    // What the screen offers its print-outs of its own, as it stands now.
    if (const Component* screen = request.MasterDataSet ? request.MasterDataSet->Owner() : nullptr) {
        for (const TupQuery* query : screen->all<TupQuery>())
            if (query->Tag == PrintedWithRecord && !query->SQL.isEmpty())
                offer(query->Name, query->SQL);
    }
    const DocumentQueries queries = SqlHazirla(request);
    offer("QBaslik", queries.header);
    if (!request.headerSql.isEmpty()) {
        if (!queries.lines.isEmpty())
            offer("QDetay", queries.lines);
        if (!request.MasterDataSet->Name.isEmpty())
            report.bind(request.MasterDataSet->Name, *request.MasterDataSet);
        return;
    }
    offer("Baslik", ownRows(request, request.MasterTblName));
    if (hasLines(request)) {
        offer("QDetay", queries.lines);
        offer("Detay", ownRows(request, request.DetailTblName));
    }
    // The designer's new template lists its main dataset: the document's lines, or the card itself.
    offer("QRapor", hasLines(request) ? queries.lines : queries.header);
}

QStringList numberFurtherPages(const PrintRequest& request, int pages) {
    const int type = (*request.MasterDataSet)["RECEIPTTYPE"].AsInteger();
    QStringList numbers;
    for (int page = 2; page <= pages; ++page) {
        const QString ofType = type > 0 ? KartNoDuzenleTipli(type) : "";
        numbers << (ofType.isEmpty() ? KartNoDuzenle(QString("RECEIPTNO_%1").arg(request.formCode)) : ofType);
    }
    numbers.removeAll("");
    if (numbers.isEmpty())
        return {};

    // Written beside the form, whose own saving would post the document again: on a document, as a mark of it.
    const QString table = tableOf(request.MasterTblName);
    if (isDocumentTable(table)) {
        markDocument(table, (*request.MasterDataSet)["RECEIPTID"].AsInteger(), {{"DESCRIPTION2", numbers.join(',')}});
    } else {
        TupQuery header("SELECT * FROM " + table + ownCondition(request));
        header.Edit();
        header["DESCRIPTION2"] = numbers.join(',');
        header.Post();
    }
    if (auto* shown = dynamic_cast<TupQuery*>(request.MasterDataSet); shown && !shown->editing())
        shown->Refresh();
    return numbers;
}

void YazdirmaSayisi(const PrintRequest& request) {
    static const QHash<QString, QString> countedTables = {{"TfrmKantarTakip", "STOCKSCALES"},
                                                          {"TfrmPJobOrderO", "PJOBORDERPROT"}};
    const Component* form = request.MasterDataSet->Owner();
    if (const QString table = countedTables.value(form ? form->ClassName() : ""); !table.isEmpty())
        db().execute("UPDATE " + table + " SET PRINTCOUNT = ISNULL(PRINTCOUNT + 1, 1)" + ownCondition(request));
}

} // namespace kavrel
