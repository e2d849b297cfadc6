#include "forms/lists/list_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The current accounts as rows of one grid, for entering and correcting many at once.
class TfrmCariListeGiris final : public TfrmUpListForm {
    bool ledgerAccountChanged = false;

    void define() override {
        Caption = "Cari Kartları Liste Giriş";
        master({.table = "VE_ACT", .key = "ACTID"});
        list({Column{"ACTID", "Ref. No"}.readOnly(),
              Column{"ACTNO"}.required().width(14),
              Column{"ACTNAME"}.required().width(30),
              Column{"ACTTYPE"}.choice(),
              "GROUPCODE",
              "SPECCODE1",
              "SPECCODE2",
              "SPECCODE3",
              "SPECCODE4",
              Column{"EMPLOYEEID"}.choice(),
              Column{"DESCRIPTION"}.width(24),
              "CANCELDATE",
              Column{"STATUS"}.choice(),
              Column{"CONTACTNAME"}.width(20),
              "PHONE1",
              "PHONE2",
              "FAX",
              "GSM",
              Column{"EMAIL"}.width(22),
              "WEB",
              Column{"ACCNO", "Muhasebe Hesabı"}.lookup().width(14),
              Column{"ACCNAME", "Muhasebe Hesap Adı"}.lookup().width(24),
              Column{"ADDRESS1"}.width(24),
              Column{"ADDRESS2"}.width(24),
              Column{"ADDRESS3"}.width(24),
              "POSTALCODE",
              "CITY",
              "TOWN",
              "COUNTRY",
              "REGION",
              "TAXOFFICE",
              "TAXNO",
              "TAXCITY",
              Column{"ACTNAME2"}.width(24),
              Column{"CURRCODE"}.choice(),
              "TCNO"});
        qryMaster["ACCID"].OnChange += [this] { ledgerAccountChanged = true; };
        qryMaster.AfterPost += [this] { qryMasterAfterPost(); };
    }

    /// The view reads the ledger account's number and name again only when it changed.
    void qryMasterAfterPost() {
        if (!std::exchange(ledgerAccountChanged, false))
            return;
        const Value posted = qryMaster["ACTID"].value();
        qryMaster.Requery();
        qryMaster.Locate("ACTID", posted);
    }
};

const RegisterForm<TfrmCariListeGiris> accountListEntry{"TfrmCariListeGiris"};

} // namespace
} // namespace kavrel
