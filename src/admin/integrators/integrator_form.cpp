#include "admin/integrators/integrator_form.h"

#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/settings/cipher.h"

namespace kavrel {
namespace {

/// Empty for a secret that was stored under another key: it has to be typed again.
QString deciphered(const Field& stored) {
    try {
        return LibDecryptString(stored.AsString());
    } catch (const Error&) {
        return {};
    }
}

} // namespace

void IntegratorForm::accounts(const QString& table, const std::vector<Column>& columns) {
    MasterTblName = table;
    qryEntegrator.sql("SELECT * FROM " + table + " ORDER BY UNIID").describe();
    qryEntegrator.BeforePost += [this] { qryEntegratorBeforePost(); };
    dsMaster.setDataSet(&qryEntegrator);
    for (DataSet& row : TupQuery("SELECT COMPANYID, COMPANYNO FROM COMPANY WHERE COMPANYTYPE = 1 ORDER BY COMPANYNO"))
        companies.push_back({row["COMPANYID"], row["COMPANYNO"].AsString()});

    BTNYaz.Visible = false;
    layout({Grid{dsMaster, columns}.readOnly().named("grdEntegrator"), pcDetay});
    pcDetay.setDefaultSource(&dsMaster);
    viewOf(qryEntegrator)->column("COMPANYID").Properties.setItems(companies);
}

Item IntegratorForm::secret(const QString& column, const QString& caption) {
    auto& edit = add<TupTextEdit>("edt" + column);
    Field& stored = qryEntegrator[column];
    stored.Secret = true;
    edit.Properties.OnValidate += [this, &stored](Editor&, Value& typed) {
        qryEntegrator.Edit();
        stored = LibEncryptString(typed.toString());
    };
    edit.Properties.OnChange += [this] { qryEntegrator.Edit(); };
    dsMaster.OnDataChange += [&edit, &stored](Field* changed) {
        if (!changed && !edit.EditModified())
            edit.setEditValue(deciphered(stored));
    };
    return Edit{edit, caption}.password();
}

void IntegratorForm::FormCreate() {
    RowEditingForm::FormCreate();
    qryEntegrator.AfterScroll += [this] { showRow(); };
    dsMaster.OnStateChange += [this] { showRow(); };
    showRow();
}

void IntegratorForm::BTNYeniClick() {
    RowEditingForm::BTNYeniClick();
    pcDetay.page(0).SetFocus();
}

void IntegratorForm::BTNSilClick() {
    if (!qryEntegrator.IsEmpty() && MsgSor("Eminmisiniz"))
        qryEntegrator.Delete();
}

void IntegratorForm::qryEntegratorBeforePost() {
    if (qryEntegrator.State() != dsInsert)
        return;
    lockUntilCommit("key " + MasterTblName);
    qryEntegrator["UNIID"] = db().scalar("SELECT MAX(UNIID) FROM " + MasterTblName).toInt() + 1;
}

} // namespace kavrel
