#include "edocuments/soap/members.h"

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

int valueIndex(const char* names, XmlNode element) {
    const qsizetype index = listedNames(names).indexOf(element.text().trimmed());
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
