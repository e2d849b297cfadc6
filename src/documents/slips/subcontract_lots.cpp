// What the goods that a subcontracting document sends become, whoever saves it: where its type merges lots, each stock
// line arrives in the subcontractors' warehouse as one lot of its own, numbered after the document and the line.

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_tables.h"
#include "documents/saving/kind_rules.h"
#include "documents/slips/document_type.h"
#include "forms/base/form_rules.h"
#include "platform/data/change_log.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "stock/library/line_rows.h"
#include "stock/lots/entry_lots.h"

namespace kavrel {
namespace {

/// Of the columns of a lot's row as the screens show it, those of its lot beside those of its movement.
const QStringList lotCardColumns{"LOTNO",        "STOCKID",         "GRADEID",       "OPPLOTNO",    "BATCHNO",
                                 "QUALITYDOCNO", "OPPQUALITYDOCNO", "WARRANTYSTART", "WARRANTYEND", "ENTRYDATE",
                                 "ACTID",        "DESCRIPTION",     "LASTUSEDATE",   "LOTBLOCKED",  "ROOTPORDERSID",
                                 "PROJECTID",    "MANUFACTUREDATE"};

/// What the save stamps itself.
const QStringList stamps{"INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"};

bool mergesLots(const DataSet& header) {
    const int type = header.has("RECEIPTTYPE") ? header["RECEIPTTYPE"].AsInteger() : 0;
    if (type == 0)
        return false;
    const TupQuery row("SELECT * FROM DOCUMENTTYPE WHERE COMPANYID = :COMPANYID AND DOCUMENTTYPEID = :ID",
                       session().CompanyId, type);
    if (row.IsEmpty())
        return false;
    const DocumentType settings = DocumentType::of(row);
    return settings.subcontracting && settings.mergesLots && !settings.priceDifference;
}

/// The columns that a lot of a line takes from the line.
QStringList lotColumns() {
    QStringList columns = lotCardColumns;
    if (const auto info = db().tableInfo("STOCKLOTSTRANS"))
        for (const sql::Column& column : info->columns)
            if (!columns.contains(column.name, Qt::CaseInsensitive))
                columns << column.name.toUpper();
    columns.removeIf([](const QString& column) { return stamps.contains(column); });
    return columns;
}

/// After the stock check, once the document is numbered and its lines are stored: nothing of ours is taken by the lot.
void sendAsOwnLots(const WrittenDocument& written, const DocumentInSave& document) {
    if (!hasTrait(written.kind, KindTrait::MergesLotsForSubcontractor) || !written.lines.has("STOCKID") ||
        !mergesLots(written.header))
        return;
    const DocumentTables tables = DocumentTables::of(written.kind);
    const QString ofDocument = CompanyPeriodCond() + " AND RECEIPTID = :ID";
    const TupQuery header("SELECT * FROM " + tables.header + " WHERE" + ofDocument, written.id);
    TupQuery lines("SELECT * FROM " + tables.lines + " WHERE" + ofDocument + " ORDER BY ITEMNO", written.id);
    TupQuery movements("SELECT * FROM STOCKLOTSTRANS WHERE 0 = 1");
    movements.UpdateTable = "STOCKLOTSTRANS";
    movements.Name = "qryStockLotsTrans";
    movements.LogTag = document.draft.formCode > 0 && !session().glbNoLogs ? document.draft.formCode : 0;
    movements.NoLogs = true;
    movements.BatchUpdates = true;
    const QStringList columns = lotColumns();
    const int depotId = static_cast<int>(GetSysParamInt("DEPOTID_FASON_IMALAT"));
    lines.forEach([&] {
        const int stockId = lines["STOCKID"].AsInteger();
        if (stockId == 0)
            return;
        const int itemNo = lines["ITEMNO"].AsInteger();
        Record lot;
        for (const QString& column : columns)
            if (lines.has(column))
                lot.set(column, lines[column].value());
        lot.set("LOTNO", header["RECEIPTNO"].AsString() + "-" + QString::number(itemNo))
            .set("ENTRYEXIT", static_cast<int>(StockSide::Entry))
            .set("ROOTRECEIPTITEMNO", itemNo)
            .set("DEPOTID", depotId)
            .set("FASON", false);
        const int lotId = storeEntryLot({.values = lot.columns(),
                                         .stockId = stockId,
                                         .gradeId = lines.has("GRADEID") ? lines["GRADEID"].AsInteger() : 0,
                                         .entryDate = header["TRANSDATE"].AsDateTime(),
                                         .actId = FieldValueOrDefault(header, "ACTID", Null)});
        movements.Append();
        for (const auto& [column, value] : lot.columns())
            if (Field* field = movements.FindField(column))
                *field = value;
        movements["STOCKLOTSID"] = lotId;
        movements["ROOT"] = written.kind;
        movements["ROOTID"] = written.id;
        movements["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
        movements["TRANSDATE"] = header["TRANSDATE"].value();
        DNTableBeforePostEvent(movements);
        if (movements["QUANTITY"].AsFloat() == 0)
            movements["QUANTITY"] = lines["QUANTITY"].value();
        movements.Post();
    });
    movements.NoLogs = false;
    if (movements.LogTag != 0)
        movements.forEach([&] { WriteChangeLog(movements, false); });
    movements.UpdateBatch();
}

const KindRulesRegistration subcontractLots{{.afterLines = sendAsOwnLots}};

} // namespace
} // namespace kavrel
