#include "finance/payments/payment_list.h"

#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int FormCode = 900040;

/// Credits still unpaid, of accounts other than the personnel, without the carry-overs and without what an order
/// has taken already; with the account's default bank, or its first when none is the default.
const char* const openCredits = R"(
    SELECT (SELECT TOP 1 B.ACTBANKNAME FROM ACTBANK B WHERE B.COMPANYID = T.COMPANYID AND B.ACTID = T.ACTID
            ORDER BY ISNULL(B.DEFAULTBANK, 0) DESC, CASE WHEN B.DEFAULTBANK = 1 THEN -B.ITEMNO ELSE B.ITEMNO END)
               AS ACTBANKNAME,
           T.ACTID, A.ACTNO, A.ACTNAME, T.TRANSDATE, T.DUEDATE, T.DUEDAY, T.DUEOPSDATE, T.ITEMNO, T.TRANSTYPE,
           T.DESCRIPTION, T.GROUPCODE, T.SPECCODE1, T.SPECCODE2, T.EMPLOYEEID, T.ROOT, T.ROOTID,
           T.ROOTRECEIPTITEMNO, T.CREDIT, T.CURRCREDIT, ISNULL(T.PAYMENTTOTAL, 0) AS PAYMENTTOTAL,
           ISNULL(T.PAYMENTCURRTOTAL, 0) AS PAYMENTCURRTOTAL, T.CURRCODE, T.CURRDATE, T.CURREXC,
           ISNULL(T.CREDIT, 0) - ISNULL(T.PAYMENTTOTAL, 0) AS BAKIYE,
           ISNULL(T.CURRCREDIT, 0) - ISNULL(T.PAYMENTCURRTOTAL, 0) AS DOVIZBAKIYE
    FROM VE_ACTTRANS T JOIN ACT A ON A.COMPANYID = T.COMPANYID AND A.ACTID = T.ACTID
    WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.CREDIT > 0
      AND ISNULL(T.DEBIT, 0) + ISNULL(T.CREDIT, 0) > ISNULL(T.PAYMENTTOTAL, 0)
      AND ISNULL(A.ACTTYPE, 0) <> 500 AND T.ACTID > 0 AND ISNULL(T.ROOT, 0) <> 415
      AND NOT EXISTS (SELECT 1 FROM BANKDIRECTIONITEM D WHERE D.COMPANYID = T.COMPANYID
                        AND D.CPERIODID = T.CPERIODID AND D.ACTID = T.ACTID AND D.TRANSDATE = T.TRANSDATE
                        AND D.TRANSITEMNO = T.ITEMNO)
      AND T.DUEDATE >= :FIRST AND T.DUEDATE < :AFTER
    ORDER BY A.ACTNO, T.DUEDATE, T.TRANSDATE, T.ITEMNO)";

} // namespace

TfrmOdemeListSec::TfrmOdemeListSec() { Tag = FormCode; }

void TfrmOdemeListSec::define() {
    Caption = "Ödeme Listesi";
    WindowSize = {1180, 560};
    candidates({.sql = openCredits, .key = "ITEMNO", .number = "ACTNO"});
    const auto amount = [](const char* field, const char* caption, Footer footer = Footer::None) {
        return Column{field, caption, footer}.format("#,##0.00").width(13);
    };
    list({Column{"ACTBANKNAME", "Cari Banka"}.width(16), Column{"ACTID", "Cari Ref."}.hidden(),
          Column{"ACTNO", "Cari No"}.width(11), Column{"ACTNAME", "Cari Adı"}.width(24),
          Column{"TRANSDATE", "Tarih"}.width(10), Column{"DUEDATE", "Vade"}.width(10),
          Column{"DUEDAY", "Vade Gün"}.width(9), Column{"DUEOPSDATE", "Opsiyon"}.hidden(),
          Column{"DESCRIPTION", "Açıklama"}.width(14), amount("CREDIT", "Alacak", Footer::Sum),
          amount("PAYMENTTOTAL", "Ödenen Tutar"), amount("BAKIYE", "Kalan Ödeme", Footer::Sum),
          Column{"CURRCODE", "Döviz"}.width(6), amount("CURRCREDIT", "Döviz Alacak").hidden(),
          amount("PAYMENTCURRTOTAL", "Ödenen Dvz Tutar").hidden(), amount("DOVIZBAKIYE", "Kalan Döviz Ödeme")});
    header(Inline{Edit{edtIlkVade, "İlk Vade"}.width(12), Edit{edtSonVade, "Son Vade"}.width(12),
                  Button{"btnGetir", "Getir", [this] { btnGetirClick(); }}.icon("refresh"), Stretch{}});
    get<Control>("edtFisNo").Visible = false;
    get<Control>("BtnTamam").Caption = "Seç";
}

void TfrmOdemeListSec::FormCreate() {
    const QDate today = ServerDate();
    edtIlkVade.setEditValue(today.addDays(-30).startOfDay());
    edtSonVade.setEditValue(today.startOfDay());
    TfrmUpSecimClass::FormCreate();
    btnGetirClick();
}

void TfrmOdemeListSec::btnGetirClick() {
    const QDate first = edtIlkVade.EditValue().toDate(), last = edtSonVade.EditValue().toDate();
    const Quiet quiet(tmpSecilen);
    const Override loading(OnLoadTmp, true);
    qrySecilen.Close();
    // A movement due at any time of the last day is still in the range.
    qrySecilen.open(session().CompanyId, session().CPeriodId, first.startOfDay(), last.addDays(1).startOfDay());
    tmpSecilen.EmptyTable();
    tmpSecilen.LoadFromDataSet(qrySecilen);
    lstFisId.clear();
    tmpSecilen.First();
}

} // namespace kavrel
