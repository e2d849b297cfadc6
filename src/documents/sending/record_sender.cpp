// The send command of cards and documents: one entry for each period of each company that the company may send to.

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/books.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"
#include "documents/sending/document_sender.h"
#include "forms/base/form_ports.h"
#include "forms/cards/card_form.h"
#include "platform/data/query.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/grid/grid_view.h"
#include "stock/checks/negative_stock.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

struct Period {
    int company = 0, period = 0;
};

/// The target of a send entry, from its name: "mi", its row, "VERIGONDERSIRKET_", the company and the period.
Period periodOf(const MenuItem& entry) {
    const QStringList parts = entry.Name.split('_');
    return {parts.value(1).toInt(), parts.value(2).toInt()};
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
    std::vector<SavedDocument> sent;
    try {
        // A document that went there before is told of once the run is over, with nothing held.
        WarningsHeld warnings;
        sql::Transaction sending(db());
        for (int row = 0; row < rows.RecordCount(); ++row) {
            const int id = rows.valueAt(row, rows["RECEIPTID"]).toInt();
            std::optional<SavedDocument> copy =
                SendEvrak({.HedefCompanyId = target.company,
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
            // Only a document that was written there is flagged as sent: a mark of the document, which changes
            // nothing that its save wrote.
            if (copy) {
                markDocument(tableOf(form.MasterTblName), id, {{"SENDDOC", 1}});
                sent.push_back(std::move(*copy));
            }
        }
        sending.commit();
        warnings.show();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        MessageAbort(QString("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n") + error.what());
    }
    // Each copy's voucher and the steps that follow its commit, in its own company; what fails of them is told, and
    // the copy stays.
    QStringList notices;
    for (SavedDocument& copy : sent) {
        afterDocumentCommit(copy);
        notices << copy.notices;
    }
    // Balances that a copy took below zero where its company only warns of them, shown in that company's books, as
    // its screens show them once a document is stored.
    for (const SavedDocument& copy : sent) {
        if (copy.stockWarnings.shortages.empty())
            continue;
        const BooksOf there(copy.company, copy.period);
        showStockWarnings(copy.stockWarnings, copy.kind, copy.id);
    }
    if (!notices.isEmpty())
        MsgUyar(notices.join('\n'));
    form.qryMasterList.Requery();
    MsgUyar("İşlemi Tamamlandı", mtInformation);
}

class DocumentSending : public RecordSender {
public:
    void fillSendMenu(TfrmUpKartForm& form) override { SetMenuItemGonder(form); }

    /// One entry for each period of each company that the company may send to: those of its list, or every other
    /// one when it has no list.
    static void SetMenuItemGonder(TfrmUpKartForm& form) {
        MenuItem& send = form.get<MenuItem>("miKayitGonder");
        send.Clear();
        const int company = session().CompanyId;
        if (!db().scalar("SELECT SENDDOC FROM COMPANY WHERE COMPANYID = :CI", company).toBool())
            return;
        const bool listed =
            db().scalar("SELECT COUNT(*) FROM SENDDOCCOMPANYLIST WHERE COMPANYID = :CI", company).toInt() > 0;
        TupQuery targets("SELECT 'VERIGONDERSIRKET_' + CONVERT(VARCHAR, A.COMPANYID) + '_' + CONVERT(VARCHAR, "
                         "B.COMPANYID) AS SIRKETID, RTRIM(A.COMPANYNO) + ' > ' + RTRIM(B.COMPANYNO) AS GIDECEK FROM "
                         "COMPANY A, COMPANY B WHERE A.COMPANYID <> :CI" +
                             QString(listed ? " AND A.COMPANYID IN (SELECT SENDCOMPANYID FROM SENDDOCCOMPANYLIST "
                                              "WHERE COMPANYID = :CI)"
                                            : "") +
                             " AND A.COMPANYTYPE = 1 AND B.PARENTID = A.COMPANYID ORDER BY 1",
                         company);
        FillMenuFromQuery(targets, send, [&form](MenuItem& entry) { sendTo(form, periodOf(entry)); });
    }
};

[[maybe_unused]] const auto& connected = recordSender.connect<DocumentSending>();

} // namespace
} // namespace kavrel
