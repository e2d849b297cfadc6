#include "core/screens/source_records.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/catalogue.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_making.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {
namespace {

constexpr int InstalmentSale = 112;
constexpr int InstalmentCollection = 513;

/// The kinds that have no menu entry under their own code.
QString formNameOf(int root) {
    if (root == 802 || root == 803)
        return "actfrmExprevReceiptMiktar_" + QString::number(root);
    return GetFormName(root == 306 ? 333 : root);
}

/// That screen lists accounts, and below them the sales of the current one.
void locateInstalmentSale(Form& form, int receiptId) {
    const Value account =
        SqlLookupField(isSwitchOn("YESNO_TAKSITSATISNOSTOCKTRANS") ? "PARTYSALES" : "INVOICE", "ACTID",
                       "COMPANYID;CPERIODID;RECEIPTID", {session().CompanyId, session().CPeriodId, receiptId});
    form.get<DataSet>("qryCariList").Locate("ACTID", account);
    form.get<DataSet>("qryMasterList").Locate("RECEIPTID", receiptId);
}

void turnCardToRecord(Form& form, const QString& idField, int id) {
    auto& screen = roleOf<DataScreen>(form);
    if (form.Tag == InstalmentSale) {
        locateInstalmentSale(form, id);
    } else {
        const QString key = form.get<DataSet>("qryMaster").has(idField) ? idField : screen.MasterAutoIncName;
        reopenList(form, {checkedName(key) + " = :PSOURCEID"}, "PSOURCEID", id);
    }
    auto& card = roleOf<CardScreen>(form);
    card.SetMasterFieldCaption();
    card.showDetailPage();
    screen.SetButtons();
}

Owned<> makeOnRecord(const QString& formName, int root, const QString& idField, int id, const QString& refusal) {
    const Dispatch call(formName, root);
    if (formName.isEmpty() || !isFormRegistered(call.className()))
        return {};
    if (!GetYetki(call.code(), RightRun))
        MessageAbort(refusal);
    Owned<> form = call.makePicker();
    if (auto* screen = dynamic_cast<DataScreen*>(form.get())) {
        screen->Secim = "E";
        screen->SetButtons();
    }
    if (auto* definitions = dynamic_cast<DefinitionScreen*>(form.get()))
        definitions->ParametreDuzenle(QString::number(id));
    else if (dynamic_cast<CardScreen*>(form.get()))
        turnCardToRecord(*form, idField, id);
    return form;
}

} // namespace

void KaynakAc(int Root, const QString& IDFIELDS, int IDVALUE, int ITEMNO) {
    if (Root == 0)
        return;
    const int kind = Root == InstalmentCollection ? InstalmentSale : Root;
    const Owned<> form = makeOnRecord(formNameOf(kind), kind, IDFIELDS, IDVALUE, "Yetkiniz bulunmadı.");
    if (!form)
        return;
    if (auto* card = dynamic_cast<CardScreen*>(form.get())) {
        if (card->recordList().IsEmpty())
            MessageAbort(messageText("MsgKayitBulunamadi"));
        card->showDetailPage();
        card->focusLine(ITEMNO);
    }
    form->ShowModal();
}

Owned<> GetForm(int Root, const QString& IDFIELDS, int IDVALUE) {
    return makeOnRecord(GetFormName(Root).section(u'_', 0, 0), Root, IDFIELDS, IDVALUE, "Yetkiniz Yok");
}

void OpenSourceDocument(int root, int id) { OpenSourceDocumentBy(root, id, {}); }

void OpenSourceDocumentBy(int root, int id, const QString& keyField) {
    KaynakAc(root, keyField.isEmpty() ? QString("RECEIPTID") : keyField, id);
}

} // namespace kavrel
