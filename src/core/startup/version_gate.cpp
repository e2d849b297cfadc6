#include "core/startup/version_gate.h"

#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/workstation.h"
#include "platform/data/database.h"

#include <QFileInfo>

namespace kavrel {
namespace {

bool isExempt() {
    for (const char* program : {"KAVRELBACKUP", "ZELVOREPORTINGSERVICE", "KAYDEX"})
        if (session().ProgramName.startsWith(program))
            return true;
    return FindParamIndex("/BYPASSKAYDM") > 0;
}

} // namespace

bool CheckSchemaVersion() {
    if (isExempt())
        return true;
    try {
        const QDate upgraded = db().scalar("SELECT MIN(LASTDATE) FROM LASTRUNKAYDM").toDate();
        if (upgraded.isValid() && upgraded >= QFileInfo(GetModulePath()).lastModified().date())
            return true;
    } catch (const SqlError& error) {
        WriteLog("CheckSchemaVersion : " + error.message());
        return false;
    }
    MsgUyar("Program Tarihi ile Son Çalıştırılan Kaydex Tarihi Farklı\n(" + db().address().database +
            ") Veritabanını Güncelleyiniz, Program Kapatılıyor.");
    return false;
}

} // namespace kavrel
