// The send command of cards and documents: one entry for each period of each company that the company may send to.

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/sending/document_sender.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "platform/data/query.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/grid/grid_view.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

struct Period {
    int company = 0, period = 0;
    QString caption;
};

/// The periods of the companies that the company may send to: those of its list, or every other one without a list.
std::vector<Period> targets() {
    std::vector<Period> periods;
    const bool listed =
        db().scalar("SELECT COUNT(*) FROM SENDDOCCOMPANYLIST WHERE COMPANYID = :CI", session().CompanyId).toInt() > 0;
    TupQuery rows("SELECT C.COMPANYID, P.COMPANYID AS PERIODID, C.COMPANYNO, P.COMPANYNO AS PERIODNO FROM COMPANY C "
                  "JOIN COMPANY P ON P.PARENTID = C.COMPANYID WHERE C.COMPANYTYPE = 1 AND C.COMPANYID <> :CI" +
                      QString(listed ? " AND C.COMPANYID IN (SELECT SENDCOMPANYID FROM SENDDOCCOMPANYLIST WHERE "
                                       "COMPANYID = :CI)"
                                     : "") +
                      " ORDER BY C.COMPANYID, P.COMPANYID",
                  session().CompanyId);
    for (DataSet& row : rows)
        periods.push_back({row["COMPANYID"].AsInteger(), row["PERIODID"].AsInteger(),
                           row["COMPANYNO"].AsString().trimmed() + " > " + row["PERIODNO"].AsString().trimmed()});
    return periods;
}

/// Invoices, orders and returns may arrive as another of these kinds, made out to an account that the user chooses.
const QList<int> kindsWithChoice{101, 103, 104, 201, 203, 204};

/// The documents to send: the ticked open rows of the list, or the one shown.
std::vector<int> chosenDocuments(TfrmUpKartForm& form) {
    std::vector<int> ids;
    TupQuery& list = form.qryMasterList;
    const Field* key = list.FindField(form.MasterAutoIncName);
    if (!form.isDetailPageShown() && key && list.Active()) {
        const Field* status = list.FindField("STATUS");
        for (const int row : form.dbgSorgulaTv.selectedRecords())
            if (!status || list.valueAt(row, *status).toInt() == 2)
                ids.push_back(list.valueAt(row, *key).toInt());
    } else if (form.qryMaster.Active() && !form.qryMaster.IsEmpty() &&
               (!form.qryMaster.has("STATUS") || form.qryMaster["STATUS"].AsInteger() == 2)) {
        ids.push_back(form.masterKey().AsInteger());
    }
    return ids;
}

QString tableOf(const QString& name) { return QString(name).remove(QRegularExpression("^VE_")); }

/// A column of the document: from its list row where the list has it, else from its table.
Value ListFieldValue(TfrmUpKartForm& form, int id, const QString& field) {
    TupQuery& list = form.qryMasterList;
    if (const Field* column = list.FindField(field); column && list.Active())
        if (const int row = list.findRow(form.MasterAutoIncName, {id}); row >= 0)
            return list.valueAt(row, *column);
    TupQuery stored("SELECT * FROM " + form.MasterTblName + " WHERE " + CompanyPeriodCond() + " AND " +
                        form.MasterAutoIncName + " = :ID",
                    id);
    return stored.has(field) && !stored.IsEmpty() ? stored[field].value() : Value();
}

void fillSelection(TfrmUpKartForm& form, const std::vector<int>& ids) {
    TupMemoryData& rows = sendModulLib().tmpData;
    rows.EmptyTable();
    for (const int id : ids) {
        const auto text = [&](const char* field) { return ListFieldValue(form, id, field).toString(); };
        const Value date = ListFieldValue(form, id, "TRANSDATE");
        rows.Append();
        rows["RECEIPTID"] = id;
        rows["RECEIPTNO"] = text("RECEIPTNO");
        rows["TRANSDATE"] = date.isNull() ? Value(QDate::currentDate()) : date;
        rows["DOCUMENTNO"] = text("DOCUMENTNO");
        rows["ACTNAME"] = text("ACTNAME");
        rows["TOTAL"] = ListFieldValue(form, id, "TOTAL").toDouble();
        rows["ROOT"] = form.ARoot;
        rows["ACTID"] = 0;
        rows.Post();
    }
}

void sendTo(TfrmUpKartForm& form, const Period& target) {
    const std::vector<int> ids = chosenDocuments(form);
    if (ids.empty())
        MessageAbort("Gönderilecek onaylı evrak seçiniz.");
    if (!isSendable(form.ARoot))
        MessageAbort("Bu tür evrak başka şirkete gönderilemez.");
    TfrmSendModulLib& library = sendModulLib();
    library.TargetCompanyId = target.company;
    fillSelection(form, ids);
    if (kindsWithChoice.contains(form.ARoot) && !library.EvrakSec())
        return;
    TupMemoryData& rows = library.tmpData;
    try {
        sql::Transaction sending(db());
        for (int row = 0; row < rows.RecordCount(); ++row) {
            const int id = rows.valueAt(row, rows["RECEIPTID"]).toInt();
            const int copy = SendEvrak({.HedefCompanyId = target.company,
                                        .HedefPeriodId = target.period,
                                        .VTag = rows.valueAt(row, rows["ROOT"]).toInt(),
                                        .KaynakRoot = form.ARoot,
                                        .VMasterTblName = form.MasterTblName,
                                        .VDetailTblName = form.DetailTblName,
                                        .VMasterAutoIncName = form.MasterAutoIncName,
                                        .VMasterAutoIncValue = id,
                                        .TargetACTID = rows.valueAt(row, rows["ACTID"]).toInt(),
                                        .TargetACTNO = rows.valueAt(row, rows["TARGETACTNO"]).toString(),
                                        .TargetACTNAME = rows.valueAt(row, rows["TARGETACTNAME"]).toString()});
            // Only a document that was written there is flagged as sent.
            if (copy > 0)
                db().execute("UPDATE " + tableOf(form.MasterTblName) + " SET SENDDOC = 1 WHERE " + CompanyPeriodCond() +
                                 " AND " + form.MasterAutoIncName + " = :ID",
                             id);
        }
        sending.commit();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        MessageAbort(QString("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n") + error.what());
    }
    form.qryMasterList.Requery();
    MsgUyar("İşlemi Tamamlandı", mtInformation);
}

class DocumentSending : public RecordSender {
public:
    void fillSendMenu(TfrmUpKartForm& form) override {
        MenuItem& send = form.get<MenuItem>("miKayitGonder");
        send.Clear();
        const bool on = db().scalar("SELECT SENDDOC FROM COMPANY WHERE COMPANYID = :CI", session().CompanyId).toBool();
        if (!on)
            return;
        for (const Period& target : targets())
            send.item(QString("VERIGONDERSIRKET_%1_%2").arg(target.company).arg(target.period), target.caption,
                      [&form, target] { sendTo(form, target); });
    }
};

[[maybe_unused]] const auto& connected = recordSender.connect<DocumentSending>();

} // namespace
} // namespace kavrel
