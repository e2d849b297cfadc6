#include "core/data/transactions.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"

namespace kavrel {
namespace {

/// Which other periods of the company the user's lists and reports cover, from the next log-on.
class TfrmSirketDonemIslem final : public TfrmupDBForm {
    TupQuery& qryUserDonem = ownQuery("qryUserDonem", R"(
        SELECT A.COMPANYID AS CPERIODID, A.COMPANYNO FROM COMPANY A, AUTUSERSPERIOD B
        WHERE B.COMPANYID = :COMPANYID AND A.COMPANYID = B.ACCCOMPANYID AND B.USERID = :USERID
          AND A.COMPANYID <> :CPERIODID ORDER BY A.COMPANYNO)");
    TupQuery& qryComPerAccess = ownQuery("qryComPerAccess", R"(
        SELECT A.CPERIODID, P.COMPANYNO FROM COMPERACCESS A LEFT JOIN COMPANY P ON P.COMPANYID = A.CPERIODID
        WHERE A.COMPANYID = :COMPANYID AND A.USERID = :USERID AND A.CPERIODID <> :CPERIODID ORDER BY P.COMPANYNO)");

    void define() override {
        Caption = "Dönemler";
        Icon = "calendar";
        Tag = 0;
        const auto periods = [](TupQuery& rows, const QString& caption) {
            return Grid{rows, {{"COMPANYNO", caption}}}.readOnly().multiSelect().fitColumns().withView(
                [](GridView& view) { view.ColumnSorting = false; });
        };
        layout({
            Label{"Kullanılan Şirket & Dönem: " + session().CompanyName + " / " + session().DonemName}.style(
                TextStyle::Heading),
            Columns{periods(qryUserDonem, "Yetkili Oldukları Dönemler").named("grdUserDonem"),
                    Rows{Stretch{}, Button{"btnEkle", "Ekle", [this] { grant(); }}.icon("arrow_right"),
                         Button{"btnCikar", "Çıkar", [this] { withdraw(); }}.icon("arrow_left"), Stretch{}}
                        .weight(0),
                    periods(qryComPerAccess, "Sistemde Görülecek Diğer Dönemler").named("grdComPerAccess")},
            Buttons{closeButton(Button{"btnKapat", "Tamam", [this] { Close(); }}.primary())},
        });
        for (TupQuery* rows : {&qryUserDonem, &qryComPerAccess})
            rows->open(session().CompanyId, session().UserId, session().CPeriodId);
    }

    void grant() {
        forSelected(qryUserDonem, R"(
            IF NOT EXISTS (SELECT 1 FROM COMPERACCESS WHERE COMPANYID = :CI AND USERID = :UI AND CPERIODID = :CPI)
                INSERT INTO COMPERACCESS (COMPANYID, USERID, CPERIODID) VALUES (:CI, :UI, :CPI))");
    }

    void withdraw() {
        forSelected(qryComPerAccess,
                    "DELETE FROM COMPERACCESS WHERE COMPANYID = :CI AND USERID = :UI AND CPERIODID = :CPI");
    }

    void forSelected(const TupQuery& rows, const QString& statement) {
        const GridView& view = *viewOf(rows);
        inTransaction([&] {
            for (const int record : view.selectedRecords())
                db().execute(statement, session().CompanyId, session().UserId, view.value(record, "CPERIODID"));
        });
        qryComPerAccess.Requery();
    }
};

const RegisterForm<TfrmSirketDonemIslem> registration{"TfrmSirketDonemIslem"};

} // namespace
} // namespace kavrel
