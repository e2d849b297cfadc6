#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "finance/ledger/account_edits.h"
#include "forms/cards/card_form.h"

namespace kavrel {
namespace {

/// The accounts that take the VAT of each rate and kind of document. Rate and kind together name a row.
class TfrmMuhAccVat final : public TfrmUpKartForm {
    void define() override {
        Caption = "Kdv Muhasebe Tanımları";
        master({.table = "VE_ACCVAT", .key = "RATE", .order = "TRANSTYPE, RATE"});
        // The base passes a key of 0 as null.
        qryMaster.SQL = "SELECT * FROM VE_ACCVAT WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID "
                        "AND RATE = ISNULL(:RATE, 0) AND TRANSTYPE = :TRANSTYPE";
        ShowMasterFields = "TRANSTYPE";
        declareLookup(qryMaster, "TRANSTYPE", {}, "ACCVATTYPE");
        group("Tanım", Choice{"TRANSTYPE", "İşlem Tipi"}.required(), Number{"RATE", "Kdv Oran"}.format("0"),
              Edit{"DESCRIPTION", "Açıklama"}, Check{"MONTHLY", "Aylık"}, Edit{"MONTHLYACCNO", "Aylık Hesap No"});
        group("Hesaplar", accountEdits(qryMaster, "ACCID", "", "Hesap No"),
              accountEdits(qryMaster, "TAKEACCID", "TAKE", "Tevkifat Hesap No"),
              accountEdits(qryMaster, "DIFFACCID", "DIFF", "Fiyat Farkı Hesap No"));
        list({Column{"TRANSTYPE"}.choice().width(30), Column{"RATE"}.format("0"), "ACCNO",
              Column{"ACCNAME", "Hesap Adı"}.width(30), "TAKEACCNO", "DIFFACCNO", "DESCRIPTION"});
    }

    void FormCreate() override {
        TfrmUpKartForm::FormCreate();
        dbgSorgulaTv.MultiSelect = false; // the base would find the selected rows by their rate alone
    }

    void SetMasterAutoInc() override {}

    static Values keyOf(const DataSet& row) { return {row["RATE"].value(), row["TRANSTYPE"].value()}; }

    void qryMasterReOpen(int IdDeger) override {
        const Values wanted = IdDeger < 0 || !qryMasterList.Active() ? Values(2) : keyOf(qryMasterList);
        if (qryMaster.editing() || OnMasterReOpen || (qryMaster.Active() && keyOf(qryMaster) == wanted))
            return;
        const Override reading(OnMasterReOpen, true);
        qryMaster.open(session().CompanyId, session().CPeriodId, wanted[0], wanted[1]);
        OnAfterScroll(qryMaster);
    }

    void qryMasterListReOpen(const Value&) override {
        const Values shown = keyOf(qryMaster);
        const Override staying(OnMasterReOpen, true);
        TfrmUpKartForm::qryMasterListReOpen();
        qryMasterList.Locate("RATE;TRANSTYPE", shown);
    }

    void prepareSave() override {
        commit();
        if ((qryMaster["RATE"].changed() || qryMaster["TRANSTYPE"].changed()) &&
            TableHasRecord("ACCVAT", CompanyPeriodCond() + " AND RATE = ISNULL(:RATE, 0) AND TRANSTYPE = :KIND",
                           keyOf(qryMaster)))
            MessageAbort("Bu oran ve işlem tipi için tanım zaten var.");
    }

    void aroundSave(const std::function<void()>& save) override { reportingFailure(*this, save); }
};

const RegisterForm<TfrmMuhAccVat> vatAccounts{"TfrmMuhAccVat"};

} // namespace
} // namespace kavrel
