// The unsaved lines of a document are kept in a file, so that a crash does not cost them.
#include "core/lists/temp_tables.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/form_rules.h"
#include "forms/slips/slip_form.h"
#include "platform/os/files.h"

#include <QFile>

namespace kavrel {
namespace {

QString backupFile(int formCode) { return session().UserMenuPath + QString::number(formCode) + "_Detay.xml"; }

} // namespace

void TfrmupFisForm::DetayYedekAl() {
    if (DetayYedekAlinmasin || OnLoadTmp || LoadLastData || !qryMaster.editing() || !Showing() ||
        !hasRule(Tag, FormRule::KeepsLineBackup))
        return;
    try {
        writeFile(backupFile(Tag), saveRowset(tmpDetail));
    } catch (const Error& error) {
        logFailure("DetayYedekAl : ", error); // the line itself is fine
    }
}

void TfrmupFisForm::DetayYedekSil() {
    // A document that code makes unseen has nothing to do with what the user has left unfinished.
    if (Showing())
        QFile::remove(backupFile(Tag));
}

void TfrmupFisForm::DetayYedegeDon() {
    if (!QFile::exists(backupFile(Tag)))
        return;
    if (!MsgSor("Yarım Kalan Bir Evrak Var. Geri Getirilsinmi?"))
        return DetayYedekSil();

    const Override restoring(LoadLastData, true);
    const Override loading(OnLoadTmp, true);
    TupMemoryData saved;
    loadRowset(saved, readFile(backupFile(Tag)));
    LoadTempTable(saved, tmpDetail, false);
}

} // namespace kavrel
