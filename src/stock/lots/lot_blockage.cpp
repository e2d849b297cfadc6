#include "stock/lots/lot_blockage.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"

namespace kavrel {

void RefreshLotBlockedFlag(int lotId) {
    db().execute("UPDATE STOCKLOTS SET LOTBLOCKED=(CASE WHEN (SELECT COUNT(STATUS) FROM STOCKLOTSBLOCK WHERE "
                 "STOCKLOTSBLOCK.STOCKLOTSID=STOCKLOTS.STOCKLOTSID AND STATUS=2) > 0 THEN 1 ELSE 0 END) WHERE "
                 "STOCKLOTS.STOCKLOTSID=:P0",
                 lotId);
}

void blockLot(Component& owner, int lotId) {
    if (lotId <= 0)
        return void(MsgUyar("Lot Hareketi olmayan Bir kaydı Bloke edemezsiniz."));
    if (!GetYetki(LotBlockageCode, RightRun))
        return void(MsgUyar("Lot Blokaj Ekranını Çalıştırma Yetkiniz Yok."));
    if (!GetYetki(LotBlockageCode, RightAdd))
        return void(MsgUyar("Lot Blokaj Ekranını Yeni Kayıt Yetkiniz Yok."));

    const auto slips = db().select("SELECT STOCKLOTSBLOCKID,DESCRIPTION,STATUS FROM VE_STOCKLOTSBLOCK WHERE "
                                   "STOCKLOTSID=:LOT AND COMPANYID=:COMPANYID ORDER BY STOCKLOTSBLOCKID",
                                   lotId, session().CompanyId);
    if (slips.rows.empty()) {
        const Owned<> form = makeFormWithCode("TfrmStockLotsBlock", LotBlockageCode, &owner);
        roleOf<CardScreen>(*form).showDetailPage();
        startRecord(*form, {{"STOCKLOTSID", lotId}});
        form->ShowModal();
        return;
    }
    const Values& first = slips.rows.front();
    const QString why = "Seçtiğiniz Lot: " + first[0].toString() + " ref nolu Blokaj Fişi ile\r\"" +
                        first[1].toString() + "\" nedeniyle Bloke edilmiştir.";
    if (first[2].toInt() == 2)
        return void(ShowCustomMessageDlg(why, mtWarning));
    // The slips are active again before the user is told so.
    inTransaction([&] {
        db().execute("UPDATE STOCKLOTSBLOCK SET STATUS=2 WHERE STOCKLOTSID=:LOT AND COMPANYID=:COMPANYID", lotId,
                     session().CompanyId);
        RefreshLotBlockedFlag(lotId);
    });
    ShowCustomMessageDlg(why + "\rPasif olan bloke durumu Aktife çevrildi", mtWarning);
}

} // namespace kavrel
