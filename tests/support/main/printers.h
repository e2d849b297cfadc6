#pragma once
// Included in every test, so that a failed expectation shows texts and dates instead of bytes.

#include <QDateTime>
#include <QString>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QDate& date, std::ostream* out);
void PrintTo(const QDateTime& moment, std::ostream* out);
std::ostream& operator<<(std::ostream& out, const QString& text);
