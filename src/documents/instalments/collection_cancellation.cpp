#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/instalments/instalment_dialogs.h"
#include "documents/instalments/note_collections.h"
#include "platform/ui/screen.h"

namespace kavrel {

TfrmTaksitliSatisSntIptal::TfrmTaksitliSatisSntIptal(int actId) : actId(actId) {
    qryTahsilatlar.sql(R"(
        SELECT P.RECEIPTID, P.ITEMNO, P.TRANSDATE, P.TOTAL,
            (SELECT SUM(B.TOTAL) FROM VE_INVOICEPAYSNTBANK B WHERE B.COMPANYID = P.COMPANYID
             AND B.CPERIODID = P.CPERIODID AND B.RECEIPTID = P.RECEIPTID AND B.TRANS = 1) AS BANKHAVALE,
            (SELECT SUM(B.TOTAL) FROM VE_INVOICEPAYSNTBANK B WHERE B.COMPANYID = P.COMPANYID
             AND B.CPERIODID = P.CPERIODID AND B.RECEIPTID = P.RECEIPTID AND B.TRANS = 2) AS KREDIKARTI
        FROM VE_INVOICEPAYSNT P WHERE P.COMPANYID = :CI AND P.CPERIODID = :CPI AND P.ACTID = :ACTID
        ORDER BY P.TRANSDATE, P.RECEIPTID)");
}

void TfrmTaksitliSatisSntIptal::define() {
    Caption = "Tahsilat İptalleri";
    WindowSize = {760, 420};
    const auto money = [](const char* field, const char* caption) {
        return Column{field, caption, Footer::Sum}.format("###,##0.00");
    };
    layout({
        Grid{qryTahsilatlar,
             {Column{"RECEIPTID", "Fiş No"}.width(8), Column{"ITEMNO", "Sıra No"}.width(6),
              Column{"TRANSDATE", "Tarih"}, money("TOTAL", "Nakit Ödenen"), money("BANKHAVALE", "Banka Havale Ödenen"),
              money("KREDIKARTI", "Kredi Kartı Ödenen")}}
            .readOnly()
            .fitColumns()
            .named("grdTahsilatlar"),
        Buttons{Button{"btnSil", "İşlemi Sil", [this] { deleteCollection(); }}.icon("delete"),
                closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
    });
}

void TfrmTaksitliSatisSntIptal::FormShow() {
    TfrmupDBForm::FormShow();
    qryTahsilatlar.open(session().CompanyId, session().CPeriodId, actId);
}

void TfrmTaksitliSatisSntIptal::deleteCollection() {
    if (qryTahsilatlar.IsEmpty() || !MsgSor("Silmek istediğinize Eminmisiniz?"))
        return;
    const int id = qryTahsilatlar["RECEIPTID"].AsInteger();
    try {
        inTransaction([id] { deleteNoteCollection(id); });
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        // Whatever failed, nothing of the collection is gone; the user has to know.
        MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
    }
    qryTahsilatlar.Requery();
}

} // namespace kavrel
