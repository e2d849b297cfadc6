// Sends the saved labels of a receipt to the print queue again.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmKayitliEtiketBasimi final : public TfrmupDBForm {
    TupQuery& qryFisler = ownQuery("qryFisler", R"(
        SELECT DISTINCT B.SUBENO, B.SUBEADI, A.RECEIPTID, B.SUBEID
        FROM LABELPRINTHISTORY A, SUBE B
        WHERE B.COMPANYID = :COMPANYID
        AND A.SUBEID = B.SUBEID
        ORDER BY 1, 2, 3)");

    void define() override {
        Caption = "Kayıtlı Etiket Basımı";
        WindowSize = {640, 520};
        layout({Grid{qryFisler,
                     {Column{"SUBENO", "Şube No"}.width(12), Column{"SUBEADI", "Şube Adı"}.width(30),
                      Column{"RECEIPTID", "Fiş Ref."}.width(10), Column{"SUBEID"}.hidden()}}
                    .readOnly()
                    .named("grdFisler"),
                Buttons{Button{"btnEtiketiYaz", "Etiketi Yaz", [this] { requeue(); }}.icon("print").primary(),
                        Stretch{}, Button{"btnCikis", "Çıkış", [this] { Close(); }}.icon("close").cancels()}});
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        qryFisler.open(session().CompanyId);
    }

    /// The print worker takes every label of the receipt again; those of another branch's or company's receipt of
    /// the same number stay as they are.
    void requeue() {
        if (qryFisler.IsEmpty())
            return;
        db().execute("UPDATE LABELPRINTHISTORY SET SENDPRINT = 0 WHERE RECEIPTID = :RECEIPTID AND SUBEID = :SUBEID "
                     "AND COMPANYID = :COMPANYID",
                     qryFisler["RECEIPTID"].value(), qryFisler["SUBEID"].value(), session().CompanyId);
        MsgUyar("Yazdırıldı", mtInformation);
    }
};

const RegisterForm<TfrmKayitliEtiketBasimi> registration{"TfrmKayitliEtiketBasimi"};

} // namespace
} // namespace kavrel
