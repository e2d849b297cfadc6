#include "stock/prices/price_types.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/dialogs/barred_users.h"
#include "stock/cards/card_class.h"

namespace kavrel {

QString priceTypesSql(bool ordered) {
    const QString barred = session().AdminMode ? "0"
                                               : QString(R"((
        SELECT COUNT(*) FROM STOCKPRICETYPEACCESS A
        WHERE A.COMPANYID = T.COMPANYID AND A.STOCKPRICETYPEID = T.STOCKPRICETYPEID AND A.USERID = %1))")
                                                     .arg(session().UserId);
    return "SELECT T.*, " + barred + " BARRED FROM STOCKPRICETYPE T WHERE " + AliasCompanyCond("T") +
           (ordered ? " ORDER BY T.STOCKPRICETYPEID" : "");
}

void fillMissingPrices() {
    db().execute(R"(
        INSERT INTO STOCKPRICE (COMPANYID, STOCKID, GRADEID, STOCKPRICETYPEID, CURRCODE, DESCRIPTION, PRICE,
                                INSERTUSERID, INSERTDATE, GLBALERTID)
        SELECT T.COMPANYID, S.STOCKID, 0, T.STOCKPRICETYPEID, T.CURRCODE, T.DESCRIPTION, 0, :USERID, GETDATE(), T.GLBALERTID
        FROM STOCK S JOIN STOCKPRICETYPE T ON T.COMPANYID = S.COMPANYID
        WHERE NOT EXISTS (SELECT 1 FROM STOCKPRICE P WHERE P.COMPANYID = S.COMPANYID AND P.STOCKID = S.STOCKID
                                                       AND P.STOCKPRICETYPEID = T.STOCKPRICETYPEID))",
                 session().UserId);
}

/// The kinds of price that every stock has, and who may not see them.
class TfrmStokFiyatTip final : public TfrmCardParaClass {
    void define() override {
        Caption = "Stok Fiyat Tip Tanımları";
        card({.table = "VE_STOCKPRICETYPE", .key = "STOCKPRICETYPEID", .noun = "Fiyat"});
        group(codesGroup, Edit{"DUEDAY", "Vade"}, Choice{"VATINOUT", "Kdv D/H", {{false, "Hariç"}, {true, "Dahil"}}});
        list({"DUEDAY", "VATINOUT"});
        pmIslemler
            .item("miKullaniciYetki", "Kullanıcılara Yetki Ver",
                  [this] {
                      YetkiKontrol(*this, BTNDuzelt, true);
                      editBarredUsers("STOCKPRICETYPEACCESS", "STOCKPRICETYPEID", masterKey().AsInteger());
                  })
            .icon("users");
    }

    void MainPopupMenuOnPopup() override {
        TfrmCardParaClass::MainPopupMenuOnPopup();
        showMenuItem("miKullaniciYetki", masterKey().AsInteger() > 0);
    }

    void qryMasterAfterPost() override {
        TfrmCardParaClass::qryMasterAfterPost();
        fillMissingPrices();
    }

    static QString ofType() { return "STOCKPRICETYPEID = :ID AND " + CompanyCond(); }

    bool mayDelete() override {
        return !TableHasRecord("STOCKPRICE", ofType(), {masterKey().value()}) ||
               MsgSor("Bu Fiyat Tipi Stoklarda Tanımlı. Silmek İstediğinizden Eminmisiniz?");
    }

    void qryMasterBeforeDelete() override {
        TfrmCardParaClass::qryMasterBeforeDelete();
        for (const QString table : {"STOCKPRICE", "STOCKPRICETYPEACCESS"})
            db().execute("DELETE FROM " + table + " WHERE " + ofType(), masterKey().value());
    }
};

const RegisterForm<TfrmStokFiyatTip> priceTypeCard{"TfrmStokFiyatTip"};

} // namespace kavrel
