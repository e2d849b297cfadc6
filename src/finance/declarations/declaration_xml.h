#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace kavrel {

class DataSet;

/// A declaration file as it is written, element after element: UTF-8, indented, with the XML declaration.
class DeclarationXml {
public:
    DeclarationXml();

    /// Opens an element, which `close()` ends.
    DeclarationXml& open(const QString& name);
    DeclarationXml& attribute(const QString& name, const QString& value);
    DeclarationXml& close();
    /// An element with its text; an empty text still gives the element.
    DeclarationXml& element(const QString& name, const QString& text);
    DeclarationXml& amount(const QString& name, double value);
    DeclarationXml& integer(const QString& name, qint64 value);

    /// The document, with every element closed.
    QByteArray finish();

private:
    QByteArray bytes;
    QXmlStreamWriter writer{&bytes};
};

} // namespace kavrel
