#include "tests/support/main/printers.h"

#include <gtest/gtest.h>

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text << '"'; }
void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << testing::PrintToString(bytes.toStdString()); }
void PrintTo(const QDate& date, std::ostream* out) { *out << date.toString(Qt::ISODate); }
void PrintTo(const QDateTime& moment, std::ostream* out) { *out << moment.toString(Qt::ISODateWithMs); }
std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
