#pragma once

#include <QStringList>

#include <optional>

/// The named texts of the suite, which follow the user's language.
///
/// The catalogue is every compiled-in file named `*.messages.tsv`, in any module: a line holds a name, a tab and the
/// Turkish text in double quotes, where \r, \n and \t stand for themselves. A topic keeps its file beside its code.
namespace kavrel {

/// The current text of an entry. Throws when there is none of that name.
QString GetResourceString(const QString& Name);
/// The same, with its "%s" filled: `messageText("MsgAlanBosGecilemez", {caption})`.
QString messageText(const QString& name, const QStringList& arguments = {});

/// By the exact name, which for a few entries ends in a blank, as does their key in LANGUAGEFILE.
std::optional<QString> GetNamedResourceString(const QString& Name);
/// Replaces the text of an entry, if there is one of exactly that name.
void HookResourceString(const QString& mName, const QString& newStr);
/// Gives every entry its built-in text again.
void FillMessageNameTable();
QStringList messageNames();

} // namespace kavrel
