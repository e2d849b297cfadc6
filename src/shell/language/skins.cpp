#include "shell/language/skins.h"

#include "core/session/session.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/look/theme.h"

#include <QApplication>
#include <QDir>

namespace kavrel {
namespace {

QString skinFolder() { return nativePath(GetAppDir() + "Skins/"); }

IniFile chosenSkin() {
    const QString name = IniReadString("GORUNUM", skinSettingKey());
    if (IniReadString("GORUNUM", "Ekran") == "E" || !availableSkins().contains(name))
        return {};
    return IniFile(readTextFile(skinFolder() + name));
}

} // namespace

QStringList availableSkins() { return QDir(skinFolder()).entryList({"*.skinres"}, QDir::Files, QDir::Name); }

QString skinSettingKey() { return "StilAdi" + QString::number(session().UserId); }

void SetSkin() {
    const IniFile skin = chosenSkin();
    const auto colour = [&](const char* key, const QColor& standard) {
        const QString name = skin.ReadString("Colors", key);
        return QColor::isValidColorName(name) ? QColor(name) : standard;
    };
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, colour("Window", theme::window));
    palette.setColor(QPalette::Highlight, colour("Highlight", theme::accent));
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);
}

} // namespace kavrel
