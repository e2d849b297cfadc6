#include "forms/cards/number_check.h"

#include "core/data/conditions.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/data/transactions.h"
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
    const QString takenText = Format("Aynı %s'ya ait başka kayıt var.", {number.DisplayLabel});
    if (hasRule(form.Tag, FormRule::AsksOnDuplicateNumber)) {
        if (!number.AsString().isEmpty() && number.AsString() == form.takenNumberAccepted)
            return;
        // Asked before the transaction, the number was free, or another: taken since, it is refused, and the user
        // reads why once the transaction is rolled back.
        if (InTransaction())
            MessageAbort(takenText);
        if (!MsgSor(takenText + "\rDevam etmek istermisiniz."))
            RollbackAndAbort();
        form.takenNumberAccepted = number.AsString();
        return;
    }

    // Replaced inside the transaction, with the number locked, and told once the transaction is over.
    const QString replaced = takenText + "\rYenisi veriliyor.";
    if (InTransaction())
        form.takenNumberReplaced = replaced;
    else
        MsgUyar(replaced);
    const QString taken = number.AsString();
    number = KartNoDuzenle(number.FieldName());
    if (number.AsString().isEmpty() && form.upFis)
        return; // posting draws one
    // A counter may lag behind numbers that were typed.
    if (number.AsString().isEmpty() || isNumberTaken(form))
        number = GetKartLastNo(form.MasterTblName, number.FieldName(), taken);
    if (isNumberTaken(form))
        MessageAbort(takenText);
}

bool AllowDuplicateNumbers() { return IniReadBool("Program", "AllowDuplicateNumbers"); }

} // namespace kavrel
