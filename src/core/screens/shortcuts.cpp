#include "core/screens/shortcuts.h"

#include "core/data/transactions.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr auto noKey = "Yok";
constexpr auto settingGroup = "KISAYOLLAR";

std::vector<Shortcut> defaultShortcuts() {
    // clang-format off
    return {
        {"Yeni", "F2"}, {"Duzelt", "F3"}, {"Sil", "F4"}, {"Yaz", "F5"}, {"Kaydet", "F6"}, {"Vazgec", "F7"},
        {"Kapat", "F8"}, {"Sorgula", "F9"}, {"TanimEkran", "F11"},
        {"Ekran", "F4"}, {"Yazici", "F5"}, {"Dosyaya", "F6"}, {"Postaya", "F7"},
        {"Sec", "Ctrl+F3"}, {"UstPanel", "Ctrl+B"}, {"AltPanel", "Ctrl+D"},
        {"MuhKayitAt", "Ctrl+F7"}, {"MuhKayitSil", "Ctrl+F8"}, {"MuhFisBul", "Ctrl+F9"},
        {"GridDegerKopyala", "Ctrl+F11"}, {"GridDegerYapistir", "Ctrl+F12"},
        {"Barkod", "Ctrl+F1"}, {"DetayAc", "Ctrl+1"}, {"Documents", "Ctrl+F10"},
        {"First", "Ctrl+3"}, {"Last", "Ctrl+4"}, {"Prior", "Ctrl+5"}, {"Next", "Ctrl+6"},
        {"Getir", "F10"}, {"Formula", "Ctrl+F"},
        {"GridKayitKopyala", "Ctrl+Alt+1"}, {"GridKayitYapistir", "Ctrl+Alt+2"},
        {"StockSeriBilgi", "Ctrl+Alt+4"}, {"Lotlar", "Ctrl+Alt+5"}, {"Irsaliye", "Ctrl+Alt+6"},
        {"Siparis", "Ctrl+Alt+7"}, {"Teklif", "Ctrl+Alt+8"}, {"SatinalmaTalep", "Ctrl+Alt+9"},
        {"StokTalep", "Ctrl+Alt+T"}, {"BakiyeKapama", "Ctrl+Alt+B"}, {"KarakterEslem", "Ctrl+Alt+S"},
        {"StokExtre", "Alt+S"}, {"CariExtre", "Alt+C"}, {"BankaExtre", "Alt+B"}, {"KasaExtre", "Alt+K"},
        {"GelirGiderExtre", "Alt+G"}, {"HesapEkstre", "Alt+H"}, {"PersonelEkstre", "Alt+P"},
        {"ExceldenYapistir", "Ctrl+Alt+V"},
    };
    // clang-format on
}

bool hasKey(const Shortcut& shortcut) { return !shortcut.key.isEmpty() && shortcut.key != noKey; }

} // namespace

std::vector<Shortcut>& KisaYollar() {
    static std::vector<Shortcut> shortcuts = defaultShortcuts();
    return shortcuts;
}

QString commandOfKey(const KeyEvent& key) {
    for (const Shortcut& shortcut : KisaYollar()) {
        if (hasKey(shortcut) && key.is(shortcut.key))
            return shortcut.command;
    }
    return {};
}

bool isKeyOfCommand(const KeyEvent& key, const QString& command) {
    const QString assigned = keyOfCommand(command);
    return !assigned.isEmpty() && key.is(assigned);
}

QString keyOfCommand(const QString& command) {
    for (const Shortcut& shortcut : KisaYollar()) {
        if (hasKey(shortcut) && sameName(shortcut.command, command))
            return shortcut.key;
    }
    return {};
}

void KisaYollariYukle() {
    TupQuery stored("SELECT BOTTOMNAME, VALUE FROM PROSETTING WHERE USERID = :QU AND GROUPNAME = :QGN",
                    session().UserId, settingGroup);
    KisaYollar() = defaultShortcuts();
    for (Shortcut& shortcut : KisaYollar()) {
        if (stored.Locate("BOTTOMNAME", shortcut.command) && !stored["VALUE"].AsString().isEmpty())
            shortcut.key = stored["VALUE"].AsString();
    }
}

void ProAyarlariYaz() {
    inTransaction([] {
        db().execute("DELETE FROM PROSETTING WHERE USERID = :QU AND GROUPNAME = :QGN", session().UserId, settingGroup);
        std::vector<Values> rows;
        for (const Shortcut& shortcut : KisaYollar())
            rows.push_back({session().UserId, settingGroup, shortcut.command, hasKey(shortcut) ? shortcut.key : noKey});
        db().insertRows("PROSETTING", {"USERID", "GROUPNAME", "BOTTOMNAME", "VALUE"}, rows);
    });
}

} // namespace kavrel
