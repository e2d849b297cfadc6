#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"

namespace kavrel {

/// Who did what through a screen: the change log, and the history of its documents.
class TfrmHistory final : public TfrmupDBForm, public HistoryScreen {
    static constexpr int defaultDays = 360;

    TupQuery& qryLogs = ownQuery("qryLogs", R"(
        SELECT * FROM LOGS
        WHERE COMPANYID = :COMPANYID AND (:TAG = 0 OR TAG = :TAG)
          AND (:RID = 0 AND RECEIPTID IS NOT NULL OR RECEIPTID = :RID)
          AND TRANSDATE >= :BASTAR AND TRANSDATE < :BITTAR
        ORDER BY TRANSDATE, IDY)");
    TupQuery& qryLogFile = ownQuery("qryLogFile", R"(
        SELECT L.*, U.USERCODE, DBO.GETEMPLOYEEEMPLOYEENAME(L.COMPANYID, L.EMPLOYEEID) EMPLOYEENAME
        FROM LOGFILE L LEFT JOIN AUTUSERS U ON U.USERID = L.USERID
        WHERE L.COMPANYID = :COMPANYID AND L.CPERIODID = :CPERIODID AND L.FORMID = :TAG
          AND (:RID = 0 AND (L.RECEIPTID IS NOT NULL OR L.CARDID IS NOT NULL) OR L.RECEIPTID = :RID OR L.CARDID = :RID)
        ORDER BY L.TRANSDATE)");
    TupTextEdit &edtKeyValue = add<TupTextEdit>("edtKeyValue"), &edtTag = add<TupTextEdit>("edtTag");
    TupDateEdit &edtBasTarih = add<TupDateEdit>("edtBasTarih"), &edtBitisTarih = add<TupDateEdit>("edtBitisTarih");

    void define() override {
        Caption = "Tarihçe";
        WindowSize = {1240, 680};
        layout({
            Pages{Page{"İşlemler", Split{changeList().weight(2), Memo{"TRANS"}
                                                                     .readOnly()
                                                                     .with([](CustomEdit& memo) {
                                                                         static_cast<TupMemo&>(memo).Monospace = true;
                                                                     })
                                                                     .on(qryLogs)
                                                                     .weight(1)}},
                  Page{"Geçmiş", documentList()}},
            Inline{Number{edtKeyValue, "Ref. No"}.format("0").width(10).value(0),
                   Number{edtTag, "Ekran No"}.format("0").width(10).value(0),
                   DateEdit{edtBasTarih, "Tarih Aralığı"}
                       .kind(EditKind::DateTime)
                       .value(ServerNow().addDays(-defaultDays)),
                   DateEdit{edtBitisTarih}.kind(EditKind::DateTime).value(ServerNow()),
                   Button{"btnAra", "Ara", [this] { search(); }}.icon("search"), Stretch{},
                   closeButton(CancelButton{"Kapat"}.named("btnKapat"))},
        });
        // Enter takes a new reference only; the other boxes wait for "Ara".
        const auto searchOnEnter = [this](Control&, KeyEvent& key) {
            if (key.is("Enter")) {
                key.swallow();
                commit();
                searched_.key = edtKeyValue.EditValue().toInt();
                reopen();
            }
        };
        edtKeyValue.OnKeyDown += searchOnEnter;
        edtTag.OnKeyDown += searchOnEnter;
        qryLogs.describe();
        qryLogFile.describe();
        qryLogs["USERID"].LookupKeyFields = "USERID";
    }

    Grid changeList() {
        return Grid{qryLogs,
                    {Column{"TAG", "Ekran"}.format("0"),
                     Column{"TRANSDATE", "Tarih"}.kind(EditKind::DateTime),
                     Column{"RECEIPTID", "Ref. No"}.format("0"),
                     {"ACTION", "İşlem"},
                     Column{"USERID", "Kullanıcı"}.choice(),
                     {"ID", "Key Field"},
                     {"TABLENAME", "Dosya"},
                     {"PC", "Bilgisayar"},
                     {"ITEMNO", "Sıra No"},
                     Column{"IDY", "Identity"}.hidden()}}
            .readOnly()
            .named("grdLogs");
    }

    Grid documentList() {
        return Grid{qryLogFile,
                    {Column{"TRANSDATE", "İşlem Tarihi"}.kind(EditKind::DateTime),
                     {"TRANS", "İşlem Tipi"},
                     {"USERCODE", "Kullanıcı"},
                     {"DTRANSDATE", "Evrak Tarihi"},
                     {"EMPLOYEENAME", "Personel"},
                     {"RECEIPTID", "Fiş Ref."},
                     {"RECEIPTNO", "Fiş No."},
                     {"DOCUMENTNO", "Evrak No"},
                     {"CARDID", "Kart Ref."},
                     {"CARDNO", "Kart No"},
                     {"CARDNAME", "Kart Adı"},
                     {"MACHINENAME", "Makina Adı"},
                     Column{"TOTAL", "Toplam"}.format("#,##0.00")}}
            .readOnly()
            .named("grdLogFile");
    }

    void searchHistory(int formCode, const QString& keyValue, const QDateTime& from, const QDateTime& to) override {
        edtTag.setEditValue(formCode);
        edtKeyValue.setEditValue(keyValue.toInt());
        edtBasTarih.setEditValue(from);
        edtBitisTarih.setEditValue(to);
        search();
    }

    void search() {
        constexpr int secondsShownAsOne = 60; // the boxes show minutes
        const QDateTime from = edtBasTarih.EditValue().toDateTime(), to = edtBitisTarih.EditValue().toDateTime();
        searched_ = {edtTag.EditValue().toInt(), edtKeyValue.EditValue().toInt(),
                     from.isValid() ? Value(from) : Value(Moment{}),
                     (to.isValid() ? to : ServerNow()).addSecs(secondsShownAsOne)};
        reopen();
    }

    void reopen() {
        qryLogs.open(session().CompanyId, searched_.formCode, searched_.key, searched_.from, searched_.to);
        qryLogFile.open(session().CompanyId, session().CPeriodId, searched_.formCode, searched_.key);
    }

    /// What the last "Ara" asked for.
    struct Search {
        int formCode = 0;
        int key = 0;
        Value from;
        Value to;
    } searched_;
};

const RegisterForm<TfrmHistory> historyWindow{"TfrmHistory"};

} // namespace kavrel
