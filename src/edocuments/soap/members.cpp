#include "edocuments/soap/record_bodies.h"

#include "platform/sql/error.h"
#include "platform/sql/value.h"

namespace kavrel::soap {
namespace {

void require(bool valid, XmlNode element) {
    if (!valid && !element.text().trimmed().isEmpty())
        throw Error(
            QString("Servisin yanıtındaki %1 değeri anlaşılamadı: '%2'").arg(element.name(), element.text().left(80)));
}

} // namespace

QStringList listedNames(const char* names) { return QString(names).remove(' ').split(','); }

QString wireName(const QString& memberName) { return memberName.endsWith('_') ? memberName.chopped(1) : memberName; }

bool isAttribute(const char* attributeNames, const QString& memberName) {
    return *attributeNames && listedNames(attributeNames).contains(memberName);
}

QString textOf(void (*write)(XmlNode, const void*), const void* member) {
    const XmlDocument scratch("<a/>");
    write(scratch.root(), member);
    return scratch.root().text();
}

void readText(const QString& text, void (*read)(XmlNode, void*), void* member) {
    const XmlDocument scratch("<a/>");
    read(scratch.root().setText(text), member);
}

int valueIndex(const char* names, XmlNode element) {
    QStringList values = listedNames(names);
    for (QString& value : values)
        value = wireName(value);
    const qsizetype index = values.indexOf(element.text().trimmed());
    require(index >= 0, element);
    return static_cast<int>(std::max<qsizetype>(index, 0));
}

void write(XmlNode element, const QString& text) { element.setText(text); }
void write(XmlNode element, int number) { element.setText(QString::number(number)); }
void write(XmlNode element, qint64 number) { element.setText(QString::number(number)); }
void write(XmlNode element, bool flag) { element.setText(flag ? "true" : "false"); }
void write(XmlNode element, double number) { element.setText(Value(number).toString()); }
void write(XmlNode element, const QByteArray& bytes) { element.setText(bytes.toBase64()); }

void write(XmlNode element, const QDateTime& moment) {
    element.setText(moment.isValid() ? moment.toString(Qt::ISODate) : "0001-01-01T00:00:00");
}

void write(XmlNode element, QDate date) { element.setText(date.toString(Qt::ISODate)); }

void read(XmlNode element, QDate& date) {
    // A date may come with a zone after it: "2026-03-05+03:00".
    date = QDate::fromString(element.text().trimmed().left(10), Qt::ISODate);
    require(date.isValid(), element);
}

void read(XmlNode element, QString& text) { text = element.text(); }
void read(XmlNode element, QByteArray& bytes) { bytes = QByteArray::fromBase64(element.text().toLatin1()); }

void read(XmlNode element, int& number) {
    bool valid = false;
    number = element.text().toInt(&valid);
    require(valid, element);
}

void read(XmlNode element, qint64& number) {
    bool valid = false;
    number = element.text().toLongLong(&valid);
    require(valid, element);
}

void read(XmlNode element, double& number) {
    bool valid = false;
    number = element.text().toDouble(&valid);
    require(valid, element);
}

void read(XmlNode element, bool& flag) {
    const QString text = element.text().trimmed();
    flag = text == "true" || text == "1";
    require(flag || text == "false" || text == "0", element);
}

void read(XmlNode element, QDateTime& moment) {
    // The clock time as the service wrote it: moving it to this machine's zone could change a document's date.
    const QDateTime written = QDateTime::fromString(element.text().trimmed(), Qt::ISODate);
    require(written.isValid(), element);
    moment = written.date().year() > 1 ? QDateTime(written.date(), written.time()) : QDateTime();
}

} // namespace kavrel::soap
