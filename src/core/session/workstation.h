#pragma once

#include <QStringList>

/// The machine, the program file and the command line.
namespace kavrel {

/// What tells this workstation from all others.
QString GetHIDText();
/// The operating system's name of the user.
QString GetWindowsUserName();

/// The full path of the program file.
QString GetModulePath();
/// The program's version: "1.0.0.0".
QString FileVersionString();

/// The position, from 1, of the first argument that contains the text in any letter case; -1 when none does.
int FindParamIndex(const QString& text);
/// The argument at that position; empty when there is none.
QString ParamStr(int position);
/// Replaces the arguments that the two routines above see. The first is the program.
void setCommandLine(const QStringList& arguments);

} // namespace kavrel
