#include "shell/main_window/desktop_tools.h"

#include "core/messages/dialogs.h"
#include "core/settings/settings.h"
#include "platform/os/programs.h"

namespace kavrel {

void startCalculator() {
    for (const QString& program : QStringList{IniReadString("Program", "Calculator"), "gnome-calculator", "kcalc",
                                              "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        if (!program.isEmpty() && !findProgram(program).isEmpty()) {
            startProgram({program});
            return;
        }
    }
    MsgUyar("Bu bilgisayarda bir hesap makinesi programı bulunamadı.");
}

void openHelpFile() {
    if (const QString file = GetAppDir() + "Yardim/DorvYardim.chm"; !openWithDesktop(file))
        MsgUyar("Yardım dosyası açılamadı: " + file);
}

} // namespace kavrel
