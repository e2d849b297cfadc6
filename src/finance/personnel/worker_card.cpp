#include "core/data/number_series.h"
#include "finance/cards/card_pieces.h"
#include "finance/personnel/person_fields.h"
#include "forms/cards/card_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr auto series = "WORKERNO";

/// The money accounts of the personnel, on which advances and salaries are booked.
class TfrmPersonelKart final : public TfrmUpKartForm {
    QString EskiNo; ///< the number drawn for the card being inserted

    Field* continuedNumber() override { return &qryMaster["WORKERNO"]; }

    void define() override {
        Caption = "Personel Cari Kartları";
        master({.table = "VE_WORKER", .key = "WORKERID"});
        list({"WORKERNO", Column{"WORKERNAME", "Adı Soyadı"}.width(32), Column{"WORKERTYPE"}.choice(),
              Column{"STATUS"}.choice(), "CURRCODE"});
        list(balanceColumns());
        group("Kart Bilgileri", Edit{"WORKERNO", "Personel No"}.required().named("EDTNO"), nameFields(),
              Choice{"WORKERTYPE", "Tip"}, Choice{"CURRCODE", "Döviz"});
        group("Özel Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel Kod 1"},
              Choice{"SPECCODE2", "Özel Kod 2"}, Edit{"DESCRIPTION", "Açıklama"});
        group("Diğer Bilgiler", Choice{"EMPLOYEEID", "Personel"}, Lookup{"ACCNO", "Muh. Hesap"},
              Lookup{"ACCNAME", "Muh. Hesap Adı"},
              Inline{Choice{"STATUS", "Durum"}, Check{"SALESEMPLOYEE", "Satış Elemanı"}});
        page("Ayrıntılar", Columns{personalGroup(), employmentGroup(qryMaster), payGroup(qryMaster)});
        page("Adres ve İletişim Bilgileri", addressAndContactGroups(*this));
        totals(balanceLine());
        toolbar(statementButton(*this, "WORKER"));
    }

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        presetPerson(qryMaster);
        // Here the employee is whose account this is, not who enters it.
        qryMaster["EMPLOYEEID"] = 0;
        qryMaster["WORKERNO"] = EskiNo = KartNoDuzenle(series);
    }

    void prepareSave() override { qryMaster["WORKERNAME"] = fullName(qryMaster); }

    void afterSave() override { EskiNo.clear(); }

    void qryMasterAfterCancel() override {
        TfrmUpKartForm::qryMasterAfterCancel();
        if (!EskiNo.isEmpty() && !InDataKurtar)
            KartNoDuzenle(series, std::exchange(EskiNo, {}));
    }
};

const RegisterForm<TfrmPersonelKart> workerCard{"TfrmPersonelKart"};

} // namespace
} // namespace kavrel
