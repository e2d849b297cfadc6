#pragma once

#include "platform/ui/keys.h"

#include <vector>

/// The keys that the user has given to the commands of the screens: "Yeni", "Kaydet", "TanimEkran" and so on.
namespace kavrel {

struct Shortcut {
    QString command;
    QString key; ///< "Ctrl+F3"; "Yok" or empty for none
};

/// All commands, in the order in which they claim a key. Before the first load, with their default keys.
std::vector<Shortcut>& KisaYollar();

/// The first command that has this key; empty when none has.
QString commandOfKey(const KeyEvent& key);
/// Whether a command has this key, even when an earlier one has it too, as the print screen's commands do.
bool isKeyOfCommand(const KeyEvent& key, const QString& command);
/// Empty when the command has none.
QString keyOfCommand(const QString& command);

void KisaYollariYukle();
/// Stores `KisaYollar` for the user.
void ProAyarlariYaz();

} // namespace kavrel
