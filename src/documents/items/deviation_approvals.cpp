// Goods of a product still being introduced, or of a batch that a production order made, go out only as approved.
#include "documents/items/deviation_approvals.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// `CHECKSTATUS` of an introduction or a production order.
constexpr int NotApproved = 5702, ApprovedWithDeviation = 5703;
/// The stock movement of goods sold.
constexpr int GoodsSold = 3521;

/// What the account was sent of the stock up to the day, under the deviation; of one batch when it is named.
double sentBefore(const DeviationLine& line, const QString& batchNumber = {}) {
    QString sql = "SELECT SUM(QEXIT) GONDERILEN FROM " +
                  QString(batchNumber.isEmpty() ? "STOCKTRANS" : "VE_STOCKTRANS") +
                  " WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND ISNULL(GRADEID, 0) = 0"
                  " AND TRANSTYPE = :TRANSTYPE AND ACTID = :ACTID AND TRANSDATE <= :TRANSDATE"
                  " AND NOT (ISNULL(ROOT, 0) = :ROOT AND ISNULL(ROOTID, 0) = :ROOTID)";
    Values parameters{session().CompanyId,
                      line.stockId,
                      GoodsSold,
                      line.accountId,
                      line.date,
                      line.kind,
                      line.documentId > 0 ? line.documentId : -1};
    if (!batchNumber.isEmpty()) {
        sql += " AND BATCHNO = :BATCHNO";
        parameters.push_back(batchNumber.left(30));
    }
    TupQuery sent;
    sent.SQL = sql;
    return sent.openWith(parameters)["GONDERILEN"].AsFloat();
}

struct Texts {
    QString notApproved, pastDate, overQuantity;
};

const Texts introductionTexts{
    "Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Onaysız İşlem Yapamazsınız",
    "Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Sapma Tarihini Geçmiş İşlem Yapamazsınız",
    "Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Sapma Miktarını Geçiyorsunuz İşlem Yapamazsınız"};
const Texts productionOrderTexts{"Bu Stoğun Yeni Ürün Devreye Almada Tanımı var ve Onaysız İşlem Yapamazsınız",
                                 "Bu Stoğun Üretim Siparişlerindeki Sapma Tarihini Geçmiş İşlem Yapamazsınız",
                                 "Bu Stoğun Üretim Siparişlerindeki Sapma Miktarını Geçiyorsunuz İşlem Yapamazsınız"};

/// The refusal of one approval record, read as `approval`; `sent` is asked only where a quantity limits it.
QString refusalOf(const DataSet& approval, const DeviationLine& line, const Texts& texts,
                  const std::function<double()>& sent) {
    const int status = approval["CHECKSTATUS"].AsInteger();
    if (status == NotApproved)
        return texts.notApproved;
    if (status != ApprovedWithDeviation)
        return {};
    // A deviation without a last day is not limited by its date.
    if (!approval["DEVIATIONDATE"].IsNull() && line.date > approval["DEVIATIONDATE"].AsDateTime())
        return texts.pastDate;
    const double allowed = approval["DEVIATIONQUANTITY"].AsFloat();
    if (allowed > 0 && line.quantity + sent() > allowed)
        return texts.overQuantity;
    return {};
}

} // namespace

QString deviationRefusal(const DeviationLine& line) {
    if (line.kind == kind::SalesInvoice || line.kind == kind::SalesDispatch) {
        TupQuery introduction("SELECT * FROM VE_PNEWPRODREC WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID",
                              session().CompanyId, line.stockId);
        if (!introduction.IsEmpty())
            if (QString refusal = refusalOf(introduction, line, introductionTexts, [&] { return sentBefore(line); });
                !refusal.isEmpty())
                return refusal;
    }
    for (const QString& batch : line.batchNumbers) {
        TupQuery order("SELECT * FROM PORDERS WHERE " + CompanyCond() + " AND PORDERSNO = :PORDERSNO", batch);
        if (order.IsEmpty())
            continue; // a batch that no production order made
        if (QString refusal = refusalOf(order, line, productionOrderTexts, [&] { return sentBefore(line, batch); });
            !refusal.isEmpty())
            return refusal;
    }
    return {};
}

void TfrmFISPARAMIKTARCLASS::SapmaOnayKontrol(int Tip) {
    const int itemNo = tmpDetail["ITEMNO"].AsInteger();
    if (tmpDeliveryTrans.findRow("ROOTRECEIPTITEMNO", {itemNo}) >= 0)
        return; // its dispatch was held to the approvals
    DeviationLine line{.kind = Root.Root,
                       .documentId = documentId(),
                       .stockId = tmpDetail["STOCKID"].AsInteger(),
                       .accountId = accountId(),
                       .date = qryMaster["TRANSDATE"].AsDateTime(),
                       .quantity = tmpDetail["QUANTITY"].AsFloat()};
    for (int lot = 0; lot < tmpStockLots.rowCount(); ++lot)
        if (tmpStockLots.valueAt(lot, tmpStockLots["ROOTRECEIPTITEMNO"]).toInt() == itemNo)
            line.batchNumbers << tmpStockLots.valueAt(lot, tmpStockLots["BATCHNO"]).toString();
    const QString refusal = deviationRefusal(line);
    if (refusal.isEmpty())
        return;
    MsgUyar(refusal);
    // A line being added is gone once cancelled; deleting then would take its neighbour.
    const bool wasStored = tmpDetail.State() != dsInsert;
    tmpDetail.Cancel();
    if (Tip == 2 && wasStored && !tmpDetail.IsEmpty())
        tmpDetail.Delete();
    throw Abort();
}

} // namespace kavrel
