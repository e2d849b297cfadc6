#include "core/edocuments/notices.h"

#include "core/files/http.h"
#include "core/log/log.h"
#include "core/messages/status.h"
#include "core/settings/settings.h"
#include "platform/ui/screen.h"

#include <QEventLoop>
#include <QTimer>

namespace kavrel {
namespace {

struct StatusWords {
    const char* statuses; ///< separated by ";"
    const char* words;    ///< with the kind's label as %1
};

constexpr StatusWords statusWords[] = {
    {"ACCEPT - WAIT_SYSTEM_RESPONSE", "%1 Göndericisine KABUL yanıtı gönderimi devam ediyor."},
    {"ACCEPT - PROCESSING", "%1 Göndericisine KABUL yanıtı gönderimi başladı ve devam ediyor."},
    {"ACCEPT - WAIT_GIB_RESPONSE", "%1Göndericisine KABUL yanıtı gönderimi devam ediyor."},
    {"RECEIVE - SUCCEED", "%1 alındı. – Başarılı"},
    {"PARTIALACCEPTED - SUCCEED", "%1 kısmi kabul yanıtı. – Başarılı"},
    {"SEND - SUCCEED", "%1 ulaştırıldı – Başarılı"},
    {"SEND - PROCESSING;PACKAGE - PROCESSING", "%1 Gönderim işlemi devam ediyor. - İşleniyor"},
    {"PACKAGE - SUCCEED", "%1 zarflama yapılıyor."},
    {"SEND - WAIT_GIB_RESPONSE", "%1 Gönderimi - GIB'e Gönderildi"},
    {"SEND - WAIT_SYSTEM_RESPONSE;RECEIVE - WAIT_SYSTEM_RESPONSE", "%1 Gönderimi - Sistem Yanıtı Bekleniyor"},
    {"SEND - WAIT_APPLICATION_RESPONSE;RECEIVE - WAIT_APPLICATION_RESPONSE",
     "%1 Gönderimi - Alıcıdan Kabul/Red Yanıtı Bekleniyor"},
    {"ACCEPTED - SUCCEED;ACCEPT - SUCCEED", "Giden Ticari %1 Kabul - Başarıyla işlendi"},
    {"LOAD - SUCCEED;ACCEPT - ID_ASSIGNED", "%1 Taslaklara Yükleme – Başarılı"},
    {"REJECTED - SUCCEED;REJECT - SUCCEED", "Giden Ticari %1 Red - Başarıyla işlendi"},
    {"ACCEPT - FAILED", "%1 Yükleme – Başarısız Oldu"},
    {"ACCEPT - FAIL", "%1 Zarf oluşturmada hata. - Başarısız oldu"},
    {"CANCELLED - SUCCEED", "%1 Belgesi Gönderilmeyip, İptal Edilmiş."},
    {"UNKNOWN - UNKNOWN", "%1 önemsizdir, geçiş durumlarında alınabilir."},
};

} // namespace

QString EDocStatusText(const QString& status, const QString& kindLabel) {
    for (const auto& [statuses, words] : statusWords) {
        if (QString(statuses).split(';').contains(status))
            return QString(words).arg(kindLabel);
    }
    return QString(status).remove("Server was unable to process request. --->").trimmed();
}

bool CheckInternetAccess(Control* button, const QString& address, const QString& message) {
    const bool wasEnabled = button && button->Enabled;
    if (wasEnabled)
        button->Enabled = false;
    if (!message.isEmpty()) {
        WriteLog(message);
        ProgressShow(message);
    }
    const bool answered =
        httpAnswers(address.isEmpty() ? IniReadString("eBelge", "TestAdresi", "https://www.gib.gov.tr") : address);
    HideBusyStatus();
    if (wasEnabled)
        button->Enabled = true;
    return answered;
}

void ShowDocSentNotice(const QString& where, Form* owner, int milliseconds, std::optional<int> formColor,
                       std::optional<int> fontColor) {
    ProgressShow({.caption = "Belge, " + where + " gönderildi.",
                  .owner = owner,
                  .banner = true,
                  .formColor = formColor,
                  .fontColor = fontColor});
    QEventLoop pause;
    QTimer::singleShot(milliseconds, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    HideBusyStatus();
}

} // namespace kavrel
