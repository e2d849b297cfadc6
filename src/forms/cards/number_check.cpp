#include "forms/cards/number_check.h"

#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/settings/settings.h"
#include "core/text/text.h"
#include "forms/base/form_rules.h"
#include "forms/base/record_checks.h"
#include "forms/cards/card_form.h"

namespace kavrel {

QString numberFieldOf(const TfrmUpKartForm& form) {
    if (sameName(form.MasterTblName, "VE_PORDERS"))
        return "PORDERSNO";
    if (sameName(form.MasterTblName, "VE_PQFORM8D") || hasRule(form.Tag, FormRule::NumberIsReceiptNo))
        return "RECEIPTNO";
    return numberFieldOf(form.MasterAutoIncName);
}

bool isNumberTaken(TfrmUpKartForm& form) {
    return isNumberTaken(form.qryMaster, {.table = form.MasterTblName,
                                          .numberField = numberFieldOf(form),
                                          .keyField = form.MasterAutoIncName,
                                          .formCode = form.Tag});
}

void settleTakenNumber(TfrmUpKartForm& form) {
    Field& number = form.qryMaster[numberFieldOf(form)];
    if (hasRule(form.Tag, FormRule::AsksOnDuplicateNumber)) {
        if (!MsgSor(Format("Aynı %s'ya ait başka kayıt var.\rDevam etmek istermisiniz.", {number.DisplayLabel})))
            RollbackAndAbort();
        return;
    }

    MsgUyar(Format("Aynı %s'ya ait başka kayıt var.\rYenisi veriliyor.", {number.DisplayLabel}));
    const QString taken = number.AsString();
    number = KartNoDuzenle(number.FieldName());
    if (number.AsString().isEmpty() && form.upFis)
        return; // posting draws one
    // A counter may lag behind numbers that were typed.
    if (number.AsString().isEmpty() || isNumberTaken(form))
        number = GetKartLastNo(form.MasterTblName, number.FieldName(), taken);
    if (isNumberTaken(form))
        MessageAbort(Format("Aynı %s'ya ait başka kayıt var.", {number.DisplayLabel}));
}

bool AllowDuplicateNumbers() { return IniReadBool("Program", "AllowDuplicateNumbers"); }

} // namespace kavrel
