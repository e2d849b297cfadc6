// The mails of a purchase request: its new status to those concerned, and a reminder to the next approvers.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/session/session.h"
#include "documents/requests/changed_prices_window.h"
#include "documents/requests/request_form.h"
#include "forms/library/office_mail.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

QString addressOf(int employeeId) {
    return SqlLookupField("EMPLOYEE", "EMAIL", "COMPANYID;EMPLOYEEID", {session().CompanyId, employeeId})
        .toString()
        .trimmed();
}

QString shown(const TfrmSatinalmaTalepleri& request, Slot place) { return request.slot<CustomEdit>(place).Text(); }

} // namespace

void TfrmSatinalmaTalepleri::TalepMailGonder() {
    QString state;
    if (qryMaster["APPROVE"].AsBoolean() && !VEskiSonOnay)
        state = " Son Onay";
    const int status = qryMaster["STATUS"].AsInteger();
    if (status != VEskiStatus)
        state = shown(*this, Slot::Status);
    if (state.isEmpty())
        return;
    if (status == StatusRefused)
        state += " - " + qryMaster["REJECTREASON"].AsString();

    QStringList recipients;
    const auto addRecipient = [&](int employeeId) {
        if (employeeId == 0 || employeeId == session().EmployeeId)
            return;
        const QString address = addressOf(employeeId);
        if (!address.isEmpty() && !recipients.contains(address))
            recipients << address;
    };
    addRecipient(qryMaster["EMPLOYEEID"].AsInteger());
    for (int box = 0; box < FinalApproval; ++box)
        if (qryMaster[approvalColumn(box)].AsBoolean())
            addRecipient(qryMaster[approverColumn(box)].AsInteger());
    VEskiStatus = status;
    VEskiSonOnay = qryMaster["APPROVE"].AsBoolean();
    if (recipients.isEmpty())
        return;
    const QString body = " Talep Ref         : " + qryMaster["RECEIPTID"].AsString() + " <br> " +
                         " Talep No          : " + qryMaster["RECEIPTNO"].AsString() + " <br> " +
                         " Talep Tarih       : " + shown(*this, Slot::TransDate) + " <br> " +
                         " Isteyen Departman : " + get<CustomEdit>("cbDepartman").Text() + " <br> " +
                         " Isteyen Personel  : " + shown(*this, Slot::Employee) + " <br> " +
                         " Talep Durumu      : " + state + " <br> " + " Islemi Yapan Kullanici : " + session().UserCode;
    SendMail(body, recipients.join(';') + ";", qryMaster["RECEIPTNO"].AsString() + " Nolu Satinalma Talebi");
}

void TfrmSatinalmaTalepleri::remindNextApprovers() {
    if (!budgetApprovals_)
        return;
    try {
        int highest = 0;
        for (int box = 0; box < 5; ++box)
            if (enabled_[box])
                highest = box + 1;
        if (highest == 0)
            return;
        if (!qryMaster[approvalColumn(highest - 1)].AsBoolean())
            return;
        const QStringList addresses = GetBudgetMailList(qryMaster, highest);
        if (addresses.isEmpty())
            return;
        TupMemoryData reminder;
        reminder
            .with({{"ITEMNO", ftInteger, 0, "Sıra No"},
                   {"STOCKNO", ftWideString, 50, "No"},
                   {"STOCKNAME", ftWideString, 100, "Adı"},
                   {"QUANTITY", ftFloat, 0, "Miktar"},
                   {"CURRCODE", ftWideString, 6, "Döviz"},
                   {"CURREXC", ftFloat, 0, "Döviz Kuru"},
                   {"CURRTOTAL", ftFloat, 0, "Döviz Tutar"},
                   {"GRADENAME", ftWideString, 150, "Nitelik Adı"},
                   {"CURRDATE", ftDateTime, 0, "Döviz Tarih"},
                   {"DESCRIPTION", ftWideString, 50, "Açıklama"},
                   {"BUDGETNO", ftWideString, 30, "Bütçe No"}})
            .Open();
        reminder.Append();
        if (!tmpDetail.IsEmpty())
            for (Field* field : reminder.Fields())
                if (tmpDetail.has(field->FieldName()))
                    *field = tmpDetail[field->FieldName()].value();
        reminder.Post();
        ShowChangedTransPrice(reminder, "Onaylı Taleplerin Mail Yolu ile Hatırlatılması", addresses,
                              qryMaster["RECEIPTNO"].AsString() + " Nolu Satınalma Talebi Onayınızı Bekliyor");
    } catch (const std::exception& error) {
        WriteLog("SonraOnaylamasiGerekenlereMailAt : " + QString::fromUtf8(error.what()));
    }
}

} // namespace kavrel
