#pragma once
// Texts and dates as the integrators write and want them.

#include "edocuments/xml/xml_document.h"

#include <QDateTime>

namespace kavrel {

QString GetXMLChildText(const QString& name, XmlNode node);
int GetXMLChildInt(const QString& name, XmlNode node);            ///< -1 when it is missing or no integer
QDateTime GetXMLChildDateTime(const QString& name, XmlNode node); ///< of "yyyymmdd[hhnnss]"; invalid otherwise

/// Only the digits of a date and time, at most 14.
QString StripDateSeparators(const QString& text);
// These raise for what is no date.
QDateTime ParseXMLDateTime(const QString& text);
QDate ParseXMLDate(const QString& text);
QDate StrToDateByMask(const QString& text, const QString& mask); ///< such as "DD.MM.YYYY"

/// With its last "," or "." as the Turkish decimal sign.
QString NormalizeDecimalText(const QString& text);
/// The next value of a counter of digits and letters; it never grows longer, but is padded to `minLength`.
QString IncAlphaNumeric(QString text, int minLength = 0);
QString TrimToMaxLength(const QString& text, int maxLength);
QString TrimTextLines(const QString& text);

/// A person's name, of which the last word is the family name.
class TAdSoyad {
public:
    explicit TAdSoyad(const QString& firstNames, const QString& familyName = {})
        : fAdSoyad((firstNames + ' ' + familyName).trimmed()) {}

    QString Adi() const { return fAdSoyad.contains(' ') ? fAdSoyad.section(' ', 0, -2) : fAdSoyad; }
    QString Soyadi() const { return fAdSoyad.mid(Adi().size() + 1); }

private:
    QString fAdSoyad;
};

} // namespace kavrel
