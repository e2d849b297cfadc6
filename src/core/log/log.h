#pragma once

#include "platform/data/event.h"

#include <QString>

#include <exception>

/// The program log: a text file for each workstation, user and program, in the folder `logs`. Any thread may write.
/// Writing never raises, because it mostly happens while another error is being handled.
namespace kavrel {

void WriteLog(const QString& text);
/// Records a failure that the program goes on from: the tag of the place ("ExClrDrpTbl001 : "), then the error's text.
/// Tests fail on a failure that they did not expect.
void logFailure(const QString& tag, const std::exception& error);
Event<const QString&>& failureLoggedEvent();

QString LogFileName();
void WriteLogLine(const QString& text, const QString& fileName);
/// Gives one of several instances of a program a log of its own; 0 is none.
void setLogSuffix(int number);
/// Gives each run of a one-shot program a log of its own, named after the program and the process id as 8 digits.
void setLogProcessId(qint64 processId);

/// Appends a line to the trace file of the user and the connection.
void WriteTraceLog(const QString& text);

} // namespace kavrel
