// What the save of a production receipt does beside its header, whoever saves it: the lot that the product enters as,
// the product's movement into its warehouse, and the refusal of a receipt without a quantity; its delete's rules are
// those of receipt_withdraw.
#include "production/jobs/receipt_saving.h"
#include "production/jobs/receipt_withdraw.h"

#include "core/data/conditions.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/typed_text.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_engine.h"
#include "stock/library/stock_facts.h"

#include <algorithm>
#include <cmath>

namespace kavrel::production {
namespace {

constexpr int ProducedMovement = 3546;
constexpr int ProductLine = 0; ///< the line of the receipt that its product's movements name

/// The width of a lot's number, as its card stores it.
int lotNumberWidth() {
    const auto info = db().tableInfo("STOCKLOTS");
    if (info)
        for (const sql::Column& column : info->columns)
            if (column.name.compare("LOTNO", Qt::CaseInsensitive) == 0)
                return column.size;
    return 0;
}

void checkQuantity(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (draft.header["QUANTITY"].toDouble() <= 0)
        findings.push_back({.text = "Miktar Giriniz"});
    // The lot's number is stored on its card, not on the receipt, whose own columns the save measures.
    const int width = lotNumberWidth();
    if (width > 0 && characterCount(draft.header["LOTNO"].toString().trimmed()) > width)
        findings.push_back({.text = QString("LOTNO en çok %1 karakter olabilir.").arg(width)});
}

/// A new receipt makes its lot, numbered as typed or else by its key; a change keeps the lot that packages and serials
/// may name already. A typed number that a lot of the product and grade has names that lot, as the lot's rules take
/// one, and a lot that the rules gave which others name already keeps its number.
void storeLot(DataSet& header) {
    if (header["STOCKLOTSID"].AsInteger() > 0)
        return;
    const QString typed = header["LOTNO"].AsString().trimmed();
    if (!typed.isEmpty())
        if (const int named =
                db().scalar("SELECT MIN(STOCKLOTSID) FROM STOCKLOTS WHERE" + CompanyCond() +
                                " AND LOTNO = :LOTNO AND STOCKID = :STOCKID AND ISNULL(GRADEID, 0) = :GRADE",
                            typed, header["STOCKID"].AsInteger(), header["GRADEID"].AsInteger())
                    .toInt();
            named > 0) {
            header["STOCKLOTSID"] = named;
            return;
        }
    const int lot = db().scalar(R"(
        DECLARE @MAXLOTSID INT
        EXEC @MAXLOTSID = TRSP_GETLOT :CI, :JOBORDER, :ID, '0', 0, 0, :STOCKID, :GRADE, 0, 1, 0, :NO, 0, :ERPTYPE
        SELECT @MAXLOTSID)",
                                session().CompanyId, header["PJOBORDERID"].AsInteger(), header["RECEIPTID"].AsInteger(),
                                header["STOCKID"].AsInteger(), header["GRADEID"].AsInteger(),
                                header["RECEIPTNO"].AsString(), GetSysParamInt("ERPTYPE"))
                        .toInt();
    if (!lotIsNamed(lot))
        db().execute("UPDATE STOCKLOTS SET LOTNO = :LOTNO, GRADEID = :GRADE WHERE STOCKLOTSID = :ID AND" +
                         CompanyCond(),
                     typed.isEmpty() ? QString::number(lot) : typed, header["GRADEID"].AsInteger(), lot);
    header["STOCKLOTSID"] = lot;
}

double fifthDecimal(double quantity) { return std::round(quantity * 1e5) / 1e5; }

/// The product enters the receipt's warehouse in its lot and grade, by all three of its quantities, as the product's
/// line of the receipt (0); what of it was refused enters the refuse warehouse instead, in the same shares. A cancelled
/// receipt moves nothing.
void appendProduct(MovementRows& rows, const TRootRecord& receipt) {
    const DataSet& header = *receipt.TableMaster;
    const int product = header["STOCKID"].AsInteger();
    if (header["STATUS"].AsInteger() == StatusCancelled || product < 1)
        return;
    const double quantity = header["QUANTITY"].AsFloat(), refused = std::max(0.0, header["QREFUSE"].AsFloat());
    const double share = quantity > 0 ? refused / quantity : 0;
    const auto append = [&](const Value& depot, double entered, double part) {
        rows.append({{"STOCKID", product},
                     {"TRANSDATE", header["TRANSDATE"].value()},
                     {"TRANSTYPE", ProducedMovement},
                     {"DESCRIPTION", header["RECEIPTNO"].AsString() + " No.Ürt.Fisi"},
                     {"ROOT", ReceiptKind},
                     {"ROOTID", receipt.RootId},
                     {"ROOTRECEIPTNO", header["RECEIPTNO"].value()},
                     {"ROOTRECEIPTITEMNO", ProductLine},
                     {"DEPOTID", depot},
                     {"GRADEID", header["GRADEID"].AsInteger()},
                     {"STOCKLOTSID", header["STOCKLOTSID"].AsInteger()},
                     {"UNITID", StokBilgi(product)["UNITID"].value()},
                     {"QENTRY", entered},
                     {"QEXIT", 0},
                     {"QUANTITY2", fifthDecimal(header["QUANTITY2"].AsFloat() * part)},
                     {"QUANTITY3", fifthDecimal(header["QUANTITY3"].AsFloat() * part)}});
    };
    append(header["DEPOTID"].value(), fifthDecimal(quantity - refused), 1 - share);
    if (refused > 0)
        append(GetSysParamInt("DEPOTID_RED"), refused, share);
}

/// What the receipt's other lines moved (the materials that a receipt posted at a work station used up, their scrap and
/// its by-products) stays as it was stored, on the receipt's day and under its number.
void appendOtherLines(MovementRows& rows, const TRootRecord& receipt) {
    const DataSet& header = *receipt.TableMaster;
    const TupQuery stored("SELECT * FROM STOCKTRANS WHERE" + CompanyPeriodCond() +
                              " AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO <> :PRODUCT",
                          ReceiptKind, receipt.RootId, ProductLine);
    for (DataRow movement : stored.rows()) {
        rows.Append();
        for (const Field* field : stored.Fields())
            if (Field* same = rows.FindField(field->FieldName()))
                *same = movement[*field].value();
        rows["ITEMNO"] = Value();
        rows["TRANSDATE"] = header["TRANSDATE"].value();
        rows["ROOTRECEIPTNO"] = header["RECEIPTNO"].value();
        rows.Post();
    }
}

void postReceipt(const TRootRecord& receipt) {
    MovementRows rows("STOCK");
    appendProduct(rows, receipt);
    appendOtherLines(rows, receipt);
    StockEntegreUygula(receipt, rows);
}

const KindRulesRegistration receipts{{
    .kinds = {ReceiptKind},
    // The lots and serial numbers of a receipt posted at a work station, which the card does not show, stay as they
    // are through a change; a delete takes them back.
    .writesRowsOf = {"STOCKLOTSTRANS", "STOCKSERIESTRANS"},
    // The product enters; nothing of stock leaves by the receipt.
    .checksNoStock = true,
    .check = checkQuantity,
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.why == Withdrawal::Change)
                noteReceiptBeforeChange(stored);
            else
                withdrawReceipt(stored);
        },
    // With the number and the key drawn, so that the lot's rules may number it by them.
    .beforeHeader = [](const DocumentInSave& receipt) { storeLot(receipt.header); },
    .posts = [](const TRootRecord& receipt, const DocumentInSave&) { postReceipt(receipt); },
    .afterPosting = followChangedReceipt,
    .afterWithdraw = followWithdrawnReceipt,
}};

} // namespace

void draftAsReceipt(DocumentDraft& draft) {
    draft.kind = ReceiptKind;
    draft.table = "PRECEIPTOT";
    if (draft.headerLogTable.isEmpty())
        draft.headerLogTable = "VE_PRECEIPTOT";
    // A change that brings no material lines keeps those stored.
    if (draft.id > 0 && draft.lines.empty())
        draft.lines = Record::allOf(TupQuery(
            "SELECT * FROM PRECEIPTOM WHERE" + CompanyPeriodCond() + " AND RECEIPTID = :ID ORDER BY ITEMNO", draft.id));
}

} // namespace kavrel::production
