// Datasets as XML rowsets: a schema of AttributeType elements, then one z:row a record.
#include "platform/data/memory_data.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kavrel {
namespace {

const QString SchemaSpace = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
const QString TypeSpace = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
const QString RowsetSpace = "urn:schemas-microsoft-com:rowset";
const QString RowSpace = "#RowsetSchema";

const std::pair<FieldType, const char*> TypeNames[] = {
    {ftWideString, "string"}, {ftSmallint, "i2"}, {ftInteger, "int"},       {ftWord, "ui1"},     {ftLargeint, "i8"},
    {ftBoolean, "boolean"},   {ftFloat, "float"}, {ftFloat, "r4"},          {ftBCD, "number"},   {ftCurrency, "number"},
    {ftDate, "date"},         {ftTime, "time"},   {ftDateTime, "dateTime"}, {ftBlob, "bin.hex"},
};

QString typeName(FieldType type) {
    const auto found = std::ranges::find_if(TypeNames, [&](const auto& entry) { return entry.first == type; });
    return found == std::end(TypeNames) ? "string" : found->second;
}

FieldType typeNamed(QStringView name) {
    const auto found = std::ranges::find_if(TypeNames, [&](const auto& entry) { return sameName(entry.second, name); });
    return found == std::end(TypeNames) ? ftWideString : found->first;
}

/// A field's name, or a stand-in where that is no XML name.
QString attributeName(const Field& field) {
    static const QRegularExpression plain(R"(^[A-Za-z_]\w*$)");
    return plain.match(field.FieldName()).hasMatch() ? field.FieldName() : QString("c%1").arg(field.Index());
}

QString attributeText(const Value& value) {
    if (value.kind() == Value::Kind::Bytes)
        return value.toBytes().toHex();
    return value.kind() == Value::Kind::DateTime ? value.toString().replace(' ', 'T') : value.toString();
}

void writeSchema(QXmlStreamWriter& xml, const DataSet& data) {
    xml.writeStartElement(SchemaSpace, "Schema");
    xml.writeAttribute("id", "RowsetSchema");
    xml.writeStartElement(SchemaSpace, "ElementType");
    xml.writeAttribute("name", "row");
    for (const Field* field : data.Fields()) {
        xml.writeStartElement(SchemaSpace, "AttributeType");
        xml.writeAttribute("name", attributeName(*field));
        xml.writeAttribute(RowsetSpace, "name", field->FieldName());
        xml.writeEmptyElement(SchemaSpace, "datatype");
        xml.writeAttribute(TypeSpace, "type", typeName(field->DataType));
        xml.writeAttribute(TypeSpace, "maxLength", QString::number(field->isText() ? field->Size : 0));
        // The decimals of an exact number, or they would be cut to the four of an amount when read.
        if (field->DataType == ftBCD)
            xml.writeAttribute(TypeSpace, "scale", QString::number(field->Size));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray saveRowset(DataSet& data) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartElement("xml");
    xml.writeNamespace(SchemaSpace, "s");
    xml.writeNamespace(TypeSpace, "dt");
    xml.writeNamespace(RowsetSpace, "rs");
    xml.writeNamespace(RowSpace, "z");
    writeSchema(xml, data);

    xml.writeStartElement(RowsetSpace, "data");
    for (int row = 0; row < data.rowCount(); ++row) {
        xml.writeEmptyElement(RowSpace, "row");
        for (const Field* field : data.Fields()) {
            if (const Value& value = data.valueAt(row, *field); !value.isNull())
                xml.writeAttribute(attributeName(*field), attributeText(value));
        }
    }
    xml.writeEndDocument();
    return text;
}

void loadRowset(TupMemoryData& data, const QByteArray& text) {
    // Read aside first, so that a broken file leaves the table as it was.
    TupMemoryData read;
    read.Open();
    QHash<QString, Field*> byAttribute;
    Field* described = nullptr;

    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"AttributeType") {
            const QString attribute = attributes.value("name").toString();
            const QStringView name = attributes.value(RowsetSpace, "name");
            described = byAttribute[attribute] =
                &read.declare(name.isEmpty() ? attribute : name.toString(), ftWideString);
        } else if (xml.name() == u"datatype" && described) {
            described->DataType = typeNamed(attributes.value(TypeSpace, "type"));
            described->Size = described->isText()            ? attributes.value(TypeSpace, "maxLength").toInt()
                              : described->DataType == ftBCD ? attributes.value(TypeSpace, "scale").toInt()
                                                             : 0;
        } else if (xml.name() == u"row") {
            read.Append();
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (Field* field = byAttribute.value(attribute.name().toString())) {
                    const QString value = attribute.value().toString();
                    *field = field->DataType == ftBlob ? Value(QByteArray::fromHex(value.toLatin1())) : value;
                }
            }
            read.Post();
        }
    }
    if (xml.hasError() || byAttribute.isEmpty())
        throw Error(QString("Kayıt dosyası okunamadı. %1").arg(xml.errorString()).trimmed());
    data.copyFieldsFrom(read);
    data.LoadFromDataSet(read);
}

} // namespace kavrel
