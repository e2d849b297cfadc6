#include "finance/declarations/declaration_xml.h"

#include "finance/declarations/declaration_values.h"

namespace kavrel {

DeclarationXml::DeclarationXml() {
    writer.setAutoFormatting(true);
    writer.writeStartDocument("1.0");
}

DeclarationXml& DeclarationXml::open(const QString& name) {
    writer.writeStartElement(name);
    return *this;
}

DeclarationXml& DeclarationXml::attribute(const QString& name, const QString& value) {
    writer.writeAttribute(name, value);
    return *this;
}

DeclarationXml& DeclarationXml::close() {
    writer.writeEndElement();
    return *this;
}

DeclarationXml& DeclarationXml::element(const QString& name, const QString& text) {
    writer.writeTextElement(name, text.trimmed());
    return *this;
}

DeclarationXml& DeclarationXml::amount(const QString& name, double value) {
    return element(name, declarationNumber(value));
}

DeclarationXml& DeclarationXml::integer(const QString& name, qint64 value) {
    return element(name, QString::number(value));
}

QByteArray DeclarationXml::finish() {
    writer.writeEndDocument();
    return bytes;
}

} // namespace kavrel
