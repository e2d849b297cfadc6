// A document as a draft for the save of documents, and its save from there.
#include "core/data/field_copy.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "documents/saving/document_save.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/drafted_slip.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/slip_lots.h"
#include "documents/slips/slip_serials.h"
#include "platform/data/sql_text.h"

namespace kavrel {
namespace {

/// What the save stamps itself when a record leaves it null: the record's own stamps, read with it, stay.
const QStringList stampColumns{"SID", "COMPANYID", "CPERIODID", "INSERTUSERID", "INSERTDATE", "EDITUSERID", "EDITDATE"};

Record withoutNullStamps(Record record) {
    record.removeNull(stampColumns);
    return record;
}

/// The name of the screen's query that stores the rows of a memory table: the change log notes them under it.
QString storedName(const DataSet& rows) { return "qry" + rows.Name.mid(3); }

} // namespace

void draftHeaderOf(TfrmUpKartForm& card, DocumentDraft& document) {
    document.header = withoutNullStamps(Record::of(card.qryMaster));
    document.headerLogTable = GetTableNameFromSQL(card.qryMaster.SQL);
    for (const Field* field : card.qryMaster.Fields()) {
        // What the screen works out of a column, it does not store; what it shows under a caption is logged so.
        if (field->FieldKind != fkData)
            document.keptColumns << nameInCapitals(field->FieldName());
        else if (field->DisplayLabel != field->FieldName())
            document.captions.emplace_back(nameInCapitals(field->FieldName()), field->DisplayLabel);
    }
    if (document.id > 0 && card.qryMaster.has("EDITDATE"))
        document.readEditDate = card.qryMaster["EDITDATE"].OldValue();
}

void draftRecordOf(TfrmupFisForm& slip, DocumentDraft& document) {
    draftHeaderOf(slip, document);
    document.linesLogTable = GetTableNameFromSQL(slip.qryDetail.SQL);
    const QString transCode = FieldValueOrDefault(slip.qryMaster, "TRANSCODE", "").toString();
    // Each line as the screen's table holds it, which tells what a line leaves empty without looking through it: a long
    // text that the line leaves empty is stored empty, as the screen copies it, and a line without a code of its own
    // takes the header's.
    std::vector<const Field*> memos;
    const Field* code = nullptr;
    for (const Field* field : slip.tmpDetail.Fields()) {
        if (field->FieldKind != fkData)
            continue;
        if (field->DataType == ftMemo)
            memos.push_back(field);
        if (sameName(field->FieldName(), "TRANSCODE"))
            code = field;
    }
    document.lines = Record::allOf(slip.tmpDetail, stampColumns);
    for (int row = 0; row < static_cast<int>(document.lines.size()); ++row) {
        Record& line = document.lines[row];
        for (const Field* memo : memos)
            if (slip.tmpDetail.valueAt(row, *memo).isNull())
                line[memo->FieldName()] = Value("");
        if (code && slip.tmpDetail.valueAt(row, *code).toString().isEmpty())
            line[code->FieldName()] = transCode;
    }
}

void TfrmFISCLASS::store() {
    QStringList notices;
    StockFindings stockWarnings;
    lots_->askFollowingStocksOnce(mayWriteRowsFirst());
    const auto forgetStocks = qScopeGuard([this] {
        lots_->forgetFollowingStocks();
        typeLockedBy_ = 0;
    });
    try {
        storeThrough([&] {
            checkRequiredFields();
            DocumentDraft document = draft();
            requireAllDrafted();
            const SavedDocument saved = saveDocument(std::move(document));
            // In the save's transaction: the screen's record takes the stored key and number, with its user fields,
            // and what a screen still writes itself.
            writeWithStoredKey(saved.id, saved.number);
            writeWithDraft();
            notices = saved.notices;
            stockWarnings = saved.stockWarnings;
            // The type's row that the number read is locked until the commit: where the screen's own agrees with it
            // but for the counter, the screen keeps it after the commit (`afterSaveCommitted`).
            if (holdsTypeAsStored(saved.documentType))
                typeLockedBy_ = db().processId();
            // The screen keeps the header, the lines and the plan as the save stored them, with the numbers, amounts
            // and keys that it gave them.
            StoredRecord stored{.key = saved.id, .header = saved.header.columns()};
            const auto keep = [&](TupQuery& query, std::vector<Record> rows) {
                std::vector<TupQuery::StoredRow>& kept =
                    stored.rows.emplace_back(&query, std::vector<TupQuery::StoredRow>{}).second;
                kept.reserve(rows.size());
                for (Record& row : rows)
                    kept.push_back(std::move(row).columns());
            };
            stored.rows.emplace_back(&qryDetail, std::vector<TupQuery::StoredRow>{});
            stored.writtenBySave.emplace_back(&qryDetail, saved.lines);
            for (const TableRows& written : saved.written) {
                if (auto* query = find<TupQuery>(written.name); query && query->master() == &qryMaster) {
                    keep(*query, written.rows);
                    stored.completedBySave.push_back(query);
                }
            }
            return stored;
        });
    } catch (const StockShortagesRefused& refusal) {
        // Shown in their window, once nothing of the save is left.
        RollBackTrans();
        askAboutStockFindings(refusal.findings, Root.Root, documentId(), false);
        throw Abort();
    } catch (const SaveRefused& refusal) {
        // Told as the screens tell a refusal, once nothing of the save is left.
        MessageAbort(refusal.message());
    }
    showStockWarnings(stockWarnings, Root.Root, documentId());
    for (const QString& notice : notices)
        MsgUyar(notice);
}

bool TfrmFISCLASS::holdsTypeAsStored(const Record& stored) const {
    if (stored.empty() || !qryDocumentType.Active() || qryDocumentType.IsEmpty() ||
        qryDocumentType["DOCUMENTTYPEID"].AsInteger() != stored["DOCUMENTTYPEID"].toInt())
        return false;
    // Each column as the screen holds it: one that it lacks, or works out, it holds as null.
    return std::ranges::all_of(stored.columns(), [&](const auto& column) {
        if (column.first == "RECEIPTNO")
            return true;
        const Field* held = qryDocumentType.FindField(column.first);
        return (held && held->FieldKind == fkData ? held->value() : Value()) == column.second;
    });
}

DocumentDraft TfrmFISCLASS::draft() {
    const bool changing = qryMaster.State() == dsEdit && documentId() > 0;
    DocumentDraft document{.kind = Root.Root,
                           .id = changing ? documentId() : 0,
                           .newKey = changing ? 0 : drawnKeyOfNewRecord(),
                           .formCode = Tag};
    drafted_.clear();
    draftRecordOf(*this, document);
    if (!tmpNotes.IsEmpty())
        document.notes = FieldValueOrDefault(tmpNotes, "NOTES", "").toString();
    // A return dispatch's rows to the dispatch that it gives back are its own: the save leaves that dispatch alone.
    addLinks(document, tmpDeliveryTrans, "DELIVERYTRANS");
    addLinks(document, tmpStokTalepTrans, "STOCKREQTRANS");
    draftLots(document);
    document.serials = serials_->drafted(document.header, document.lines);
    // The stocks that follow lots, as the screen asks them for its lots: the save weighs the lines' lots against them,
    // and a new document's order follows from them.
    const bool takesLots =
        kindHas(KindTrait::EntersLots) || kindHas(KindTrait::IssuesLots) || kindHas(KindTrait::RequestsLots);
    const bool hasLotsOrSerials = !document.lots.empty() || !document.serials.empty();
    const bool mayWriteRowsFirst =
        document.id == 0 && lockOrderOf(document.kind, true, hasLotsOrSerials) == LockOrder::RowsFirst;
    if (tmpDetail.has("STOCKID") && !tmpDetail.IsEmpty() && (takesLots || mayWriteRowsFirst))
        document.stocksFollowingLots = lots_->followingStocksOf(tmpDetail);
    addLinks(document, tmpPStrongBoxTrans, "PSTRONGBOXTRANS");
    requireEmptyForDraft(tmpFasonTrans);
    return document;
}

/// Every memory table that the form keeps beside its header is in the draft: a kind whose screen holds rows that the
/// save of documents does not write is not saved from its draft.
void TfrmFISCLASS::requireAllDrafted() const {
    for (DataSet* data : TableList()) {
        const auto* rows = dynamic_cast<const TupMemoryData*>(data);
        if (!rows || rows->Tag != 0 || rows == &tmpDetail || rows == &tmpNotes ||
            std::ranges::find(drafted_, rows) != drafted_.end() || !find<DataSet>("qry" + rows->Name.mid(3)))
            continue;
        requireEmptyForDraft(*rows);
    }
}

void TfrmFISCLASS::addLinks(DocumentDraft& document, const DataSet& links, const QString& table) {
    drafted_.push_back(&links);
    if (!links.Active() || links.IsEmpty())
        return;
    TableRows rows{.table = table, .name = storedName(links)};
    for (Record& row : Record::allOf(links, stampColumns))
        rows.rows.push_back(std::move(row));
    document.links.push_back(std::move(rows));
}

void TfrmFISCLASS::addRows(DocumentDraft& document, const DataSet& rows, TableRows table) {
    drafted_.push_back(&rows);
    if (table.name.isEmpty())
        table.name = storedName(rows);
    if (rows.Active()) {
        for (Record& row : Record::allOf(rows, stampColumns))
            table.rows.push_back(std::move(row));
    }
    document.rows.push_back(std::move(table));
}

void TfrmFISCLASS::draftLots(DocumentDraft& document) {
    document.lots = lots_->drafted(document.header, document.lines);
}

void TfrmFISCLASS::requireEmptyForDraft(const DataSet& rows) {
    if (rows.Active() && !rows.IsEmpty())
        throw Error(rows.Name + ": bu evrakın bu satırları taslaktan kaydedilemez.");
}

} // namespace kavrel
