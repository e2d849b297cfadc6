// "Garanti Seçimi": the products of a supplier that are at the company, to be sent, or at the supplier, to come back.
#include "crm/service/warranty_picker.h"

#include "forms/selections/tick_list_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmGarantiSelect final : public TfrmUpSecimClass, public WarrantyPicker {
public:
    void setWantedState(int state) override { wantedState = state; }

    void DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) override {
        qrySecilen.sql(candidatesIn(wantedState));
        TfrmUpSecimClass::DosyaHazirla(ACTID, TRANSTYPE, TRANSDATE);
    }

protected:
    void define() override {
        Caption = "Garanti Seçimi";
        RootId = "ROOTID";
        candidates({.sql = candidatesIn(wantedState),
                    .byId = "SELECT T.* FROM VE_DORVGUARANT T"
                            " WHERE T.COMPANYID = :COMPANYID AND T.DORVGUARANTID = :DORVGUARANTID",
                    .key = "DORVGUARANTID",
                    .number = "SERIESNO"});
        list({{"DORVGUARANTID", "Ref. No"},
              {"SERIESNO", "Seri No"},
              Column{"STOCKNAME", "Ürün Adı"}.width(30),
              {"COMPLETEDATE", "Termin Tarihi"}});
        dbgSecilenBand.MultiSelect = true;
    }

private:
    static QString candidatesIn(int state) {
        return "SELECT T.* FROM VE_DORVGUARANT T WHERE T.COMPANYID = :QCID AND T.ACTID = :QACTID AND T.STATE = " +
               QString::number(state) + " ORDER BY T.DORVGUARANTID";
    }

    int wantedState = WarrantyAtTheCompany;
};

const RegisterForm<TfrmGarantiSelect> registration{"TfrmGarantiSelect"};

} // namespace
} // namespace kavrel
