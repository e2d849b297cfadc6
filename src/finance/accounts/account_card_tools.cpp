// The operations menu and the small tools of the current-account card.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/screens/navigation.h"
#include "core/screens/rights.h"
#include "documents/slips/slip_ports.h"
#include "finance/accounts/account_card.h"
#include "finance/accounts/account_documents.h"
#include "forms/library/pictures.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int RightSms = 100014;
constexpr int SmsWindow = 900050;
constexpr int ActiveContact = 2510210;
/// What the closing window takes for "all open items of the account".
constexpr int ClosingWithoutDocument = 301;

} // namespace

void TfrmCariKart::addOperations() {
    addAccountDocuments(*this);
    pmIslemler.separator();
    pmIslemler.item("miBakiyeKapama", "Bakiye Kapama",
                    [this] { balanceClosingWindow->BakiyeKapat(ClosingWithoutDocument, 0, masterKey().AsInteger()); });
    pmIslemler.item("miCRMGonder", "CRM'e Gönder", [this] { miCRMGonderClick(); }).Enabled =
        isFormRegistered("TfrmCRMCONTACTS");
    pmIslemler.item("miSMSGonder", "SMS Gönder", [this] { miSMSGonderClick(); }).icon("message").Enabled =
        isFormRegistered("TfrmSMSGonder");
}

void TfrmCariKart::MainPopupMenuOnPopup() {
    TfrmCardParaClass::MainPopupMenuOnPopup();
    showAccountDocuments(*this);
    for (const char* item : {"miCRMGonder", "miBakiyeKapama"})
        showMenuItem(item, currentView() == &dbgSorgulaTv && !qryMaster.IsEmpty());
    if (currentViewIs("grdResimTv"))
        showMenuItem("mniGrid", false);
}

void TfrmCariKart::miCRMGonderClick() {
    const QString contacts = "frmCRMCONTACTS";
    if (TableHasRecord("CRMCONTACTS", CompanyCond() + " AND ACTID = :ID", {masterKey().value()})) {
        ExecuteModalFormParam({.FormName = contacts,
                               .SendValues = masterKey().AsString(),
                               .SendField = "ACTID",
                               .ResultField = "ACTID",
                               .Tanim = true});
        return;
    }
    const auto preset = [](const char* field, const Value& value) { return TDefaultValue{field, false, {value}}; };
    TDefaultValues presets{preset("FIRSTNAME", qryMasterNAME()), preset("LASTNAME", qryMaster["CONTACTNAME"]),
                           preset("ASTATUS", ActiveContact)};
    for (const char* field : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "TOWN", "CITY", "REGION", "COUNTRY",
                              "PHONE1", "PHONE2", "GSM", "FAX", "EMAIL", "WEB"})
        presets.push_back(preset(field, qryMaster[field]));
    ExecuteFormNewRecord(contacts, "ACTID", masterKey().AsString(), presets);
}

void TfrmCariKart::miSMSGonderClick() {
    requireRight(Tag, RightSms);
    makeFormWithCode("TfrmSMSGonder", SmsWindow, this)->ShowModal();
}

void TfrmCariKart::btnMonoClick() {
    if (qryMaster.State() != dsEdit || tmpActPicture.IsEmpty() ||
        !MsgSor("Seçili resmi Siyah-Beyaz formata dönüştürmek istiyormusunuz?"))
        return;
    tmpActPicture.Edit();
    ConvertMonochorome(tmpActPicture["ACTPICTURE"]);
}

void TfrmCariKart::chooseFolder(const QString& fieldName) {
    const QString folder = qryMaster.editing() ? BrowseForFolder() : QString();
    if (!folder.isEmpty())
        qryMaster[fieldName] = folder.endsWith('\\') ? folder : folder + '\\';
}

/// The edit's list holds what the company's accounts have in that column.
void TfrmCariKart::offerUsedValues(const QString& fieldName) {
    EditProperties& edit = get<CustomEdit>("edt" + fieldName).Properties;
    edit.Kind = EditKind::Combo;
    edit.OnInitPopup += [&edit, fieldName] {
        const QString used = QString("SELECT %1 FROM ACT WHERE %2 AND %1 <> '' GROUP BY %1 ORDER BY 1");
        ChoiceItems items;
        for (const Values& row : db().select(used.arg(fieldName, CompanyCond())).rows)
            items.push_back({row[0], row[0].toString()});
        edit.setItems(items);
    };
}

} // namespace kavrel
