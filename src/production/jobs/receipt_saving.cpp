// What the save of a production receipt does beside its header, whoever saves it: the lot that the product enters as,
// the product's movement into its warehouse, and the refusals of a receipt without a quantity and of one that packages
// were filled from.
#include "production/jobs/receipt_saving.h"

#include "core/data/conditions.h"
#include "core/documents/record_status.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "platform/data/database.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/posting_engine.h"
#include "stock/library/stock_facts.h"

namespace kavrel::production {
namespace {

constexpr int ProducedMovement = 3546;

void checkQuantity(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    if (draft.header["QUANTITY"].toDouble() <= 0)
        findings.push_back({.text = "Miktar Giriniz"});
}

/// A new receipt makes its lot, numbered as typed or else by its key; a change keeps the lot that packages and serials
/// may name already.
void storeLot(DataSet& header) {
    if (header["STOCKLOTSID"].AsInteger() > 0)
        return;
    const int lot = db().scalar(R"(
        DECLARE @MAXLOTSID INT
        EXEC @MAXLOTSID = TRSP_GETLOT :CI, :JOBORDER, :ID, '0', 0, 0, :STOCKID, :GRADE, 0, 1, 0, :NO, 0, :ERPTYPE
        SELECT @MAXLOTSID)",
                                session().CompanyId, header["PJOBORDERID"].AsInteger(), header["RECEIPTID"].AsInteger(),
                                header["STOCKID"].AsInteger(), header["GRADEID"].AsInteger(),
                                header["RECEIPTNO"].AsString(), GetSysParamInt("ERPTYPE"))
                        .toInt();
    const QString typed = header["LOTNO"].AsString().trimmed();
    db().execute("UPDATE STOCKLOTS SET LOTNO = :LOTNO, GRADEID = :GRADE WHERE STOCKLOTSID = :ID AND" + CompanyCond(),
                 typed.isEmpty() ? QString::number(lot) : typed, header["GRADEID"].AsInteger(), lot);
    header["STOCKLOTSID"] = lot;
}

/// The product enters the receipt's warehouse in its lot and grade, by all three of its quantities; a cancelled
/// receipt moves nothing.
void postProduct(const TRootRecord& receipt) {
    const DataSet& header = *receipt.TableMaster;
    MovementRows rows("STOCK");
    const int product = header["STOCKID"].AsInteger();
    if (header["STATUS"].AsInteger() != StatusCancelled && product > 0)
        rows.append({{"STOCKID", product},
                     {"TRANSDATE", header["TRANSDATE"].value()},
                     {"TRANSTYPE", ProducedMovement},
                     {"DESCRIPTION", header["RECEIPTNO"].AsString() + " No.Ürt.Fisi"},
                     {"ROOT", ReceiptKind},
                     {"ROOTID", receipt.RootId},
                     {"ROOTRECEIPTNO", header["RECEIPTNO"].value()},
                     {"ROOTRECEIPTITEMNO", 1},
                     {"DEPOTID", header["DEPOTID"].value()},
                     {"GRADEID", header["GRADEID"].AsInteger()},
                     {"STOCKLOTSID", header["STOCKLOTSID"].AsInteger()},
                     {"UNITID", StokBilgi(product)["UNITID"].value()},
                     {"QENTRY", header["QUANTITY"].AsFloat()},
                     {"QEXIT", 0},
                     {"QUANTITY2", header["QUANTITY2"].AsFloat()},
                     {"QUANTITY3", header["QUANTITY3"].AsFloat()}});
    StockEntegreUygula(receipt, rows);
}

const KindRulesRegistration receipts{{
    .kinds = {ReceiptKind},
    // The product enters; nothing of stock leaves by the receipt.
    .checksNoStock = true,
    .check = checkQuantity,
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.why == Withdrawal::Change)
                return;
            if (const QString refusal = refusalToWithdrawReceipt(stored.id); !refusal.isEmpty())
                throw SaveRefused(refusal);
        },
    // With the number and the key drawn, so that the lot's rules may number it by them.
    .beforeHeader = [](const DocumentInSave& receipt) { storeLot(receipt.header); },
    .posts = [](const TRootRecord& receipt, const DocumentInSave&) { postProduct(receipt); },
}};

} // namespace

void draftAsReceipt(DocumentDraft& draft) {
    draft.kind = ReceiptKind;
    draft.table = "PRECEIPTOT";
    draft.posting = PostingMode::Own;
    if (draft.headerLogTable.isEmpty())
        draft.headerLogTable = "VE_PRECEIPTOT";
}

QString refusalToWithdrawReceipt(int receipt) {
    const bool packed =
        db().scalar("SELECT COUNT(*) FROM PPACKAGEITEM WHERE" + CompanyCond() + " AND PJOBENTRYID = :ID", receipt)
            .toInt() > 0;
    return packed ? QString("Bu Üretim Fişinden Paket Yapılmış. Silemezsiniz") : QString();
}

} // namespace kavrel::production
