// Orders split into production batches: the header's batch size and each line's number of batches give the line's
// quantity. Where the production floor cuts orders into batches, a batched order keeps its lines, their stocks and
// its account.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/quick_search.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/orders/order_form.h"

namespace kavrel {
namespace {

/// Only the production floor of yarn and fabric cuts orders into batches.
bool batchesAreCut() { return IsErpTypeIn("B"); }

} // namespace

bool TfrmOrders::PartilemeKontrol(int orderId, int itemNo) {
    return db()
        .scalar("SELECT PPORTIONID FROM PPORTION (NOLOCK) WHERE ORDERSID = :ID AND ORDERSITEMNO = :ITEMNO", orderId,
                itemNo)
        .isNull();
}

void TfrmOrders::wireBatches() {
    whenEdited("PARTYSIZE", [this] { PartiMiktarlariniDuzelt(); });
    for (const char* name : {"PARTYCOUNT", "QUANTITY"}) {
        tmpDetail[name].OnChange += [this](Field& changed) {
            if (!OnLoadTmp && !inBatches_)
                PartiBuyukluguHesapla(changed);
        };
    }
}

void TfrmOrders::PartiMiktarlariniDuzelt() {
    const double size = qryMaster["PARTYSIZE"].AsFloat();
    changeEachLine([&] {
        const Override once(inBatches_, true);
        const double batches = tmpDetail["PARTYCOUNT"].AsFloat(), quantity = tmpDetail["QUANTITY"].AsFloat();
        if (batches > 0)
            tmpDetail["QUANTITY"] = size * batches;
        else
            tmpDetail["PARTYCOUNT"] = size == 0 || quantity == 0 ? 0.0 : quantity / size;
    });
}

void TfrmOrders::PartiBuyukluguHesapla(Field& changed) {
    const Override once(inBatches_, true);
    const double size = qryMaster["PARTYSIZE"].AsFloat();
    if (changed.FieldName() == "PARTYCOUNT") {
        if (size > 0)
            tmpDetail["QUANTITY"] = tmpDetail["PARTYCOUNT"].AsFloat() * size;
        return;
    }
    const double quantity = tmpDetail["QUANTITY"].AsFloat();
    tmpDetail["PARTYCOUNT"] = size == 0 || quantity == 0 ? 0.0 : quantity / size;
}

void TfrmOrders::tmpDetailBeforeDelete() {
    if (!OnLoadTmp && !OnIslemSecim && batchesAreCut() && documentId() > 0 &&
        !PartilemeKontrol(documentId(), tmpDetail["ITEMNO"].AsInteger()))
        MessageAbort("Bu Sipariş Partilenmiş Silemezsiniz", mtWarning);
    TfrmFISPARAMIKTARCLASS::tmpDetailBeforeDelete();
}

void TfrmOrders::tmpDetailCARDIDChange(Field& Sender) {
    if (!OnLoadTmp && !OnIslemSecim && batchesAreCut() && documentId() > 0 && tmpDetail.State() == dsEdit) {
        const int stock = tmpDetail["STOCKID"].AsInteger();
        for (DataSet& batch : TupQuery("SELECT PPORTIONID, STOCKID FROM PPORTION (NOLOCK) WHERE ORDERSID = :ID AND "
                                       "ORDERSITEMNO = :ITEMNO",
                                       documentId(), tmpDetail["ITEMNO"].AsInteger())) {
            if (batch["STOCKID"].AsInteger() == stock)
                continue;
            MsgUyar("Bu Satırın Partilenmiş Kayıtları var. Stoğu Değiştiremezsiniz");
            tmpDetail.Cancel();
            throw Abort();
        }
    }
    TfrmFISPARAMIKTARCLASS::tmpDetailCARDIDChange(Sender);
}

void TfrmOrders::refuseOtherAccountOfBatches() {
    if (!batchesAreCut() || documentId() <= 0)
        return;
    TupQuery batches("SELECT ACTID FROM PPORTION (NOLOCK) WHERE " + CompanyCond() + " AND ORDERSID = :ID",
                     documentId());
    if (!batches.IsEmpty() && batches["ACTID"].AsInteger() != accountId())
        MessageAbort("Siparişin partilenmiş kayıtları var. Cari değişikliği yapamazsınız.", mtWarning);
}

} // namespace kavrel
