#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "core/session/session.h"
#include "finance/assets/asset_accounts.h"
#include "forms/base/data_form.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// The accounts that every new fixed-asset card of the company starts with: one row for the company.
class TfrmFixCodes final : public TfrmupDBForm {
    TupQuery& qryMaster = add<TupQuery>("qryMaster").sql("SELECT * FROM VE_FIXTURECODES WHERE COMPANYID = :CI");
    DataSet* masterRecord() const override { return &qryMaster; }
    TupDataSource& dsMaster = add<TupDataSource>("dsMaster", qryMaster);
    TupFlatButton& BTNDuzelt = add<TupFlatButton>("BTNDuzelt");
    TupFlatButton& BTNKaydet = add<TupFlatButton>("BTNKaydet");
    TupFlatButton& btnVazgec = add<TupFlatButton>("btnVazgec");

    void define() override {
        Caption = "Demirbaş Muhasebe Kodları";
        layout({Toolbar{Button{BTNDuzelt, "Düzelt", [this] { BTNDuzeltClick(); }}.icon("edit").shortcut("F3"),
                        Button{BTNKaydet, "Kaydet", [this] { BTNKaydetClick(); }}.icon("save").shortcut("F2"),
                        Button{btnVazgec, "Vazgeç", [this] { btnVazgecClick(); }}.icon("cancel").shortcut("Esc"),
                        Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { btnKapatClick(); }}.icon("close"))},
                Group{"Muhasebe Kodları", assetAccountEdits(qryMaster)}, Stretch{}});
        qryMaster.BeforePost += [](DataSet& row) { DNTableBeforePostEvent(row); };
        dsMaster.OnStateChange += [this] { dsMasterStateChange(); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        qryMaster.open(session().CompanyId);
        if (qryMaster.IsEmpty()) {
            qryMaster.Append();
            qryMaster["COMPANYID"] = session().CompanyId;
            qryMaster.Post();
            qryMaster.Requery();
        }
        dsMasterStateChange();
    }

    void BTNDuzeltClick() { qryMaster.Edit(); }
    void BTNKaydetClick() {
        if (qryMaster.editing())
            Kaydet(qryMaster);
    }
    void btnVazgecClick() {
        if (qryMaster.editing())
            qryMaster.Cancel();
    }
    void btnKapatClick() {
        btnVazgecClick();
        Close();
    }

    void dsMasterStateChange() {
        const bool editing = qryMaster.editing();
        BTNDuzelt.Enabled = !editing;
        BTNKaydet.Enabled = btnVazgec.Enabled = editing;
    }
};

const RegisterForm<TfrmFixCodes> fixtureCodes{"TfrmFixCodes"};

} // namespace
} // namespace kavrel
