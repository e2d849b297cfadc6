#include "documents/orders/order_rules.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_editors.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"

namespace kavrel {

namespace {

QString linesTableOf(const TfrmFISPARAMIKTARCLASS& document) { return GetOrgTblName(document.DetailTblName); }

} // namespace

void offerRejection(TfrmFISPARAMIKTARCLASS& document) {
    declareLookup(document.qryMaster, "STATUS", {}, "STATUSPR");
    declareLookup(document.tmpDetail, "STATUS", {}, "STATUSPR");
    Field& reason = document.tmpDetail["REFUSECAUSE"];
    reason.LookupKeyFields = "SPECCODE";
    reason.ConstraintErrorMessage = linesTableOf(document);
}

void offerRejectedStatus(EditProperties& statuses) {
    ChoiceItems items = statuses.Items();
    if (std::ranges::any_of(items, [](const ChoiceItem& item) { return item.value.toInt() == StatusRejected; }))
        return;
    const QString text = session().LangId == LangTurkish ? "DESCRIPTION" : "LANGDESC";
    items.push_back(
        {StatusRejected,
         db().scalar("SELECT " + text + " FROM VE_UPSYSSPECTYPE WHERE UPSYSSPECTYPEID = :ID", StatusRejected)
             .toString()});
    statuses.setItems(std::move(items));
}

void settleLineRejection(TfrmFISPARAMIKTARCLASS& document) {
    DataSet& lines = document.tmpDetail;
    const QString lineTable = linesTableOf(document);
    Field& reason = lines["REFUSECAUSE"];
    if (lines["STATUS"].AsInteger() != StatusRejected) {
        if (!reason.IsNull())
            reason.Clear();
        return;
    }
    if (!reason.AsString().isEmpty())
        return;
    const QString label = reason.DisplayLabel.isEmpty() ? QString("Red Sebebi") : reason.DisplayLabel;
    // The special code takes no more than the line can hold, so that the line names a code that is there.
    QString answer = ShowInputBox(label, label).value_or(QString()).trimmed();
    if (reason.Size > 0)
        answer = answer.left(reason.Size).trimmed();
    if (answer.isEmpty())
        return;
    const QString known = "FROM GLBSPECDEF WHERE " + CompanyCond() + " AND ROOT = :ROOT AND ROOTFIELD = 'REFUSECAUSE'";
    if (!TableHasRecord("GLBSPECDEF",
                        CompanyCond() + " AND ROOT = :ROOT AND ROOTFIELD = 'REFUSECAUSE' AND CODE = :CODE",
                        {lineTable, answer})) {
        const int itemNo = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 " + known, lineTable).toInt();
        db().execute("INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION)"
                     " VALUES (:CI, :ROOT, 'REFUSECAUSE', :ITEMNO, :CODE, :DESCRIPTION)",
                     session().CompanyId, lineTable, itemNo, answer, answer);
        if (GridColumn* reasons = document.DBGDetailBand.findColumn("REFUSECAUSE"))
            reloadValueList(*reasons);
    }
    reason = answer;
}

void offerDeliveryDateToLines(TfrmFISPARAMIKTARCLASS& document) {
    DataSet& lines = document.tmpDetail;
    lines.CheckBrowseMode();
    if (document.OnLoadTmp || lines.IsEmpty() || !MsgSor("Detaylardaki Teslim Tarihleri Güncellensin mi?"))
        return;
    const Value date = document.qryMaster["DELIVERYDATE"].value();
    document.changeEachLine([&] { lines["DELIVERYDATE"] = date; });
    lines.First();
}

} // namespace kavrel
